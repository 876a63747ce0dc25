// The searches' sums replayed in their own double arithmetic, and the count
// fractiles found with them where the sums meet a threshold within rounding.
// The expected values are always the searches' own (ProbNumEquals and
// StepwiseNumFractiles, which define them), run beside the replay, or kept
// from one run of them where they take seconds.
#include "play/engine/search_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "play/engine/count_corpus.h"
#include "play/engine/num_fractile_sweep.h"
#include "play/engine/play_potential.h"
#include "play_fixture.h"

namespace {

double Uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }
double AnyX(std::mt19937_64& rng) { return std::max(Uniform(rng), 1e-6); }
double NearZero(std::mt19937_64& rng) { return std::pow(10.0, -3 - 300 * Uniform(rng)); }
double NearOne(std::mt19937_64& rng) { return 1 - std::pow(10.0, -2 - 10 * Uniform(rng)); }
// 1 - k 2^-53 for k = 1 .. 64: the sums meet the thresholds within rounding.
double AtOne(std::mt19937_64& rng) { return 1 - static_cast<double>(1 + rng() % 64) * 0x1p-53; }

struct PlayKind {
  const char* name;
  int firstLo, firstHi;  // N(0) is drawn from firstLo .. firstHi
  int stepMax;           // each later fractile adds 0 .. stepMax
  double (*drawX)(std::mt19937_64&);
};

void PrintTo(const PlayKind& kind, std::ostream* os) { *os << kind.name; }

std::string Describe(const SevenCounts& n, double x) {
  std::ostringstream what;
  what << "N = " << n[0] << " " << n[1] << " " << n[2] << " " << n[3] << " " << n[4] << " " << n[5] << " " << n[6]
       << ", x = " << std::setprecision(17) << x;
  return what.str();
}

