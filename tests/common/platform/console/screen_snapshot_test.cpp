// The whole-screen pictures of the test console and their comparison with
// golden files.
#include "support/screen_snapshot.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/console/console.h"
#include "support/test_console.h"
#include "support/text_lines.h"

namespace {

TEST(ScreenSnapshot, ShowsGlyphsCursorAndALetterPerColour) {
  TestConsole console;
  SetTextAttr(0x0A);
  WriteText("A");
  SetTextAttr(0xF0);
  GotoXY(80, 24);
  WriteChar(205);  // the double horizontal line
  GotoXY(5, 3);
  const std::vector<std::string> lines = LfLines(console.Snapshot());
  ASSERT_EQ(lines.size(), 25u + 1 + 25 + 3);
  EXPECT_EQ(lines[0], " 1 |A" + std::string(79, ' ') + "|");
  EXPECT_EQ(lines[9], "10 |" + std::string(80, ' ') + "|");
  EXPECT_EQ(lines[23], "24 |" + std::string(79, ' ') + "═|");
  EXPECT_EQ(lines[25], "cursor at column 5, row 3");
  // Letters in the order of the attribute bytes: 07, 0A, F0.
  EXPECT_EQ(lines[26], " 1 |b" + std::string(79, 'a') + "|");
  EXPECT_EQ(lines[49], "24 |" + std::string(79, 'a') + "c|");
  EXPECT_EQ(lines[51], "a 07 light grey on black");
  EXPECT_EQ(lines[52], "b 0A light green on black");
  EXPECT_EQ(lines[53], "c F0 blinking black on light grey");
}

TEST(ScreenDifferences, EqualTextsHaveNone) { EXPECT_EQ(ScreenDifferences("a\nb\n", "a\nb\n"), ""); }

TEST(ScreenDifferences, ShowTheLineAndMarkTheColumnsThatDiffer) {
  // The third glyph is two bytes long; the marker still stands under the fourth column.
  EXPECT_EQ(ScreenDifferences("same\nab═d\n", "same\nab═x\n"),
            "line 2\n"
            "  golden: ab═d\n"
            "  screen: ab═x\n"
            "             ^\n");
  // A line that one side lacks is marked over its whole length.
  EXPECT_EQ(ScreenDifferences("a\n", "a\nxy\n"),
            "line 2\n"
            "  golden: \n"
            "  screen: xy\n"
            "          ^^\n");
}

TEST(ExpectScreen, FailsWhenTheScreenDiffersFromItsGolden) {
  TestConsole console;  // a blank screen, not the title screen of the golden
  EXPECT_NONFATAL_FAILURE(ExpectScreen(console, "zirka_title"), "the screen differs from");
}

}  // namespace
