// The tests' own readers of line texts, and how strict each is: a reader that
// let a broken line end pass would hide the fault it is there to catch.
#include "support/text_lines.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(TestTextLines, CrLfLinesEndEveryLineWithCrLf) {
  EXPECT_EQ(CrLfLines({"ZIRKA90.10", "", "1"}), "ZIRKA90.10\r\n\r\n1\r\n");
  EXPECT_EQ(CrLfLines({}), "");
}

TEST(TestTextLines, SplitCrLfKeepsALastLineWithoutItsEnd) {
  EXPECT_EQ(SplitCrLf("A\r\n\r\nB\r\n"), (Lines{"A", "", "B"}));
  EXPECT_EQ(SplitCrLf("A\r\nB\x1A"), (Lines{"A", "B\x1A"}));
  EXPECT_EQ(SplitCrLf("A\nB\r\n"), (Lines{"A\nB"}));
  EXPECT_EQ(SplitCrLf(""), Lines{});
}

TEST(TestTextLines, StrictCrLfLinesSplitsAWellEndedText) {
  EXPECT_EQ(StrictCrLfLines("A\r\n\fB\r\n\r\n"), (Lines{"A", "\fB", ""}));
}

TEST(TestTextLines, StrictCrLfLinesFailsOnALastLineWithoutCrLf) {
  Lines lines;
  EXPECT_NONFATAL_FAILURE(lines = StrictCrLfLines("A\r\nB"), "last line without CR LF");
  EXPECT_EQ(lines, Lines{"A"});
}

TEST(TestTextLines, StrictCrLfLinesFailsOnALoneLineEndInALine) {
  EXPECT_NONFATAL_FAILURE(StrictCrLfLines("A\nB\r\n"), "stray line end");
  EXPECT_NONFATAL_FAILURE(StrictCrLfLines("A\rB\r\n"), "stray line end");
}

TEST(TestTextLines, LfLinesSplitAtLineFeeds) {
  EXPECT_EQ(LfLines("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(LfLines("a\n\nb"), (Lines{"a", "", "b"}));
}

}  // namespace
