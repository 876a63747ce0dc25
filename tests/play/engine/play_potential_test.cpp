// The play potential chain and the binomial count of one commodity. Expected
// values are the system's examples, or worked out by hand as the comments say
// (high-precision decimal evaluation where a formula is long).
#include "play/engine/play_potential.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>
#include <numeric>
#include <random>
#include <sstream>
#include <string>

#include "play/engine/count_corpus.h"
#include "play/engine/geologic_moments.h"
#include "play/engine/num_fractile_sweep.h"
#include "play_fixture.h"
#include "support/test_support.h"

namespace {

std::string FatalMessage(const std::function<void()>& body) {
  const ProgramEnd end = RunUntilEnd(body);
  EXPECT_EQ(end.kind, EndKind::Fatal);
  return end.message;
}

const FractileSet Sizes = {1, 2, 4, 8, 16, 32, 64};

TEST(VarMomentCutoff, SizeAboveTheCutoff) {
  double cutoff = 3, mean = 0, variance = 0, sd = 0;
  VarMomentCutoff(Sizes, cutoff, 0.85, mean, variance, sd);
  EXPECT_EQ(cutoff, 3);
  EXPECT_NEAR(mean, 14.176471, 1e-6);
  EXPECT_NEAR(variance, 136.478662, 1e-6);
  EXPECT_NEAR(sd, std::sqrt(136.478662), 1e-6);

  cutoff = 0.5;  // below F100: raised to it, and the whole histogram counts
  VarMomentCutoff(Sizes, cutoff, 1, mean, variance, sd);
  EXPECT_EQ(cutoff, 1);
  EXPECT_NEAR(mean, 12.375, 1e-9);
  EXPECT_NEAR(variance, 134.442708, 1e-6);
}

// A level first interval (F100 = F95) holds 0.05 at F100 itself; at a cutoff
// of F100 (raised to it or given) that probability is above the cutoff like
// the rest, so the moments are the whole histogram's, as VarMoments gives
// them:
// 2, 2, 4, 8, 16, 32, 64: Mean = 0.025 (2 + 64) + 0.125 (2 + 32) + 0.225 (4 + 16)
//   + 0.25 x 8 = 1.65 + 4.25 + 4.5 + 2 = 12.4;
//   S = [0.05 (4 + 4 + 2048 + 4096) + 0.25 (4 + 32 + 128 + 1024) + 0.2 (8 + 512)
//   + 0.45 (16 + 256) + 0.5 x 64] / 3 = (307.6 + 297 + 104 + 122.4 + 32) / 3
//   = 287.666667; Variance = S - 12.4^2 = 133.906667.
// 2, 2, 2, 8, 16, 32, 64 (two level intervals): Mean = 1.65 + 4.25
//   + 0.225 (2 + 16) + 2 = 11.95; S = [0.05 x 6152 + 0.25 (4 + 16 + 128 + 1024)
//   + 0.2 (4 + 512) + 0.45 (4 + 256) + 32] / 3 = (307.6 + 293 + 103.2 + 117 + 32) / 3
//   = 284.266667; Variance = S - 11.95^2 = 141.464167.
// Leaving interval 1 out instead (its 0.05 dropped, the divisor still 1) gave
// 12.3 and 136.18 for the first set.
struct LevelCase {
  FractileSet f;
  double cutoff, raisedCutoff, mean, variance;
};

class LevelFirstInterval : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelFirstInterval, MomentsOfTheWholeHistogram) {
  const LevelCase& c = GetParam();
  double cutoff = c.cutoff, mean = 0, variance = 0, sd = 0;
  VarMomentCutoff(c.f, cutoff, 1, mean, variance, sd);
  EXPECT_EQ(cutoff, c.raisedCutoff);
  EXPECT_NEAR(mean, c.mean, 1e-9);
  EXPECT_NEAR(variance, c.variance, 1e-6);
  EXPECT_NEAR(sd, std::sqrt(c.variance), 1e-6);
  double vmMean = 0, vmVariance = 0, vmSd = 0;
  VarMoments(c.f, vmMean, vmVariance, vmSd);
  EXPECT_EQ(mean, vmMean);
  EXPECT_EQ(variance, vmVariance);
  EXPECT_EQ(sd, vmSd);
}

