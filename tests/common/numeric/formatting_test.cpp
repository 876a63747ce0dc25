#include "common/numeric/formatting.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace {

const double Ulp40At1 = std::ldexp(1.0, -39);  // last mantissa bit of a reduced real in [1, 2)

TEST(ReducedReal, ExactlyHeldValuesStay) {
  for (double x : {1.0, 0.5, 12.5, -3.0, 549755813889.0 /* 2^39 + 1: 40 bits */, 1.0 + Ulp40At1}) {
    EXPECT_EQ(ReducedReal(x), x) << x;
  }
}

TEST(ReducedReal, RoundsToNearestWithTiesToEven) {
  // Half a last bit above 1 is a tie; 1 has the even mantissa.
  EXPECT_EQ(ReducedReal(1.0 + Ulp40At1 / 2), 1.0);
  // One and a half last bits above 1: a tie between 1 + ulp (odd) and 1 + 2 ulp (even).
  EXPECT_EQ(ReducedReal(1.0 + 1.5 * Ulp40At1), 1.0 + 2 * Ulp40At1);
  // Just above half a bit rounds up.
  EXPECT_EQ(ReducedReal(1.0 + Ulp40At1 / 2 + std::ldexp(1.0, -52)), 1.0 + Ulp40At1);
  // 2^40 + 1 needs 41 bits: a tie, going to the even 2^40; 2^40 + 3 goes up to 2^40 + 4.
  EXPECT_EQ(ReducedReal(1099511627777.0), 1099511627776.0);
  EXPECT_EQ(ReducedReal(1099511627779.0), 1099511627780.0);
  EXPECT_EQ(ReducedReal(-1099511627779.0), -1099511627780.0);
}

TEST(ReducedReal, TenthGainsItsKnownError) {
  // 0.1 has the fraction bits 999999999999A (hex); the 13 dropped bits 0x199A
  // exceed half (0x1000), so it rounds up by (0x2000 - 0x199A) 2^-56 = 2.2737E-14.
  EXPECT_EQ(ExponentText(ReducedReal(0.1), 15), " 1.00000000000023E-0001");
  EXPECT_NEAR(ReducedReal(0.1) - 0.1, 1638 * std::ldexp(1.0, -56), 1e-30);
}

TEST(ReducedReal, SmallMagnitudesBecomeZero) {
  const double smallest = std::ldexp(1.0, -128);  // about 2.94E-39
  EXPECT_EQ(ReducedReal(smallest), smallest);
  EXPECT_NEAR(ReducedReal(3e-39), 3e-39, 1e-50);
  EXPECT_EQ(ReducedReal(std::ldexp(1.0, -129)), 0.0);
  EXPECT_EQ(ReducedReal(1e-39), 0.0);
  EXPECT_EQ(ReducedReal(DBL_TRUE_MIN), 0.0);
  const double negative = ReducedReal(-1e-40);
  EXPECT_EQ(negative, 0.0);
  EXPECT_FALSE(std::signbit(negative));  // the reduced real has no negative zero
  EXPECT_FALSE(std::signbit(ReducedReal(-0.0)));
}

TEST(ReducedReal, LargeMagnitudesKeepTheirRange) {
  const double p127 = std::ldexp(1.0, 127);  // above the largest reduced real, about 1.7E38
  EXPECT_EQ(ReducedReal(p127), p127);
  // The mantissa is still rounded to 40 bits, ties to even.
  EXPECT_EQ(ReducedReal(std::ldexp(1.0 + Ulp40At1 / 2, 1000)), std::ldexp(1.0, 1000));
  EXPECT_EQ(ReducedReal(std::ldexp(1.0 + 1.5 * Ulp40At1, 1000)), std::ldexp(1.0 + 2 * Ulp40At1, 1000));
  // DBL_MAX would round up beyond the double's range: it stays as it is.
  EXPECT_EQ(ReducedReal(DBL_MAX), DBL_MAX);
  EXPECT_EQ(ReducedReal(-DBL_MAX), -DBL_MAX);
}

TEST(ReducedReal, NonFiniteValuesPass) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ReducedReal(inf), inf);
  EXPECT_EQ(ReducedReal(-inf), -inf);
  EXPECT_TRUE(std::isnan(ReducedReal(std::numeric_limits<double>::quiet_NaN())));
}

struct FixedCase {
  double x;
  int w;
  int d;
  const char* expected;
};

class FixedTruncCases : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedTruncCases, Text) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FixedTrunc(c.x, c.w, c.d), c.expected) << c.x << " " << c.w << " " << c.d;
}

