#include "aggregation/engine/aggregate_computation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/numeric/formatting.h"
#include "support/test_support.h"

namespace {

ComponentBlock Block(double mean, double sd, double prob, double cutoff, FiveFractiles fractiles = {}) {
  return ComponentBlock{mean, sd, prob, cutoff, fractiles};
}

struct Combined {
  AggCommodity dep, ind;
};

// Two components in the oil sums (the other commodities stay empty), combined with dependency d.
Combined CombineTwo(const ComponentBlock& a, const ComponentBlock& b, double d) {
  AllCommoditySums sums;
  ResetSums(sums);
  AddComponent(sums[Oil], a);
  AddComponent(sums[Oil], b);
  AggregateRecord dep, ind;
  dep.Dependency = d;
  CombineSums(sums, dep, ind);
  return {dep.Commodities[Oil], ind.Commodities[Oil]};
}

TEST(CombineSums, StandardDeviationsThreeAndFourBlendFromFiveToSeven) {
  struct Case {
    double d, depSD;
  } cases[] = {{0, 5}, {0.5, 6}, {1, 7}};
  for (const Case& c : cases) {
    const Combined r = CombineTwo(Block(10, 3, 0.5, 1), Block(20, 4, 0.5, 1), c.d);
    EXPECT_DOUBLE_EQ(r.dep.UncondSD, c.depSD) << "D = " << c.d;
    EXPECT_DOUBLE_EQ(r.dep.UncondVar, c.depSD * c.depSD) << "D = " << c.d;
    EXPECT_DOUBLE_EQ(r.ind.UncondSD, 5) << "D = " << c.d;
    EXPECT_DOUBLE_EQ(r.ind.UncondVar, 25) << "D = " << c.d;
    EXPECT_DOUBLE_EQ(r.dep.UncondMean, 30);
    EXPECT_DOUBLE_EQ(r.ind.UncondMean, 30);
  }
}

TEST(CombineSums, ProbabilitiesHalfAndEightTenthsBlendFromNineTenthsToEightTenths) {
  // Independent: 1 - 0.5 x 0.2 = 0.9; lockstep: the largest, 0.8. The smallest
  // 1 - p passes through the reduced-precision minimum, hence the tolerance.
  struct Case {
    double d, depProb;
  } cases[] = {{0, 0.9}, {0.5, 0.85}, {1, 0.8}};
  for (const Case& c : cases) {
    const Combined r = CombineTwo(Block(10, 3, 0.5, 1), Block(20, 4, 0.8, 1), c.d);
    EXPECT_NEAR(r.dep.Prob, c.depProb, 1e-12) << "D = " << c.d;
    EXPECT_NEAR(r.ind.Prob, 0.9, 1e-15) << "D = " << c.d;
  }
}

TEST(CombineSums, CutoffsFromTheSmallestAndTheMostProbableComponents) {
  struct Case {
    double p1, k1, p2, k2, d, depCutoff, indCutoff;
  } cases[] = {
      // A = 2 (smallest), B = 3 (cutoff of the most probable component).
      {0.5, 2, 0.8, 3, 0, 2, 2},
      {0.5, 2, 0.8, 3, 0.5, 2.5, 2},
      {0.5, 2, 0.8, 3, 1, 3, 2},
      // A certain component: A = B = the sum of the certain cutoffs, 2.
      {1, 2, 0.8, 3, 0, 2, 2},
      {1, 2, 0.8, 3, 0.5, 2, 2},
      {1, 2, 0.8, 3, 1, 2, 2},
      // Both absent: no minimum.
      {0, 2, 0, 3, 0.5, 0, 0},
      // Two equally probable components: B is the sum of both cutoffs, 7.
      {0.8, 3, 0.8, 4, 1, 7, 3},
      {0.8, 3, 0.8, 4, 0, 3, 3},
      // A zero cutoff does not count as the smallest.
      {0.5, 0, 0.4, 3, 0, 3, 3},
  };
  for (const Case& c : cases) {
    const Combined r = CombineTwo(Block(10, 3, c.p1, c.k1), Block(20, 4, c.p2, c.k2), c.d);
    EXPECT_DOUBLE_EQ(r.dep.Cutoff, c.depCutoff) << c.p1 << " " << c.k1 << " " << c.p2 << " " << c.k2 << " D " << c.d;
    EXPECT_DOUBLE_EQ(r.ind.Cutoff, c.indCutoff) << c.p1 << " " << c.k1 << " " << c.p2 << " " << c.k2 << " D " << c.d;
  }
}

TEST(AddComponent, KeepsTheRunningSums) {
  AllCommoditySums sums;
  ResetSums(sums);
  AddComponent(sums[NaGas], Block(10, 3, 0.5, 2, {1, 2, 3, 4, 5}));
  AddComponent(sums[NaGas], Block(20, 4, 0.8, 3, {0, 1, 2, 3, 4}));
  const CommoditySums& s = sums[NaGas];
  EXPECT_DOUBLE_EQ(s.SumMean, 30);
  EXPECT_DOUBLE_EQ(s.SumVar, 25);
  EXPECT_DOUBLE_EQ(s.SumSD, 7);
  EXPECT_NEAR(s.ProdNotProb, 0.1, 1e-15);
  EXPECT_NEAR(s.MinNotProb, 0.2, 1e-12);
  EXPECT_DOUBLE_EQ(s.MinCutoff, 2);
  EXPECT_DOUBLE_EQ(s.MaxProb, 0.8);
  EXPECT_DOUBLE_EQ(s.SumCutoffAtMax, 3);
  EXPECT_DOUBLE_EQ(s.SumCutoffCertain, 0);
  EXPECT_FALSE(s.AllZeroProb);
  EXPECT_TRUE(s.AllBelowOne);
  EXPECT_EQ(s.SumFractiles, (FiveFractiles{1, 3, 5, 7, 9}));
  // The other commodities keep their start values.
  EXPECT_DOUBLE_EQ(sums[Oil].ProdNotProb, 1);
  EXPECT_DOUBLE_EQ(sums[Oil].MinNotProb, 1);
  EXPECT_TRUE(sums[Oil].AllZeroProb);
}

TEST(CondAggParams, ConditionalMomentsOfAQuantityPresentWithItsProbability) {
  // Mean 10, variance 400, probability 0.5: conditional mean 20, variance 800 - 0.5 x 400 = 600.
  AggCommodity c;
  c.UncondMean = 10;
  c.Prob = 0.5;
  CondAggParams(c, 400);
  EXPECT_DOUBLE_EQ(c.CondMean, 20);
  EXPECT_DOUBLE_EQ(c.CondVar, 600);
  EXPECT_DOUBLE_EQ(c.CondSD, std::sqrt(600.0));
}

TEST(CondAggParams, GuardsEndTheRun) {
  struct Case {
    double mean, variance, prob;
    const char* message;
  } cases[] = {
      // 50 - 0.5 x 400 < 0.
      {10, 25, 0.5, "SQRT of negative conditional variance in CondAggParams"},
      {10, 25, 0, "Zero divisor (marginal probability) in CondAggParams"},
  };
  for (const Case& k : cases) {
    AggCommodity c;
    c.UncondMean = k.mean;
    c.Prob = k.prob;
    const ProgramEnd end = RunUntilEnd([&] { CondAggParams(c, k.variance); });
    EXPECT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.message, k.message);
    EXPECT_EQ(end.code, 0);
  }
}

