// Moments of the geologic variables. Expected values are the system's own
// examples, or worked out by hand (exact fractions) as the comments say.
#include "play/engine/geologic_moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/test_support.h"

namespace {

std::string FatalMessage(const std::function<void()>& body) {
  const ProgramEnd end = RunUntilEnd(body);
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.code, 0);
  return end.message;
}

TEST(RangePredicates, BothEndsBelong) {
  EXPECT_TRUE(IsProbability(0));
  EXPECT_TRUE(IsProbability(1));
  EXPECT_FALSE(IsProbability(-1e-9));
  EXPECT_FALSE(IsProbability(1.0001));
  EXPECT_TRUE(IsPercent(0));
  EXPECT_TRUE(IsPercent(100));
  EXPECT_FALSE(IsPercent(100.5));
  EXPECT_FALSE(IsPercent(-5));
}

struct MomentCase {
  FractileSet f;
  double mean, variance;
};

TEST(VarMoments, HistogramMoments) {
  // 0 .. 6 and 1 .. 64 are the system's examples; the depth rows 0, 2/3, 4/3,
  // 2, 4, 22/3, 10 and its mirror 0, 8/3, 6, 8, 26/3, 28/3, 10 were summed in
  // exact fractions: means 2.95 and 7.05, variance 4.9419444... for both.
  const MomentCase cases[] = {
      {{0, 1, 2, 3, 4, 5, 6}, 3, 1.733333333},
      {{1, 2, 4, 8, 16, 32, 64}, 12.375, 134.442708333},
      {{0, 2.0 / 3, 4.0 / 3, 2, 4, 22.0 / 3, 10}, 2.95, 4.941944444},
      {{0, 8.0 / 3, 6, 8, 26.0 / 3, 28.0 / 3, 10}, 7.05, 4.941944444},
  };
  for (const MomentCase& c : cases) {
    double mean = 0, variance = 0, sd = 0;
    VarMoments(c.f, mean, variance, sd);
    EXPECT_NEAR(mean, c.mean, 1e-9);
    EXPECT_NEAR(variance, c.variance, 1e-8);
    EXPECT_NEAR(sd, std::sqrt(c.variance), 1e-8);
  }
  double mean = 0, variance = 0, sd = 0;
  VarMoments({0, 1, 2, 3, 4, 5, 6}, mean, variance, sd);
  EXPECT_NEAR(sd, 1.316561, 1e-6);
}

TEST(VarMoments, LevelRowHasZeroVariance) {
  // In doubles the second moment of seven 0.3s comes out 0.08999999999999998
  // against a squared mean of 0.09: the variance would be -1.4E-17.
  double mean = 0, variance = -1, sd = -1;
  VarMoments({0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, mean, variance, sd);
  EXPECT_DOUBLE_EQ(mean, 0.3);
  EXPECT_EQ(variance, 0);
  EXPECT_EQ(sd, 0);
}

TEST(MomentVariance, OnlyRoundingIsForgiven) {
  EXPECT_EQ(MomentVariance(4, 1), 3);
  EXPECT_EQ(MomentVariance(0.08999999999999998, 0.3), 0);  // -1.4E-17 against 0.09
  EXPECT_EQ(MomentVariance(1, 1 + 4e-16), 0);              // a few units in the last place
  EXPECT_LT(MomentVariance(1, 1.000001), 0);               // -2E-6: a real negative stays
  EXPECT_LT(MomentVariance(0, 1), 0);
}

struct CutoffCase {
  FractileSet f;
  double cutoff, expected;
};

TEST(Pcutoff, ExceedanceByInterpolation) {
  const FractileSet sizes = {1, 2, 4, 8, 16, 32, 64};
  const CutoffCase cases[] = {
      {sizes, 3, 0.85},     // 0.95 - 0.5 x 0.2 (halfway in [2, 4])
      {sizes, 10, 0.4375},  // 0.5 - 2/8 x 0.25
      {sizes, 1, 1},
      {sizes, 0.5, 1},
      {sizes, -3, 1},
      {sizes, 64, 0},
      {sizes, 100, 0},
      {sizes, 2, 0.95},  // at a fractile: its own exceedance
      {{0, 0, 0, 0, 0, 0, 0}, 5, 0},
      {{0, 0, 0, 0, 0, 0, 0}, -5, 0},
      {{0, 0, 0, 0, 0, 0, 0}, 0, 0},
      {{1, 1, 2, 3, 4, 5, 6}, 1, 1},  // at or below F100: no interval is looked at
      {{1, 1, 2, 3, 4, 5, 6}, 0.5, 1},
  };
  for (const CutoffCase& c : cases) EXPECT_NEAR(Pcutoff(c.f, c.cutoff), c.expected, 1e-12) << c.cutoff;
}

TEST(Pcutoff, EqualFractilesStop) {
  EXPECT_EQ(FatalMessage([] { Pcutoff({1, 1, 2, 3, 4, 5, 6}, 3); }), "Two equal Fractiles in Pcutoff");
  // The test runs for every interval, also above the one holding the cutoff.
  EXPECT_EQ(FatalMessage([] { Pcutoff({1, 2, 3, 4, 5, 6, 6}, 1.5); }), "Two equal Fractiles in Pcutoff");
}

TEST(SumIntsAndSquares, InRealsBeyondThirtyTwoBits) {
  EXPECT_EQ(SumInts(3, 5), 12);
  EXPECT_EQ(SumSquares(3, 5), 50);
  EXPECT_EQ(SumInts(4, 3), 0);  // empty range
  EXPECT_EQ(SumSquares(4, 3), 0);
  EXPECT_EQ(SumInts(30000, 32767), 86869528);
  EXPECT_EQ(SumSquares(1, 32767), 11727587164160.0);  // 32767 x 32768 x 65535 / 6
}

struct CountCase {
  SevenCounts n;
  double mean, vm;
};

TEST(CondNumAccumMoments, CountHistogramMoments) {
  // The first three are the system's examples, 2 .. 14 is the worked example's
  // row; the last was summed exactly over every integer of every interval.
  const CountCase cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, 3.5, 1.65},
      {{1, 1, 1, 1, 1, 1, 1}, 1, 0},
      {{1, 2, 4, 8, 16, 32, 64}, 11.875, 134.359375},
      {{2, 4, 6, 8, 10, 12, 14}, 7.5, 6.85},
      {{1000, 2000, 4000, 8000, 16000, 24000, 32000}, 10574.5, 57352708.25},
  };
  for (const CountCase& c : cases) {
    double mean = 0, vm = 0, sd = 0;
    CondNumAccumMoments(c.n, mean, vm, sd);
    EXPECT_NEAR(mean, c.mean, 1e-9 * c.mean);
    EXPECT_NEAR(vm, c.vm, 1e-9 * (1 + c.vm));
    EXPECT_NEAR(sd, std::sqrt(c.vm), 1e-9 * (1 + c.vm));
  }
}

