/*
 * Runs tables of texts through the number converters and the blank trimmer, one parameterized test
 * per row. Each converter has two suites: accepted texts paired with the value they must give, and
 * refused texts that must return false and leave the caller's variable alone. The trimming suite
 * compares the string after it was edited in place. A new case needs only a new row in the
 * matching table.
 */
#include "common/numeric/conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RealCase {
  const char* text;
  double value;
};

class ConvertRealAccepts : public testing::TestWithParam<RealCase> {};

TEST_P(ConvertRealAccepts, Value) {
  // No accepted row expects -99, so a converter that returns true without storing anything fails
  // the comparison below.
  double value = -99;
  EXPECT_TRUE(ConvertReal(GetParam().text, value)) << GetParam().text;
  // Exact equality on purpose: a result one last bit away from the literal's double fails.
  EXPECT_EQ(value, GetParam().value) << GetParam().text;
}

// A zero mantissa makes the exponent harmless, so "0e999" is 0 and not out of range.
INSTANTIATE_TEST_SUITE_P(NumberConversion, ConvertRealAccepts,
                         testing::Values(RealCase{"1", 1}, RealCase{"-2", -2}, RealCase{"+3.5", 3.5},
                                         RealCase{".5", 0.5}, RealCase{"5.", 5}, RealCase{"1e3", 1000},
                                         RealCase{"2.5E-4", 2.5E-4}, RealCase{"   7", 7}, RealCase{"1E+2", 100},
                                         RealCase{"-.5", -0.5}, RealCase{"0", 0}, RealCase{"007.250", 7.25},
                                         // Rounded to the nearest double, as the compiler reads literals.
                                         RealCase{"0.1", 0.1}, RealCase{"123456.789", 123456.789},
                                         RealCase{"1.7976931348623157e308", 1.7976931348623157e308},
                                         RealCase{"0e999", 0}));

class ConvertRealRefuses : public testing::TestWithParam<const char*> {};

TEST_P(ConvertRealRefuses, LeavesValue) {
  double value = -99;
  EXPECT_FALSE(ConvertReal(GetParam(), value)) << GetParam();
  // Catches a partial result: "3x" must leave -99, not the 3 read before the bad character.
  EXPECT_EQ(value, -99) << GetParam();
}

// Too small is refused like too large: "1e-400" must not quietly become 0. Spaces may lead, but a
// tab may not.
INSTANTIATE_TEST_SUITE_P(NumberConversion, ConvertRealRefuses,
                         testing::Values("", "   ", "1,5", "1.2.3", "e5", "3x", "5 ", "nan", "inf", "-inf", "1e", "1e+",
                                         ".", "-", "+", "+-1", "- 1", "1 e5", "\t5", "0x10", "1e5.5", ". 5", "--1",
                                         "1e2e3",
                                         // Beyond the range of a double.
                                         "1e400", "-1e400", "2e308", "1e-400"));

struct IntCase {
  const char* text;
  std::int16_t value;
};

class ConvertIntAccepts : public testing::TestWithParam<IntCase> {};

TEST_P(ConvertIntAccepts, Value) {
  std::int16_t value = -99;
  EXPECT_TRUE(ConvertInt(GetParam().text, value)) << GetParam().text;
  EXPECT_EQ(value, GetParam().value) << GetParam().text;
}

// Range is judged by value, not length: the long run of zeros before 42 still fits.
INSTANTIATE_TEST_SUITE_P(NumberConversion, ConvertIntAccepts,
                         testing::Values(IntCase{"0", 0}, IntCase{"12", 12}, IntCase{"+12", 12}, IntCase{"-7", -7},
                                         IntCase{"  7", 7}, IntCase{"-0", 0}, IntCase{"32767", 32767},
                                         IntCase{"-32768", -32768}, IntCase{"00000000000000000000042", 42}));

class ConvertIntRefuses : public testing::TestWithParam<const char*> {};

TEST_P(ConvertIntRefuses, LeavesValue) {
  std::int16_t value = -99;
  EXPECT_FALSE(ConvertInt(GetParam(), value)) << GetParam();
  EXPECT_EQ(value, -99) << GetParam();
}

// Wrapping to 16 bits would turn 65536 into 0 and 32768 into -32768; both must be refused instead.
INSTANTIATE_TEST_SUITE_P(NumberConversion, ConvertIntRefuses,
                         testing::Values("", "   ", "5 ", "1.0", "1.", "1e2", "x", "3x", "--1", "+", "-", "+-1", "1,5",
                                         // Outside the 16-bit range.
                                         "32768", "-32769", "65536", "99999999999999999999999"));

struct TrimCase {
  const char* text;
  const char* trimmed;
};

class TrimBlanksCases : public testing::TestWithParam<TrimCase> {};

TEST_P(TrimBlanksCases, Text) {
  std::string text = GetParam().text;
  TrimBlanks(text);
  EXPECT_EQ(text, GetParam().trimmed);
}

// Trimming stops at the first non-space from either end, so inner spaces stay, and " \t x \t "
// loses just its outermost two.
INSTANTIATE_TEST_SUITE_P(NumberConversion, TrimBlanksCases,
                         testing::Values(TrimCase{"  ab c  ", "ab c"}, TrimCase{"   ", ""}, TrimCase{"", ""},
                                         TrimCase{"x", "x"}, TrimCase{" 12", "12"}, TrimCase{"12 ", "12"},
                                         // Only the space character is a blank.
                                         TrimCase{"\tx\t", "\tx\t"}, TrimCase{" \t x \t ", "\t x \t"}));

}  // namespace
