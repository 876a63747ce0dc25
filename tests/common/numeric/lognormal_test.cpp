#include "common/numeric/lognormal.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"

namespace {

// The fractiles below are given to five decimals.
constexpr double FiveDecimals = 5e-6;

TEST(FractileProbs, AreTheReportedExceedanceProbabilities) {
  EXPECT_EQ(FractileProbs, (std::array<double, 5>{0.95, 0.75, 0.5, 0.25, 0.05}));
}

TEST(NormalTailTable, AnchorValues) {
  EXPECT_EQ(NormalTailTable[1], 1.0);  // z = -3.9: 0.99995 rounds up
  EXPECT_EQ(NormalTailTable[2], 0.9999);
  EXPECT_EQ(NormalTailTable[3], 0.9999);
  EXPECT_EQ(NormalTailTable[4], 0.9998);
  EXPECT_EQ(NormalTailTable[5], 0.9998);
  EXPECT_EQ(NormalTailTable[6], 0.9997);
  EXPECT_EQ(NormalTailTable[30], 0.8413);
  EXPECT_EQ(NormalTailTable[40], 0.5);
  EXPECT_EQ(NormalTailTable[50], 0.1587);
  EXPECT_EQ(NormalTailTable[60], 0.0228);
  EXPECT_EQ(NormalTailTable[70], 0.0013);
}

TEST(NormalTailTable, EveryEntryIsTheFourDecimalUpperTail) {
  // None of the 70 tails lies within 1e-7 of a rounding midpoint, so rounding
  // 0.5 erfc(z / sqrt 2) here gives the table's values.
  for (int k = 1; k <= 70; ++k) {
    const double z = -3.9 + 0.1 * (k - 1);
    const double tail = 0.5 * std::erfc(z / std::sqrt(2.0));
    EXPECT_EQ(NormalTailTable[k], std::round(tail * 10000) / 10000) << "entry " << k;
  }
}

TEST(LognormParam, MomentMatch) {
  // Mean 3, variance 4, shift 1: ARG = 4 / 2^2 + 1 = 2, so Sigma = sqrt(ln 2)
  // and Mu = ln 2 - (ln 2) / 2 = (ln 2) / 2.
  double mu = 0;
  double sigma = 0;
  LognormParam(3, 4, 1, mu, sigma);
  EXPECT_NEAR(sigma, 0.8325546111576977, 1e-15);
  EXPECT_NEAR(mu, 0.34657359027997264, 1e-15);
}

TEST(LognormParam, ZeroVarianceGivesZeroSigma) {
  double mu = 7;
  double sigma = 7;
  LognormParam(5, 0, 1, mu, sigma);
  EXPECT_EQ(sigma, 0.0);
  EXPECT_EQ(mu, std::log(4.0));
}

struct GuardCase {
  double mean;
  double variance;
  double shift;
  const char* message;
};

class LognormParamGuards : public testing::TestWithParam<GuardCase> {};

TEST_P(LognormParamGuards, EndTheProgram) {
  const GuardCase& c = GetParam();
  const ProgramEnd end = RunUntilEnd([&] {
    double mu = 0;
    double sigma = 0;
    LognormParam(c.mean, c.variance, c.shift, mu, sigma);
  });
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(Lognormal, LognormParamGuards,
                         testing::Values(GuardCase{2, 1, 2, "Zero divisor Mean2 in LognormParam"},
                                         // Mean2 = 0 is caught first whatever the variance.
                                         GuardCase{2, -1, 2, "Zero divisor Mean2 in LognormParam"},
                                         // Mean2 = -1: ARG = 1 + 1 passes the logarithm and the root.
                                         GuardCase{1, 1, 2, "Log of non-positive Mean2 in LognormParam"},
                                         GuardCase{1, 0, 2, "Log of non-positive Mean2 in LognormParam"},
                                         // Variance = -(Mean2)^2 gives ARG = 0; below it ARG < 0.
                                         GuardCase{3, -4, 1, "Log of non-positive ARG in LognormParam"},
                                         GuardCase{3, -5, 1, "Log of non-positive ARG in LognormParam"},
                                         // ARG = -2 / 4 + 1 = 0.5, whose logarithm is negative.
                                         GuardCase{3, -2, 1, "SQRT of negative ARG in LognormParam"},
                                         // With a negative Mean2 the root's guard still comes before Mean2's.
                                         GuardCase{0, -0.5, 1, "SQRT of negative ARG in LognormParam"}));

TEST(LognormAtGrid, ValueAtTheGridPoint) {
  EXPECT_NEAR(LognormAtGrid(1, 1, 0), std::exp(-3.9), 1e-15);
  EXPECT_NEAR(LognormAtGrid(40, 2, 0.5), std::exp(0.5), 1e-14);    // z = 0
  EXPECT_NEAR(LognormAtGrid(70, 2, 1), std::exp(7.0), 1e-11);      // z = 3.0
  EXPECT_NEAR(LognormAtGrid(30, 0.5, -1), std::exp(-1.5), 1e-15);  // z = -1.0
}

void ExpectFractiles(const FractileSet& fractiles, const std::array<double, 5>& expected, double tolerance) {
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(fractiles[i + 1], expected[i], tolerance) << "slot " << i + 1;
}

FractileSet Fractiles(double mu, double sigma, double prob, double shift) {
  FractileSet fractiles = {-7, -7, -7, -7, -7, -7, 99};
  LognormFractiles(mu, sigma, prob, shift, fractiles);
  EXPECT_EQ(fractiles[0], -7);  // F100 and F0 are left alone
  EXPECT_EQ(fractiles[6], 99);
  return fractiles;
}

TEST(LognormFractiles, ClosedFormWhenAlwaysPresent) {
  // exp(-1.645), exp(-0.6745), 1, exp(0.6745), exp(1.645).
  ExpectFractiles(Fractiles(0, 1, 1, 0), {0.19301, 0.50941, 1, 1.96305, 5.18101}, FiveDecimals);
  // The shift is added; Sigma scales the points: 2 + exp(0.5 * 1.645 + 1).
  EXPECT_NEAR(Fractiles(1, 0.5, 1, 2)[5], 2 + std::exp(0.8225 + 1), 1e-14);
}

TEST(LognormFractiles, TableJustBelowCertainty) {
  // F75 (T[33..34]) and F25 (T[46..47]) by the same formula: 0.5095205, 1.9662891.
  // F95: g = 0.95 / 0.9999999 lies between T[24] = 0.9452 and T[23] = 0.9554:
  // exp(-1.6) + (exp(-1.7) - exp(-1.6)) (g - 0.9452) / 0.0102 = 0.1928549.
  ExpectFractiles(Fractiles(0, 1, 0.9999999, 0), {0.19285, 0.50952, 1 - 1.2e-7, 1.96629, 5.19817}, FiveDecimals);
  EXPECT_NEAR(Fractiles(0, 1, 0.9999999, 0)[3], 1 - 1.2e-7, 1e-9);
}

TEST(LognormFractiles, PresentWithProbabilitySixTenths) {
  ExpectFractiles(Fractiles(0, 1, 0.6, 10), {0, 0, 10.38001, 11.23483, 13.99410}, FiveDecimals);
  EXPECT_EQ(Fractiles(0, 1, 0.6, 10)[1], 0.0);  // zero, not the shift
}

TEST(LognormFractiles, ProbabilityEqualToAFractileGivesTheShift) {
  const FractileSet f75 = Fractiles(0, 1, 0.75, 3);
  EXPECT_EQ(f75[1], 0.0);
  EXPECT_EQ(f75[2], 3.0);
  // F50: g = 2/3 between T[35] = 0.6915 and T[36] = 0.6554, by the interpolation formula.
  EXPECT_NEAR(f75[3], 3 + std::exp(-0.4) + (std::exp(-0.5) - std::exp(-0.4)) * (2.0 / 3 - 0.6554) / 0.0361, 1e-12);
  const FractileSet f05 = Fractiles(0, 1, 0.05, 3);
  ExpectFractiles(f05, {0, 0, 0, 0, 3}, 0);
}

TEST(LognormFractiles, AbsentQuantityHasZeroFractiles) { ExpectFractiles(Fractiles(0, 1, 0, 5), {0, 0, 0, 0, 0}, 0); }

TEST(LognormFractiles, TiesInTheTableTakeTheLeftBracket) {
  // Prob 0.5: F25 has g = 0.5 = T[40] exactly, bracket 39..40 with weight 0:
  // the value at z = 0. F05 has g = 0.1 between T[52] = 0.1151 and T[53] = 0.0968.
  const FractileSet f = Fractiles(0, 1, 0.5, 0);
  EXPECT_NEAR(f[4], 1.0, 1e-15);
  EXPECT_NEAR(f[5], std::exp(1.3) + (std::exp(1.2) - std::exp(1.3)) * (0.1 - 0.0968) / 0.0183, 1e-12);
  EXPECT_NEAR(f[5], 3.6082379, 1e-7);
}

TEST(LognormFractiles, TieOnARepeatedEntryTakesTheFirstBracket) {
  // 0.95 / 0.95009500950095 is 0.9999 exactly, the value of entries 2 and 3:
  // the bracket is 1..2 with weight 0, the value at grid point 2 (z = -3.8).
  ASSERT_EQ(0.95 / 0.95009500950095, 0.9999);
  EXPECT_NEAR(Fractiles(0, 1, 0.95009500950095, 0)[1], std::exp(-3.8), 1e-15);
}

TEST(LognormFractiles, TopOfTheTable) {
  // g = 0.95 / 0.9500095 = 0.99999 is at or above 0.9999: bracket 1..2.
  const FractileSet f = Fractiles(0, 1, 0.9500095, 0);
  const double g = 0.95 / 0.9500095;
  EXPECT_NEAR(f[1], std::exp(-3.8) + (std::exp(-3.9) - std::exp(-3.8)) * (g - 0.9999) / 0.0001, 1e-12);
  EXPECT_NEAR(f[1], 0.0204548, 1e-7);
}

TEST(LognormFractiles, FiveSlotFormHoldsTheSameValues) {
  FiveFractiles fractiles = {-7, -7, -7, -7, -7};
  LognormFractiles(0, 1, 0.6, 10, fractiles);
  const std::array<double, 5> expected = {0, 0, 10.38001, 11.23483, 13.99410};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(fractiles[i], expected[i], FiveDecimals) << "slot " << i;
  LognormFractiles(0, 1, 1, 0, fractiles);
  EXPECT_NEAR(fractiles[0], 0.19301, FiveDecimals);
  EXPECT_NEAR(fractiles[4], 5.18101, FiveDecimals);
}

}  // namespace
