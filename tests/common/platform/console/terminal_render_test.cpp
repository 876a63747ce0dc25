// Rendering the console's cells on an ECMA-48 terminal. UTF-8 byte values
// were worked out by hand from the code points (three-byte form 1110xxxx
// 10xxxxxx 10xxxxxx); colour codes from the PC order black, blue, green,
// cyan, red, magenta, brown, light grey against ANSI black, red, green,
// yellow, blue, magenta, cyan, white.
#include "common/platform/console/terminal_render.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SgrCase {
  unsigned char attr;
  const char* sgr;
};

TEST(AttrSgr, PcColoursToAnsi) {
  const SgrCase cases[] = {
      {0x07, "\x1b[0;37;40m"},    // light grey on black
      {0x00, "\x1b[0;30;40m"},    // black
      {0x01, "\x1b[0;34;40m"},    // blue
      {0x02, "\x1b[0;32;40m"},    // green
      {0x03, "\x1b[0;36;40m"},    // cyan
      {0x04, "\x1b[0;31;40m"},    // red
      {0x05, "\x1b[0;35;40m"},    // magenta
      {0x06, "\x1b[0;33;40m"},    // brown
      {0x08, "\x1b[0;90;40m"},    // dark grey
      {0x09, "\x1b[0;94;40m"},    // light blue
      {0x0A, "\x1b[0;92;40m"},    // light green
      {0x0B, "\x1b[0;96;40m"},    // light cyan
      {0x0C, "\x1b[0;91;40m"},    // light red
      {0x0D, "\x1b[0;95;40m"},    // light magenta
      {0x0E, "\x1b[0;93;40m"},    // yellow
      {0x0F, "\x1b[0;97;40m"},    // white
      {0x10, "\x1b[0;30;44m"},    // black on blue
      {0x20, "\x1b[0;30;42m"},    // black on green
      {0x30, "\x1b[0;30;46m"},    // black on cyan
      {0x40, "\x1b[0;30;41m"},    // black on red
      {0x50, "\x1b[0;30;45m"},    // black on magenta
      {0x60, "\x1b[0;30;43m"},    // black on brown
      {0x70, "\x1b[0;30;47m"},    // black on light grey
      {0xF0, "\x1b[0;30;47;5m"},  // blinking black on light grey
      {0x9E, "\x1b[0;93;44;5m"},  // blinking yellow on blue
  };
  for (const SgrCase& c : cases) EXPECT_EQ(AttrSgr(c.attr), c.sgr) << "attribute " << int(c.attr);
}

ScreenCells BlankCells() {
  ScreenCells cells;
  for (auto& row : cells) row.fill(Cell{' ', 0x07});
  return cells;
}

TEST(RenderScreen, WritesOnlyTheChangedCells) {
  const ScreenCells shown = BlankCells();
  ScreenCells cells = shown;
  cells[2][4] = Cell{'A', 0x1E};  // column 5, row 3
  cells[2][5] = Cell{'B', 0x1E};
  cells[9][79] = Cell{205, 0x07};  // column 80, row 10
  cells[10][0] = Cell{219, 0x07};  // column 1, row 11: after the last column the position is set again
  cells[10][2] = Cell{'C', 0x07};  // column 3: an unchanged cell lies between
  EXPECT_EQ(RenderScreen(&shown, cells, 7, 3, TerminalSize{80, 25}),
            "\x1b[?25l"
            "\x1b[3;5H\x1b[0;93;44mAB"
            "\x1b[10;80H\x1b[0;37;40m\xE2\x95\x90"
            "\x1b[11;1H\xE2\x96\x88"
            "\x1b[11;3HC"
            "\x1b[3;7H\x1b[?25h");
}

TEST(RenderScreen, NothingChangedMovesOnlyTheCursor) {
  const ScreenCells shown = BlankCells();
  EXPECT_EQ(RenderScreen(&shown, shown, 12, 24, TerminalSize{80, 25}), "\x1b[?25l\x1b[24;12H\x1b[?25h");
}

TEST(RenderScreen, WholeScreenClearsAndWritesEveryCell) {
  ScreenCells cells = BlankCells();
  cells[0][0] = Cell{'Z', 0x30};
  cells[24][79] = Cell{'Q', 0x07};
  const std::string out = RenderScreen(nullptr, cells, 1, 1, TerminalSize{80, 25});
  const std::string start = "\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1H\x1b[0;30;46mZ\x1b[0;37;40m" + std::string(79, ' ') +
                            "\x1b[2;1H" + std::string(80, ' ') + "\x1b[3;1H";
  EXPECT_EQ(out.substr(0, start.size()), start);
  const std::string end = "\x1b[25;1H" + std::string(79, ' ') + "Q\x1b[1;1H\x1b[?25h";
  ASSERT_GE(out.size(), end.size());
  EXPECT_EQ(out.substr(out.size() - end.size()), end);
  // 25 rows of 80 one-byte glyphs, a position for each row, two colour changes.
  EXPECT_EQ(out.size(), std::string("\x1b[?25l\x1b[0m\x1b[2J").size() + std::size_t{25} * 80 +
                            9 * std::string("\x1b[1;1H").size() + 16 * std::string("\x1b[10;1H").size() +
                            2 * std::string("\x1b[0;30;46m").size() + std::string("\x1b[1;1H\x1b[?25h").size());
}

TEST(RenderScreen, RowsAndColumnsOutsideTheTerminalAreNotDrawn) {
  const ScreenCells shown = BlankCells();
  ScreenCells cells = shown;
  cells[24][0] = Cell{'Q', 0x07};  // row 25 on a terminal of 24 rows
  cells[0][72] = Cell{'W', 0x07};  // column 73 on a terminal of 72 columns
  cells[0][71] = Cell{'E', 0x07};  // column 72, the terminal's last
  cells[1][0] = Cell{'R', 0x07};
  EXPECT_EQ(RenderScreen(&shown, cells, 80, 25, TerminalSize{72, 24}),
            "\x1b[?25l\x1b[1;72H\x1b[0;37;40mE\x1b[2;1HR\x1b[24;72H\x1b[?25h");
}

TEST(FinishBytes, CursorBelowTheProgramsRows) {
  EXPECT_EQ(FinishBytes(TerminalSize{80, 25}), "\x1b[0m\x1b[?25h\x1b[25;1H");
  EXPECT_EQ(FinishBytes(TerminalSize{120, 50}), "\x1b[0m\x1b[?25h\x1b[25;1H");
  EXPECT_EQ(FinishBytes(TerminalSize{80, 24}), "\x1b[0m\x1b[?25h\x1b[24;1H\r\n");
}

}  // namespace