AggregateRecord OneCommodity(double mean, double variance, double prob, double cutoff) {
  AggregateRecord r;
  AggCommodity& c = r.Commodities[Oil];
  c.UncondMean = mean;
  c.UncondVar = variance;
  c.Prob = prob;
  c.Cutoff = cutoff;
  return r;
}

TEST(AggregateFractiles, FitsTheConditionalMomentsAboveTheCutoff) {
  // Conditional mean 20 and variance 600 above the cutoff 2: Sigma^2 = ln(1 + 600/18^2),
  // exp(Mu) = 18 / sqrt(1 + 600/324) = 10.6588174583, so F50 = 12.6588174583;
  // F95 = 2 + exp(Mu - 1.645 Sigma) = 3.97861175223, F05 = 2 + exp(Mu + 1.645 Sigma) = 59.4192433065.
  AggregateRecord r = OneCommodity(10, 400, 0.5, 2);
  AggregateFractiles(r, true);
  const AggCommodity& c = r.Commodities[Oil];
  EXPECT_NEAR(c.Sigma, 1.02370335344, 1e-10);
  EXPECT_NEAR(c.Mu, 2.36638747997, 1e-10);
  EXPECT_NEAR(c.Fractiles[F95], 3.97861175223, 1e-9);
  EXPECT_NEAR(c.Fractiles[F50], 12.6588174583, 1e-9);
  EXPECT_NEAR(c.Fractiles[F05], 59.4192433065, 1e-9);
}

