/*
 * Lets commands that open their inputs by DOS name read one from standard input. The first request
 * for it copies the whole stream to a temporary file and remembers it in copy, which the other
 * functions consult to recognise that file. RemoveStandardInputCopy has to be called at the end to
 * delete it.
 */
#include "tool/standard_input.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "common/platform/files/dos_names.h"
#include "common/platform/files/temporary_files.h"

namespace {

// The copy of this command's standard input: its host path and DOS name.
struct StandardInputCopy {
  std::string HostPath, DosName;
};
// Empty until standard input is first asked for. The stream can be read only once, so later
// requests reuse this copy.
std::optional<StandardInputCopy> copy;

// Tries a name for the copy often enough that one whose DOS name names it
// (no other file of the folder differs from it in case only) turns up.
constexpr int CopyAttempts = 16;

// A write may take only some of the bytes, so the loop goes on from where it stopped and repeats
// an interrupted call. On failure the file is removed here, because copy is not yet set and
// RemoveStandardInputCopy would not find it.
void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      close(fd);
      unlink(path.c_str());
      ForgetTemporaryFile(path);
      RuntimeError(101, "write " + path);
    }
    done += static_cast<std::size_t>(written);
  }
}

StandardInputCopy MakeCopy(Streams& s) {
  // Read before the attempts, since a second attempt would find the stream already drained.
  const std::string bytes{std::istreambuf_iterator<char>(s.in), std::istreambuf_iterator<char>()};
  const char* folder = std::getenv("TMPDIR");
  const std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/zirkatool-stdin-XXXXXX";
  for (int attempt = 0; attempt < CopyAttempts; ++attempt) {
    std::string path;
    const int fd = CreateTemporaryFile(pattern, path);
    if (fd < 0) RuntimeError(5, "create " + pattern);
    const std::string dosName = CompletedDosName(path);
    if (HostPath(dosName) != path) {  // its DOS name finds another file first
      close(fd);
      unlink(path.c_str());
      ForgetTemporaryFile(path);
      continue;
    }
    WriteAll(fd, bytes, path);
    if (close(fd) != 0) RuntimeError(101, "close " + path);
    return {path, dosName};
  }
  RuntimeError(5, "create " + pattern);
}

}  // namespace

std::string InputDosName(Streams& s, const std::string& given) {
  if (given != StandardStreamName) return CompletedDosName(given);
  if (!copy) copy = MakeCopy(s);
  return copy->DosName;
}

std::string ShownInputName(const std::string& dosName) {
  return copy && dosName == copy->DosName ? "standard input" : dosName;
}

// The copy has no place on disk that the user gave, hence the empty string.
std::string InputOnDisk(const std::string& dosName) {
  return copy && dosName == copy->DosName ? std::string() : HostPath(dosName);
}

std::optional<std::string> StandardInputRefusal(const std::vector<std::string>& inputs, bool takesStandardInput,
                                                const std::string& why) {
  const auto count = std::count(inputs.begin(), inputs.end(), StandardStreamName);
  if (count > 0 && !takesStandardInput) return "takes no input from standard input (-): " + why;
  if (count > 1) return "standard input (-) can be one input only";
  return std::nullopt;
}

// Does nothing without a copy, so it may be called again.
void RemoveStandardInputCopy() {
  if (!copy) return;
  unlink(copy->HostPath.c_str());
  ForgetTemporaryFile(copy->HostPath);
  copy.reset();
}