INSTANTIATE_TEST_SUITE_P(NumberText, FixedTruncCases,
                         testing::Values(
                             // The integer digits are never cut: D grows to 3, no point.
                             FixedCase{123.5, 4, 2, " 123"}, FixedCase{12.5, 5, 2, "   12"},
                             FixedCase{0.0000004, 10, 7, "   <.00001"}, FixedCase{0, 10, 7, "   0.00000"},
                             // Cut, not rounded.
                             FixedCase{2.349, 5, 3, "  2.3"}, FixedCase{0.99999999, 10, 7, "   0.99999"},
                             FixedCase{123.456, 10, 7, "   123.456"}, FixedCase{0.5, 9, 7, "  0.50000"},
                             // W grows with the integer digits too.
                             FixedCase{123456, 4, 2, "123456"},
                             // 12345678901234 is held as 12345678901232 (a multiple of 16 at 40
                             // bits) and written with 11 significant digits.
                             FixedCase{12345678901234.0, 10, 7, "12345678901000"},
                             // The "-" counts as an integer character.
                             FixedCase{-2.349, 8, 5, "   -2.34"},
                             // A value below the smallest reduced real is 0.
                             FixedCase{1e-40, 10, 7, "   0.00000"},
                             // Below 10^-11 the number text itself reads 0.
                             FixedCase{4e-12, 10, 7, "   <.00001"}, FixedCase{0.00001, 10, 7, "   0.00001"}));

TEST(FixedTrunc, ArgumentIsTakenToReducedPrecisionFirst) {
  // 2.0000000000495 as a double is below 2.00000000005, so 11 significant
  // digits of it would end in 0; its reduced real is 2.00000000005093 (the
  // nearest multiple of 2^-38), whose 11 digits end in 1.
  EXPECT_EQ(FixedTrunc(2.0000000000495, 13, 12), " 2.0000000001");
}

class FixedRoundCases : public testing::TestWithParam<FixedCase> {};

TEST_P(FixedRoundCases, Text) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(FixedRound(c.x, c.w, c.d), c.expected) << c.x << " " << c.w << " " << c.d;
}

INSTANTIATE_TEST_SUITE_P(NumberText, FixedRoundCases,
                         testing::Values(FixedCase{12.3456789, 10, 7, "   12.3457"},
                                         // The carry adds a digit in front, so one decimal fewer remains.
                                         FixedCase{999.9999, 10, 7, "   1000.00"},
                                         FixedCase{0.000004, 10, 7, "   <.00001"}, FixedCase{0, 10, 7, "   0.00000"},
                                         // All three integer digits stay; the rounding falls on the first decimal.
                                         FixedCase{123.6, 5, 2, "  124"}, FixedCase{123.4, 5, 2, "  123"},
                                         // The carry reaches the digit before the point.
                                         FixedCase{0.99996, 9, 6, "   1.0000"},
                                         // A carry that adds an integer digit where no decimal is left widens D.
                                         FixedCase{999.6, 5, 3, " 1000"}, FixedCase{999.99, 10, 5, "     1000."},
                                         FixedCase{2.5, 5, 1, "    3"},
                                         // Half up at the first dropped digit: 0.125 -> 0.13, 0.0625 -> 0.063.
                                         FixedCase{0.125, 6, 4, "  0.13"}, FixedCase{0.0625, 7, 5, "  0.063"},
                                         // 1.005 is held as 1.0049999999992, whose 11-digit text is
                                         // 1.00500000000: the dropped 5 raises it.
                                         FixedCase{1.005, 6, 4, "  1.01"}, FixedCase{0.0000049, 10, 7, "   <.00001"},
                                         FixedCase{0.000005, 10, 7, "   0.00001"},
                                         FixedCase{12345678901234.0, 10, 7, "12345678901000"},
                                         // A negative value rounds its magnitude; the carry goes in after the sign.
                                         FixedCase{-0.99996, 9, 6, "   -1.000"}));

TEST(MaxInt, TakesTheLarger) {
  EXPECT_EQ(MaxInt(3, 5), 5);
  EXPECT_EQ(MaxInt(5, 3), 5);
  EXPECT_EQ(MaxInt(-32768, 32767), 32767);
  EXPECT_EQ(MaxInt(-4, -4), -4);
}

TEST(MinMaxReal, ResultIsAtReducedPrecision) {
  EXPECT_EQ(MinReal(0.1, 0.2), ReducedReal(0.1));
  EXPECT_NE(MinReal(0.1, 0.2), 0.1);
  EXPECT_EQ(ExponentText(MinReal(0.1, 0.2), 15), " 1.00000000000023E-0001");
  // 0.2 has the mantissa of 0.1: twice 0.1000000000000227374 is 0.2000000000000454747.
  EXPECT_EQ(ExponentText(MaxReal(0.1, 0.2), 15), " 2.00000000000045E-0001");
  EXPECT_EQ(MinReal(-1, 2), -1.0);
  EXPECT_EQ(MaxReal(-1, 2), 2.0);
}