TEST(AggregateFractiles, UnconditionalFractilesUseTheProbability) {
  // Probability 0.5: F95 = F75 = 0; F50 = the cutoff; F25 sits on the grid point
  // z = 0 (tail probability 0.5 exactly): 2 + exp(Mu); F05 (tail probability
  // 0.05 / 0.5 = 0.1) interpolates between z = 1.3 (0.0968) and z = 1.2 (0.1151):
  // 2 + Q(1.3) + (Q(1.2) - Q(1.3)) x 0.0032 / 0.0183 = 41.647994688.
  AggregateRecord r = OneCommodity(10, 400, 0.5, 2);
  AggregateFractiles(r, false);
  const FiveFractiles& f = r.Commodities[Oil].Fractiles;
  EXPECT_EQ(f[F95], 0);
  EXPECT_EQ(f[F75], 0);
  EXPECT_EQ(f[F50], 2);
  EXPECT_NEAR(f[F25], 12.6588174583, 1e-9);
  EXPECT_NEAR(f[F05], 41.647994688, 1e-8);
}

TEST(AggregateFractiles, ZeroMeanGivesZerosWithoutAnyGuard) {
  // Probability 0 would stop CondAggParams; a zero mean never reaches it.
  AggregateRecord r = OneCommodity(0, 0, 0, 0);
  AggCommodity& c = r.Commodities[Oil];
  c.CondMean = c.CondVar = c.CondSD = 9;
  c.Fractiles = {9, 9, 9, 9, 9};
  const ProgramEnd end = RunUntilEnd([&] { AggregateFractiles(r, true); });
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(c.CondMean, 0);
  EXPECT_EQ(c.CondVar, 0);
  EXPECT_EQ(c.CondSD, 0);
  EXPECT_EQ(c.Fractiles, (FiveFractiles{0, 0, 0, 0, 0}));
}

TEST(AggregateFractiles, NegativeConditionalVarianceStopsTheRun) {
  AggregateRecord r = OneCommodity(10, 25, 0.5, 0);
  const ProgramEnd end = RunUntilEnd([&] { AggregateFractiles(r, true); });
  EXPECT_EQ(end.message, "SQRT of negative conditional variance in CondAggParams");
}

TEST(BlendUncondFractiles, BlendsTowardsTheSumsAndBoundsAllButTheMedian) {
  struct Case {
    double d;
    FiveFractiles expected;
  } cases[] = {
      // Blend of {0, 10, 20, 30, 40} towards the sums {1, 8, 25, 28, 50}; then
      // F95, F75 at least and F25, F05 at most the sums; F50 free.
      {0, {1, 10, 20, 28, 40}},
      {0.5, {1, 9, 22.5, 28, 45}},
      {1, {1, 8, 25, 28, 50}},
  };
  for (const Case& c : cases) {
    AllCommoditySums sums;
    ResetSums(sums);
    sums[TotalGas].SumFractiles = {1, 8, 25, 28, 50};
    AggregateRecord ind;
    ind.Commodities[TotalGas].Fractiles = {0, 10, 20, 30, 40};
    BlendUncondFractiles(sums, ind, c.d);
    EXPECT_EQ(ind.Commodities[TotalGas].Fractiles, c.expected) << "D = " << c.d;
  }
}

