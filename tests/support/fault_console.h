#pragma once
// The test console of the fault tests: it remembers the screen at every bell
// (a message that waits for a key is checked after the program went on), and
// it can change the world just before a given key is read, so that a file or
// folder changes while the user is typing. RunAsProgram runs a body through
// the program's own handler, which shows how the program ended.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/fields/program_handler.h"
#include "common/platform/console/test_console.h"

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

// The body run as the program of that kind: its end shown by the program's
// handler, as the real program shows it, and handed back.
inline ProgramEnd RunAsProgram(ProgramKind kind, std::function<void()> body) {
  static std::function<void()> current;
  current = std::move(body);
  return RunProgram(kind, [] { current(); });
}

// Row 24 as the run-time error report leaves it.
inline std::string ReportRow(const std::string& report) {
  return report.size() >= 80 ? report.substr(0, 80) : report + std::string(80 - report.size(), ' ');
}

}  // namespace fault_test