INSTANTIATE_TEST_SUITE_P(VarMomentCutoff, LevelFirstInterval,
                         ::testing::Values(LevelCase{{2, 2, 4, 8, 16, 32, 64}, 1, 2, 12.4, 133.906667},
                                           LevelCase{{2, 2, 4, 8, 16, 32, 64}, 2, 2, 12.4, 133.906667},
                                           LevelCase{{2, 2, 4, 8, 16, 32, 64}, -5, 2, 12.4, 133.906667},
                                           LevelCase{{2, 2, 2, 8, 16, 32, 64}, 1, 2, 11.95, 141.464167}));

TEST(VarMomentCutoff, NeighboursOfTheLevelFirstIntervalKeepTheIntervalSums) {
  // F100 < F95, cutoff below F100: the interval sums, which give VarMoments'
  // 12.375 and 134.442708 but not its last bits (the two forms round apart).
  double cutoff = 0.5, mean = 0, variance = 0, sd = 0;
  VarMomentCutoff(Sizes, cutoff, 1, mean, variance, sd);
  EXPECT_NEAR(mean, 12.375, 1e-9);
  EXPECT_NEAR(variance, 134.442708, 1e-6);
  double vmMean = 0, vmVariance = 0, vmSd = 0;
  VarMoments(Sizes, vmMean, vmVariance, vmSd);
  EXPECT_TRUE(mean != vmMean || variance != vmVariance) << "the interval sums give VarMoments' bits here";

  // F100 = F95 with the cutoff above F100, in interval 2: that interval's part
  // above 3 and the intervals above it, as for 1, 2, 4, ... (interval 1 lies
  // below the cutoff either way): S1 = (3 + 4) x 0.1 + 12 x 0.25 + 24 x 0.25
  // + 48 x 0.2 + 96 x 0.05 = 24.1, Mean = 24.1 / (2 x 0.85) = 14.176471.
  const FractileSet level = {2, 2, 4, 8, 16, 32, 64};
  cutoff = 3;
  double sizesMean = 0, sizesVariance = 0;
  VarMomentCutoff(level, cutoff, 0.85, mean, variance, sd);
  VarMomentCutoff(Sizes, cutoff, 0.85, sizesMean, sizesVariance, sd);
  EXPECT_EQ(cutoff, 3);
  EXPECT_NEAR(mean, 14.176471, 1e-6);
  EXPECT_NEAR(variance, 136.478662, 1e-6);
  EXPECT_EQ(mean, sizesMean);
  EXPECT_EQ(variance, sizesVariance);
}

TEST(VarMomentCutoff, NoIntervalAboveLeavesOutputs) {
  double cutoff = 64, mean = -1, variance = -2, sd = -3;
  VarMomentCutoff(Sizes, cutoff, 0.5, mean, variance, sd);
  EXPECT_EQ(mean, -1);
  EXPECT_EQ(variance, -2);
  EXPECT_EQ(sd, -3);
}

TEST(VarMomentCutoff, ZeroProbabilityStopsFirst) {
  double cutoff = 0.5, mean = 0, variance = 0, sd = 0;
  EXPECT_EQ(FatalMessage([&] { VarMomentCutoff(Sizes, cutoff, 0, mean, variance, sd); }),
            "Zero divisor \"PcutoffValue\" in VarMomentCutoff");
  EXPECT_EQ(cutoff, 0.5);  // stopped before the cutoff was raised
}

TEST(VarMomentCutoff, NegativeVarianceStops) {
  // An exceedance probability far below the true 0.85 inflates the squared
  // mean past the second moment: 860.5 / 0.03 against (24.1 / 0.02)^2.
  double cutoff = 3, mean = 0, variance = 0, sd = 0;
  EXPECT_EQ(FatalMessage([&] { VarMomentCutoff(Sizes, cutoff, 0.01, mean, variance, sd); }),
            "SQRT of negative Variance in VarMomentCutoff");
}

