#pragma once
// The test back end: keys from a script (running out of keys throws OutOfKeys,
// so a test never blocks), the cells for inspection, beeps and print jobs
// recorded, a fixed clock.
#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/console/console.h"
#include "common/platform/end/program_end.h"

// What the test console throws when the program asks for a key that its
// script does not have. No handler of the programs catches it: it reaches the
// test, which fails with this message unless it waited for it (RunsOutOfKeys).
struct OutOfKeys : std::exception {
  const char* what() const noexcept override { return "the key script ran out"; }
};

// Runs the body until it ends the program (a body that returns counts as an
// orderly end with code 0) and gives back that end, or nothing when the body
// asked for a key that the script does not have.
std::optional<ProgramEnd> RunUntilEndOrKeyWait(const std::function<void()>& body);

// Runs the body until it asks for a key that the script does not have: true
// when it did, false when the program ended first or the body returned.
bool RunsOutOfKeys(const std::function<void()>& body);

class TestConsole : public ConsoleBackend {
 public:
  TestConsole();  // becomes the console's back end
  ~TestConsole() override;
  TestConsole(const TestConsole&) = delete;
  TestConsole& operator=(const TestConsole&) = delete;

  // Appends codes of the PC key stream; Ext(scan) gives an extended key.
  void Type(std::string_view codes);
  static std::string Ext(int scanCode);
  std::size_t KeysLeft() const { return keys_.size(); }

  // Screen inspection, screen-absolute columns and rows from 1.
  std::string RowText(int row) const;  // all 80 characters
  std::string TextAt(int col, int row, int length) const;
  unsigned char AttrAt(int col, int row) const;
  unsigned char CharAt(int col, int row) const;
  int CursorCol() const;  // the cursor, screen-absolute
  int CursorRow() const;
  // The whole screen as text for a golden file: the 25 rows of glyphs (UTF-8)
  // between bars, the cursor, the 25 rows again with a letter per cell naming
  // its colours, and what each letter stands for.
  std::string Snapshot() const;

  int beeps = 0;
  std::vector<std::string> printJobs;  // host paths
  ClockReading clock{2026, 3, 5, 9, 5, 7};
  unsigned char startAttr = 0x07;

  int NextKey() override;
  void Present(const ScreenCells& cells, int cursorCol, int cursorRow) override;
  void Bell() override;
  void Print(const std::string& hostPath) override;
  ClockReading Now() override;
  unsigned char StartAttr() override;

 private:
  std::deque<int> keys_;
  ConsoleBackend* previous_ = nullptr;
};