TEST(HCaccumMoments, AllOrNothingCount) {
  double mean = 0, vm = 0, sd = 0;
  HCaccumMoments(7.5, 6.85, 1, mean, vm, sd);
  EXPECT_EQ(mean, 7.5);
  EXPECT_EQ(vm, 6.85);
  HCaccumMoments(7.5, 6.85, 0.6, mean, vm, sd);  // 0.6 x (0.4 x 56.25 + 6.85) = 17.61
  EXPECT_NEAR(mean, 4.5, 1e-12);
  EXPECT_NEAR(vm, 17.61, 1e-12);
  EXPECT_EQ(FatalMessage([&] { HCaccumMoments(1, -1, 1, mean, vm, sd); }), "SQRT of negative VM in HCaccumMoments");
}

TEST(AccumParam, BinomialThinning) {
  double mean = 0, vn = 0, sd = 0;
  AccumParam(7.5, 6.85, 1, 2, mean, vn, sd);
  EXPECT_EQ(mean, 15);
  EXPECT_EQ(vn, 27.4);
  AccumParam(7.5, 6.85, 0, 1, mean, vn, sd);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(vn, 0);
  EXPECT_EQ(sd, 0);
  AccumParam(7.5, 6.85, 0.51, 1, mean, vn, sd);  // 0.49 x 0.51 x 7.5 + 0.2601 x 6.85
  EXPECT_NEAR(mean, 3.825, 1e-12);
  EXPECT_NEAR(vn, 3.655935, 1e-12);
  EXPECT_EQ(FatalMessage([&] { AccumParam(1, -1, 1, 1, mean, vn, sd); }), "SQRT of negative VN in AccumParam");
}

TEST(GasAccumSizeMoments, MixtureWeights) {
  double mean = 0, var = 0, sd = 0;
  // A: mean 2, variance 1; B: mean 4, variance 3.
  GasAccumSizeMoments(0, 0.4, 4, 3, 2, 1, mean, var, sd);  // Pa = 0: B
  EXPECT_EQ(mean, 4);
  EXPECT_EQ(var, 3);
  GasAccumSizeMoments(0.4, 0, 4, 3, 2, 1, mean, var, sd);  // Pb = 0: A
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(var, 1);
  GasAccumSizeMoments(0, 0, 4, 3, 2, 1, mean, var, sd);  // equal weights: (1 + 3 + 4 + 16) / 2 - 9
  EXPECT_EQ(mean, 3);
  EXPECT_EQ(var, 3);
  GasAccumSizeMoments(0.25, 0.75, 4, 3, 2, 1, mean, var, sd);  // 3.5; (0.25 + 2.25 + 1 + 12) - 12.25
  EXPECT_NEAR(mean, 3.5, 1e-12);
  EXPECT_NEAR(var, 3.25, 1e-12);
  EXPECT_EQ(FatalMessage([&] { GasAccumSizeMoments(0.5, 0.5, 1, -5, 1, -5, mean, var, sd); }),
            "SQRT of negative VarY in GasAccumSizeMoments");
}

TEST(GasAccumSizeMoments, TwoEqualSizesHaveZeroVariance) {
  // Weights 0.6 and 0.3 on two sizes of exactly 7: in doubles the mean comes
  // out 7.000000000000002 and the variance would be -2.8E-14.
  double mean = 0, var = -1, sd = -1;
  GasAccumSizeMoments(0.6, 0.3, 7, 0, 7, 0, mean, var, sd);
  EXPECT_DOUBLE_EQ(mean, 7);
  EXPECT_EQ(var, 0);
  EXPECT_EQ(sd, 0);
}

}  // namespace
