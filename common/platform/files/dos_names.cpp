#include "common/platform/files/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <vector>

namespace {

std::optional<std::string>& WorkingDirectorySlot() {
  static std::optional<std::string> directory;
  return directory;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

bool EntryExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string JoinPath(const std::string& directory, std::string_view component) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += component;
  return path;
}

// The entry of the directory that matches the component without regard to
// case: the first in byte order, or nothing.
std::optional<std::string> CaseInsensitiveEntry(const std::string& directory, std::string_view component) {
  DIR* listing = opendir(directory.c_str());
  if (!listing) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    std::string_view name = entry->d_name;
    if (SameIgnoringCase(name, component) && (!best || name < *best)) best = std::string(name);
  }
  closedir(listing);
  return best;
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) parts.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// The last path component: everything after the last "\" or "/".
std::string_view LastComponent(std::string_view name) {
  std::size_t last = name.find_last_of("\\/");
  return last == std::string_view::npos ? name : name.substr(last + 1);
}

}  // namespace

void SetWorkingDirectory(const std::string& hostDir) { WorkingDirectorySlot() = hostDir; }

std::string WorkingDirectory() {
  std::optional<std::string>& directory = WorkingDirectorySlot();
  if (!directory) {
    std::array<char, 4096> buffer{};
    directory = getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string(".");
  }
  return *directory;
}

std::string CurrentDosDirectory() {
  std::string dos = "C:";
  for (char c : WorkingDirectory()) dos += c == '/' ? '\\' : UpperAscii(c);
  if (dos == "C:") dos += '\\';
  return dos;
}

std::string CompletedDosName(std::string_view name) {
  std::string completed;
  for (char c : name) completed += UpperAscii(c);
  const bool rooted = !completed.empty() && IsSeparator(completed.front());
  if (rooted || completed.find(':') != std::string::npos) return completed;
  std::string directory = CurrentDosDirectory();
  if (directory.back() != '\\') directory += '\\';
  return directory + completed;
}

bool HostPathOf(std::string_view dosName, std::string& hostPath) {
  if (dosName.size() >= 2 && dosName[1] == ':') {
    if (UpperAscii(dosName[0]) != 'C') return false;
    dosName.remove_prefix(2);
  }
  std::string path = (!dosName.empty() && IsSeparator(dosName[0])) ? std::string("/") : WorkingDirectory();
  bool existing = true;  // every component so far exists on disk
  for (std::string_view component : Components(dosName)) {
    std::string exact = JoinPath(path, component);
    if (!existing || component == "." || component == ".." || EntryExists(exact)) {
      path = exact;
      continue;
    }
    std::optional<std::string> match = CaseInsensitiveEntry(path, component);
    existing = match.has_value();
    path = existing ? JoinPath(path, *match) : exact;
  }
  if (!dosName.empty() && IsSeparator(dosName.back()) && path.back() != '/') path += '/';
  hostPath = path;
  return true;
}

std::string OutputFileName(std::string_view name, std::string_view extension) {
  std::size_t lastSeparator = name.find_last_of("\\/");
  std::size_t searchFrom = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  std::size_t dot = name.find('.', searchFrom);
  std::string result(name.substr(0, dot));
  result += extension;
  return result;
}

bool IsReservedDosName(std::string_view name) {
  static constexpr std::array<std::string_view, 11> ReservedDosNames = {
      "AUX", "COM1", "COM2", "COM3", "COM4", "CON", "LPT1", "LPT2", "LPT3", "NUL", "PRN"};
  std::string_view last = LastComponent(name);
  last = last.substr(0, last.find('.'));
  for (std::string_view reserved : ReservedDosNames)
    if (SameIgnoringCase(last, reserved)) return true;
  return false;
}