TEST(ChainSteps, MomentsAndGuards) {
  double mean = 0, var = 0, sd = 0;
  CondBAccumParam(2, 1, 0.5, mean, var, sd);  // 0.5 x 1 + 0.5 x 0.5 x 4
  EXPECT_EQ(mean, 1);
  EXPECT_EQ(var, 1.5);
  CondPlayParam(2, 1, 3, 4, mean, var, sd);  // 3 x 1 + 4 x 4
  EXPECT_EQ(mean, 6);
  EXPECT_EQ(var, 19);
  CondBPlayMoments(2, 5, 1, mean, var, sd);
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(var, 5);
  CondBPlayMoments(2, 5, 0.5, mean, var, sd);  // 10 - 0.5 x 16
  EXPECT_EQ(mean, 4);
  EXPECT_EQ(var, 2);
  UncondPlayMoments(2, 5, 1, mean, var, sd);
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(var, 5);
  UncondPlayMoments(2, 5, 0, mean, var, sd);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(var, 0);
  EXPECT_EQ(sd, 0);
  UncondPlayMoments(4, 2, 0.5, mean, var, sd);  // 1 + 0.25 x 16
  EXPECT_EQ(mean, 2);
  EXPECT_EQ(var, 5);

  struct Guard {
    std::function<void()> call;
    const char* message;
  };
  const Guard guards[] = {
      {[&] { CondBAccumParam(1, -5, 0.5, mean, var, sd); }, "SQRT of negative VZ in CondBAccumParam"},
      {[&] { CondPlayParam(1, -10, 3, 1, mean, var, sd); }, "SQRT of negative VU in CondPlayParam"},
      {[&] { CondBPlayMoments(2, 5, 0, mean, var, sd); }, "Zero divisor P3 in CondBPlayMoments"},
      {[&] { CondBPlayMoments(2, 3, 0.5, mean, var, sd); }, "SQRT of negative VV in CondBPlayMoments"},
      {[&] { UncondPlayMoments(1, -5, 0.5, mean, var, sd); }, "SQRT of negative VW in UncondPlayMoments"},
  };
  for (const Guard& g : guards) EXPECT_EQ(FatalMessage(g.call), g.message);
}

