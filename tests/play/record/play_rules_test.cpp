// The editor's rules of a typed value and of a row of fractiles, as answers:
// the message of a refused value, none for an accepted one, and the cell of
// a row that breaks its rule. The cases are those the play editor's screens
// are specified with.
#include "play/record/play_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ValueCase {
  std::string text;
  std::string refusal;  // empty: accepted
};

class RealNumberRule : public ::testing::TestWithParam<ValueCase> {};

TEST_P(RealNumberRule, RefusesWhatTheRealFieldRefuses) {
  EXPECT_EQ(RealNumberRefusal(GetParam().text), GetParam().refusal) << GetParam().text;
}

// The number conversion takes 1, -2, +3.5, .5, 5., 1e3 and 2.5E-4 and refuses
// an empty text, 1,5, 1.2.3, e5 and 3x; a real field refuses what is below 0.
INSTANTIATE_TEST_SUITE_P(
    PlayRules, RealNumberRule,
    ::testing::Values(ValueCase{"1", ""}, ValueCase{"-2", "No negative numbers"}, ValueCase{"+3.5", ""},
                      ValueCase{".5", ""}, ValueCase{"5.", ""}, ValueCase{"1e3", ""}, ValueCase{"2.5E-4", ""},
                      ValueCase{"0", ""}, ValueCase{"", "Illegal real number"}, ValueCase{"1,5", "Illegal real number"},
                      ValueCase{"1.2.3", "Illegal real number"}, ValueCase{"e5", "Illegal real number"},
                      ValueCase{"3x", "Illegal real number"}, ValueCase{"abc", "Illegal real number"}));

class CountRule : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CountRule, RefusesWhatTheCountCellRefuses) {
  EXPECT_EQ(WholeNumberRefusal(GetParam().text, false), GetParam().refusal) << GetParam().text;
}

// The conditional number of accumulations: positive whole numbers of 16 bits.
INSTANTIATE_TEST_SUITE_P(PlayRules, CountRule,
                         ::testing::Values(ValueCase{"3", ""}, ValueCase{"32767", ""},
                                           ValueCase{"2.5", "Illegal integer"}, ValueCase{"", "Illegal integer"},
                                           ValueCase{"32768", "Illegal integer"},
                                           ValueCase{"-1", "No negative numbers"}, ValueCase{"0", "Zero not allowed"}));

TEST(PlayRules, ZeroIsAWholeNumberWhereZeroIsAllowed) {
  EXPECT_EQ(WholeNumberRefusal("0", true), "");
  EXPECT_EQ(WholeNumberRefusal("-1", true), "No negative numbers");
}

TEST(PlayRules, ProbabilitiesRunFromZeroToOne) {
  EXPECT_EQ(ProbabilityRefusal("0"), "");
  EXPECT_EQ(ProbabilityRefusal("1"), "");
  EXPECT_EQ(ProbabilityRefusal("0.35"), "");
  EXPECT_EQ(ProbabilityRefusal("1.2"), "Illegal probability");
  EXPECT_EQ(ProbabilityRefusal("1.5"), "Illegal probability");
}

TEST(PlayRules, TheSubplayPercentLiesAboveZeroUpToOneHundred) {
  EXPECT_EQ(SubplayPercentRefusal("100"), "");
  EXPECT_EQ(SubplayPercentRefusal("0.5"), "");
  EXPECT_EQ(SubplayPercentRefusal("0"), "Must be non-zero");
  EXPECT_EQ(SubplayPercentRefusal("150"), "Illegal percent");
  EXPECT_EQ(PercentRefusal("0"), "");
  EXPECT_EQ(NonZeroRefusal("0"), "Must be non-zero");
}

struct RowCase {
  std::vector<double> values;
  std::string refusal;
  std::size_t cell;
};

class SizeRowRule : public ::testing::TestWithParam<RowCase> {};

TEST_P(SizeRowRule, RefusesALevelOrFallingRowAtItsCell) {
  const RowRefusal refusal = SizeRowRefusal(GetParam().values);
  EXPECT_EQ(refusal.Message, GetParam().refusal);
  if (!GetParam().refusal.empty()) {
    EXPECT_EQ(refusal.Cell, GetParam().cell);
  }
}

// Seven zeros (a new play) and 1, 2, 2, 3, 5, 8, 9 hold; all 3 or all 5 is
// level; 1, 3, 2, ... falls at its third cell (F75), 2 after 3.
INSTANTIATE_TEST_SUITE_P(PlayRules, SizeRowRule,
                         ::testing::Values(RowCase{{0, 0, 0, 0, 0, 0, 0}, "", 0}, RowCase{{1, 2, 2, 3, 5, 8, 9}, "", 0},
                                           RowCase{{3, 3, 3, 3, 3, 3, 3}, "Fractiles can't be level (unless all 0)", 0},
                                           RowCase{{5, 5, 5, 5, 5, 5, 5}, "Fractiles can't be level (unless all 0)", 0},
                                           RowCase{{1, 3, 2, 4, 5, 6, 7}, "Fractiles must be non-decreasing", 2},
                                           RowCase{{1, 2, 4, 8, 16, 32, 31}, "Fractiles must be non-decreasing", 6}));

TEST(PlayRules, DepthsAndCountsMayBeLevelButNeverFall) {
  EXPECT_EQ(NonDecreasingRefusal({1, 1, 1, 1, 1, 1, 1}).Message, "");
  EXPECT_EQ(NonDecreasingRefusal({0, 2, 10}).Message, "");
  const RowRefusal falling = NonDecreasingRefusal({3, 2, 1});
  EXPECT_EQ(falling.Message, "Fractiles must be non-decreasing");
  EXPECT_EQ(falling.Cell, 1u);
}

}  // namespace