// Where a bound puts its fractile out of order with a neighbour, the fractiles
// the bounds moved get their blended values back, pair by pair, until the
// neighbours are in order; the bounds that keep the order stay.
TEST(BlendUncondFractiles, ABoundThatBreaksTheOrderGivesBackTheBlendedValue) {
  struct Case {
    const char* what;
    FiveFractiles fit, sums;
    double d;
    FiveFractiles expected;
  } cases[] = {
      // Bounded: {1, 10, 20, 15, 40}; F25 below F50 takes 30 back.
      {"F25 below F50", {1, 10, 20, 30, 40}, {0.5, 5, 12, 15, 60}, 0, {1, 10, 20, 30, 40}},
      // Bounded: {2, 25, 20, 30, 40}; F75 above F50 takes 10 back, F95's bound 2 stays.
      {"F75 above F50", {1, 10, 20, 30, 40}, {2, 25, 30, 35, 45}, 0, {2, 10, 20, 30, 40}},
      // Bounded: {1, 10, 20, 5, 40}; F25 below F75 as well: 30 back.
      {"F25 below F75", {1, 10, 20, 30, 40}, {0.5, 1, 3, 5, 80}, 0, {1, 10, 20, 30, 40}},
      // Bounded: {0, 0, 20, 10, 40}; F25 takes 30 back.
      {"zero F95 and F75", {0, 0, 20, 30, 40}, {0, 0, 0, 10, 50}, 0, {0, 0, 20, 30, 40}},
      // Blended: {0.5, 9, 14.5, 21, 45}; bounded: {1, 9, 14.5, 12, 45}; F25
      // takes its blended 21 back, F95's bound 1 stays.
      {"blended halfway", {0, 10, 20, 30, 40}, {1, 8, 9, 12, 50}, 0.5, {1, 9, 14.5, 21, 45}},
      // Bounded: {1, 10, 20, 15, 25}. F25 takes 30 back, which is above the
      // bounded F05 25: F05 takes 40 back too (both neighbours of the restored
      // F25 are looked at; F50 was not moved).
      {"F05 after a restored F25", {1, 10, 20, 30, 40}, {0.5, 5, 12, 15, 25}, 0, {1, 10, 20, 30, 40}},
      // Bounded: {15, 25, 20, 30, 40}. F75 takes 10 back, below the bounded
      // F95 15: F95 takes 1 back too.
      {"F95 before a restored F75", {1, 10, 20, 30, 40}, {15, 25, 30, 35, 45}, 0, {1, 10, 20, 30, 40}},
      // Bounded: {1, 25, 20, 15, 40}: both neighbours of F50 take their fit back.
      {"both neighbours of F50", {1, 10, 20, 30, 40}, {0.5, 25, 26, 15, 60}, 0, {1, 10, 20, 30, 40}},
      // In order (anything may follow a zero), though not ascending: kept.
      {"after a zero", {0, -3, 1, 2, 3}, {0, -5, 0.5, 5, 6}, 0, {0, -3, 1, 2, 3}},
      // The blend itself out of order, no bound moved a value: written ascending.
      {"blend out of order", {1, 10, 30, 20, 40}, {0.5, 5, 40, 50, 60}, 0, {1, 10, 20, 30, 40}},
  };
  for (const Case& c : cases) {
    AllCommoditySums sums;
    ResetSums(sums);
    sums[NglNa].SumFractiles = c.sums;
    AggregateRecord ind;
    ind.Commodities[NglNa].Fractiles = c.fit;
    BlendUncondFractiles(sums, ind, c.d);
    EXPECT_EQ(ind.Commodities[NglNa].Fractiles, c.expected) << c.what;
  }
}

