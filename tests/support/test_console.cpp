/*
 * Stands in for the real console: keys come from a queue, and the screen is read back from the
 * shared cells that Screen() returns. A test queues codes with Type and runs a body through
 * RunUntilEndOrKeyWait; NextKey hands the codes out in order and throws OutOfKeys once none are
 * left, which ends the body there. The test then inspects single cells or takes a Snapshot of the
 * whole screen.
 */
#include "support/test_console.h"

#include <map>

#include "common/numeric/visible_text.h"

namespace {

constexpr std::string_view ColourNames[16] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};

// "light green on black", "blinking black on light grey".
std::string AttrName(unsigned char attr) {
  // Bit 7 is blinking, bits 4 to 6 the background and bits 0 to 3 the foreground: 0xF0 gives
  // "blinking black on light grey".
  std::string name = (attr & 0x80) ? "blinking " : "";
  return name + std::string(ColourNames[attr & 0x0F]) + " on " + std::string(ColourNames[(attr >> 4) & 0x07]);
}

std::string RowLabel(int row) { return (row < 10 ? " " : "") + std::to_string(row) + " |"; }

// The letters of the attributes on the screen, a, b, c, ... in the order of
// the attribute bytes.
std::map<unsigned char, char> AttrLetters(const ScreenCells& cells) {
  // The first pass only collects the attributes; letters are given afterwards, when the map has
  // them in byte order. With 0x07 and 0x70 on the screen these are a and b; a new 0x1E would take
  // b and move 0x70 to c.
  std::map<unsigned char, char> letters;
  for (const auto& row : cells)
    for (const Cell& cell : row) letters[cell.attr] = ' ';
  char next = 'a';
  for (auto& [attr, letter] : letters) letter = next++;
  return letters;
}

std::string HexByte(unsigned char byte) {
  constexpr std::string_view Digits = "0123456789ABCDEF";
  return {Digits[byte >> 4], Digits[byte & 0x0F]};
}

}  // namespace

// The earlier back end is saved before this one replaces it, so nested consoles must be destroyed
// in reverse order.
TestConsole::TestConsole() : previous_(CurrentConsoleBackend()) { UseConsoleBackend(this); }

TestConsole::~TestConsole() { UseConsoleBackend(previous_); }

void TestConsole::Type(std::string_view codes) {
  // Without the cast a code above 127 would become a negative key where char is signed; 0xE1 must
  // arrive as 225.
  for (char c : codes) keys_.push_back(static_cast<unsigned char>(c));
}

// Built from a list of characters because a C string would end at the 0. NextKey delivers the two
// codes in two calls, and KeysLeft counts both.
std::string TestConsole::Ext(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

std::string TestConsole::RowText(int row) const { return TextAt(1, row, ScreenCols); }

std::string TestConsole::TextAt(int col, int row, int length) const {
  std::string text;
  // Clipped at the right edge: column 78 with length 10 gives three characters. They are raw
  // screen codes, one byte per column, whereas Snapshot converts them to glyphs.
  for (int c = col; c < col + length && c <= ScreenCols; ++c)
    text.push_back(static_cast<char>(Screen()[row - 1][c - 1].ch));
  return text;
}

unsigned char TestConsole::AttrAt(int col, int row) const { return Screen()[row - 1][col - 1].attr; }
unsigned char TestConsole::CharAt(int col, int row) const { return Screen()[row - 1][col - 1].ch; }

int TestConsole::CursorCol() const { return CursorScreenCol(); }
int TestConsole::CursorRow() const { return CursorScreenRow(); }

std::string TestConsole::Snapshot() const {
  const ScreenCells& cells = Screen();
  std::string text;
  for (int row = 1; row <= ScreenRows; ++row) {
    text += RowLabel(row);
    for (const Cell& cell : cells[row - 1]) text += Cp437Glyph(cell.ch);
    text += "|\n";
  }
  text += "cursor at column " + std::to_string(CursorCol()) + ", row " + std::to_string(CursorRow()) + "\n";
  // Taken from the same cells as the rows below, so at() finds a letter for every cell.
  const std::map<unsigned char, char> letters = AttrLetters(cells);
  for (int row = 1; row <= ScreenRows; ++row) {
    text += RowLabel(row);
    for (const Cell& cell : cells[row - 1]) text += letters.at(cell.attr);
    text += "|\n";
  }
  for (const auto& [attr, letter] : letters)
    text += std::string(1, letter) + " " + HexByte(attr) + " " + AttrName(attr) + "\n";
  return text;
}

int TestConsole::NextKey() {
  if (keys_.empty()) throw OutOfKeys{};
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

void TestConsole::Present(const ScreenCells&, int, int) {}

void TestConsole::Bell() { ++beeps; }
void TestConsole::Print(const std::string& hostPath) { printJobs.push_back(hostPath); }
ClockReading TestConsole::Now() { return clock; }
unsigned char TestConsole::StartAttr() { return startAttr; }

std::optional<ProgramEnd> RunUntilEndOrKeyWait(const std::function<void()>& body) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    return end;
  } catch (const OutOfKeys&) {
    return std::nullopt;
  }
  // Reached only when the body returns by itself; exceptions of other types pass through to the
  // caller.
  return ProgramEnd{0, EndKind::Normal, {}};
}

bool RunsOutOfKeys(const std::function<void()>& body) { return !RunUntilEndOrKeyWait(body).has_value(); }
