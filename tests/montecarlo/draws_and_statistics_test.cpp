// The single draws of the simulation and the estimates made from a sample.
// Expected values are hand calculations, as the comments show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "montecarlo/check_values.h"
#include "montecarlo/play_simulation.h"
#include "montecarlo/sample_statistics.h"

namespace {

const FractileSet Sizes = {1, 2, 4, 8, 16, 32, 64};

// The inverse of the exceedance curve: the assessment finds 0.85 above 3 and
// 0.4375 above 10 for these fractiles; every fractile is exceeded with its
// own probability; between two the value runs linearly (0.1 lies 0.75 of
// the way from 16 to 32).
TEST(SizeAtExceedance, InvertsTheExceedanceCurveThroughTheSevenFractiles) {
  struct Case {
    double e, size;
  } cases[] = {{0.85, 3},  {0.4375, 10}, {1, 1},  {0.95, 2},    {0.75, 4}, {0.5, 8},
               {0.25, 16}, {0.05, 32},   {0, 64}, {0.975, 1.5}, {0.1, 28}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(SizeAtExceedance(Sizes, c.e), c.size) << c.e;
}

// A level interval carries its whole probability on its one value.
TEST(SizeAtExceedance, KeepsALevelIntervalOnItsValue) {
  const FractileSet level = {0, 0, 5, 5, 5, 9, 9};
  EXPECT_DOUBLE_EQ(SizeAtExceedance(level, 0.97), 0);
  EXPECT_DOUBLE_EQ(SizeAtExceedance(level, 0.6), 5);
  EXPECT_DOUBLE_EQ(SizeAtExceedance(level, 0.3), 5);
  EXPECT_DOUBLE_EQ(SizeAtExceedance(level, 0.02), 9);
}

// Interval 0 (exceedance 1 .. 0.95) holds 2 .. 3 for the counts 2, 4, ...:
// 0.97 lies 0.6 of the way in, 2 + floor(0.6 * 2) = 3; interval 3 (0.5 ..
// 0.25) holds 8 and 9; the last interval 12, 13; a level interval its one value.
TEST(CountAtExceedance, SpreadsEachIntervalEvenlyOverItsIntegers) {
  const SevenCounts counts = {2, 4, 6, 8, 10, 12, 14};
  EXPECT_EQ(CountAtExceedance(counts, 0.999), 2);
  EXPECT_EQ(CountAtExceedance(counts, 0.97), 3);
  EXPECT_EQ(CountAtExceedance(counts, 0.49), 8);
  EXPECT_EQ(CountAtExceedance(counts, 0.37), 9);
  EXPECT_EQ(CountAtExceedance(counts, 0.0), 13);  // the top fractile itself never occurs
  EXPECT_EQ(CountAtExceedance(counts, 0.95), 3);  // the end of an interval stays inside it
  const SevenCounts ones = {1, 1, 1, 1, 1, 1, 1};
  for (double e : {0.0, 0.3, 0.99}) EXPECT_EQ(CountAtExceedance(ones, e), 1);
  const SevenCounts levelTop = {1, 2, 4, 8, 16, 32, 32};
  EXPECT_EQ(CountAtExceedance(levelTop, 0.01), 32);
}

// Mean 2.5; deviations 1.5, 0.5, 0.5, 1.5: variance 1.25, fourth moment
// 2.5625, so the variance's standard error is sqrt((2.5625 - 1.5625) / 4) = 0.5.
TEST(MomentsOf, GivesMomentsAndNormalIntervals) {
  const SampleMoments m = MomentsOf({4, 1, 3, 2});
  EXPECT_DOUBLE_EQ(m.mean.value, 2.5);
  EXPECT_DOUBLE_EQ(m.variance, 1.25);
  EXPECT_DOUBLE_EQ(m.varianceError, 0.5);
  EXPECT_NEAR(m.sd.value, 1.1180340, 1e-7);
  EXPECT_NEAR(m.mean.interval.low, 1.4043468, 1e-7);  // 2.5 - 1.96 * 1.118034 / 2
  EXPECT_NEAR(m.mean.interval.high, 3.5956532, 1e-7);
  EXPECT_NEAR(m.sd.interval.low, 0.6797727, 1e-7);  // 1.118034 -/+ 1.96 * 0.5 / (2 * 1.118034)
  EXPECT_NEAR(m.sd.interval.high, 1.5562953, 1e-7);

  const SampleMoments constant = MomentsOf({3, 3, 3});
  EXPECT_EQ(constant.sd.value, 0);
  EXPECT_EQ(constant.sd.interval.low, 0);
  EXPECT_EQ(constant.sd.interval.high, 0);
  const SampleMoments empty = MomentsOf({});
  EXPECT_EQ(empty.mean.value, 0);
  EXPECT_EQ(empty.mean.interval.high, 0);
}

// Wilson: 50 of 100 gives 0.5 -/+ 0.0961685; none of 20 gives 0 to
// z^2 / (20 + z^2) = 0.1611252, all of 20 the mirror image.
TEST(ProportionOf, GivesTheWilsonInterval) {
  const Estimate half = ProportionOf(50, 100);
  EXPECT_DOUBLE_EQ(half.value, 0.5);
  EXPECT_NEAR(half.interval.low, 0.4038315, 1e-7);
  EXPECT_NEAR(half.interval.high, 0.5961685, 1e-7);
  const Estimate none = ProportionOf(0, 20);
  EXPECT_EQ(none.value, 0);
  EXPECT_EQ(none.interval.low, 0);
  EXPECT_NEAR(none.interval.high, 0.1611252, 1e-7);
  const Estimate all = ProportionOf(20, 20);
  EXPECT_NEAR(all.interval.low, 1 - 0.1611252, 1e-7);
  EXPECT_EQ(all.interval.high, 1);
}

// The sorted sample 1 .. 1000: F50 is the 500th value, its interval the ranks
// 500 -/+ 1.96 sqrt(250) = 469.01 .. 530.99, rounded outwards; F95 is the
// 50th, 50 -/+ 1.96 sqrt(47.5) = 36.49 .. 63.51; F05 the 950th, 936 .. 964.
TEST(FractileOf, TakesTheOrderStatisticAndItsDistributionFreeInterval) {
  std::vector<double> sorted(1000);
  std::iota(sorted.begin(), sorted.end(), 1.0);
  struct Case {
    int percent;
    double value, low, high;
  } cases[] = {{50, 500, 469, 531}, {95, 50, 36, 64}, {5, 950, 936, 964}, {75, 250, 223, 277}, {25, 750, 723, 777}};
  for (const Case& c : cases) {
    const Estimate f = FractileOf(sorted, c.percent);
    EXPECT_EQ(f.value, c.value) << c.percent;
    EXPECT_EQ(f.interval.low, c.low) << c.percent;
    EXPECT_EQ(f.interval.high, c.high) << c.percent;
  }
  // At the ends the interval stops at the smallest and the largest value.
  const Estimate small = FractileOf({7, 8, 9}, 95);
  EXPECT_EQ(small.value, 7);
  EXPECT_EQ(small.interval.low, 7);
  EXPECT_EQ(small.interval.high, 7);  // ranks 0.15 -/+ 0.74 round out to 1 .. 1
  EXPECT_EQ(FractileOf({}, 50).value, 0);
}

}  // namespace

// The sample 1 .. 10: the value exceeded with probability j / 200 is the
// order statistic of rank ceil(10 (200 - j) / 200): 0.5 % -> ceil(9.95) = 10,
// 5 % -> 9.5 -> 10, 10 % -> 9, 10.5 % -> 8.95 -> 9, 15 % -> 8.5 -> 9,
// 20 % -> 8, 50 % -> 5, 95 % -> 0.5 -> 1, 99.5 % -> 0.05 -> 1.
TEST(ExceedanceQuantiles, TakesTheOrderStatisticsOfTheGrid) {
  std::vector<double> sorted(10);
  std::iota(sorted.begin(), sorted.end(), 1.0);
  const std::vector<double> q = ExceedanceQuantiles(sorted);
  ASSERT_EQ(q.size(), 199u);
  const std::pair<int, double> cases[] = {{1, 10}, {10, 10}, {20, 9},  {21, 9}, {30, 9},
                                          {40, 8}, {100, 5}, {190, 1}, {199, 1}};
  for (const auto& [j, value] : cases) EXPECT_EQ(q[static_cast<std::size_t>(j - 1)], value) << j;
  EXPECT_DOUBLE_EQ(ExceedanceProbability(21), 0.105);
  EXPECT_TRUE(std::is_sorted(q.rbegin(), q.rend()));
  EXPECT_TRUE(ExceedanceQuantiles({}).empty());
}

// On the grid's 5 % steps the curve takes the same order statistics as the
// reported fractiles, so it passes through the simulated F95 .. F05.
TEST(ExceedanceQuantiles, PassesThroughTheReportedFractiles) {
  for (const std::size_t n : {1u, 7u, 333u, 1000u}) {
    std::vector<double> sorted(n);
    for (std::size_t i = 0; i < n; ++i) sorted[i] = std::sqrt(static_cast<double>(i) + 0.5);
    const std::vector<double> q = ExceedanceQuantiles(sorted);
    for (int percent : ReportedPercents)
      EXPECT_EQ(q[static_cast<std::size_t>(2 * percent - 1)], FractileOf(sorted, percent).value) << n << " " << percent;
  }
}

// The ranks a sample's fractiles read: for n = 1000, F50 reads 500 and its
// interval 469 .. 531 (as FractileOf above), F95 50 and 36 .. 64, F75 250 and
// 223 .. 277, F25 750 and 723 .. 777, F05 950 and 936 .. 964; with the curve
// also ceil(1000 (200 - j) / 200) = 1000 - 5 j for j = 1 .. 199.
TEST(NeededRanks, AreTheRanksOfTheFractilesAndTheirIntervalsAndOfTheCurve) {
  const std::vector<std::int64_t> fractiles = NeededRanks(1000, false);
  EXPECT_EQ(fractiles,
            (std::vector<std::int64_t>{36, 50, 64, 223, 250, 277, 469, 500, 531, 723, 750, 777, 936, 950, 964}));
  const std::vector<std::int64_t> curve = NeededRanks(1000, true);
  for (std::int64_t r : fractiles) EXPECT_TRUE(std::binary_search(curve.begin(), curve.end(), r)) << r;
  for (int j = 1; j < ExceedanceSteps; ++j)
    EXPECT_TRUE(std::binary_search(curve.begin(), curve.end(), 1000 - 5 * j)) << j;
  EXPECT_TRUE(std::is_sorted(curve.begin(), curve.end()));
  EXPECT_EQ(std::adjacent_find(curve.begin(), curve.end()), curve.end());  // each once
  // n = 3: F50 reads rank ceil(1.5) = 2, the intervals reach both ends; none without a sample.
  EXPECT_EQ(NeededRanks(3, false), (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_TRUE(NeededRanks(0, true).empty());
}

// Selection puts at every rank asked for the value a full sort puts there,
// on samples with many ties (a share of zeros, as an unconditional potential
// holds) and without, for ranks at the ends, next to each other and alone.
TEST(SelectRanks, PutsTheOrderStatisticsOfTheRanksWhereASortPutsThem) {
  std::mt19937_64 engine(17);
  for (const std::size_t n : {1u, 2u, 37u, 1000u, 54321u}) {
    std::vector<double> sample(n);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (double& x : sample) x = uniform(engine) < 0.4 ? 0 : std::floor(uniform(engine) * 50);
    std::vector<double> sorted = sample;
    std::sort(sorted.begin(), sorted.end());
    const std::int64_t size = static_cast<std::int64_t>(n);
    for (const std::vector<std::int64_t>& ranks :
         {NeededRanks(size, true), NeededRanks(size, false), std::vector<std::int64_t>{1, size},
          std::vector<std::int64_t>{(size + 1) / 2}}) {
      std::vector<double> selected = sample;
      SelectRanks(selected, ranks);
      for (std::int64_t r : ranks)
        EXPECT_EQ(selected[static_cast<std::size_t>(r - 1)], sorted[static_cast<std::size_t>(r - 1)]) << n << " " << r;
      std::sort(selected.begin(), selected.end());
      EXPECT_EQ(selected, sorted) << n;  // the same values, moved only
    }
  }
}