TEST(IntPower, RepeatedSquaring) {
  struct Case {
    double x;
    std::int16_t n;
    double expected;
  };
  const Case cases[] = {
      {0, 0, 1},
      {0, -3, 0},
      {0, 5, 0},
      {2, -2, 0.25},
      {3, 5, 243},
      {2, 0, 1},
      {2, 10, 1024},
      {-2, 3, -8},
      {0.5, 3, 0.125},
      {2, -1, 0.5},
      {2, 1023, std::ldexp(1.0, 1023)},
      {1, 32767, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(IntPower(c.x, c.n), c.expected) << c.x << " ^ " << c.n;
}

TEST(BinomProb, ExactBelowFiftyTrials) {
  struct Case {
    std::int16_t k, n;
    double x, expected;
  };
  const Case cases[] = {
      {10, 0, 0.3, 0.0282475249},                // 0.7^10
      {10, 10, 0.3, 0.0000059049},               // 0.3^10
      {10, 11, 0.3, 0},                          // more than K
      {10, 3, 0.3, 0.266827932},                 // 120 x 0.027 x 0.7^7
      {49, 24, 0.5, 0.11227517265921705},        // C(49, 24) / 2^49
      {49, 48, 1 - 1e-7, 4.899976477476153e-6},  // 49 x x^48 x (1 - x): no overflow near x = 1
      {5, 2, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(BinomProb(c.k, c.n, c.x), c.expected, 1e-10 * c.expected) << c.k << " " << c.n;
}

TEST(BinomProb, NearOneStillSumsToOne) {
  double sum = 0;
  for (int n = 0; n <= 49; ++n) sum += BinomProb(49, static_cast<std::int16_t>(n), 1 - 1e-7);
  EXPECT_NEAR(sum, 1, 1e-12);
}

TEST(BinomProb, StirlingFromFiftyTrials) {
  // At K = 50, n = 1, x = 0.3 Stirling's form gives 4.1794E-7 against the exact
  // 3.8539E-7; the others are the same form evaluated in 40-digit decimals.
  // At K = 12800, n = 3000 the written powers would be 4.3E+321 and 0.
  struct Case {
    std::int16_t k, n;
    double x, expected;
  };
  const Case cases[] = {
      {50, 1, 0.3, 4.179405778071816e-7},
      {50, 25, 0.5, 0.11283791670955126},
      {12800, 3840, 0.3, 0.007694766288432159},
      {12800, 3000, 0.3, 1.422994532504887e-62},
  };
  for (const Case& c : cases) EXPECT_NEAR(BinomProb(c.k, c.n, c.x), c.expected, 1e-9 * c.expected) << c.k << " " << c.n;
  EXPECT_NEAR(BinomProb(50, 1, 0.3), 4.1794e-7, 0.00005e-7);
}

TEST(SumBinomProb, OverTrials) {
  EXPECT_EQ(SumBinomProb(5, 4, 1, 0.5), 0);
  EXPECT_NEAR(SumBinomProb(3, 5, 1, 0.5), 0.78125, 1e-15);  // 3/8 + 4/16 + 5/32
}

TEST(ProbNumEquals, OneAccumulation) {
  const SevenCounts ones = {1, 1, 1, 1, 1, 1, 1};
  EXPECT_NEAR(ProbNumEquals(0, ones, 0.3), 0.7, 1e-15);
  EXPECT_NEAR(ProbNumEquals(1, ones, 0.3), 0.3, 1e-15);
  EXPECT_EQ(ProbNumEquals(2, ones, 0.3), 0);
}

TEST(SumPowers, OfTheMiss) {
  EXPECT_EQ(SumPowers(0.5, 1, 3), 0.875);
  EXPECT_EQ(SumPowers(0.5, 3, 2), 0);
}

TEST(ProbAtLeastOne, Cases) {
  const SevenCounts ones = {1, 1, 1, 1, 1, 1, 1}, doubling = {1, 2, 4, 8, 16, 32, 64};
  const SevenCounts worked = {2, 4, 6, 8, 10, 12, 14};
  EXPECT_NEAR(ProbAtLeastOne(ones, 0.3), 0.3, 1e-15);
  EXPECT_NEAR(ProbAtLeastOne(doubling, 0.3), 0.837892, 5e-7);
  EXPECT_EQ(ProbAtLeastOne(doubling, 1), 1);
  EXPECT_EQ(ProbAtLeastOne(doubling, 0), 0);
  // The worked example's three accumulation probabilities.
  EXPECT_NEAR(ProbAtLeastOne(worked, 0.51), 0.979144, 5e-7);
  EXPECT_NEAR(ProbAtLeastOne(worked, 0.36), 0.93375, 5e-6);
  EXPECT_NEAR(ProbAtLeastOne(worked, 0.87), 0.99949, 5e-6);
}

struct FractileCase {
  SevenCounts n;
  double x;
  SevenCounts expected;  // slots 0 and 6 are left as they were (-1)
  int finalCounter;
};

// The system's table, the worked example's three accumulation probabilities
// (worked out by hand from the binomial mixtures), and a play whose powers of
// 1.28^3000 and the like would overflow and end the searches early (117 242
// 266 266 266).
const FractileCase TableCases[] = {
    {{1, 2, 4, 8, 16, 32, 64}, 0.3, {-1, 0, 1, 2, 5, 11, -1}, 19},
    {{10, 20, 30, 40, 50, 60, 70}, 0.5, {-1, 8, 14, 20, 25, 32, -1}, 99},
    {{2, 4, 6, 8, 10, 12, 14}, 0.51, {-1, 1, 2, 4, 5, 7, -1}, 19},
    {{2, 4, 6, 8, 10, 12, 14}, 0.36, {-1, 0, 2, 3, 4, 6, -1}, 15},
    {{2, 4, 6, 8, 10, 12, 14}, 0.87, {-1, 3, 5, 6, 8, 11, -1}, 33},
    {{200, 400, 800, 1600, 3200, 6400, 12800}, 0.3, {-1, 117, 242, 484, 968, 1945, -1}, 3756},
};

// The counters 1, 2, ... up to n.
std::vector<int> CountersUpTo(int n) {
  std::vector<int> steps(static_cast<std::size_t>(n));
  std::iota(steps.begin(), steps.end(), 1);
  return steps;
}

TEST(NumAccumFractiles, TableOfCases) {
  // Found by the sweep, which shows only the counter the searches end on.
  for (const FractileCase& c : TableCases) {
    RecordingProgress progress;
    SevenCounts out = {-1, -1, -1, -1, -1, -1, -1};
    CountFractileMemo memo;
    NumAccumFractiles(c.n, c.x, 1, out, progress, memo);
    EXPECT_EQ(out, c.expected) << c.n[6] << " " << c.x;
    EXPECT_EQ(progress.counters, std::vector<int>{c.finalCounter}) << c.n[6] << " " << c.x;
  }
}

TEST(StepwiseNumFractiles, TableOfCasesStepByStep) {
  // The shared counter rises by one with every step of every search, so the
  // counters shown are 1, 2, ... up to the sum of the five fractiles.
  for (const FractileCase& c : TableCases) {
    RecordingProgress progress;
    SevenCounts out = {-1, -1, -1, -1, -1, -1, -1};
    StepwiseNumFractiles(c.n, c.x, out, progress);
    EXPECT_EQ(out, c.expected) << c.n[6] << " " << c.x;
    EXPECT_EQ(progress.counters, CountersUpTo(c.finalCounter)) << c.n[6] << " " << c.x;
  }
}

TEST(NumAccumFractiles, EveryAccumulationOfTheKind) {
  RecordingProgress progress;
  const SevenCounts n = {1, 2, 4, 8, 16, 32, 64};
  SevenCounts out{};
  CountFractileMemo memo;
  NumAccumFractiles(n, 1, 1, out, progress, memo);
  EXPECT_EQ(out, n);
  EXPECT_TRUE(progress.counters.empty());
}

TEST(NumAccumFractiles, ScaledAndRoundedHalfAwayFromZero) {
  SilentProgress progress;
  SevenCounts out{};
  CountFractileMemo memo;
  NumAccumFractiles({1, 2, 4, 8, 16, 32, 64}, 0.3, 0.5, out, progress, memo);  // 0 1 2 5 11 halved
  EXPECT_EQ(out, (SevenCounts{0, 0, 1, 1, 3, 6, 0}));
  NumAccumFractiles({1, 2, 4, 8, 16, 32, 64}, 0.3, 2, out, progress, memo);  // the same, from the memo
  EXPECT_EQ(out, (SevenCounts{0, 0, 2, 4, 10, 22, 0}));
}

TEST(NumAccumFractiles, MemoByCountsAndProbability) {
  // The first call finds 0 1 2 5 11 (the table above) and keeps them; a call
  // with the same counts and probability takes the memo's fractiles as they
  // are (here ones planted to tell them apart) and shows their sum; the next
  // double of x, or one count more, is found anew.
  const SevenCounts n = {1, 2, 4, 8, 16, 32, 64}, more = {1, 2, 4, 8, 16, 32, 65};
  CountFractileMemo memo;
  RecordingProgress progress;
  SevenCounts out{};
  NumAccumFractiles(n, 0.3, 1, out, progress, memo);
  EXPECT_EQ(out, (SevenCounts{0, 0, 1, 2, 5, 11, 0}));
  ASSERT_EQ(memo.entries.size(), 1u);
  memo.entries[0].fractiles = {0, 7, 7, 7, 7, 7, 0};
  NumAccumFractiles(n, 0.3, 2, out, progress, memo);
  EXPECT_EQ(out, (SevenCounts{0, 14, 14, 14, 14, 14, 0}));
  NumAccumFractiles(n, std::nextafter(0.3, 1.0), 1, out, progress, memo);
  EXPECT_EQ(out, (SevenCounts{0, 0, 1, 2, 5, 11, 0}));
  NumAccumFractiles(more, 0.3, 1, out, progress, memo);
  SevenCounts searched{};
  StepwiseNumFractiles(more, 0.3, searched, progress);
  EXPECT_EQ(out, searched);
  EXPECT_EQ(memo.entries.size(), 3u);
  const int steps = searched[1] + searched[2] + searched[3] + searched[4] + searched[5];
  std::vector<int> shown = {19, 35, 19, steps};
  for (int step = 1; step <= steps; ++step) shown.push_back(step);  // the searches' own steps
  EXPECT_EQ(progress.counters, shown);
}

TEST(NumFractileSearch, SharedSumsGiveTheSeparateSearches) {
  // Five searches that each sum from their own start give the same counts as
  // the searches of one call, which share the sums.
  const SevenCounts n = {10, 20, 30, 40, 50, 60, 70};
  SilentProgress progress;
  SevenCounts shared{};
  StepwiseNumFractiles(n, 0.5, shared, progress);
  for (int s = 1; s <= 5; ++s) {
    CountCumulation own{&n, 0.5, {}};
    int counter = 0;
    EXPECT_EQ(NumFractileSearch(own, NumCumProbs[s - 1], counter, progress), shared[s]);
    EXPECT_EQ(counter, shared[s]);
  }
}

// The seeded corpus: plays drawn by kind, each compared between the sweep and
// the step-by-step searches: their sums within the sweep's bound, the five
// fractiles and the final counter the same.
struct CorpusKind {
  const char* name;
  int cases;
  int firstLo, firstHi;  // N(0) is drawn from firstLo .. firstHi
  int stepMax;           // each later fractile adds 0 .. stepMax
  double (*drawX)(std::mt19937_64&);
};

double Uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1p-53; }
double AnyX(std::mt19937_64& rng) { return std::max(Uniform(rng), 1e-6); }
double NearZero(std::mt19937_64& rng) { return std::pow(10.0, -3 - 247 * Uniform(rng)); }
double NearOne(std::mt19937_64& rng) { return 1 - std::pow(10.0, -3 - 7 * Uniform(rng)); }
// Within 1e-11 of 1 the sums lie at the thresholds within the searches' own
// rounding (each row's weight sits almost wholly on its largest count).
double AtOne(std::mt19937_64& rng) { return 1 - std::pow(10.0, -12 - 4 * Uniform(rng)); }
double Small(std::mt19937_64& rng) { return 0.001 + 0.1 * Uniform(rng); }

const CorpusKind Corpus[] = {
    {"small", 150, 1, 10, 10, AnyX},
    {"medium", 40, 1, 300, 60, AnyX},
    {"large", 20, 5000, 20000, 6, AnyX},
    {"near-level and repeated counts", 60, 1, 400, 1, AnyX},
    {"x near 0", 40, 1, 2000, 200, NearZero},
    {"x near 1", 40, 1, 300, 30, NearOne},
    {"x at 1 within rounding", 20, 1, 300, 30, AtOne},
    {"49 to 51 trials", 60, 44, 51, 2, AnyX},
    {"up to 32767, small x", 20, 32500, 32740, 40, Small},
    {"up to 32767", 10, 32740, 32767, 5, AnyX},
};

TEST(SweepNumFractiles, SeededCorpusAgainstTheSearches) {
  std::mt19937_64 rng(20240613);
  for (const CorpusKind& kind : Corpus) {
    const bool atOne = kind.drawX == AtOne;
    int vouched = 0;
    for (int i = 0; i < kind.cases; ++i) {
      SevenCounts n = DrawCounts(kind, rng);
      if (kind.drawX == Small) n[6] = 32767;
      const double x = kind.drawX(rng);
      std::ostringstream what;
      what << kind.name << ": N = " << n[0] << " " << n[1] << " " << n[2] << " " << n[3] << " " << n[4] << " " << n[5]
           << " " << n[6] << ", x = " << std::setprecision(17) << x;
      SCOPED_TRACE(what.str());
      // The five searches as StepwiseNumFractiles runs them, keeping their sums.
      CountCumulation searched{&n, x, {}};
      SilentProgress silent;
      int finalCounter = 0;
      SevenCounts expected = {-1, -1, -1, -1, -1, -1, -1};
      for (int s = 1; s <= 5; ++s) expected[s] = NumFractileSearch(searched, NumCumProbs[s - 1], finalCounter, silent);

      SweptSums sums;
      if (SweepCountSums(n, x, sums)) {
        EXPECT_LT(sums.relative, 1e-9);
        EXPECT_LT(sums.absolute, 1e-12);
        double worst = 0;  // the largest distance between the sums, in bounds
        for (std::size_t m = 0; m < std::min(sums.sums.size(), searched.sums.size()); ++m)
          worst = std::max(worst,
                           std::abs(sums.sums[m] - searched.sums[m]) / (sums.relative * sums.sums[m] + sums.absolute));
        EXPECT_LE(worst, 1) << "the sums lie further apart than the bound";
      }

      SevenCounts swept = {-1, -1, -1, -1, -1, -1, -1};
      const bool vouches = SweepNumFractiles(n, x, swept);
      if (vouches) {
        ++vouched;
        EXPECT_EQ(swept, expected);
      } else {
        EXPECT_TRUE(atOne) << "the sweep gave up";
        EXPECT_EQ(swept, (SevenCounts{-1, -1, -1, -1, -1, -1, -1}));
      }

      RecordingProgress shown;
      SevenCounts out = {-1, -1, -1, -1, -1, -1, -1};
      CountFractileMemo memo;
      NumAccumFractiles(n, x, 1, out, shown, memo);
      EXPECT_EQ(out, expected);
      const int lastShown = shown.counters.empty() ? 0 : shown.counters.back();
      EXPECT_EQ(lastShown, finalCounter);
    }
    if (!atOne) {
      EXPECT_EQ(vouched, kind.cases) << kind.name;
    }
  }
}

TEST(SweepNumFractiles, LargestPlays) {
  // The step-by-step searches give these (in seconds to a minute; the
  // benchmarks run them beside the sweep): 1000 ... 32000 at 0.3, and the
  // worked example's total gas with counts up to 32767.
  SevenCounts out{};
  ASSERT_TRUE(SweepNumFractiles({1000, 2000, 4000, 8000, 16000, 24000, 32000}, 0.3, out));
  EXPECT_EQ(out, (SevenCounts{0, 594, 1205, 2410, 4804, 7237, 0}));
  ASSERT_TRUE(SweepNumFractiles({1000, 2000, 4000, 8000, 16000, 24000, 32767}, 0.87, out));
  EXPECT_EQ(out, (SevenCounts{0, 1735, 3483, 6966, 13920, 20901, 0}));
}

TEST(SweepNumFractiles, GivesUpWhereASumMeetsAThreshold) {
  // F50 of 2 ... 14 is 3 at x = 0.36 and 4 at 0.51 (the table above). Halving
  // the interval down to two neighbouring doubles puts the sum of counts up to
  // 3 within a rounding of 0.5: only the searches' own arithmetic decides.
  const SevenCounts n = {2, 4, 6, 8, 10, 12, 14};
  SilentProgress silent;
  auto f50 = [&](double x) {
    SevenCounts out{};
    StepwiseNumFractiles(n, x, out, silent);
    return out[3];
  };
  double lo = 0.36, hi = 0.51;
  while (std::nextafter(lo, hi) < hi) {
    const double mid = lo + (hi - lo) / 2;
    (f50(mid) == 3 ? lo : hi) = mid;
  }
  ASSERT_EQ(f50(lo), 3);
  ASSERT_EQ(f50(hi), 4);
  SevenCounts out = {-1, -1, -1, -1, -1, -1, -1};
  EXPECT_FALSE(SweepNumFractiles(n, lo, out));
  EXPECT_FALSE(SweepNumFractiles(n, hi, out));
  EXPECT_EQ(out, (SevenCounts{-1, -1, -1, -1, -1, -1, -1}));

  // NumAccumFractiles then replays the searches' own sums: their fractiles,
  // and the counter the searches end on (every one of their steps).
  for (double x : {lo, hi}) {
    RecordingProgress stepwise, shown;
    SevenCounts expected{}, found{};
    StepwiseNumFractiles(n, x, expected, stepwise);
    CountFractileMemo memo;
    NumAccumFractiles(n, x, 1, found, shown, memo);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(shown.counters, std::vector<int>{stepwise.counters.back()});
    EXPECT_EQ(stepwise.counters.size(),
              static_cast<std::size_t>(expected[1] + expected[2] + expected[3] + expected[4] + expected[5]));
  }
}

TEST(SweepNumFractiles, GivesUpOutsideItsBounds) {
  SevenCounts out = {-1, -1, -1, -1, -1, -1, -1};
  EXPECT_FALSE(SweepNumFractiles({0, 2, 4, 8, 16, 32, 64}, 0.3, out));   // no accumulation
  EXPECT_FALSE(SweepNumFractiles({1, 2, 4, 8, 16, 32, 30}, 0.3, out));   // falling counts
  EXPECT_FALSE(SweepNumFractiles({-5, 2, 4, 8, 16, 32, 64}, 0.3, out));  // negative count
  EXPECT_FALSE(SweepNumFractiles({1, 2, 4, 8, 16, 32, 64}, 1e-300, out));
  EXPECT_FALSE(SweepNumFractiles({1, 2, 4, 8, 16, 32, 64}, 1, out));
  EXPECT_EQ(out, (SevenCounts{-1, -1, -1, -1, -1, -1, -1}));
  // The searches take over: at x = 1e-300 every count of the commodity is 0
  // (the probability of none is 1 to the last bit), with no step to show.
  RecordingProgress progress;
  CountFractileMemo memo;
  NumAccumFractiles({1, 2, 4, 8, 16, 32, 64}, 1e-300, 1, out, progress, memo);
  EXPECT_EQ(out, (SevenCounts{-1, 0, 0, 0, 0, 0, -1}));
  EXPECT_TRUE(progress.counters.empty());
}

}  // namespace
