/*
 * Drives console programs without a terminal: keys come from a scripted queue, output requests are
 * recorded, and checks read the console's own screen cells.
 */
#include "common/platform/console/test_console.h"

#include "common/platform/program_end.h"

// The old back end is saved before this one replaces it, so nested instances must end in reverse
// order.
TestConsole::TestConsole() : previous_(CurrentConsoleBackend()) { UseConsoleBackend(this); }

TestConsole::~TestConsole() { UseConsoleBackend(previous_); }

void TestConsole::Type(std::string_view codes) {
  // Through unsigned char, code 0xE1 queues as 225, not as a negative key.
  for (char c : codes) keys_.push_back(static_cast<unsigned char>(c));
}

// Two keys once typed: Ext(72) gives 0, then 72.
std::string TestConsole::Ext(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

std::string TestConsole::RowText(int row) const { return TextAt(1, row, ScreenCols); }

std::string TestConsole::TextAt(int col, int row, int length) const {
  std::string text;
  // Columns count from 1; text running past the last column comes back shorter than length.
  for (int c = col; c < col + length && c <= ScreenCols; ++c)
    text.push_back(static_cast<char>(Screen()[row - 1][c - 1].ch));
  return text;
}

unsigned char TestConsole::AttrAt(int col, int row) const { return Screen()[row - 1][col - 1].attr; }
unsigned char TestConsole::CharAt(int col, int row) const { return Screen()[row - 1][col - 1].ch; }

int TestConsole::CursorCol() const { return CursorScreenCol(); }
int TestConsole::CursorRow() const { return CursorScreenRow(); }

int TestConsole::NextKey() {
  // Throwing ends a program that asks for more keys than scripted, where waiting would hang the
  // test.
  if (keys_.empty()) throw ProgramEnd{-1, EndKind::OutOfKeys, "the key script ran out"};
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}


void TestConsole::Present(const ScreenCells&, int, int) {}

void TestConsole::Bell() { ++beeps; }
void TestConsole::Print(const std::string& hostPath) { printJobs.push_back(hostPath); }
ClockReading TestConsole::Now() { return clock; }
unsigned char TestConsole::StartAttr() { return startAttr; }
