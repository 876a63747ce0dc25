#pragma once
// Shared test fixtures: a fresh temporary folder as the working directory, and
// running a program body to its end.
#include <functional>
#include <string>

#include "common/platform/end/program_end.h"

// Creates a fresh folder under the system's temporary folder, makes it the
// working directory of DOS names, and removes it again at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string HostPath(const std::string& relative) const { return path_ + "/" + relative; }
  void WriteFile(const std::string& relative, const std::string& bytes) const;
  // Writes the bytes into the file itself (the same inode) and puts its
  // modification time back as it was, as cp -p, rsync -t or touch -r leave
  // a file another writer changed.
  void RewriteKeepingTime(const std::string& relative, const std::string& bytes) const;
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  // Creates the folders of the relative path and makes the deepest one the
  // working directory of DOS names; gives back its host path.
  std::string EnterSubfolder(const std::string& relative) const;

 private:
  std::string path_;
  std::string previousWorkingDirectory_;
};

// Folders below a temporary folder deep enough that every name in it is
// longer than any place of a screen that shows it (beyond 70 characters).
inline const std::string DeepFolder = "permian-basin/assessments-2026/plays-of-the-northern-shelf";

// The DOS name of a file or folder below the working folder of DOS names:
// that folder's DOS name, a backslash, and the relative path with each slash
// turned into a backslash ("SUB/PLAY1" gives C:\WORK\SUB\PLAY1 in the folder C:\WORK).
std::string InFolder(const std::string& relative);
// The same with the name kept as it was typed, slashes and all, as a name
// given on the command line is shown.
std::string InFolderAsTyped(const std::string& name);

// Runs body until it ends the program; a body that returns counts as a normal end with code 0.
ProgramEnd RunUntilEnd(const std::function<void()>& body);

// The bytes of a file of the tests' fixtures folder (tests/fixtures).
std::string FixtureBytes(const std::string& name);
