// The aggregate through a Gaussian copula of a correlation matrix: at
// correlation 0 the independent sum, at correlation 1 for components of one
// shape the lockstep sum, a probability of presence computed by hand from the
// bivariate normal between them, the mean exact, the same numbers for any
// number of jobs, and the records that its report and file take.
#include "montecarlo/correlated_aggregation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_components.h"
#include "montecarlo/correlation_matrix.h"
#include "montecarlo/trial_blocks.h"
#include "support/test_support.h"

namespace {

CorrelationMatrix Equicorrelated(std::size_t n, double rho) {
  CorrelationMatrix m(n, std::vector<double>(n, rho));
  for (std::size_t i = 0; i < n; ++i) m[i][i] = 1;
  return m;
}

// Components of oil only: the other commodities absent.
std::vector<ComponentData> OilComponents(const std::vector<ComponentBlock>& oil) {
  std::vector<ComponentData> components(oil.size());
  for (std::size_t i = 0; i < oil.size(); ++i) {
    components[i].Name = "PLAY" + std::to_string(i + 1);
    components[i].Blocks[Oil] = oil[i];
  }
  return components;
}

// Means 10, 25, 5, 40 (sum 80); standard deviations 15, 20, 10, 35
// (independent sqrt(1950) = 44.158804); probabilities 0.4, 0.8, 0.3, 0.6
// (independent 1 - 0.6 x 0.2 x 0.7 x 0.4 = 0.9664); cutoffs 1, 2, 0.5, 3.
std::vector<ComponentData> FourPlays() {
  return OilComponents({{10, 15, 0.4, 1, {0, 0, 0, 12, 40}},
                        {25, 20, 0.8, 2, {0, 8, 18, 34, 66}},
                        {5, 10, 0.3, 0.5, {0, 0, 0, 0, 24}},
                        {40, 35, 0.6, 3, {0, 0, 25, 58, 105}}});
}

CorrelatedAggregate Simulate(const std::vector<ComponentData>& components, const CorrelationMatrix& m,
                             std::int64_t trials = 100000, int jobs = 4, std::uint64_t seed = 17) {
  CorrelatedAggregate aggregate;
  EXPECT_EQ(
      RunUntilEnd([&] { aggregate = SimulateCorrelatedAggregate(components, CopulaOf(m), trials, seed, jobs); }).kind,
      EndKind::Normal);
  return aggregate;
}

void ExpectWithin(const std::string& what, double value, const Interval& interval) {
  EXPECT_LE(interval.low, value) << what;
  EXPECT_GE(interval.high, value) << what;
}

// With every correlation 0 each component draws on its own: the independent
// sum, whose probability and standard deviation the aggregate at D = 0 gives
// exactly (0.9664 and 44.158804); they lie in the simulated 99.9 %
// intervals, and the mean is the sum of the means, 80, exactly.
TEST(SimulateCorrelatedAggregate, AtCorrelationZeroIsTheIndependentCaseAtDZero) {
  const std::vector<ComponentData> plays = FourPlays();
  AggregateRecord dep, indep;
  RunUntilEnd([&] { AggregateComponents(plays, 0, dep, indep); });
  EXPECT_NEAR(dep.Commodities[Oil].Prob, 0.9664, 1e-12);
  EXPECT_NEAR(dep.Commodities[Oil].UncondSD, 44.158804, 1e-6);
  const CorrelatedCommodity oil = Simulate(plays, Equicorrelated(4, 0)).commodities[Oil];
  EXPECT_EQ(oil.mean, 80);
  ExpectWithin("probability", dep.Commodities[Oil].Prob, oil.probability.wide);
  ExpectWithin("sd", dep.Commodities[Oil].UncondSD, oil.sd.wide);
  // Absent commodities are absent in every trial.
  const CorrelatedCommodity gas = Simulate(plays, Equicorrelated(4, 0), 1000).commodities[NaGas];
  EXPECT_EQ(gas.probability.value, 0);
  EXPECT_EQ(gas.fractiles[4].value, 0);
}

// Three components of one shape: present with probability 0.8, then
// s exp(0.5 Z) for s = 10, 20, 5 (mu = ln s, sigma = 0.5, no cutoff). Given
// presence the mean is s e^0.125 and the variance s^2 e^0.25 (e^0.25 - 1);
// the block holds the unconditional ones. Its fractile Fp is 0 for p >= 0.8
// (F95), else s exp(0.5 z) with z exceeded with probability p / 0.8:
// z = -1.5341205 (F75, 0.9375), -0.3186394 (F50, 0.625), 0.4887764 (F25,
// 0.3125), 1.5341205 (F05, 0.0625).
ComponentBlock OneShape(double s) {
  const double p = 0.8, condMean = s * std::exp(0.125), condVar = s * s * std::exp(0.25) * (std::exp(0.25) - 1);
  const double variance = p * condVar + p * (1 - p) * condMean * condMean;
  return {p * condMean,
          std::sqrt(variance),
          p,
          0,
          {0, s * std::exp(0.5 * -1.5341205), s * std::exp(0.5 * -0.3186394), s * std::exp(0.5 * 0.4887764),
           s * std::exp(0.5 * 1.5341205)}};
}

// With correlation 1 they share one normal: the lockstep sum, whose
// probability is the largest, 0.8, whose standard deviation is the sum of
// theirs (their values are proportional) and whose fractiles are the sums of
// theirs, 35 exp(0.5 z): the aggregate at D = 1.
TEST(SimulateCorrelatedAggregate, AtCorrelationOneIsTheLockstepCaseForComponentsOfOneShape) {
  const std::vector<ComponentData> plays = OilComponents({OneShape(10), OneShape(20), OneShape(5)});
  AggregateRecord dep, indep;
  RunUntilEnd([&] { AggregateComponents(plays, 1, dep, indep); });
  const AggCommodity& lockstep = dep.Commodities[Oil];
  EXPECT_NEAR(lockstep.Prob, 0.8, 1e-11);
  EXPECT_NEAR(lockstep.UncondSD, OneShape(35).SD, 1e-9);
  const double sums[5] = {0, 35 * std::exp(0.5 * -1.5341205), 35 * std::exp(0.5 * -0.3186394),
                          35 * std::exp(0.5 * 0.4887764), 35 * std::exp(0.5 * 1.5341205)};
  const CorrelatedCommodity oil = Simulate(plays, Equicorrelated(3, 1)).commodities[Oil];
  EXPECT_NEAR(oil.mean, 35 * 0.8 * std::exp(0.125), 1e-12);
  ExpectWithin("probability", lockstep.Prob, oil.probability.wide);
  ExpectWithin("sd", lockstep.UncondSD, oil.sd.wide);
  for (int j = 0; j < 5; ++j) {
    EXPECT_NEAR(indep.Commodities[Oil].Fractiles[j], sums[j], 1e-9) << j;
    ExpectWithin("F" + std::to_string(j), sums[j], oil.fractiles[j].interval);
  }
}

// Two components present with probability 0.5 each, correlated 0.6: both
// are absent when both normals lie below 0, the quadrant of probability
// 1/4 + asin(0.6) / (2 pi) = 0.25 + 0.6435011 / 6.2831853 = 0.3524164, so
// the aggregate is present with 0.6475836 (0.75 independent).
TEST(SimulateCorrelatedAggregate, ThePresenceOfTwoIsTheBivariateNormalQuadrant) {
  const std::vector<ComponentData> plays = OilComponents({{10, 12, 0.5, 0, {}}, {20, 25, 0.5, 0, {}}});
  CorrelationMatrix m = Equicorrelated(2, 0.6);
  const CorrelatedCommodity oil = Simulate(plays, m, 200000).commodities[Oil];
  const double presence = 0.75 - std::asin(0.6) / (2 * std::numbers::pi);
  EXPECT_NEAR(presence, 0.6475836, 1e-7);
  ExpectWithin("presence", presence, oil.probability.wide);
  EXPECT_GT(oil.probability.wide.low, 0.6);
  EXPECT_LT(oil.probability.wide.high, 0.7);  // neither independent nor lockstep (0.5)
}

double NormalLower(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Probabilities 0.3 and 0.8, correlated -0.4: both absent when Z1 <= a =
// 0.5244005 (exceeded with 0.3) and Z2 <= b = -0.8416212 (exceeded with
// 0.8), of probability the integral over x <= a of phi(x) Phi((b - rho x) /
// sqrt(1 - rho^2)), here by Simpson's rule (below 0.14, the independent
// 0.7 x 0.2: the two rarely fail together).
TEST(SimulateCorrelatedAggregate, ThePresenceOfTwoIsTheBivariateNormalOrthant) {
  const double a = 0.5244005, b = -0.8416212, rho = -0.4;
  const int steps = 20000;
  const double from = -9, h = (a - from) / steps;
  double integral = 0;
  for (int i = 0; i <= steps; ++i) {
    const double x = from + i * h;
    const double f =
        std::exp(-x * x / 2) / std::sqrt(2 * std::numbers::pi) * NormalLower((b - rho * x) / std::sqrt(1 - rho * rho));
    integral += (i == 0 || i == steps ? 1 : i % 2 == 1 ? 4 : 2) * f;
  }
  const double bothAbsent = integral * h / 3;
  EXPECT_LT(bothAbsent, 0.14);
  const std::vector<ComponentData> plays = OilComponents({{3, 6, 0.3, 0, {}}, {16, 12, 0.8, 0, {}}});
  const CorrelatedCommodity oil = Simulate(plays, Equicorrelated(2, rho), 200000).commodities[Oil];
  ExpectWithin("presence", 1 - bothAbsent, oil.probability.wide);
  EXPECT_GT(oil.probability.wide.low, 0.86);  // more often present than independent plays
}

std::vector<double> NumbersOf(const CorrelatedAggregate& a) {
  std::vector<double> numbers;
  for (const CorrelatedCommodity& c : a.commodities) {
    numbers.insert(numbers.end(),
                   {c.mean, c.probability.value, c.probability.interval.low, c.sd.value, c.sd.interval.high});
    for (const Estimate& f : c.fractiles) numbers.insert(numbers.end(), {f.value, f.interval.low, f.interval.high});
    for (const Estimate& f : c.conditionalFractiles) numbers.push_back(f.value);
  }
  return numbers;
}

TEST(SimulateCorrelatedAggregate, GivesTheSameNumbersForASeedWhateverTheNumberOfJobs) {
  CorrelationMatrix m = Equicorrelated(4, 0);
  m[0][1] = m[1][0] = 0.9;
  m[1][3] = m[3][1] = 0.3;
  m[0][3] = m[3][0] = -0.2;
  const std::int64_t trials = 2 * BlockTrials + 7;
  const std::vector<double> one = NumbersOf(Simulate(FourPlays(), m, trials, 1));
  EXPECT_EQ(NumbersOf(Simulate(FourPlays(), m, trials, 3)), one);
  EXPECT_EQ(NumbersOf(Simulate(FourPlays(), m, trials, 8)), one);
  EXPECT_NE(NumbersOf(Simulate(FourPlays(), m, trials, 3, 18)), one);  // another seed, other numbers
}

// The records of the report and the file: the exact mean 80, the simulated
// probability and standard deviation, the conditional moments they give
// (mean 80 / p, variance v / p - (1 - p) (80 / p)^2), the cutoff of the
// independent sum (the smallest positive one, 0.5), the fractiles as
// simulated; each positive fractile Fp where the probability exceeds p and
// only there.
TEST(CorrelatedAggregateRecords, HoldTheExactMeanAndTheSimulatedValues) {
  const std::vector<ComponentData> plays = FourPlays();
  CorrelationMatrix m = Equicorrelated(4, 0.6);
  const CorrelatedAggregate simulated = Simulate(plays, m);
  AggregateRecord dep, indep;
  dep.AggregationName = "FOUR";
  ASSERT_EQ(RunUntilEnd([&] { CorrelatedAggregateRecords(plays, simulated, dep, indep); }).kind, EndKind::Normal);
  EXPECT_EQ(dep.AggregationName.str(), "FOUR");
  EXPECT_EQ(dep.ComponentCount, 4);
  const CorrelatedCommodity& s = simulated.commodities[Oil];
  const AggCommodity& oil = dep.Commodities[Oil];
  EXPECT_EQ(oil.UncondMean, 80);
  EXPECT_EQ(oil.Prob, s.probability.value);
  EXPECT_EQ(oil.UncondSD, s.sd.value);
  EXPECT_EQ(oil.Cutoff, 0.5);
  const double p = oil.Prob, v = oil.UncondSD * oil.UncondSD;
  EXPECT_NEAR(oil.CondMean, 80 / p, 1e-12);
  EXPECT_NEAR(oil.CondSD, std::sqrt(v / p - (1 - p) * (80 / p) * (80 / p)), 1e-9);
  for (int j = 0; j < 5; ++j) {
    EXPECT_EQ(indep.Commodities[Oil].Fractiles[j], s.fractiles[j].value) << j;
    EXPECT_EQ(oil.Fractiles[j], s.conditionalFractiles[j].value) << j;
    EXPECT_EQ(indep.Commodities[Oil].Fractiles[j] > 0, p > FractileProbs[j]) << j;
  }
  // Correlated plays are absent together more often: less often present than independent ones.
  EXPECT_LT(s.probability.wide.high, 0.9664);
  EXPECT_EQ(dep.Commodities[NaGas].UncondMean, 0);
  EXPECT_EQ(dep.Commodities[NaGas].CondMean, 0);
}

}  // namespace
