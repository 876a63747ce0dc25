#pragma once
// The test console of the fault tests: it remembers the screen at every bell
// (a message that waits for a key is checked after the program went on), and
// it can change the world just before a given key is read, so that a file or
// folder changes while the user is typing. RunAsProgram runs a body through
// the program's own handler, which shows how the program ended, and
// ExpectReportOn checks the run-time error report it shows.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/fields/program_handler.h"
#include "support/test_console.h"

namespace fault_test {

class FaultConsole : public TestConsole {
 public:
  void Bell() override {
    std::vector<std::string> rows;
    for (int row = 1; row <= ScreenRows; ++row) rows.push_back(RowText(row));
    screensAtBells_.push_back(rows);
    TestConsole::Bell();
  }
  int NextKey() override {
    const auto action = actions_.find(keysRead_++);
    if (action != actions_.end()) action->second();
    return TestConsole::NextKey();
  }

  // Types the keys and returns the number of key codes typed before them, the
  // number to give BeforeKey for the first of them.
  std::size_t TypeCounted(const std::string& keys) {
    const std::size_t before = keysRead_ + KeysLeft();
    Type(keys);
    return before;
  }
  // Runs the action just before the key code of that number (from 0) is read.
  void BeforeKey(std::size_t number, std::function<void()> action) { actions_[number] = std::move(action); }

  // Row 1 to 25 as it was at the bell'th bell (from 0); empty when there was no such bell.
  std::string RowAtBell(std::size_t bell, int row) const {
    return bell < screensAtBells_.size() ? screensAtBells_[bell][static_cast<std::size_t>(row - 1)] : std::string();
  }
  std::size_t Bells() const { return screensAtBells_.size(); }

 private:
  std::vector<std::vector<std::string>> screensAtBells_;
  std::map<std::size_t, std::function<void()>> actions_;
  std::size_t keysRead_ = 0;
};

// The body run as the program of those limits: its end shown by the
// program's handler, as the real program shows it, and handed back.
inline ProgramEnd RunAsProgram(const ProgramLimits& limits, std::function<void()> body) {
  static std::function<void()> current;
  current = std::move(body);
  return RunProgram(limits, [] { current(); });
}

// The text as a whole screen row of 80 columns.
inline std::string ScreenRow(const std::string& report) {
  return report.size() >= 80 ? report.substr(0, 80) : report + std::string(80 - report.size(), ' ');
}

// The report "Runtime error N at <place>." as the end, on row 24 and as the exit code.
inline void ExpectReportOn(const TestConsole& screen, const ProgramEnd& end, int code, const std::string& place) {
  const std::string report = "Runtime error " + std::to_string(code) + " at " + place + ".";
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(end.code, code);
  EXPECT_EQ(end.message, report);
  EXPECT_EQ(screen.RowText(24), ScreenRow(report));
}

// The message line of the edit window (screen row 23) as it shows a message:
// centred from column 38 - (length div 2), between two blanks each side.
inline std::string MessageLineRow(const std::string& message) {
  return ScreenRow(std::string(37 - message.size() / 2, ' ') + "  " + message + "  ");
}

// The file message shown at the bell'th bell: the text between the two
// leading blanks and " - any key to continue ...  ", centred on row 24 from
// column 25 - (length div 2), or from column 1 (running on into row 25) when
// it is too long for that; "not a file message" for anything else.
inline std::string FileMessageAt(const FaultConsole& screen, std::size_t bell) {
  const std::string rows = screen.RowAtBell(bell, 24) + screen.RowAtBell(bell, 25);
  const std::string tail = " - any key to continue ...  ";
  const std::size_t first = rows.find_first_not_of(' ');
  const std::size_t end = rows.rfind(tail);
  if (first == std::string::npos || end == std::string::npos || end < first) return "not a file message";
  const std::string message = rows.substr(first, end - first);
  const std::size_t column = message.size() / 2 < 24 ? 25 - message.size() / 2 : 1;
  std::string expected = std::string(column - 1, ' ') + "  " + message + tail;
  expected.resize(rows.size(), ' ');
  return rows == expected ? message : "not a file message";
}

inline std::vector<std::string> FileMessages(const FaultConsole& screen) {
  std::vector<std::string> messages;
  for (std::size_t bell = 0; bell < screen.Bells(); ++bell) messages.push_back(FileMessageAt(screen, bell));
  return messages;
}

}  // namespace fault_test
