#include "pictures/text_layout.h"

#include <gtest/gtest.h>

namespace {

// Helvetica's advance widths (in thousandths of an em, as its metrics publish
// them) summed by hand: the estimate must never fall below them, or labels
// placed apart would touch.
struct Metric {
  const char* text;
  int thousandths;
};

class TextWidthAtLeastHelvetica : public testing::TestWithParam<Metric> {};

TEST_P(TextWidthAtLeastHelvetica, ForTheTextsOfThePanels) {
  const double helvetica = GetParam().thousandths / 1000.0 * 10;
  EXPECT_GE(TextWidth(GetParam().text, 10), helvetica) << GetParam().text;
  // Not wildly above: within a third.
  EXPECT_LE(TextWidth(GetParam().text, 10), helvetica * 4 / 3 + 2) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, TextWidthAtLeastHelvetica,
                         testing::Values(
                             // 0 . 4 2 3: 556 + 278 + 556 x 3
                             Metric{"0.423", 2502},
                             // N O R T H: 722 + 778 + 722 + 611 + 722
                             Metric{"NORTH", 3555},
                             // m e a n: 833 + 556 x 3
                             Metric{"mean", 2501},
                             // W I M: 944 + 278 + 833
                             Metric{"WIM", 2055},
                             // F 2 5 blank 2 0 . 5: 611 + 556 x 2 + 278 + 556 x 2 + 278 + 556
                             Metric{"F25 20.5", 3947},
                             // p r e s e n t: 556 + 333 + 556 + 500 + 556 + 556 + 278
                             Metric{"present", 3335}));

TEST(FittedText, CutsAtACharacterAndEndsWithAnEllipsis) {
  EXPECT_EQ(FittedText("PLAY 001", 100, 10), "PLAY 001");
  // "PLAY 001 SANDSTONE" is wider than 60 px at 10 px: cut, the blank before
  // the ellipsis dropped, the result within the width.
  const std::string cut = FittedText("PLAY 001 SANDSTONE", 60, 10);
  EXPECT_LE(TextWidth(cut, 10), 60);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
  EXPECT_EQ(std::string("PLAY 001 SANDSTONE").rfind(cut.substr(0, cut.size() - 3), 0), 0u);
  EXPECT_NE(cut[cut.size() - 4], ' ');
  // A two-byte letter is cut whole, never in half.
  const std::string umlaut = FittedText("\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C", 30, 10);
  EXPECT_EQ(umlaut, "\xC3\x9C\xC3\x9C\xE2\x80\xA6");
  EXPECT_EQ(FittedText("ABC", 1, 10), "\xE2\x80\xA6");
}

TEST(TakeFirstFree, TheFirstCandidateInsideAndApart) {
  LabelSpace space;
  space.Area = {0, 0, 100, 100};
  space.Taken = {{10, 10, 30, 20}};
  space.Avoided = {{50, 50, 50, 50}};  // a point of a line
  const std::vector<TextBox> candidates = {
      {-5, 0, 10, 10},   // outside the area
      {25, 15, 45, 25},  // on the box taken
      {45, 45, 60, 55},  // on the point avoided
      {70, 70, 90, 80},  // free
  };
  EXPECT_EQ(TakeFirstFree(space, candidates), std::optional<std::size_t>(3));
  ASSERT_EQ(space.Taken.size(), 2u);
  // Now the free one is taken too; the point avoided is given up before a
  // candidate is refused, and within a pixel of a box taken is refused.
  EXPECT_EQ(TakeFirstFree(space, candidates), std::optional<std::size_t>(2));
  EXPECT_EQ(TakeFirstFree(space, {{90.5, 70, 99, 80}, {30.5, 10, 40, 20}}), std::nullopt);
  EXPECT_EQ(space.Taken.size(), 3u);
}

}  // namespace
