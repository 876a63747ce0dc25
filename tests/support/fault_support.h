#pragma once
// What the tests of faults share: permission bits that bind the superuser too,
// a file size limit that makes writes fail as on a full disk, the entries of
// a folder, and generated hostile file contents from a fixed seed.
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/text_lines.h"

namespace fault_test {

// While alive, this process obeys permission bits as an ordinary user does:
// the superuser's capabilities to override them are lowered from its
// effective set (they stay permitted, so they are raised again at the end).
// Does nothing for an ordinary user.
class PermissionBitsBind {
 public:
  PermissionBitsBind() {
    if (!Get(saved_)) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~OverrideBits;  // the first word holds capabilities 0 to 31
    changed_ = Set(lowered);
  }
  ~PermissionBitsBind() {
    if (changed_) Set(saved_);
  }
  PermissionBitsBind(const PermissionBitsBind&) = delete;
  PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

  // True when a folder without write permission stops this process from
  // creating a file in it (tried in a scratch folder under parent).
  static bool Hold(const std::string& parent) {
    const std::string probe = parent + "/permission-probe";
    std::filesystem::create_directory(probe);
    chmod(probe.c_str(), 0555);
    const int fd = open((probe + "/f").c_str(), O_WRONLY | O_CREAT, 0666);
    if (fd >= 0) close(fd);
    chmod(probe.c_str(), 0755);
    std::filesystem::remove_all(probe);
    return fd < 0;
  }

 private:
  static constexpr std::uint32_t OverrideBits =
      (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
  static bool Get(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
  }
  static bool Set(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
  }
  __user_cap_data_struct saved_[2] = {};
  bool changed_ = false;
};

// While alive, no file of this process grows beyond the given size: a write
// past it fails (EFBIG) as on a full disk, and the signal it would raise is
// ignored.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler_(signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
    signal(SIGXFSZ, previousHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int);
};

// Ids of users and groups that no one on the machine has: the other users of
// the tests of owners and links.
constexpr uid_t OtherUser = 54321, ThirdUser = 54322;
constexpr gid_t SharedGroup = 54323;

// Runs the body in a child process that is another user (the ids and the
// supplementary groups given) and returns the body's result, or -1 when the
// child could not become that user (only the superuser can).
inline int RunAsOtherUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgroups(groups.size(), groups.data()) != 0 || setresgid(gid, gid, gid) != 0 || setresuid(uid, uid, uid) != 0)
      _exit(255);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// The ways a run's second output can be its report, in a folder: a link to
// an earlier report, a link to the report the run would create, a second name
// of an earlier report. make puts the data file so beside the report (the
// earlier report holds EarlierReport); reportExists tells whether there is a
// report before the run.
constexpr const char* EarlierReport = "AN EARLIER REPORT\r\n";
struct OutputsInOneFile {
  const char* title;
  bool reportExists;
  void (*make)(const std::string& reportPath, const std::string& dataPath);
};
inline const OutputsInOneFile OutputsInOneFileCases[] = {
    {"a link to the report", true,
     [](const std::string& report, const std::string& data) {
       std::ofstream(report, std::ios::binary) << EarlierReport;
       std::filesystem::create_symlink(report, data);
     }},
    {"a link to the report to come", false,
     [](const std::string& report, const std::string& data) { std::filesystem::create_symlink(report, data); }},
    {"a second name of the report", true,
     [](const std::string& report, const std::string& data) {
       std::ofstream(report, std::ios::binary) << EarlierReport;
       std::filesystem::create_hard_link(report, data);
     }},
};

// The names in a host folder.
inline std::set<std::string> Entries(const std::string& hostDir) {
  std::set<std::string> names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(hostDir))
    names.insert(entry.path().filename().string());
  return names;
}

// The same text with other line ends.
inline std::string WithLineEnds(const std::string& crLfBytes, const std::string& lineEnd) {
  std::string bytes;
  for (const std::string& line : SplitCrLf(crLfBytes)) bytes += line + lineEnd;
  return bytes;
}

// A hostile file: what it is and its bytes.
struct HostileFile {
  std::string title;
  std::string bytes;
};

