// The PC console model: window-relative positions, writing with wrap, scroll
// and BackSpace inside the window, clearing in the current attribute, and line
// input with echo.
#include <gtest/gtest.h>

#include <chrono>

#include "common/platform/console/console.h"
#include "support/test_console.h"

namespace {

TEST(ConsoleModel, StartsBlankInTheStartAttributeWithTheCursorHome) {
  TestConsole console;
  console.startAttr = 0x1E;
  UseConsoleBackend(&console);
  EXPECT_EQ(console.RowText(1), std::string(80, ' '));
  EXPECT_EQ(console.AttrAt(80, 25), 0x1E);
  EXPECT_EQ(TextAttr(), 0x1E);
  EXPECT_EQ(console.CursorCol(), 1);
  EXPECT_EQ(console.CursorRow(), 1);
}

TEST(ConsoleModel, GotoXYIsRelativeToTheWindow) {
  TestConsole console;
  Window(10, 5, 30, 10);
  EXPECT_EQ(console.CursorCol(), 10);  // a new window puts the cursor in its corner
  EXPECT_EQ(console.CursorRow(), 5);
  GotoXY(3, 2);
  EXPECT_EQ(console.CursorCol(), 12);
  EXPECT_EQ(console.CursorRow(), 6);
  EXPECT_EQ(WhereX(), 3);
  EXPECT_EQ(WhereY(), 2);
  GotoXY(21, 6);  // the window's bottom-right corner: columns 10..30 are 21 wide, rows 5..10 are 6 high
  EXPECT_EQ(console.CursorCol(), 30);
  EXPECT_EQ(console.CursorRow(), 10);
  GotoXY(22, 1);  // outside the window: ignored
  GotoXY(1, 7);
  GotoXY(0, 1);
  EXPECT_EQ(console.CursorCol(), 30);
  EXPECT_EQ(console.CursorRow(), 10);
}

TEST(ConsoleModel, InvalidWindowIsIgnored) {
  TestConsole console;
  Window(10, 5, 30, 10);
  Window(20, 5, 10, 10);
  Window(1, 1, 81, 25);
  Window(1, 0, 80, 25);
  GotoXY(21, 6);
  EXPECT_EQ(console.CursorCol(), 30);
  EXPECT_EQ(console.CursorRow(), 10);
}

TEST(ConsoleModel, WritingWrapsAtTheWindowsRightEdge) {
  TestConsole console;
  Window(10, 5, 14, 7);
  SetTextAttr(0x2F);
  WriteText("ABCDEFG");
  EXPECT_EQ(console.TextAt(9, 5, 7), " ABCDE ");
  EXPECT_EQ(console.TextAt(9, 6, 4), " FG ");
  EXPECT_EQ(console.AttrAt(14, 5), 0x2F);
  EXPECT_EQ(console.AttrAt(15, 5), 0x07);
  EXPECT_EQ(console.CursorCol(), 12);
  EXPECT_EQ(console.CursorRow(), 6);
}

TEST(ConsoleModel, LineFeedAtTheBottomScrollsOnlyTheWindow) {
  TestConsole console;
  GotoXY(10, 4);
  WriteText("Z");
  GotoXY(9, 5);
  WriteText("X");
  GotoXY(15, 5);
  WriteText("Y");
  Window(10, 5, 14, 6);
  SetTextAttr(0x1F);
  WriteText("ab\r\ncd\r\nef");
  // "cd" moved up to the window's first row; the new bottom row is blank in
  // the current attribute and then holds "ef".
  EXPECT_EQ(console.TextAt(9, 4, 7), " Z     ");
  EXPECT_EQ(console.TextAt(9, 5, 7), "Xcd   Y");
  EXPECT_EQ(console.TextAt(9, 6, 7), " ef    ");
  EXPECT_EQ(console.AttrAt(14, 6), 0x1F);
  EXPECT_EQ(console.AttrAt(15, 6), 0x07);
  EXPECT_EQ(console.AttrAt(12, 5), 0x07);  // a blank of the old bottom row, moved up with it
  EXPECT_EQ(console.CursorCol(), 12);
  EXPECT_EQ(console.CursorRow(), 6);
}

TEST(ConsoleModel, WrapInTheLastRowScrollsTheWindow) {
  TestConsole console;
  Window(1, 1, 3, 2);
  WriteText("abcdefg");
  EXPECT_EQ(console.TextAt(1, 1, 4), "def ");
  EXPECT_EQ(console.TextAt(1, 2, 4), "g   ");
}

TEST(ConsoleModel, BackSpaceStopsAtTheWindowsLeftEdge) {
  TestConsole console;
  Window(10, 5, 20, 5);
  WriteText("a\b\b\bb");
  EXPECT_EQ(console.TextAt(9, 5, 3), " b ");
  EXPECT_EQ(console.CursorCol(), 11);
}

TEST(ConsoleModel, CarriageReturnGoesToTheWindowsFirstColumn) {
  TestConsole console;
  Window(10, 5, 20, 8);
  WriteText("abc\rX");
  EXPECT_EQ(console.TextAt(10, 5, 3), "Xbc");
  EXPECT_EQ(console.CursorCol(), 11);
  EXPECT_EQ(console.CursorRow(), 5);
}

TEST(ConsoleModel, ClrEolClearsToTheWindowEdgeInTheCurrentAttribute) {
  TestConsole console;
  Window(1, 1, 40, 25);
  GotoXY(1, 3);
  WriteText("hello world");
  GotoXY(6, 3);
  SetTextAttr(0x4E);
  ClrEol();
  EXPECT_EQ(console.TextAt(1, 3, 12), "hello       ");
  EXPECT_EQ(console.AttrAt(5, 3), 0x07);
  EXPECT_EQ(console.AttrAt(6, 3), 0x4E);
  EXPECT_EQ(console.AttrAt(40, 3), 0x4E);
  EXPECT_EQ(console.AttrAt(41, 3), 0x07);
  EXPECT_EQ(console.CursorCol(), 6);  // the cursor stays
}

TEST(ConsoleModel, ClrScrClearsTheWindowOnly) {
  TestConsole console;
  WriteText("outside");
  Window(5, 3, 10, 4);
  WriteText("inside");
  SetTextAttr(0x30);
  ClrScr();
  EXPECT_EQ(console.TextAt(1, 1, 7), "outside");
  EXPECT_EQ(console.TextAt(5, 3, 6), "      ");
  EXPECT_EQ(console.AttrAt(10, 4), 0x30);
  EXPECT_EQ(console.AttrAt(11, 4), 0x07);
  EXPECT_EQ(console.CursorCol(), 5);
  EXPECT_EQ(console.CursorRow(), 3);
}

TEST(ConsoleModel, BellCharacterSoundsTheBellAndWritesNothing) {
  TestConsole console;
  WriteText("a\ab");
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.TextAt(1, 1, 3), "ab ");
}