TEST(BlendUncondFractiles, RoundingAloneThatPutsF75AboveF50IsUndone) {
  // F75 = 1 + 2^-40 + 2^-41 + 2^-50 and F50 = 1 + 2^-40 + 2^-41 + 2^-45, in
  // order; F75's bound (a sum of 0.5) does not hold, but MaxReal rounds F75
  // to 40 bits, 1 + 2^-39, above F50. F75 keeps its blended value.
  const double f75 = 0x1.0000000001804p+0, f50 = 0x1.0000000001880p+0;
  ASSERT_EQ(MaxReal(f75, 0.5), 0x1.0000000002p+0);
  AllCommoditySums sums;
  ResetSums(sums);
  sums[Oil].SumFractiles = {0.25, 0.5, 3, 4, 8};
  AggregateRecord ind;
  ind.Commodities[Oil].Fractiles = {0.5, f75, f50, 2, 3};
  BlendUncondFractiles(sums, ind, 0);
  EXPECT_EQ(ind.Commodities[Oil].Fractiles, (FiveFractiles{0.5, f75, f50, 2, 3}));
}

TEST(FloorCondFractiles, ConditionalFractilesAtLeastTheUnconditionalOnes) {
  AggregateRecord dep, ind;
  dep.Commodities[NglAd].Prob = 0.9;
  dep.Commodities[NglAd].Fractiles = {1, 5, 3, 9, 2};
  ind.Commodities[NglAd].Fractiles = {2, 4, 4, 8, 3};
  FloorCondFractiles(dep, ind);
  EXPECT_EQ(dep.Commodities[NglAd].Fractiles, (FiveFractiles{2, 5, 4, 9, 3}));
}

TEST(FloorCondFractiles, CertainAggregateTakesTheUnconditionalResults) {
  AggregateRecord dep, ind;
  AggCommodity& c = dep.Commodities[Oil];
  c.Prob = 1;
  c.UncondMean = 12;
  c.UncondVar = 16;
  c.UncondSD = 4;
  c.CondMean = 99;
  c.Fractiles = {50, 60, 70, 80, 90};
  ind.Commodities[Oil].Fractiles = {1, 2, 3, 4, 5};
  FloorCondFractiles(dep, ind);
  EXPECT_EQ(c.CondMean, 12);
  EXPECT_EQ(c.CondVar, 16);
  EXPECT_EQ(c.CondSD, 4);
  EXPECT_EQ(c.Fractiles, (FiveFractiles{1, 2, 3, 4, 5}));
}

// Two components through the whole computation, in one commodity only (oil unless named).
void AggregateTwo(const ComponentBlock& a, const ComponentBlock& b, double d, AggregateRecord& dep,
                  AggregateRecord& ind, Commodity commodity = Oil) {
  AllCommoditySums sums;
  ResetSums(sums);
  AddComponent(sums[commodity], a);
  AddComponent(sums[commodity], b);
  dep.Dependency = d;
  ComputeAggregate(sums, dep, ind);
}

TEST(ComputeAggregate, CertainCommodityHasEqualConditionalAndUnconditionalResults) {
  for (double d : {0.0, 0.5, 1.0}) {
    AggregateRecord dep, ind;
    AggregateTwo(Block(10, 3, 1, 2, {4, 6, 9, 13, 18}), Block(5, 4, 0.5, 1, {0, 0, 0, 6, 12}), d, dep, ind);
    const AggCommodity& c = dep.Commodities[Oil];
    EXPECT_EQ(c.Prob, 1);
    EXPECT_EQ(c.CondMean, c.UncondMean);
    EXPECT_EQ(c.CondSD, c.UncondSD);
    EXPECT_EQ(c.Fractiles, ind.Commodities[Oil].Fractiles);
  }
}