TEST(MinMaxReal, ComparesTheReducedValues) {
  // Both arguments are 1 at reduced precision, so either answer is exactly 1.
  const double justAbove = 1.0 + std::ldexp(1.0, -41);
  EXPECT_EQ(MaxReal(justAbove, 1.0), 1.0);
  EXPECT_EQ(MinReal(1.0, justAbove), 1.0);
}

class DecimalTextCases : public testing::TestWithParam<FixedCase> {};

TEST_P(DecimalTextCases, Text) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(DecimalText(c.x, c.w, c.d), c.expected) << c.x << " " << c.w << " " << c.d;
}

INSTANTIATE_TEST_SUITE_P(NumberText, DecimalTextCases,
                         testing::Values(
                             // Half up from the exact value, not to even.
                             FixedCase{0.0625, 0, 3, "0.063"}, FixedCase{2.5, 3, 0, "  3"}, FixedCase{0.5, 1, 0, "1"},
                             FixedCase{-0.0625, 7, 3, " -0.063"},
                             // 1.005 is 1.00499999999999989... as a double: it rounds down.
                             FixedCase{1.005, 4, 2, "1.00"}, FixedCase{12.5, 8, 2, "   12.50"},
                             FixedCase{-1.5, 6, 1, "  -1.5"}, FixedCase{9.9999, 6, 3, "10.000"},
                             // A longer text is written whole.
                             FixedCase{123456.789, 3, 1, "123456.8"}, FixedCase{0, 6, 4, "0.0000"},
                             FixedCase{-0.0, 6, 4, "0.0000"},
                             // A negative that rounds to zero keeps its sign.
                             FixedCase{-2.8e-17, 7, 4, "-0.0000"}, FixedCase{1e20, 0, 0, "100000000000000000000"},
                             // The double 0.1 is 0.1000000000000000055511151231257827...
                             FixedCase{0.1, 0, 20, "0.10000000000000000555"}, FixedCase{0.00004, 6, 4, "0.0000"},
                             FixedCase{0.00005, 6, 4, "0.0001"}));

TEST(IntegerText, RightAligned) {
  EXPECT_EQ(IntegerText(42, 5), "   42");
  EXPECT_EQ(IntegerText(-7, 3), " -7");
  EXPECT_EQ(IntegerText(12345, 3), "12345");
  EXPECT_EQ(IntegerText(0, 1), "0");
}

struct ExponentCase {
  double x;
  int digits;
  const char* expected;
};

class ExponentTextCases : public testing::TestWithParam<ExponentCase> {};

TEST_P(ExponentTextCases, Text) {
  const ExponentCase& c = GetParam();
  EXPECT_EQ(ExponentText(c.x, c.digits), c.expected) << c.x << " " << c.digits;
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, ExponentTextCases,
    testing::Values(
        ExponentCase{0, 15, " 0.00000000000000E+0000"}, ExponentCase{-0.0, 15, " 0.00000000000000E+0000"},
        ExponentCase{12.5, 15, " 1.25000000000000E+0001"}, ExponentCase{-0.25, 15, "-2.50000000000000E-0001"},
        ExponentCase{12.5, 12, " 1.25000000000E+0001"}, ExponentCase{0, 12, " 0.00000000000E+0000"},
        // 9.999999999999999 is 9.99999999999999822... : the carry moves the exponent.
        ExponentCase{9.999999999999999, 15, " 1.00000000000000E+0001"},
        // 1000000000000005 is exact: half up gives ...01, where ties to even give ...00.
        ExponentCase{1000000000000005.0, 15, " 1.00000000000001E+0015"}, ExponentCase{0.125, 2, " 1.3E-0001"},
        // 2^-10 = 0.0009765625 exactly.
        ExponentCase{0.0009765625, 15, " 9.76562500000000E-0004"}, ExponentCase{0.0009765625, 6, " 9.76563E-0004"},
        ExponentCase{-1e300, 15, "-1.00000000000000E+0300"},
        // 2^-1074 = 4.9406564584124654417...E-324.
        ExponentCase{DBL_TRUE_MIN, 15, " 4.94065645841247E-0324"}));

TEST(NumberTexts, NonFiniteValuesAreNamedInTheField) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ExponentText(inf, 15), std::string(20, ' ') + "INF");
  EXPECT_EQ(ExponentText(-inf, 12), std::string(16, ' ') + "-INF");
  EXPECT_EQ(DecimalText(nan, 6, 4), "   NAN");
  EXPECT_EQ(FixedTrunc(inf, 9, 7), "      INF");
  EXPECT_EQ(FixedRound(-inf, 10, 8), "      -INF");
}

}  // namespace
