// How unconditional fractiles that the bounds leave out of order are put back
// in order: independent aggregations (D = 0) of random assessed plays whose
// bounded fractiles are out of order, their fractiles as the computation
// gives them and by two other rules, each compared with a Monte Carlo sum of
// the same components drawn from their fitted distributions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <random>

#include "aggregation/plays/random_plays.h"
#include "common/numeric/formatting.h"
#include "montecarlo/component_sampler.h"

namespace {

struct OutOfOrderCase {
  std::vector<ComponentBlock> components;
  FiveFractiles fit{};       // the lognormal fit of the independent case
  FiveFractiles bounded{};   // the fit bounded by the sums of the component fractiles, out of order
  FiveFractiles computed{};  // what the computation reports
};

// The fit's F95 and F75 at least, its F25 and F05 at most the sums of the
// component fractiles.
FiveFractiles Bounded(FiveFractiles f, const FiveFractiles& sums) {
  f[F95] = MaxReal(f[F95], sums[F95]);
  f[F75] = MaxReal(f[F75], sums[F75]);
  f[F25] = MinReal(f[F25], sums[F25]);
  f[F05] = MinReal(f[F05], sums[F05]);
  return f;
}

// The commodities of one D = 0 aggregation of the plays whose bounded
// fractiles are out of order.
std::vector<OutOfOrderCase> OutOfOrderCases(const std::vector<const ComponentData*>& plays) {
  AllCommoditySums sums;
  ResetSums(sums);
  for (const ComponentData* play : plays)
    for (int c = 0; c < CommodityCount; ++c) AddComponent(sums[c], play->Blocks[c]);
  AggregateRecord dep, ind;
  CombineSums(sums, dep, ind);
  AggregateFractiles(ind, false);
  const AggregateRecord fit = ind;
  ComputeAggregate(sums, dep, ind);
  std::vector<OutOfOrderCase> cases;
  for (int c = 0; c < CommodityCount; ++c) {
    OutOfOrderCase k;
    k.fit = fit.Commodities[c].Fractiles;
    k.bounded = Bounded(k.fit, sums[c].SumFractiles);
    if (FractilesOrdered(k.bounded)) continue;
    for (const ComponentData* play : plays) k.components.push_back(play->Blocks[c]);
    k.computed = ind.Commodities[c].Fractiles;
    cases.push_back(k);
  }
  return cases;
}

// The other rules: F50 midway between the bounded F75 and F25 (in ascending
// order instead where F75 lies above F25, so that no F50 fits between them),
// and the fit without its bounds.
FiveFractiles MidwayMedian(FiveFractiles f) {
  if (f[F75] < f[F25]) {
    f[F50] = (f[F75] + f[F25]) / 2;
  } else {
    std::sort(f.begin(), f.end());
  }
  return f;
}

TEST(BlendUncondFractiles, OrderRestoredIsNearerTheSimulatedSumThanOtherRules) {
  TempFolder folder;
  std::mt19937_64 engine(20260918), draws(5);
  std::vector<ComponentData> plays;
  for (const std::string& name : AssessRandomPlays(folder, 60, engine)) {
    bool ok = true;
    plays.push_back(ReadComponent(name, ok));
    ASSERT_TRUE(ok) << name;
  }
  std::vector<OutOfOrderCase> cases;
  while (cases.size() < 40) {
    std::vector<const ComponentData*> chosen(std::uniform_int_distribution<int>(2, 8)(engine));
    for (const ComponentData*& play : chosen)
      play = &plays[std::uniform_int_distribution<std::size_t>(0, plays.size() - 1)(engine)];
    for (const OutOfOrderCase& c : OutOfOrderCases(chosen)) cases.push_back(c);
  }

  constexpr int Rules = 4;
  const char* const names[Rules] = {"ascending order (computed)", "F50 midway", "fit without bounds",
                                    "bounded, out of order"};
  double distance[Rules] = {};
  int nearest[Rules] = {}, compared = 0;
  for (const OutOfOrderCase& c : cases) {
    FiveFractiles ascending = c.bounded;
    std::sort(ascending.begin(), ascending.end());
    ASSERT_EQ(c.computed, ascending);

    std::vector<FittedComponent> fitted;
    for (const ComponentBlock& block : c.components) fitted.push_back(FitComponent(block));
    const FiveFractiles simulated = SampleFractiles(SimulateIndependentSum(fitted, 20000, draws));
    const FiveFractiles rule[Rules] = {c.computed, MidwayMedian(c.bounded), c.fit, c.bounded};
    // Nearness: |ln(rule / simulated)|, over the fractiles where no rule and
    // not the simulation is 0, so that every rule is measured on the same ones.
    double caseDistance[Rules] = {};
    for (int j = F95; j <= F05; ++j) {
      bool positive = simulated[j] > 0;
      for (const FiveFractiles& r : rule) positive = positive && r[j] > 0;
      if (!positive) continue;
      ++compared;
      for (int k = 0; k < Rules; ++k) caseDistance[k] += std::fabs(std::log(rule[k][j] / simulated[j]));
    }
    for (int k = 0; k < Rules; ++k) distance[k] += caseDistance[k];
    ++nearest[std::min_element(caseDistance, caseDistance + Rules - 1) - caseDistance];
  }
  for (int k = 0; k < Rules; ++k)
    std::cout << names[k] << ": mean |ln(rule / simulated)| " << distance[k] / compared << ", nearest in " << nearest[k]
              << " of " << cases.size() << " cases\n";
  EXPECT_LT(distance[0], distance[1]);
  EXPECT_LT(distance[0], distance[2]);
}

}  // namespace
