// The assessment's progress lines on the console: positions, colours and the
// counter that stays in place.
#include "play/entry/console_progress.h"

#include <gtest/gtest.h>

#include <string>

#include "common/platform/console/console.h"
#include "play/engine/play_fixture.h"
#include "support/test_console.h"

namespace {

// The tests call ConsoleProgress in the order an assessment does (BeginAssessment, then
// BeginCommodity, ShowCounter and EndCommodity for each label, EndAssessment last) and read the
// result back from a TestConsole by column and row, both counted from 1. The first test makes the
// calls by hand and checks the cursor between them, as each call writes where the one before left
// it. The second runs a whole assessment and checks the screen it leaves behind.
constexpr unsigned char WhiteOnBlack = 0x0F, BlackOnGreen = 0x20, LightGreenOnBlack = 0x0A;

TEST(ConsoleProgress, LinesColoursAndCounter) {
  TestConsole console;
  // Old text in row 1 gives the next check its point: the title has 33 characters and 47 blanks
  // fill the row to 80, so a leftover would show.
  WriteText("left over from the questions");
  ConsoleProgress progress;

  progress.BeginAssessment("C:\\WORK\\PLAY7.DAT");
  EXPECT_EQ(console.RowText(1), std::string("Assessing  C:\\WORK\\PLAY7.DAT  ...").append(47, ' '));
  EXPECT_EQ(console.AttrAt(1, 1), WhiteOnBlack);
  EXPECT_EQ(console.AttrAt(33, 1), WhiteOnBlack);
  EXPECT_EQ(console.CursorRow(), 3);
  EXPECT_EQ(console.CursorCol(), 1);

  progress.BeginCommodity("   OIL   ");
  EXPECT_EQ(console.TextAt(1, 3, 9), "   OIL   ");
  EXPECT_EQ(console.AttrAt(1, 3), BlackOnGreen);
  EXPECT_EQ(console.AttrAt(9, 3), BlackOnGreen);

  progress.ShowCounter(7);
  EXPECT_EQ(console.TextAt(10, 3, 4), "   7");
  EXPECT_EQ(console.AttrAt(13, 3), LightGreenOnBlack);
  // The 9 characters of the label end in column 9, so the counter fills columns 10 to 13 and the
  // cursor goes back to 10, ready to overwrite it.
  EXPECT_EQ(console.CursorCol(), 10);
  progress.ShowCounter(12);
  EXPECT_EQ(console.TextAt(10, 3, 4), "  12");
  EXPECT_EQ(console.CursorCol(), 10);

  // Past four digits the counter still returns to its first column.
  progress.ShowCounter(9999);
  progress.ShowCounter(10000);
  // Five digits end in column 14. Stepping back a fixed four columns after 10000 would put this
  // number in column 11 and leave a stray 1 before it.
  progress.ShowCounter(10001);
  EXPECT_EQ(console.TextAt(10, 3, 6), "10001 ");
  EXPECT_EQ(console.CursorCol(), 10);

  progress.EndCommodity();
  EXPECT_EQ(console.CursorRow(), 5);
  EXPECT_EQ(console.CursorCol(), 1);
  progress.BeginCommodity("   TOTAL GAS   ");
  EXPECT_EQ(console.AttrAt(1, 5), BlackOnGreen);
  progress.EndCommodity();

  progress.EndAssessment();
  EXPECT_EQ(console.TextAt(1, 7, 10), "... Done. ");
  EXPECT_EQ(console.AttrAt(1, 7), WhiteOnBlack);
  EXPECT_EQ(console.CursorRow(), 8);
  EXPECT_EQ(console.CursorCol(), 1);
}

TEST(ConsoleProgress, WorkedExampleScreen) {
  TestConsole console;
  TempFolder folder;
  PlayInput play;
  CommodityResults results{};
  ConsoleProgress progress;
  const ProgramEnd end = RunUntilEnd([&] {
    ReadPlayLines(folder, WorkedPlayLines(), play);
    CommoditySetup(play, results);
    AssessCommodities(play, "C:\\WORK\\PLAY.DAT", 'Y', results, progress);
  });
  ASSERT_EQ(end.kind, EndKind::Normal) << end.message;
  // Each label is followed by the last counter of its searches, the sum of its
  // five count fractiles (1+2+4+5+7, 0+2+3+4+6, 3+5+6+8+11).
  struct Line {
    int row;
    std::string label, counter;
  };
  const Line lines[] = {
      {3, "   OIL   ", "  19"},
      {5, "   NONASSOCIATED GAS   ", "  15"},
      {7, "   ASSOCIATED-DISSOLVED GAS   ", "  19"},
      {9, "   TOTAL GAS   ", "  33"},
      {11, "   NGL for NONASSOCIATED GAS   ", "  15"},
      {13, "   NGL for ASSOCIATED-DISSOLVED GAS   ", "  19"},
      {15, "   TOTAL NGL   ", "  33"},
  };
  EXPECT_EQ(console.TextAt(1, 1, 32), "Assessing  C:\\WORK\\PLAY.DAT  ...");
  for (const Line& line : lines) {
    // A label of 9 characters puts the counter in column 10 and its last digit in column 13, which
    // is col + 3.
    const int col = static_cast<int>(line.label.size()) + 1;
    EXPECT_EQ(console.TextAt(1, line.row, col - 1), line.label) << line.row;
    EXPECT_EQ(console.AttrAt(1, line.row), BlackOnGreen) << line.row;
    EXPECT_EQ(console.TextAt(col, line.row, 4), line.counter) << line.row;
    EXPECT_EQ(console.AttrAt(col + 3, line.row), LightGreenOnBlack) << line.row;
    EXPECT_EQ(console.RowText(line.row + 1), std::string(80, ' ')) << line.row;
  }
  EXPECT_EQ(console.TextAt(1, 17, 9), "... Done.");
  EXPECT_EQ(console.AttrAt(1, 17), WhiteOnBlack);
}

}  // namespace
