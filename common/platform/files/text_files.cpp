#include "common/platform/files/text_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/platform/files/dos_names.h"
#include "common/platform/program_end.h"

namespace {

constexpr std::size_t ReadBufferSize = std::size_t{64} * 1024;
constexpr int CtrlZ = 0x1A;

// The PC's error codes.
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int DiskReadError = 100;
constexpr int DiskWriteError = 101;

std::string Place(std::string_view operation, std::string_view dosName) {
  return std::string(operation) + " " + std::string(dosName);
}

// The folder a host path lies in.
std::string FolderOf(const std::string& hostPath) {
  std::size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
}

bool ParentIsDirectory(const std::string& hostPath) {
  struct stat info;
  return stat(FolderOf(hostPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The PC's number for a failure of the host: the path, handle and access
// failures have their own numbers; anything else counts as the transfer error
// of the operation (disk read error, disk write error, ...).
int PcErrorCode(int error, int otherFailure, const std::string& hostPath) {
  switch (error) {
    case ENOENT: return ParentIsDirectory(hostPath) ? FileNotFound : PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return PathNotFound;
    case EMFILE:
    case ENFILE: return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY: return AccessDenied;
    default: return otherFailure;
  }
}

[[noreturn]] void ReportFailure(int error, int otherFailure, const std::string& hostPath, std::string_view operation,
                                std::string_view dosName) {
  RuntimeError(PcErrorCode(error, otherFailure, hostPath), Place(operation, dosName));
}

// The errno of a file that is no file to read: a directory (EISDIR), or a
// device (ENODEV), which may never come to an end (a zero device gives NUL
// bytes for ever); 0 for a file or a pipe.
int NotAFileToRead(mode_t mode) {
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return ENODEV;
  return 0;
}

// Opens a file for reading without waiting on a pipe that has no writer;
// a directory or a device is refused. -1 with errno set on failure.
int OpenForReading(const std::string& hostPath) {
  int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat info;
  int error = fstat(fd, &info) != 0 ? errno : NotAFileToRead(info.st_mode);
  if (error != 0) {
    close(fd);
    errno = error;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// Writes all bytes; false with errno set when the system refuses some.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

mode_t CurrentUmask() {
  mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// The temporary file of the save in progress, for RemoveUnfinishedSaveFile.
char unfinishedSavePath[PATH_MAX + 16];
volatile sig_atomic_t saveInProgress = 0;

// Creates the temporary file beside target and registers it, with the
// interrupting signals held off so that the handler never sees a half-made name.
int CreateSaveFile(const std::string& target) {
  std::string pattern = target + ".~XXXXXX";
  if (pattern.size() >= sizeof unfinishedSavePath) {
    errno = ENAMETOOLONG;
    return -1;
  }
  sigset_t interrupts, previous;
  sigemptyset(&interrupts);
  sigaddset(&interrupts, SIGINT);
  sigaddset(&interrupts, SIGTERM);
  sigaddset(&interrupts, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
  std::memcpy(unfinishedSavePath, pattern.c_str(), pattern.size() + 1);
  int fd = mkostemp(unfinishedSavePath, O_CLOEXEC);
  int error = errno;
  saveInProgress = fd >= 0;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return fd;
}

// The host file a save replaces: a symbolic link is followed, so the file it
// names is replaced and the link stays.
std::string SaveTarget(const std::string& hostPath) {
  char resolved[PATH_MAX];
  return realpath(hostPath.c_str(), resolved) ? std::string(resolved) : hostPath;
}

// Writes the bytes, sets the permission bits and syncs: 0, or the errno of the first failure.
int WriteThrough(int fd, std::string_view bytes, mode_t mode) {
  if (!WriteAll(fd, bytes) || fchmod(fd, mode) != 0 || fsync(fd) != 0) return errno;
  return 0;
}

std::string LinesWithEnds(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void SyncFolderOf(const std::string& path) {
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

// ---------------------------------------------------------------- TextReader

TextReader::~TextReader() { Close(); }

bool TextReader::TryOpen(std::string_view dosName) {
  Close();
  name_ = dosName;
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) return false;
  fd_ = OpenForReading(hostPath);
  if (fd_ < 0) return false;
  buffer_.resize(ReadBufferSize);
  pos_ = filled_ = 0;
  eof_ = false;
  return true;
}

void TextReader::Open(std::string_view dosName) {
  if (TryOpen(dosName)) return;
  int error = errno;
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) RuntimeError(PathNotFound, Place("open", dosName));
  ReportFailure(error, AccessDenied, hostPath, "open", dosName);
}

bool TextReader::Fill() {
  if (fd_ < 0) return false;
  ssize_t got;
  do got = read(fd_, buffer_.data(), buffer_.size());
  while (got < 0 && errno == EINTR);
  if (got < 0) RuntimeError(DiskReadError, Place("read", name_));
  pos_ = 0;
  filled_ = static_cast<std::size_t>(got);
  return got > 0;
}

int TextReader::Peek() {
  if (eof_) return -1;
  if (pos_ == filled_ && !Fill()) eof_ = true;
  int c = eof_ ? -1 : static_cast<unsigned char>(buffer_[pos_]);
  if (c == CtrlZ) eof_ = true;
  return eof_ ? -1 : c;
}

int TextReader::Get() {
  int c = Peek();
  if (c >= 0) ++pos_;
  return c;
}

std::string TextReader::ReadLine(std::size_t maxLength) {
  std::string line;
  for (int c = Get(); c >= 0 && c != '\n'; c = Get()) {
    if (c == '\r') {
      if (Peek() == '\n') Get();
      break;
    }
    if (line.size() < maxLength) line += static_cast<char>(c);
  }
  return line;
}

bool TextReader::AtEnd() { return Peek() < 0; }

void TextReader::Close() {
  if (fd_ >= 0) close(fd_);  // nothing was written, so nothing can be lost
  fd_ = -1;
  pos_ = filled_ = 0;
  eof_ = true;
}

// ---------------------------------------------------------------- TextWriter

TextWriter::~TextWriter() {
  if (fd_ >= 0) close(fd_);
}

void TextWriter::Create(std::string_view dosName) {
  Close();
  name_ = dosName;
  if (!HostPathOf(dosName, hostPath_)) RuntimeError(PathNotFound, Place("create", dosName));
  fd_ = open(hostPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) ReportFailure(errno, AccessDenied, hostPath_, "create", dosName);
}

void TextWriter::Write(std::string_view text) {
  if (!WriteAll(fd_, text)) ReportFailure(errno, DiskWriteError, hostPath_, "write", name_);
}

void TextWriter::WriteLine(std::string_view text) {
  std::string line(text);
  line += "\r\n";
  Write(line);
}

void TextWriter::Close() {
  if (fd_ < 0) return;
  int result = close(fd_);
  fd_ = -1;
  // After EINTR the descriptor is released and the lines were written through.
  if (result != 0 && errno != EINTR) ReportFailure(errno, DiskWriteError, hostPath_, "close", name_);
}

// ---------------------------------------------------------------- tests of names

bool FileExists(std::string_view dosName) {
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) return false;
  int fd = open(hostPath.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool FileReadable(std::string_view dosName) {
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) return false;
  int fd = OpenForReading(hostPath);
  if (fd < 0) return false;
  close(fd);
  return true;
}

ProbeResult CreationProbe(std::string_view dosName) {
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) return ProbeResult::Illegal;
  int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return ProbeResult::Illegal;
  struct stat created, now;
  bool known = fstat(fd, &created) == 0;
  close(fd);
  // Remove the name only while it still is the file just created.
  if (known && stat(hostPath.c_str(), &now) == 0 && now.st_dev == created.st_dev && now.st_ino == created.st_ino)
    unlink(hostPath.c_str());
  return ProbeResult::Creatable;
}

bool SameHostFile(std::string_view dosNameA, std::string_view dosNameB) {
  std::string pathA, pathB;
  struct stat a, b;
  return HostPathOf(dosNameA, pathA) && HostPathOf(dosNameB, pathB) && stat(pathA.c_str(), &a) == 0 &&
         stat(pathB.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ---------------------------------------------------------------- atomic save

void SaveTextFile(std::string_view dosName, const std::vector<std::string>& lines) {
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) RuntimeError(PathNotFound, Place("save", dosName));
  std::string target = SaveTarget(hostPath);
  struct stat old;
  bool replacing = stat(target.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) RuntimeError(AccessDenied, Place("save", dosName));
  // A file the user may not write stays as it is, as when it is written in place.
  if (replacing && access(target.c_str(), W_OK) != 0) ReportFailure(errno, AccessDenied, target, "save", dosName);
  mode_t mode = replacing ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());

  int fd = CreateSaveFile(target);
  if (fd < 0) ReportFailure(errno, AccessDenied, target, "save", dosName);
  int error = WriteThrough(fd, LinesWithEnds(lines), mode);
  if (close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error == 0 && rename(unfinishedSavePath, target.c_str()) != 0) error = errno;
  if (error != 0) unlink(unfinishedSavePath);
  saveInProgress = 0;
  if (error != 0) ReportFailure(error, DiskWriteError, target, "save", dosName);
  SyncFolderOf(target);
}

void RemoveUnfinishedSaveFile() noexcept {
  if (saveInProgress) unlink(unfinishedSavePath);
}
