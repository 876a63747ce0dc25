#include "common/platform/files/text_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "common/platform/end/program_end.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/temporary_files.h"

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

// The errno of a file that is no file to read: only regular files are read.
// A directory, a FIFO or a socket is refused like a directory (EISDIR); a
// device (ENODEV) may never come to an end (a zero device gives NUL bytes for
// ever).
int NotAFileToRead(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  return S_ISCHR(mode) || S_ISBLK(mode) ? ENODEV : EISDIR;
}

// The errno of a file that is no file to write: regular files and character
// devices are written; anything else is refused like a directory.
int NotAFileToWrite(mode_t mode) { return S_ISREG(mode) || S_ISCHR(mode) ? 0 : EISDIR; }

// Opens without waiting on a FIFO (no writer, or no reader), then refuses
// what kindCheck refuses; mode takes the file's type. Reads and writes of a
// regular file never wait on O_NONBLOCK, so only a device is set back to
// waiting. -1 with errno set on failure.
int OpenFileOfKind(const std::string& hostPath, int flags, int (*kindCheck)(mode_t), mode_t& mode) {
  int fd = open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat info;
  const int error = fstat(fd, &info) != 0 ? errno : kindCheck(info.st_mode);
  if (error != 0) {
    close(fd);
    errno = error;
    return -1;
  }
  mode = info.st_mode;
  if (!S_ISREG(mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenFileOfKind(const std::string& hostPath, int flags, int (*kindCheck)(mode_t)) {
  mode_t mode;
  return OpenFileOfKind(hostPath, flags, kindCheck, mode);
}

int OpenForReading(const std::string& hostPath) { return OpenFileOfKind(hostPath, O_RDONLY, NotAFileToRead); }

// A write target has had its links followed already: a link that turns up
// there since is not followed.
int OpenForWriting(const std::string& target, mode_t& mode) {
  return OpenFileOfKind(target, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, NotAFileToWrite, mode);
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

// While one lives, every signal that can be held off waits: a handler never
// sees a half-registered temporary file or a file half written in place.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// ---- the lines writers hold, where the signal handlers find them

// A console program has one report in progress; a batch run has one for each
// play it runs at a time. A writer that finds no free place keeps its lines
// all the same, out of the handlers' reach.
constexpr int HeldLinesPlaces = 256;
constexpr std::size_t WriteBlockSize = std::size_t{64} * 1024;

}  // namespace

// A writer's block: the file's descriptor, the block and how many of its bytes
// are held. Lock-free atomics, so that writers on several threads claim places
// without a lock and a signal handler may read them.
struct HeldLinesPlace {
  std::atomic<bool> taken{false};
  std::atomic<int> fd{-1};
  std::atomic<const char*> block{nullptr};
  std::atomic<std::size_t> held{0};
};

namespace {

HeldLinesPlace heldLinesPlaces[HeldLinesPlaces];
static_assert(std::atomic<std::size_t>::is_always_lock_free && std::atomic<const char*>::is_always_lock_free);

HeldLinesPlace* ClaimHeldLinesPlace(int fd, const char* block) {
  for (HeldLinesPlace& place : heldLinesPlaces) {
    bool expected = false;
    if (!place.taken.compare_exchange_strong(expected, true)) continue;
    place.held = 0;
    place.block = block;
    place.fd = fd;
    return &place;
  }
  return nullptr;
}

void FreeHeldLinesPlace(HeldLinesPlace* place) {
  if (!place) return;
  place->fd = -1;
  place->held = 0;
  place->taken = false;
}

// ---- links

std::vector<std::string> PathComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start) parts.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The kernel's rule when its link protection is on: in a sticky folder that
// everyone may write, a link is followed only when its owner is this user or
// the folder's owner, so that no one can plant a link there that leads
// another user's output into a file of theirs.
bool LinkMayBeFollowed(const std::string& folder, uid_t linkOwner) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) return false;
  const bool stickyForAll = (info.st_mode & S_ISVTX) && (info.st_mode & S_IWOTH);
  return !stickyForAll || linkOwner == geteuid() || linkOwner == info.st_uid;
}

// The host file a write to hostPath reaches: every link on the way is
// followed (so a linked name writes the file it names and the link stays),
// under LinkMayBeFollowed. What does not exist yet is kept as it is. False
// with errno EACCES for a link that may not be followed, ELOOP for too many.
bool WriteTarget(const std::string& hostPath, std::string& target) {
  constexpr int MaxLinks = 40;
  std::vector<std::string> rest = PathComponents(hostPath);
  std::reverse(rest.begin(), rest.end());  // the next component last
  std::string done = hostPath.empty() || hostPath[0] != '/' ? "." : "";
  int links = 0;
  while (!rest.empty()) {
    const std::string component = std::move(rest.back());
    rest.pop_back();
    if (component == ".") continue;
    if (component == "..") {
      done = done.empty() ? "" : FolderOf(done) == "/" ? "" : FolderOf(done);
      continue;
    }
    const std::string next = done + "/" + component;
    struct stat info;
    if (lstat(next.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      done = next;
      continue;
    }
    if (++links > MaxLinks) {
      errno = ELOOP;
      return false;
    }
    if (!LinkMayBeFollowed(done.empty() ? "/" : done, info.st_uid)) {
      errno = EACCES;
      return false;
    }
    char text[PATH_MAX];
    const ssize_t length = readlink(next.c_str(), text, sizeof text - 1);
    if (length < 0) return false;
    const std::string_view linked(text, static_cast<std::size_t>(length));
    if (!linked.empty() && linked[0] == '/') done = "";
    std::vector<std::string> more = PathComponents(linked);
    rest.insert(rest.end(), more.rbegin(), more.rend());
  }
  target = done.empty() ? "/" : done;
  return true;
}

// ---- replacing a file's contents

// The temporary file beside the file being saved, registered so that a
// signal that ends the program removes it.
struct SaveFile {
  int fd = -1;
  std::string path;
};

SaveFile CreateSaveFile(const std::string& target) {
  SaveFile file;
  file.fd = CreateTemporaryFile(target + ".~XXXXXX", file.path);
  return file;
}

// Removes the temporary file (unless it must stay) and takes it off the register.
void EndSaveFile(const SaveFile& file, bool remove) {
  SignalsHeld held;
  if (remove) unlink(file.path.c_str());
  ForgetTemporaryFile(file.path);
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing.
void SyncFolderOf(const std::string& path) {
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The file's contents become the bytes, on disk: 0, or the errno of the first failure.
int Overwrite(int fd, std::string_view bytes) {
  if (lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes) || ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 ||
      fsync(fd) != 0)
    return errno;
  return 0;
}

// Copies the whole contents of one open file over another's, on disk: 0 or an errno.
int CopyContents(int from, int to) {
  if (lseek(from, 0, SEEK_SET) != 0 || lseek(to, 0, SEEK_SET) != 0) return errno;
  std::vector<char> buffer(ReadBufferSize);
  off_t copied = 0;
  for (;;) {
    const ssize_t got = read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) return errno;
    copied += got;
  }
  return ftruncate(to, copied) != 0 || fsync(to) != 0 ? errno : 0;
}

// Gives the new file the old one's owner and group; false when the system
// does not allow it (another user's file, a group this user is not in).
bool TakeOwnerAndGroup(int fd, const struct stat& old) {
  struct stat made;
  if (fstat(fd, &made) != 0) return false;
  if (made.st_uid == old.st_uid && made.st_gid == old.st_gid) return true;
  return fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Writes the new file and renames it over the name: 0 or an errno.
int RenameNewFile(const SaveFile& file, const std::string& target, std::string_view bytes, mode_t mode) {
  int error = Overwrite(file.fd, bytes);
  if (error == 0 && fchmod(file.fd, mode) != 0) error = errno;
  if (close(file.fd) != 0 && errno != EINTR && error == 0) error = errno;
  if (error == 0 && rename(file.path.c_str(), target.c_str()) != 0) error = errno;
  EndSaveFile(file, error != 0);
  if (error == 0) SyncFolderOf(target);
  return error;
}

// Writes the file in place, so that it keeps its owner, group, mode and other
// names: first a complete copy of the old contents beside it, then the new
// contents over the old, then the copy goes. Should the new contents fail,
// the old ones are put back; where even that fails, the copy stays.
int WriteInPlace(const SaveFile& file, const std::string& target, std::string_view bytes) {
  const int copy = file.fd;
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  int error = fd < 0 ? errno : CopyContents(fd, copy);
  SignalsHeld held;
  bool restored = true;
  if (error == 0) {
    error = Overwrite(fd, bytes);
    if (error != 0) restored = CopyContents(copy, fd) == 0;
  }
  if (fd >= 0 && close(fd) != 0 && errno != EINTR && error == 0) error = errno;
  close(copy);
  EndSaveFile(file, restored);
  return error;
}

// Puts the bytes under the host file target (links already followed), never
// leaving it half written: a new file is written beside it and renamed over
// it, with the old file's owner, group and mode; where a new file cannot keep
// them (another user's file, a file of several names), the file is written in
// place after a copy. 0 or the errno of the first failure; begun, when
// given, tells whether the new file beside it was made (the failure came in
// writing it) or not (the name or its folder cannot take a new file).
int ReplaceContents(const std::string& target, std::string_view bytes, bool* begun = nullptr) {
  if (begun) *begun = false;
  struct stat old;
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (!replacing && errno != ENOENT) return errno;
  if (replacing && !S_ISREG(old.st_mode)) return EISDIR;
  // A file the user may not write stays as it is, as when it is written in place.
  if (replacing && access(target.c_str(), W_OK) != 0) return errno;
  const SaveFile file = CreateSaveFile(target);
  if (file.fd < 0) return errno;
  if (begun) *begun = true;
  if (!replacing) return RenameNewFile(file, target, bytes, 0666 & ~CurrentUmask());
  if (old.st_nlink == 1 && TakeOwnerAndGroup(file.fd, old))
    return RenameNewFile(file, target, bytes, old.st_mode & 07777);
  return WriteInPlace(file, target, bytes);
}

std::string LinesWithEnds(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

// The identity of the host file a name stands for (links followed): one status call.
std::optional<std::pair<dev_t, ino_t>> HostFileOf(std::string_view dosName) {
  std::string hostPath;
  struct stat info;
  if (!HostPathOf(dosName, hostPath) || stat(hostPath.c_str(), &info) != 0) return std::nullopt;
  return std::pair{info.st_dev, info.st_ino};
}

FileStamp StampOfStatus(const struct stat& info) {
  return FileStamp{true,
                   static_cast<std::uint64_t>(info.st_dev),
                   static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::int64_t>(info.st_size),
                   static_cast<std::int64_t>(info.st_mtim.tv_sec),
                   static_cast<std::int64_t>(info.st_mtim.tv_nsec),
                   {}};
}

// Every byte of the open file, read from its start without moving its
// offset; false when a read fails.
bool ReadContents(int fd, std::string& contents) {
  std::vector<char> buffer(ReadBufferSize);
  for (off_t offset = 0;;) {
    const ssize_t got = pread(fd, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    contents.append(buffer.data(), static_cast<std::size_t>(got));
    offset += got;
  }
}

// The stamp of an open file: its status and, for a regular file, its bytes
// (left empty where they cannot be read).
FileStamp StampOfOpenFile(int fd) {
  struct stat info;
  if (fstat(fd, &info) != 0) return FileStamp{};
  FileStamp stamp = StampOfStatus(info);
  if (S_ISREG(info.st_mode) && !ReadContents(fd, stamp.contents)) stamp.contents.clear();
  return stamp;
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
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(ReadBufferSize);
  pos_ = filled_ = 0;
  eof_ = false;
  linesRead_ = 0;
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
  do got = read(fd_, buffer_.get(), ReadBufferSize);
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
  ++linesRead_;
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

FileStamp TextReader::Stamp() const { return fd_ >= 0 ? StampOfOpenFile(fd_) : FileStamp{}; }

void TextReader::Close() {
  if (fd_ >= 0) close(fd_);  // nothing was written, so nothing can be lost
  fd_ = -1;
  pos_ = filled_ = 0;
  eof_ = true;
}

// ---------------------------------------------------------------- TextWriter

TextWriter::~TextWriter() {
  if (fd_ < 0) return;
  WriteOutHeldLines();
  ReleaseBlock();
  close(fd_);
}

void TextWriter::Open(std::string_view dosName, bool& regular) {
  Close();
  name_ = dosName;
  whole_ = false;
  pending_.clear();
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) RuntimeError(PathNotFound, Place("create", dosName));
  if (!WriteTarget(hostPath, hostPath_)) ReportFailure(errno, AccessDenied, hostPath, "create", dosName);
  mode_t mode;
  fd_ = OpenForWriting(hostPath_, mode);
  if (fd_ < 0) ReportFailure(errno, AccessDenied, hostPath_, "create", dosName);
  regular = S_ISREG(mode);
}

void TextWriter::Create(std::string_view dosName) {
  bool regular;
  Open(dosName, regular);
  if (!regular) return;
  block_ = std::make_unique_for_overwrite<char[]>(WriteBlockSize);
  held_ = 0;
  place_ = ClaimHeldLinesPlace(fd_, block_.get());
}

void TextWriter::CreateWhole(std::string_view dosName) {
  bool regular;
  Open(dosName, regular);
  whole_ = regular;
}

void TextWriter::Write(std::string_view text) {
  if (whole_) {
    pending_ += text;
    return;
  }
  if (block_ && text.size() <= WriteBlockSize) {
    if (held_ + text.size() > WriteBlockSize) Flush();
    Hold(text);
  } else {
    Flush();
    if (!WriteAll(fd_, text)) ReportFailure(errno, DiskWriteError, hostPath_, "write", name_);
  }
}

void TextWriter::WriteLine(std::string_view text) {
  if (block_ && held_ + text.size() + 2 <= WriteBlockSize) {
    Hold(text);
    Hold("\r\n");
    return;
  }
  std::string line(text);
  line += "\r\n";
  Write(line);
}

// Puts the text behind the bytes held, then tells the signal handlers.
void TextWriter::Hold(std::string_view text) {
  if (text.empty()) return;  // an empty line's text may have no bytes at all
  std::memcpy(block_.get() + held_, text.data(), text.size());
  held_ += text.size();
  if (place_) place_->held.store(held_, std::memory_order_release);
}

// Writes the block with signals held, so that a handler never writes it a
// second time; a failure drops it and ends the program when it is reported.
int TextWriter::WriteOutHeldLines() noexcept {
  if (held_ == 0) return 0;
  int error = 0;
  SignalsHeld held;
  if (!WriteAll(fd_, std::string_view(block_.get(), held_))) error = errno;
  held_ = 0;
  if (place_) place_->held = 0;
  return error;
}

void TextWriter::WriteHeldLines() {
  if (const int error = WriteOutHeldLines(); error != 0)
    ReportFailure(error, DiskWriteError, hostPath_, "write", name_);
}

void TextWriter::Flush() { WriteHeldLines(); }

void TextWriter::ReleaseBlock() {
  FreeHeldLinesPlace(place_);
  place_ = nullptr;
  block_.reset();
  held_ = 0;
}

void TextWriter::Close() {
  if (fd_ < 0) return;
  Flush();
  ReleaseBlock();
  int result = close(fd_);
  fd_ = -1;
  // After EINTR the descriptor is released and the lines were written through.
  if (result != 0 && errno != EINTR) ReportFailure(errno, DiskWriteError, hostPath_, "close", name_);
  if (!whole_) return;
  whole_ = false;
  const int error = ReplaceContents(hostPath_, pending_);
  pending_.clear();
  if (error != 0) ReportFailure(error, DiskWriteError, hostPath_, "write", name_);
}

void WriteOutAfter(RunFailure& failure, TextWriter& writer) {
  if (!failure) return;
  if (RunFailure unwritten = CatchRunFailure([&writer] { writer.Flush(); })) failure = unwritten;
}

void WriteOutHeldLines() noexcept {
  for (HeldLinesPlace& place : heldLinesPlaces) {
    const std::size_t held = place.held.load(std::memory_order_acquire);
    const int fd = place.fd;
    if (held > 0 && fd >= 0) WriteAll(fd, std::string_view(place.block.load(), held));
  }
}

// ---------------------------------------------------------------- tests of names

bool FileExists(std::string_view dosName) {
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) return false;
  int fd = OpenFileOfKind(hostPath, O_RDWR, NotAFileToWrite);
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

FileStamp StampOf(std::string_view dosName) {
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) return FileStamp{};
  // Without waiting on a FIFO; a file that cannot be read has its status alone.
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    struct stat info;
    return stat(hostPath.c_str(), &info) == 0 ? StampOfStatus(info) : FileStamp{};
  }
  FileStamp stamp = StampOfOpenFile(fd);
  close(fd);
  return stamp;
}

bool SameHostFile(std::string_view dosNameA, std::string_view dosNameB) {
  const auto a = HostFileOf(dosNameA);
  return a && a == HostFileOf(dosNameB);
}

bool SameOutputFile(std::string_view outputA, std::string_view outputB) {
  return SameOutputFile(OutputFileOf(outputA), OutputFileOf(outputB));
}

OutputFile OutputFileOf(std::string_view dosName) {
  OutputFile file;
  std::string hostPath;
  if (!HostPathOf(dosName, hostPath)) return file;
  WriteTarget(hostPath, file.target);  // the target stays empty where a writer refuses a link
  struct stat info;
  if (stat(hostPath.c_str(), &info) == 0) {
    file.exists = true;
    file.device = info.st_dev;
    file.inode = info.st_ino;
  }
  return file;
}

bool SameOutputFile(const OutputFile& a, const OutputFile& b) {
  if (!a.target.empty() && a.target == b.target) return true;
  return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}

std::string OutputThatIsAnInput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
  const FolderListingsKept listings;
  std::set<std::pair<dev_t, ino_t>> inputFiles;
  for (const std::string& input : inputs)
    if (const auto file = HostFileOf(input)) inputFiles.insert(*file);
  for (const std::string& output : outputs)
    if (const auto file = HostFileOf(output); file && inputFiles.count(*file)) return output;
  return {};
}

// ---------------------------------------------------------------- atomic save

void SaveTextFile(std::string_view dosName, const std::vector<std::string>& lines) {
  std::string hostPath, target;
  if (!HostPathOf(dosName, hostPath)) RuntimeError(PathNotFound, Place("save", dosName));
  if (!WriteTarget(hostPath, target)) ReportFailure(errno, AccessDenied, hostPath, "save", dosName);
  const int error = ReplaceContents(target, LinesWithEnds(lines));
  if (error != 0) ReportFailure(error, DiskWriteError, target, "save", dosName);
}

void WriteWholeFile(std::string_view dosName, std::string_view bytes) {
  std::string hostPath, target;
  if (!HostPathOf(dosName, hostPath)) RuntimeError(PathNotFound, Place("create", dosName));
  if (!WriteTarget(hostPath, target)) ReportFailure(errno, AccessDenied, hostPath, "create", dosName);
  struct stat info;
  if (stat(target.c_str(), &info) == 0 && S_ISCHR(info.st_mode)) {
    TextWriter device;
    device.Create(dosName);
    device.Write(bytes);
    device.Close();
    return;
  }
  bool begun = false;
  const int error = ReplaceContents(target, bytes, &begun);
  if (error != 0) ReportFailure(error, DiskWriteError, target, begun ? "write" : "create", dosName);
}