// Files that every reader must survive, generated from a fixed seed (the
// engine of the standard library gives the same sequence everywhere): random
// bytes of several lengths, NUL bytes, lines of 100,000 characters, and each
// of them again behind the given first lines, so that the reader gets past
// its tag (and any line before the values).
inline std::vector<HostileFile> GeneratedHostileFiles(const std::string& leadingBytes) {
  std::mt19937 engine(20260305);
  auto randomBytes = [&engine](std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(engine() & 0xFF));
    return bytes;
  };
  std::vector<HostileFile> plain;
  for (std::size_t count : {1u, 17u, 300u, 4096u, 70000u})
    plain.push_back({"random bytes " + std::to_string(count), randomBytes(count)});
  // Random bytes with many line ends, so that every line of the layout gets some.
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += randomBytes(1 + engine() % 30) + (i % 2 ? "\r\n" : "\n");
  plain.push_back({"random lines", lines});
  // Random printable lines: numbers, signs, points and letters.
  const std::string numberish = "0123456789+-.eE ";
  std::string printable;
  for (int i = 0; i < 200; ++i) {
    const std::size_t length = engine() % 12;
    for (std::size_t j = 0; j < length; ++j) printable.push_back(numberish[engine() % numberish.size()]);
    printable += "\r\n";
  }
  plain.push_back({"random number-like lines", printable});
  plain.push_back({"NUL bytes", std::string(10000, '\0')});
  std::string nulLines;
  for (int i = 0; i < 80; ++i) nulLines += std::string(i % 7, '\0') + "\r\n";
  plain.push_back({"lines of NUL bytes", nulLines});
  std::string longLines;
  for (int i = 0; i < 70; ++i) longLines += std::string(100000, i % 2 ? '7' : 'x') + "\r\n";
  plain.push_back({"lines of 100,000 characters", longLines});
  plain.push_back({"CR only", std::string(5000, '\r')});
  plain.push_back({"LF only", std::string(5000, '\n')});
  plain.push_back({"Ctrl-Z first", std::string("\x1A") + randomBytes(100)});

  std::vector<HostileFile> files = plain;
  for (const HostileFile& file : plain) files.push_back({"tag, then " + file.title, leadingBytes + file.bytes});
  return files;
}

// Copies of a valid CR LF text with one to three of its lines (from line
// firstLine on) replaced by hostile texts: the numbers that readers stumble
// on, random digits and signs, random bytes, a very long line, or nothing,
// drawn from a fixed seed. Each title names the lines changed.
inline std::vector<HostileFile> MutatedFiles(const std::string& validBytes, std::size_t firstLine, int count) {
  static const char* const numbers[] = {"1e400",       "-1e400", "1e-400", "-0",       "nan",   "inf",   "-inf",
                                        "99999999999", "32768",  "-32769", "0x10",     "1,5",   "1.2.3", "+",
                                        "-",           ".",      "e5",     "5e",       " 7 ",   "0",     "1",
                                        "-1",          "1e308",  "-1e308", "4.9e-324", "1e-300"};
  std::mt19937 engine(19910901);
  const std::vector<std::string> lines = SplitCrLf(validBytes);
  std::vector<HostileFile> files;
  for (int n = 0; n < count; ++n) {
    std::vector<std::string> changed = lines;
    std::string title = "lines";
    const int changes = 1 + static_cast<int>(engine() % 3);
    for (int c = 0; c < changes; ++c) {
      const std::size_t line = firstLine + engine() % (lines.size() - firstLine + 1);
      std::string text;
      switch (engine() % 5) {
        case 0:
        case 1: text = numbers[engine() % (sizeof numbers / sizeof numbers[0])]; break;
        case 2:
          for (std::size_t i = 0, length = 1 + engine() % 14; i < length; ++i)
            text.push_back("0123456789+-.eE"[engine() % 15]);
          break;
        case 3:
          for (std::size_t i = 0, length = engine() % 40; i < length; ++i) {
            const char byte = static_cast<char>(engine() & 0xFF);
            if (byte != '\r' && byte != '\n' && byte != '\x1A') text.push_back(byte);
          }
          break;
        default: text = engine() % 2 ? std::string(100000, '9') : std::string(); break;
      }
      changed.at(line - 1) = text;
      title += " " + std::to_string(line);
    }
    files.push_back({title, CrLfLines(changed)});
  }
  return files;
}

}  // namespace fault_test