std::string KindName(const testing::TestParamInfo<PlayKind>& info) {
  std::string name;
  for (const char* c = info.param.name; *c != 0; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

// Every range holds ProbNumEquals' own double, at counts of the commodity
// from 0 past the largest number of accumulations, and is that double
// wherever the term lies clear of the smallest doubles.
class ProbNumEqualsRangeTest : public testing::TestWithParam<PlayKind> {};

TEST_P(ProbNumEqualsRangeTest, HoldsTheSearchesTerm) {
  const PlayKind& kind = GetParam();
  std::mt19937_64 rng(std::hash<std::string>{}(kind.name));
  for (int play = 0; play < 30; ++play) {
    const SevenCounts n = DrawCounts(kind, rng);
    const double x = kind.drawX(rng);
    const std::vector<int> counts = {0, 1, n[0], static_cast<int>(x * n[3]), n[6], n[6] + 1};
    std::vector<int> drawn = counts;
    for (int j = 0; j < 8; ++j) drawn.push_back(static_cast<int>(x * (n[0] + Uniform(rng) * (n[6] - n[0] + 1))));
    for (int m : drawn) {
      m = std::min(m, 32767);
      SCOPED_TRACE(Describe(n, x) + ", m = " + std::to_string(m));
      const double exact = ProbNumEquals(static_cast<std::int16_t>(m), n, x);
      const SumRange range = ProbNumEqualsRange(m, n, x);
      EXPECT_LE(range.lo, exact);
      EXPECT_GE(range.hi, exact);
      if (exact > 1e-250) {
        EXPECT_EQ(range.lo, range.hi);
      }
    }
  }
}

const PlayKind TermKinds[] = {
    {"small counts", 1, 60, 20, AnyX},         {"medium counts", 1, 2000, 800, AnyX},
    {"large counts", 5000, 25000, 2000, AnyX}, {"up to 32767", 32000, 32700, 10, AnyX},
    {"repeated counts", 40, 3000, 1, AnyX},    {"x near 0", 1, 20000, 2000, NearZero},
    {"x near 1", 1, 20000, 2000, NearOne},     {"x at 1 within rounding", 1, 20000, 2000, AtOne},
};

INSTANTIATE_TEST_SUITE_P(Kinds, ProbNumEqualsRangeTest, testing::ValuesIn(TermKinds), KindName);

// ProbNumEqualsRange's ranges made wider, a relative 2^-40 and an absolute
// 2^-1010 beyond each end: their ends round to different sums again and
// again, so that the replay must settle terms and sums with the searches'
// own ProbNumEquals.
SumRange WiderRanges(int m, const SevenCounts& counts, double x) {
  const SumRange range = ProbNumEqualsRange(m, counts, x);
  return {range.lo * (1 - 0x1p-40), range.hi * (1 + 0x1p-40) + 0x1p-1010};
}

// Every replayed sum is the searches' own double from SettledFrom on, and
// below it a range that holds it: with ProbNumEqualsRange, and with the
// wider ranges. Among the plays are some whose sums pass through the
// smallest doubles (x near 1 with counts from 100: the sums for the counts
// near 0 are about 1e-300).
TEST(ReplaySums, EverySumIsTheSearchesOwn) {
  std::mt19937_64 rng(20260416);
  const PlayKind kinds[] = {{"medium", 1, 300, 60, AnyX}, {"tiny sums", 100, 140, 30, NearOne}};
  for (const PlayKind& kind : kinds) {
    for (int play = 0; play < 10; ++play) {
      const SevenCounts n = DrawCounts(kind, rng);
      const double x = kind.drawX(rng);
      SCOPED_TRACE(Describe(n, x));
      CountCumulation searched{&n, x, {}};
      SilentProgress silent;
      int counter = 0;
      NumFractileSearch(searched, NumCumProbs[4], counter, silent);
      const int last = static_cast<int>(searched.sums.size()) - 1;
      for (TermRanges ranges : {&ProbNumEqualsRange, &WiderRanges}) {
        ReplayedSums replayed{ranges, {}, {}};
        ReplaySums(n, x, last, replayed);
        ASSERT_EQ(replayed.sums.size(), searched.sums.size());
        for (std::size_t m = 0; m < searched.sums.size(); ++m) {
          const SumRange sum = replayed.sums[m];
          if (sum.hi >= SettledFrom) {
            EXPECT_EQ(sum.lo, searched.sums[m]) << "m = " << m;
            EXPECT_EQ(sum.hi, searched.sums[m]) << "m = " << m;
          } else {
            EXPECT_LE(sum.lo, searched.sums[m]) << "m = " << m;
            EXPECT_GE(sum.hi, searched.sums[m]) << "m = " << m;
          }
        }
      }
    }
  }
}

// The five searches as StepwiseNumFractiles runs them, and NumAccumFractiles
// beside them: the same fractiles, and as the counter the last one the
// searches show (NumAccumFractiles shows only that one).
void ExpectTheSearches(const SevenCounts& n, double x) {
  SCOPED_TRACE(Describe(n, x));
  RecordingProgress stepwise, shown;
  SevenCounts expected = {-1, -1, -1, -1, -1, -1, -1}, found = expected;
  StepwiseNumFractiles(n, x, expected, stepwise);
  CountFractileMemo memo;
  NumAccumFractiles(n, x, 1, found, shown, memo);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(shown.counters,
            stepwise.counters.empty() ? std::vector<int>{} : std::vector<int>{stepwise.counters.back()});
}

// The searches' fractile in slot s, at x.
int SearchedFractile(const SevenCounts& n, double x, int s) {
  CountCumulation cumulation{&n, x, {}};
  SilentProgress silent;
  int counter = 0;
  return NumFractileSearch(cumulation, NumCumProbs[s - 1], counter, silent);
}

// Plays whose sums meet a threshold within rounding: x is halved down to two
// neighbouring doubles between which one of the searches' fractiles changes,
// so that at both (and one more double beyond each) only the searches'
// rounding decides on which side of the threshold the sum lies.
class NearThresholdTest : public testing::TestWithParam<PlayKind> {};

TEST_P(NearThresholdTest, FractilesAndCounterAreTheSearches) {
  const PlayKind& kind = GetParam();
  std::mt19937_64 rng(std::hash<std::string>{}(kind.name) + 1);
  int crossings = 0;
  for (int play = 0; play < 12; ++play) {
    const SevenCounts n = DrawCounts(kind, rng);
    // x and one eight times nearer 1, between which some fractile changes.
    double lo = kind.drawX(rng), hi = 1 - (1 - lo) / 8;
    int s = 1;
    while (s <= 5 && SearchedFractile(n, lo, s) == SearchedFractile(n, hi, s)) ++s;
    if (s > 5) continue;
    const int low = SearchedFractile(n, lo, s);
    while (std::nextafter(lo, hi) < hi) {
      const double mid = lo + (hi - lo) / 2;
      (SearchedFractile(n, mid, s) == low ? lo : hi) = mid;
    }
    ++crossings;
    // Too near the threshold for the sweep's bound: the replay decides.
    SevenCounts swept{};
    EXPECT_FALSE(SweepNumFractiles(n, lo, swept)) << Describe(n, lo);
    EXPECT_FALSE(SweepNumFractiles(n, hi, swept)) << Describe(n, hi);
    for (double x : {std::nextafter(lo, 0.0), lo, hi, std::nextafter(hi, 1.0)})
      if (x < 1) ExpectTheSearches(n, x);
  }
  EXPECT_GT(crossings, 0) << "no play of the kind has a fractile that changes";
}

// x from 0.001 to 0.1, where the counts are small but not all zero.
double Small(std::mt19937_64& rng) { return std::pow(10.0, -1 - 2 * Uniform(rng)); }

const PlayKind NearKinds[] = {
    {"small counts", 1, 20, 10, AnyX},    {"medium counts", 1, 200, 60, AnyX}, {"repeated counts", 1, 300, 1, AnyX},
    {"49 to 51 trials", 44, 51, 2, AnyX}, {"small x", 1, 1000, 300, Small},    {"x near 1", 1, 300, 60, NearOne},
};

INSTANTIATE_TEST_SUITE_P(Kinds, NearThresholdTest, testing::ValuesIn(NearKinds), KindName);

// x within 1e-15 of 1, where each number of accumulations puts nearly all
// its weight on its own count and the sums meet the thresholds within the
// searches' rounding; and x below 1e-250, beyond the sweep's reach.
TEST(NumAccumFractiles, AtOneWithinRoundingAndBelowTheSweep) {
  std::mt19937_64 rng(20260415);
  const PlayKind kinds[] = {
      {"medium", 1, 300, 60, AnyX}, {"repeated", 1, 300, 1, AnyX}, {"large", 900, 1000, 200, AnyX}};
  for (const PlayKind& kind : kinds) {
    for (int play = 0; play < 3; ++play) {
      const SevenCounts n = DrawCounts(kind, rng);
      for (double k : {1.0, 2.0, 3.0, 5.0, 9.0}) ExpectTheSearches(n, 1 - k * 0x1p-53);
      for (double gap : {1e-15, 3e-15, 1e-14, 1e-13, 1e-12}) ExpectTheSearches(n, 1 - gap);
      for (double x : {1e-251, 1e-280, 1e-300, 5e-324}) ExpectTheSearches(n, x);
    }
  }
}

// The largest plays of this kind, where the searches take 10 to 20 seconds
// each. The expected fractiles and counters were computed once by
// StepwiseNumFractiles (the test below, disabled, runs it again on
// request); each counter is the sum of its five fractiles, one step of every
// search per count passed. As a check by hand: with x this near 1 each
// number of accumulations K keeps nearly all its weight on the count K, so
// the fractiles lie next to N(1), ..., N(5), where the count histogram's
// cumulative probability is the threshold; on which side only the searches'
// rounding decides (for the fuzzed counts at x = 1 - 2^-53 F25 and F05 are
// 21000 and 23500, at 1 - 1e-12 they are 20999 and 23499). At
// 0x1.0003d3c50c9cep-1 and the next double (0.500029199413171...) F05 moves
// from 12043 to 12044: the sum of counts up to 12043 meets 0.95 within
// rounding.
struct KeptCase {
  SevenCounts counts;
  double x;
  std::array<std::int16_t, 5> fractiles;
  int counter;
};

const SevenCounts Largest = {1000, 2000, 4000, 8000, 16000, 24000, 32767};
// Counts like those of a fuzzed play with huge sizes.
const SevenCounts Fuzzed = {9986, 12000, 15000, 18000, 21000, 23500, 25213};

const KeptCase KeptCases[] = {
    {Largest, 1 - 1e-12, {1999, 3999, 7999, 15999, 23999}, 53995},
    {Largest, 1 - 1e-13, {1999, 3999, 7999, 15999, 23999}, 53995},
    {Largest, 1 - 1e-14, {1999, 3999, 7999, 15999, 23999}, 53995},
    {Largest, 1 - 1e-15, {1999, 3999, 7999, 15999, 23999}, 53995},
    {Largest, 1 - 0x1p-53, {1999, 3999, 7999, 15999, 23999}, 53995},
    {Largest, 0x1.0003d3c50c9cep-1, {993, 2005, 4012, 8005, 12043}, 27058},
    {Largest, 0x1.0003d3c50c9cfp-1, {993, 2005, 4012, 8005, 12044}, 27059},
    {Fuzzed, 0.999999, {11998, 14995, 17992, 20987, 23482}, 89454},
    {Fuzzed, 1 - 1e-12, {11999, 14999, 17999, 20999, 23499}, 89495},
    {Fuzzed, 1 - 5e-16, {11999, 14999, 17999, 20999, 23499}, 89495},
    {Fuzzed, 1 - 0x1p-53, {11999, 14999, 17999, 21000, 23500}, 89497},
};

TEST(NumAccumFractiles, LargestPlaysAsTheSearchesFoundThem) {
  for (const KeptCase& c : KeptCases) {
    SCOPED_TRACE(Describe(c.counts, c.x));
    RecordingProgress shown;
    SevenCounts out = {-1, -1, -1, -1, -1, -1, -1};
    CountFractileMemo memo;
    NumAccumFractiles(c.counts, c.x, 1, out, shown, memo);
    EXPECT_EQ(out,
              (SevenCounts{-1, c.fractiles[0], c.fractiles[1], c.fractiles[2], c.fractiles[3], c.fractiles[4], -1}));
    EXPECT_EQ(shown.counters, std::vector<int>{c.counter});
  }
}

// Runs the searches on the kept cases (several minutes): run with
// --gtest_also_run_disabled_tests after a change to the searches.
TEST(NumAccumFractiles, DISABLED_KeptResultsAreTheSearches) {
  for (const KeptCase& c : KeptCases) {
    SCOPED_TRACE(Describe(c.counts, c.x));
    RecordingProgress stepwise;
    SevenCounts out{};
    StepwiseNumFractiles(c.counts, c.x, out, stepwise);
    EXPECT_EQ(out, (SevenCounts{0, c.fractiles[0], c.fractiles[1], c.fractiles[2], c.fractiles[3], c.fractiles[4], 0}));
    ASSERT_FALSE(stepwise.counters.empty());
    EXPECT_EQ(stepwise.counters.back(), c.counter);
  }
}

}  // namespace