TEST(ConsoleModel, AGlyphIsWrittenAsAPictureEvenForAControlCode) {
  TestConsole console;
  Window(1, 1, 4, 2);
  SetTextAttr(0x1E);
  for (unsigned char ch : {'\r', '\n', '\b', '\a'}) WriteGlyph(ch);
  EXPECT_EQ(console.beeps, 0);
  EXPECT_EQ(console.TextAt(1, 1, 4), "\r\n\b\a");
  EXPECT_EQ(console.AttrAt(4, 1), 0x1E);
  EXPECT_EQ(console.CursorCol(), 1);  // wrapped at the window's edge like any character
  EXPECT_EQ(console.CursorRow(), 2);
}

TEST(ConsoleReadLine, EchoesInTheCurrentAttributeAndBackSpaceErases) {
  TestConsole console;
  GotoXY(5, 2);
  SetTextAttr(0x0A);
  console.Type("abc\b\r");
  EXPECT_EQ(ReadLine(), "ab");
  EXPECT_EQ(console.TextAt(4, 2, 5), " ab  ");
  EXPECT_EQ(console.AttrAt(5, 2), 0x0A);
  EXPECT_EQ(console.AttrAt(7, 2), 0x0A);  // the erased "c" became a blank in the same attribute
  EXPECT_EQ(console.AttrAt(8, 2), 0x07);
  EXPECT_EQ(console.CursorCol(), 7);  // Return writes nothing
  EXPECT_EQ(console.CursorRow(), 2);
}

TEST(ConsoleReadLine, BackSpaceOnAnEmptyLineDoesNothing) {
  TestConsole console;
  GotoXY(5, 2);
  WriteText("!");
  console.Type("\b\bx\r");
  EXPECT_EQ(ReadLine(), "x");
  EXPECT_EQ(console.TextAt(5, 2, 2), "!x");
}

TEST(ConsoleReadLine, IgnoresExtendedControlAndHighKeys) {
  TestConsole console;
  console.Type("a" + TestConsole::Ext(72) +
               "\x01\x1b\xe9"
               "b" +
               TestConsole::Ext(83) + "\r");
  EXPECT_EQ(ReadLine(), "ab");
  EXPECT_EQ(console.TextAt(1, 1, 3), "ab ");
  EXPECT_EQ(console.beeps, 0);
}

TEST(ConsoleReadLine, EmptyLine) {
  TestConsole console;
  console.Type("\r");
  EXPECT_EQ(ReadLine(), "");
  EXPECT_EQ(console.CursorCol(), 1);
}

// Counts the times the cells are handed to the back end to be shown.
class PresentCount : public TestConsole {
 public:
  void Present(const ScreenCells& cells, int cursorCol, int cursorRow) override {
    ++presents;
    TestConsole::Present(cells, cursorCol, cursorRow);
  }
  int presents = 0;
};

TEST(ConsoleShowing, OnlyAKeyWaitABellOrARequestShowsTheScreen) {
  PresentCount console;
  WriteText("abc\r\nde");
  Window(2, 2, 10, 10);
  SetTextAttr(0x1F);
  GotoXY(3, 3);
  ClrEol();
  ClrScr();
  WriteLine("fg");
  EXPECT_EQ(console.presents, 0);
  console.Type("xab\r");
  ReadKey();
  EXPECT_EQ(console.presents, 1);
  SoundBell();
  EXPECT_EQ(console.presents, 2);
  PresentScreen();
  EXPECT_EQ(console.presents, 3);
  ReadLine();  // three keys read, each after the screen was shown
  EXPECT_EQ(console.presents, 6);
}

// Progress counters ask for updates as often as they change; the screen is
// shown at most once in 50 ms: over t ms at most t / 50 + 1 times.
TEST(ConsoleShowing, UpdatesAtMostTwentyTimesASecond) {
  using namespace std::chrono;
  PresentCount console;
  const auto start = steady_clock::now();
  int requests = 0;
  while ((steady_clock::now() - start < 200ms || console.presents < 2) && steady_clock::now() - start < 5s) {
    UpdateScreen();
    ++requests;
  }
  const auto elapsed = duration_cast<milliseconds>(steady_clock::now() - start).count();
  EXPECT_GE(console.presents, 2);  // the first request shows the screen, and so does one 50 ms later
  EXPECT_LE(console.presents, elapsed / 50 + 1) << requests << " requests in " << elapsed << " ms";
}

}  // namespace