TEST(ComputeAggregate, FullDependencyGivesTheSumsOfTheComponentFractiles) {
  AggregateRecord dep, ind;
  AggregateTwo(Block(10, 3, 0.9, 2, {4, 6, 9, 13, 18}), Block(5, 4, 0.6, 1, {0, 0, 3, 6, 12}), 1, dep, ind);
  const FiveFractiles& f = ind.Commodities[Oil].Fractiles;
  const FiveFractiles sums = {4, 6, 12, 19, 30};
  for (int j = F95; j <= F05; ++j) EXPECT_NEAR(f[j], sums[j], 1e-11) << "fractile " << j;
}

TEST(ComputeAggregate, AbsentCommoditiesStayZero) {
  AggregateRecord dep, ind;
  AggregateTwo(Block(10, 3, 0.9, 2, {4, 6, 9, 13, 18}), Block(5, 4, 0.6, 1, {0, 0, 3, 6, 12}), 0.5, dep, ind);
  for (int c = NaGas; c < CommodityCount; ++c) {
    EXPECT_EQ(dep.Commodities[c].Prob, 0);
    EXPECT_EQ(dep.Commodities[c].CondMean, 0);
    EXPECT_EQ(dep.Commodities[c].Fractiles, (FiveFractiles{0, 0, 0, 0, 0}));
    EXPECT_EQ(ind.Commodities[c].Fractiles, (FiveFractiles{0, 0, 0, 0, 0}));
  }
}

// A quantity of the aggregate that is not a finite number stops the run with
// a message that names it, its commodity and the procedure that computed it.
TEST(ComputeAggregate, QuantitiesThatAreNotFiniteNumbersStopTheRun) {
  struct Case {
    ComponentBlock a, b;
    double d;
    Commodity commodity;
    std::string message;
  } cases[] = {
      // 1e308 + 1e308 overflows.
      {Block(1e308, 1, 0.5, 1), Block(1e308, 1, 0.5, 1), 0.5, Oil, "Non-finite UncondMean of Oil in CombineSums"},
      // 1e200 squared overflows the sum of the variances.
      {Block(10, 1e200, 0.5, 1), Block(10, 1e200, 0.5, 1), 0.5, TotalGas,
       "Non-finite UncondSD of TotalGas in CombineSums"},
      // Standard deviations 3 and 4 blended by a dependency of 1e308: 5 + (7 - 5) x 1e308.
      {Block(10, 3, 0.5, 1), Block(20, 4, 0.5, 1), 1e308, NglAd, "Non-finite UncondSD of NglAd in CombineSums"},
      // Present with probability 1e-15: the conditional mean 1e300 / 1e-15
      // overflows, and so does the variance 1e300 / 1e-15, so that its
      // difference is no number and passes the guard of negative variances.
      {Block(1e300, 1e150, 1e-15, 1), Block(0, 0, 0, 0), 0, NaGas, "Non-finite CondMean of NaGas in CondAggParams"},
      // Certain, with mean 1e-160 and variance 1e20: 1e20 / (1e-160)^2 overflows the lognormal fit.
      {Block(1e-160, 1e10, 1, 0), Block(0, 0, 0, 0), 0.5, AdGas, "Non-finite Sigma of AdGas in LognormParam"},
      // F05 of 1e308 twice: their sum, the bound of the blended F05, overflows.
      {Block(1, 1, 0.5, 0.1, {0, 0, 0.5, 1, 1e308}), Block(1, 1, 0.5, 0.1, {0, 0, 0.5, 1, 1e308}), 0.5, TotalNgl,
       "Non-finite Fractiles of TotalNgl in BlendUncondFractiles"},
  };
  for (const Case& c : cases) {
    AggregateRecord dep, ind;
    const ProgramEnd end = RunUntilEnd([&] { AggregateTwo(c.a, c.b, c.d, dep, ind, c.commodity); });
    EXPECT_EQ(end.kind, EndKind::Fatal) << c.message;
    EXPECT_EQ(end.message, c.message);
  }
}

}  // namespace
