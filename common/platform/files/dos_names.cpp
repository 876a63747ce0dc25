#include "common/platform/files/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

std::string ProcessWorkingDirectory() {
  std::array<char, 4096> buffer{};
  return getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string(".");
}

// Read once, before any use (a static's first initialisation is safe from
// several threads, as batch runs need); a test may set another.
std::string& WorkingDirectorySlot() {
  static std::string directory = ProcessWorkingDirectory();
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

std::string JoinPath(const std::string& directory, std::string_view component) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += component;
  return path;
}

std::string UpperCased(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

// A folder's entries, and each upper-cased spelling with the first of its
// spellings in byte order.
struct FolderListing {
  std::unordered_set<std::string> names;
  std::unordered_map<std::string, std::string> firstByUpper;
};

bool ReadFolderListing(const std::string& directory, FolderListing& listing) {
  DIR* folder = opendir(directory.c_str());
  if (!folder) return false;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view name = entry->d_name;
    listing.names.emplace(name);
    auto [place, added] = listing.firstByUpper.try_emplace(UpperCased(name), name);
    if (!added && name < place->second) place->second = name;
  }
  closedir(folder);
  return true;
}

// The listings kept while a FolderListingsKept lives, by folder.
// Each thread keeps its own, so batch runs on several threads never share them.
thread_local int listingsKeptDepth = 0;
std::unordered_map<std::string, FolderListing>& KeptListings() {
  thread_local std::unordered_map<std::string, FolderListing> listings;
  return listings;
}

// The kept listing of a folder, read the first time; nothing when listings
// are not kept or the folder cannot be read.
const FolderListing* KeptListingOf(const std::string& directory) {
  if (listingsKeptDepth == 0) return nullptr;
  auto kept = KeptListings().find(directory);
  if (kept == KeptListings().end()) {
    FolderListing listing;
    if (!ReadFolderListing(directory, listing)) return nullptr;
    kept = KeptListings().emplace(directory, std::move(listing)).first;
  }
  return &kept->second;
}

// Whether the folder has an entry of exactly that spelling.
bool EntryExists(const std::string& directory, std::string_view component) {
  if (const FolderListing* listing = KeptListingOf(directory)) return listing->names.count(std::string(component)) > 0;
  struct stat info;
  return lstat(JoinPath(directory, component).c_str(), &info) == 0;
}

// The entry of the directory that matches the component without regard to
// case: the first in byte order, or nothing.
std::optional<std::string> CaseInsensitiveEntry(const std::string& directory, std::string_view component) {
  FolderListing fresh;
  const FolderListing* listing = KeptListingOf(directory);
  if (!listing && ReadFolderListing(directory, fresh)) listing = &fresh;
  if (!listing) return std::nullopt;
  const auto match = listing->firstByUpper.find(UpperCased(component));
  if (match == listing->firstByUpper.end()) return std::nullopt;
  return match->second;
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

std::string WorkingDirectory() { return WorkingDirectorySlot(); }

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

namespace {

// A name completed with the current directory starts with it as the system
// reports it ("C:\HOME\GEO\PLAYS"), followed by a separator or by nothing.
bool StartsWithCurrentDirectory(std::string_view dosName) {
  const std::string current = CurrentDosDirectory();
  if (dosName.substr(0, current.size()) != current) return false;
  return dosName.size() == current.size() || IsSeparator(current.back()) || IsSeparator(dosName[current.size()]);
}

}  // namespace

// The part that came from the working directory names it exactly; every
// typed component is looked up by its exact spelling first.
bool HostPathOf(std::string_view dosName, std::string& hostPath) {
  std::string path;
  if (StartsWithCurrentDirectory(dosName)) {
    path = WorkingDirectory();
    dosName.remove_prefix(CurrentDosDirectory().size());
  } else {
    if (dosName.size() >= 2 && dosName[1] == ':') {
      if (UpperAscii(dosName[0]) != 'C') return false;
      dosName.remove_prefix(2);
    }
    path = (!dosName.empty() && IsSeparator(dosName[0])) ? std::string("/") : WorkingDirectory();
  }
  bool existing = true;  // every component so far exists on disk
  for (std::string_view component : Components(dosName)) {
    std::string exact = JoinPath(path, component);
    if (!existing || component == "." || component == ".." || EntryExists(path, component)) {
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

FolderListingsKept::FolderListingsKept() { ++listingsKeptDepth; }

FolderListingsKept::~FolderListingsKept() {
  if (--listingsKeptDepth == 0) KeptListings().clear();
}

std::string OutputFileName(std::string_view name, std::string_view extension) {
  const std::size_t lastSeparator = name.find_last_of("\\/");
  const std::size_t ownStart = lastSeparator == std::string_view::npos ? 0 : lastSeparator + 1;
  const std::size_t dot = name.find_last_of('.');
  std::string result(name.substr(0, dot != std::string_view::npos && dot >= ownStart ? dot : name.size()));
  result += extension;
  return result;
}

bool IsReservedDosName(std::string_view name) {
  static constexpr std::array<std::string_view, 11> ReservedDosNames = {"AUX",  "COM1", "COM2", "COM3", "COM4", "CON",
                                                                        "LPT1", "LPT2", "LPT3", "NUL",  "PRN"};
  std::string_view last = LastComponent(name);
  last = last.substr(0, last.find('.'));
  for (std::string_view reserved : ReservedDosNames)
    if (SameIgnoringCase(last, reserved)) return true;
  return false;
}
