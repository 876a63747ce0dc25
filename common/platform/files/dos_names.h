#pragma once
// DOS-style file names on the host file system. "C:" is the root of the host
// file system; "\" and "/" both separate; a leading separator starts at the
// root, anything else is relative to the working directory. The part of a
// name that the current directory was completed with names that directory
// exactly; typed components that exist are matched by their exact spelling,
// else without regard to case; new ones keep their (upper) case.
#include <string>
#include <string_view>

// The host directory that relative names start from (the process's working
// directory unless a test sets another).
void SetWorkingDirectory(const std::string& hostDir);
std::string WorkingDirectory();

// The current directory as the system reports it: "C:" and the host working
// directory with "/" turned into "\" and letters upper-cased ("C:\" for /).
std::string CurrentDosDirectory();

// A name as the programs complete it: upper-cased and, unless it is rooted
// ("\\" or "/" first) or holds ":", the current directory in front with one
// "\\" between. Never cut.
std::string CompletedDosName(std::string_view name);

// The host path a DOS name stands for; false for any drive other than C:.
bool HostPathOf(std::string_view dosName, std::string& hostPath);

// While one lives, each folder that names are looked up in is read once, and
// the lookups use what was read: a run that looks up hundreds of names in one
// folder reads it once instead of once a name. The listings go with the last
// one. Meanwhile the program itself creates, renames and removes nothing that
// a lookup could find otherwise than it was listed: at most new files under
// the very spelling they were looked up with (a batch's own outputs), which a
// listing without them gives as well.
class FolderListingsKept {
 public:
  FolderListingsKept();
  ~FolderListingsKept();
  FolderListingsKept(const FolderListingsKept&) = delete;
  FolderListingsKept& operator=(const FolderListingsKept&) = delete;
};

// The name cut at its extension (the last "." of the file's own name, after
// the last separator; the whole name when there is none) followed by extension
// (".LIS"): NORTH.V2.DAT gives NORTH.V2.LIS, never NORTH.DAT's NORTH.LIS. A "."
// in a folder's name is no extension. Never cut to any length.
std::string OutputFileName(std::string_view name, std::string_view extension);

// True when the last component, without its extension and upper-cased, is one
// of the reserved device names AUX, COM1-COM4, CON, LPT1-LPT3, NUL, PRN.
bool IsReservedDosName(std::string_view name);
