#pragma once
// What the tests of the aggregation program's shell, control file and editor share.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/test_console.h"

namespace control_test {

constexpr unsigned char Green = 0x0A;     // light green on black
constexpr unsigned char White = 0x0F;     // white on black
constexpr unsigned char GreenBar = 0x20;  // black on green
constexpr unsigned char CyanBar = 0x30;   // black on cyan
constexpr unsigned char Blinking = 0xF0;  // blinking black on light grey

inline std::string Padded(std::string_view text) { return std::string(text) + std::string(80 - text.size(), ' '); }

// Remembers the screen's rows each time the bell sounds, so that a message
// that waits for a key can be checked after the program went on.
class BellWatch : public TestConsole {
 public:
  void Bell() override {
    std::vector<std::string> rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(RowText(row));
    screens_.push_back(rows);
    TestConsole::Bell();
  }
  // Row (1 to 25) as it was at the bell'th bell (from 0); empty when there was no such bell.
  std::string RowAtBell(std::size_t bell, int row) const {
    return bell < screens_.size() ? screens_[bell][static_cast<std::size_t>(row - 1)] : std::string();
  }
  std::size_t Bells() const { return screens_.size(); }

 private:
  std::vector<std::vector<std::string>> screens_;
};

// Row 24 as a load warning of fewer than 50 characters leaves it when the
// bell sounds: the whole text "  " + message + " - any key to continue ...  "
// centred on the 80 columns, that is from column 25 - (length of message) div 2.
inline std::string WarningRow(std::string_view message) {
  if (message.size() >= 50) return "a warning too long to be centred";
  const std::size_t start = 25 - message.size() / 2;
  return Padded(std::string(start - 1, ' ') + "  " + std::string(message) + " - any key to continue ...  ");
}

// The column of a message of the edit window's message line: 38 - length div 2.
inline int MessageColumn(std::string_view message) { return 38 - static_cast<int>(message.size()) / 2; }

// The cells of the message line (screen row 23) where the message and its two
// blanks each side stand, as they were at the bell'th bell.
inline std::string MessageLineAtBell(const BellWatch& console, std::size_t bell, std::string_view message) {
  const std::string row = console.RowAtBell(bell, 23);
  if (row.empty()) return "no such bell";
  return row.substr(static_cast<std::size_t>(MessageColumn(message)) - 1, message.size() + 4);
}

// The smallest aggregation data file the control file checks look at: the
// tag, the units line, the name.
inline std::string AggFileWithUnits(std::string_view units) {
  return "ZIRKSUM.918\r\n" + std::string(units) + "\r\nA PLAY\r\n";
}

// A DOS name of a file that can be opened for reading but not for writing:
// the file written with the given bytes and its write permission taken away;
// for the superuser, whom permissions do not stop, the running test program
// itself (a running program cannot be opened for writing), whose bytes are
// then what they are.
template <typename Folder>
std::string ReadOnlyFile(const Folder& folder, const std::string& name, const std::string& bytes) {
  if (geteuid() == 0) return "\\PROC\\SELF\\EXE";
  folder.WriteFile(name, bytes);
  chmod(folder.HostPath(name).c_str(), 0444);
  return name;
}

}  // namespace control_test
