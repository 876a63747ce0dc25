/*
 * Gives a test a scratch folder as its working directory, with helpers to fill, read and name the
 * files in it. TempFolder enters a new folder when constructed; its destructor goes back to the
 * earlier directory before it deletes the folder. The naming helpers ask for the current DOS
 * directory at each call, so their results depend on when they are called.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/platform/files/dos_names.h"

namespace fs = std::filesystem;

TempFolder::TempFolder() : previousWorkingDirectory_(WorkingDirectory()) {
  std::string pattern = (fs::temp_directory_path() / "zk-test-XXXXXX").string();
  // mkdtemp writes the unique name over the X characters, hence the writable buffer. If it fails,
  // the working directory has not been changed yet.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  SetWorkingDirectory(path_);
}

TempFolder::~TempFolder() {
  SetWorkingDirectory(previousWorkingDirectory_);
  // The filesystem calls below report errors here instead of throwing, since an exception leaving
  // a destructor would end the test process. Each entry gets its permissions back before the
  // iterator steps into it.
  std::error_code ignored;
  // Give back write permission that a test may have taken away, then remove.
  for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
       it.increment(ignored))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

void TempFolder::WriteFile(const std::string& relative, const std::string& bytes) const {
  std::ofstream out(HostPath(relative), std::ios::binary);
  out << bytes;
}

void TempFolder::RewriteKeepingTime(const std::string& relative, const std::string& bytes) const {
  struct stat before {};
  // The time must be read before WriteFile changes it.
  if (stat(HostPath(relative).c_str(), &before) != 0) throw std::runtime_error("no file " + relative);
  WriteFile(relative, bytes);
  // The first entry is the access time, which is left alone; the second puts back the old
  // modification time.
  const struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  if (utimensat(AT_FDCWD, HostPath(relative).c_str(), times, 0) != 0) throw std::runtime_error("utimensat failed");
}

std::string TempFolder::ReadFile(const std::string& relative) const {
  // A file that cannot be opened reads as empty; Exists tells a missing file from an empty one.
  std::ifstream in(HostPath(relative), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool TempFolder::Exists(const std::string& relative) const { return fs::exists(HostPath(relative)); }

std::string TempFolder::EnterSubfolder(const std::string& relative) const {
  std::string path = HostPath(relative);
  fs::create_directories(path);
  SetWorkingDirectory(path);
  return path;
}

std::string InFolder(const std::string& relative) {
  std::string name = CurrentDosDirectory();
  // Turns "SUB/A.TXT" into "\SUB\A.TXT" behind the directory; InFolderAsTyped leaves slashes as
  // they are.
  for (char c : "\\" + relative) name += c == '/' ? '\\' : c;
  return name;
}

std::string InFolderAsTyped(const std::string& name) { return CurrentDosDirectory() + "\\" + name; }

// OutOfKeys is not caught here, so a key script that runs out reaches the test as an exception.
ProgramEnd RunUntilEnd(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    return end;
  }
  return ProgramEnd{0, EndKind::Normal, {}};
}

std::string FixtureBytes(const std::string& name) {
  std::ifstream in(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing fixture " + name);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}
