#pragma once
// Text files as the programs see them. Readers accept CR LF, LF and CR line
// ends, take Ctrl-Z as the end of the file, cut long lines to their field and
// never fail on binary bytes. Writers end lines with CR LF and hold them in a
// block that goes to the file when it is full, at Flush and at Close; what a
// run wrote before it stopped goes to the file all the same (the writer's end,
// WriteOutAfter, and the handlers of the signals that end the program through
// WriteOutHeldLines). Every failure of an operation that must succeed ends the
// program with the run-time error report (RuntimeError), naming the operation
// and the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/end/program_end.h"

// What tells one state of a file from another: its device, inode, size and
// modification time, and the bytes of a regular file that could be read
// (the files the editors load are small), for what those cannot tell: new contents of the same
// size whose time was put back (as cp -p, rsync -t and touch -r do), or
// written within the clock tick of the file system. A name that names no
// file has the stamp of none.
struct FileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
  std::string contents;  // empty where the bytes could not be read
  bool operator==(const FileStamp&) const = default;
};

class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool TryOpen(std::string_view dosName);  // false when it cannot be opened for reading (a directory or a device too)
  void Open(std::string_view dosName);     // the run-time error report when it cannot
  // The next line cut to maxLength characters (the rest of the line is
  // skipped); an empty text at the end of the file.
  std::string ReadLine(std::size_t maxLength);
  bool AtEnd();
  FileStamp Stamp() const;  // of the open file, its bytes read to the end (none when nothing is open)
  void Close();
  // The lines read since the file was opened: the number of the last one.
  int LinesRead() const { return linesRead_; }

 private:
  int fd_ = -1;
  int linesRead_ = 0;
  std::string name_;
  std::unique_ptr<char[]> buffer_;  // made once a reader, not cleared
  std::size_t pos_ = 0, filled_ = 0;
  bool eof_ = false;
  int Peek();
  int Get();
  bool Fill();
};

struct HeldLinesPlace;

// Writers write regular files and character devices; anything else (a
// directory, a FIFO, a socket) is refused with run-time error 5. Links are
// followed, except a link in a sticky folder that everyone may write whose
// owner is neither this user nor the folder's owner (run-time error 5).
class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();  // writes out the lines it holds (a run that stopped early), failures unreported
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  // Creates or empties the file. The lines of a regular file are held in a
  // block of 64 KiB that goes to the file when the next text does not fit,
  // at Flush and at Close; a device is written line by line.
  void Create(std::string_view dosName);
  // Creates or empties the file as Create does, but the file stays empty until
  // Close puts all the lines under its name at once, as a save does: a file
  // read by a program is either complete or empty, also when the program
  // ends before. A device is written line by line.
  void CreateWhole(std::string_view dosName);
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});  // text, CR, LF
  // The lines held go to the file; a failed write ends the program with
  // "Runtime error N at write NAME." and drops them. A whole file waits for Close.
  void Flush();
  void Close();
  const std::string& HostPath() const { return hostPath_; }  // the file written, links followed

 private:
  int fd_ = -1;
  std::string name_;
  std::string hostPath_;
  bool whole_ = false;
  std::string pending_;              // the lines of a whole file, until Close
  std::unique_ptr<char[]> block_;    // the lines held for a regular file (none for a device)
  std::size_t held_ = 0;             // bytes held in the block
  HeldLinesPlace* place_ = nullptr;  // where the signal handlers find them
  void Open(std::string_view dosName, bool& regular);
  void Hold(std::string_view text);
  // Writes out the lines held: the error number of a failed write, or 0.
  int WriteOutHeldLines() noexcept;
  // The same, a failed write reported.
  void WriteHeldLines();
  void ReleaseBlock();
};

// After a run stopped early (failure set), the lines that the writer still
// holds go to its file, as they would have gone line by line: a write that
// fails now failed before what stopped the run, so its run-time error
// report becomes the run's failure.
void WriteOutAfter(RunFailure& failure, TextWriter& writer);

// Writes the lines every writer holds to its file. Safe in a signal handler:
// it only writes blocks kept in place while their writers live, and the
// writers hold signals off while they empty a block.
void WriteOutHeldLines() noexcept;

// True when the file can be opened for reading and writing (closed again at
// once); a directory, a FIFO or a socket is no such file.
bool FileExists(std::string_view dosName);
// True when the file can be opened for reading: only a regular file.
bool FileReadable(std::string_view dosName);

// Tells a name that does not exist yet from a name that cannot be used: the
// file is created exclusively and removed again. An existing file is never
// truncated or removed; it counts as Illegal.
enum class ProbeResult { Creatable, Illegal };
ProbeResult CreationProbe(std::string_view dosName);

// The stamp of the file the name stands for now (links followed); its bytes
// are read to the end.
FileStamp StampOf(std::string_view dosName);

// Replaces the file with the given lines (each ended by CR LF), never leaving
// it half written, and keeps its owner, group, mode and other names (hard
// links): a temporary file in the same folder, flushed and synced, with the
// old file's owner, group and permission bits, renamed over the name; where
// a new file cannot keep them (another user's file, several names), the file
// is written in place after a complete copy of the old contents beside it,
// which goes once the new contents are on disk. A linked name replaces the
// file it names, under the writers' rule for links. On failure the old
// contents stay as they were, no temporary file is left, and the program ends
// with the run-time error report.
void SaveTextFile(std::string_view dosName, const std::vector<std::string>& lines);

// Puts the bytes under the name as one whole file, as SaveTextFile puts its
// lines: a file that exists stays as it was unless the new contents are
// complete, and a new one appears only complete; no temporary file is left.
// A character device is written through. A name or folder that cannot take
// the file ends with the run-time error report "at create NAME", a failure
// to write it with "at write NAME".
void WriteWholeFile(std::string_view dosName, std::string_view bytes);

// True when both names stand for the same existing host file (device and inode).
bool SameHostFile(std::string_view dosNameA, std::string_view dosNameB);
// True when writing the two names would write one host file: the same file
// reached through links, or two names of one existing file.
bool SameOutputFile(std::string_view outputA, std::string_view outputB);
// What tells the host file that writing a name reaches from any other: its
// path with every link on the way followed as the writers follow them (empty
// where a writer refuses a link, or for another drive), and the device and
// inode of a file that exists. A name is resolved once, and its file then
// compared with many (a batch's outputs in a hash table).
struct OutputFile {
  std::string target;
  bool exists = false;
  std::uint64_t device = 0, inode = 0;
};
OutputFile OutputFileOf(std::string_view dosName);
// Two names write one host file when their paths agree or their existing files do.
bool SameOutputFile(const OutputFile& a, const OutputFile& b);
// The first of the outputs that is the same existing host file as one of the
// inputs (device and inode, not spelling), or an empty text; one status call
// per name, and each folder read at most once.
std::string OutputThatIsAnInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs);
