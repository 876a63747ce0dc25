// How an aggregate's unconditional fractiles are kept in order where a bound
// by the sums of the component fractiles breaks it. A seeded set of
// aggregations whose bounded fractiles are out of order, of both kinds:
// above the median (F25 bounded below F50, or F05 below F25), which
// aggregations of assessed random plays give, and below it (F75 bounded above
// F50, or F95 above F75), which components of one heavy-tailed quantity among
// narrow ones give. The fractiles as the computation reports them (the values
// a breaking bound moved keep their blended values) and the bounded fractiles
// in ascending order are each compared with a Monte Carlo sum of the same
// components drawn from their fitted distributions, lockstep with the
// probability of the degree of dependency and independent otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <random>

#include "aggregation/plays/random_plays.h"
#include "common/numeric/formatting.h"
#include "montecarlo/component_sampler.h"

namespace {

struct OutOfOrderCase {
  std::vector<ComponentBlock> components;
  double dependency = 0;
  bool aboveMedian = false;  // a pair above the median out of order, else only pairs below it
  FiveFractiles bounded{};   // the blend bounded by the sums of the component fractiles, out of order
  FiveFractiles computed{};  // what the computation reports
};

// The blend of the independent fit towards the sums of the component
// fractiles, bounded by those sums: F95 and F75 at least, F25 and F05 at most
// the sums.
FiveFractiles BlendedAndBounded(const FiveFractiles& fit, const FiveFractiles& sums, double d) {
  FiveFractiles f{};
  for (int j = F95; j <= F05; ++j) f[j] = fit[j] + (sums[j] - fit[j]) * d;
  f[F95] = MaxReal(f[F95], sums[F95]);
  f[F75] = MaxReal(f[F75], sums[F75]);
  f[F25] = MinReal(f[F25], sums[F25]);
  f[F05] = MinReal(f[F05], sums[F05]);
  return f;
}

// The commodities of one aggregation whose bounded fractiles are out of order.
std::vector<OutOfOrderCase> OutOfOrderCases(const std::vector<const ComponentData*>& components, double dependency) {
  AllCommoditySums sums;
  ResetSums(sums);
  for (const ComponentData* component : components)
    for (int c = 0; c < CommodityCount; ++c) AddComponent(sums[c], component->Blocks[c]);
  AggregateRecord dep, ind;
  dep.Dependency = dependency;
  CombineSums(sums, dep, ind);
  AggregateFractiles(ind, false);
  const AggregateRecord fit = ind;
  ComputeAggregate(sums, dep, ind);
  std::vector<OutOfOrderCase> cases;
  for (int c = 0; c < CommodityCount; ++c) {
    OutOfOrderCase k;
    k.dependency = dependency;
    k.bounded = BlendedAndBounded(fit.Commodities[c].Fractiles, sums[c].SumFractiles, dependency);
    if (FractilesOrdered(k.bounded)) continue;
    k.aboveMedian =
        !NeighboursOrdered(k.bounded[F50], k.bounded[F25]) || !NeighboursOrdered(k.bounded[F25], k.bounded[F05]);
    for (const ComponentData* component : components) k.components.push_back(component->Blocks[c]);
    k.computed = ind.Commodities[c].Fractiles;
    cases.push_back(k);
  }
  return cases;
}

double AnyDependency(std::mt19937_64& engine) {
  return std::array{0.0, 0.25, 0.5, 0.75}[std::uniform_int_distribution<std::size_t>(0, 3)(engine)];
}

// A random play whose attributes give it about the probability p: the
// source probability p, the other three attributes and the conditional
// probability 1.
std::vector<std::string> PlayOfProbability(std::vector<std::string> lines, double p) {
  lines[7] = TypedNumber(p);
  for (int i = 8; i <= 11; ++i) lines[i] = TypedNumber(1);
  return lines;
}

// Cases above the median: aggregations of 2 to 8 random plays of low (0.05 to
// 0.45) or of high probability (0.6 to 1), or of both.
void CasesOfPlays(std::size_t wanted, std::mt19937_64& engine, std::vector<OutOfOrderCase>& cases) {
  TempFolder folder;
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<ComponentData> plays[2];  // low, high
  for (int kind = 0; kind < 2; ++kind) {
    while (plays[kind].size() < 30) {
      const double p = kind == 0 ? 0.05 + 0.4 * uniform(engine) : 0.6 + 0.4 * uniform(engine);
      if (!AssessPlay(folder, PlayOfProbability(RandomPlayLines(engine), p), "PLAY.AGG")) continue;
      bool ok = true;
      plays[kind].push_back(ReadComponent("PLAY.AGG", ok));
      ASSERT_TRUE(ok);
    }
  }
  std::size_t found = 0;
  for (int aggregation = 0; found < wanted; ++aggregation) {
    ASSERT_LT(aggregation, 2000) << "too few cases above the median";
    const int mix = std::uniform_int_distribution<int>(0, 2)(engine);  // low, high, both
    std::vector<const ComponentData*> chosen(std::uniform_int_distribution<int>(2, 8)(engine));
    for (const ComponentData*& play : chosen) {
      const std::vector<ComponentData>& from = plays[mix == 2 ? uniform(engine) < 0.5 : mix];
      play = &from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(engine)];
    }
    for (const OutOfOrderCase& c : OutOfOrderCases(chosen, AnyDependency(engine))) {
      if (!c.aboveMedian || found == wanted) continue;
      cases.push_back(c);
      ++found;
    }
  }
}

// One commodity of a component as its aggregation data file gives it:
// present with probability prob, and then the given conditional mean and
// standard deviation above the cutoff; its fractiles those of the fit.
ComponentData OilComponent(double condMean, double condSD, double prob, double cutoff) {
  AggregateRecord fit;
  AggCommodity& c = fit.Commodities[Oil];
  c.UncondMean = prob * condMean;
  c.UncondVar = prob * condSD * condSD + prob * (1 - prob) * condMean * condMean;
  c.Prob = prob;
  c.Cutoff = cutoff;
  AggregateFractiles(fit, false);
  ComponentData component;
  component.Blocks[Oil] = {c.UncondMean, std::sqrt(c.UncondVar), prob, cutoff, c.Fractiles};
  return component;
}

// Cases below the median: 2 to 8 components of probability 0.9 to 0.99, one
// of them heavy-tailed (conditional standard deviation 3 to 13 times its
// mean), whose fit for the sum has a median below the sum of the components'
// F75.
void CasesOfOneHeavyTail(std::size_t wanted, std::mt19937_64& engine, std::vector<OutOfOrderCase>& cases) {
  std::uniform_real_distribution<double> uniform(0, 1);
  std::size_t found = 0;
  for (int aggregation = 0; found < wanted; ++aggregation) {
    ASSERT_LT(aggregation, 2000) << "too few cases below the median";
    std::vector<ComponentData> components(std::uniform_int_distribution<std::size_t>(2, 8)(engine));
    for (std::size_t i = 0; i < components.size(); ++i) {
      const double mean = 5 + 15 * uniform(engine), p = 0.9 + 0.09 * uniform(engine);
      const double variation = i == 0 ? 3 + 10 * uniform(engine) : 0.1 + 0.3 * uniform(engine);
      components[i] = OilComponent(mean, variation * mean, p, 0.3 * mean);
    }
    std::vector<const ComponentData*> chosen;
    for (const ComponentData& component : components) chosen.push_back(&component);
    for (const OutOfOrderCase& c : OutOfOrderCases(chosen, AnyDependency(engine))) {
      if (c.aboveMedian || found == wanted) continue;
      cases.push_back(c);
      ++found;
    }
  }
}

// Sums of |ln(rule / simulated)| over the fractiles where neither rule and
// not the simulation is 0, so that both rules are measured on the same ones.
struct Distances {
  double sorted = 0, computed = 0;
  int fractiles = 0, sortedZero = 0, computedZero = 0;  // 0 where the simulated sum is positive
  void Add(double sortedValue, double computedValue, double simulated) {
    sortedZero += simulated > 0 && sortedValue == 0;
    computedZero += simulated > 0 && computedValue == 0;
    if (!(simulated > 0 && sortedValue > 0 && computedValue > 0)) return;
    sorted += std::fabs(std::log(sortedValue / simulated));
    computed += std::fabs(std::log(computedValue / simulated));
    ++fractiles;
  }
};

std::ostream& operator<<(std::ostream& out, const Distances& d) {
  return out << "ascending " << d.sorted / d.fractiles << ", computed " << d.computed / d.fractiles << " ("
             << d.fractiles << " fractiles; 0 where the sum is positive: ascending " << d.sortedZero << ", computed "
             << d.computedZero << ")";
}

TEST(BlendUncondFractiles, TheBoundThatBreaksTheOrderGivingWayIsNearerTheSimulatedSumAboveTheMedian) {
  std::mt19937_64 engine(20260918), draws(5);
  constexpr std::size_t AboveCases = 60, BelowCases = 30;
  std::vector<OutOfOrderCase> cases;
  CasesOfPlays(AboveCases, engine, cases);
  CasesOfOneHeavyTail(BelowCases, engine, cases);
  ASSERT_FALSE(HasFatalFailure());

  // By kind (below, above the median): over the five fractiles, and over
  // those above the median (F25, F05) and the rest (F95, F75, F50).
  Distances five[2], upper[2], lower[2];
  std::size_t cases25AboveItsBound = 0;
  for (const OutOfOrderCase& c : cases) {
    FiveFractiles sorted = c.bounded;
    std::sort(sorted.begin(), sorted.end());
    std::vector<FittedComponent> fitted;
    double sum25 = 0;
    for (const ComponentBlock& block : c.components) {
      fitted.push_back(FitComponent(block));
      sum25 += block.Fractiles[F25];
    }
    const FiveFractiles simulated = SampleFractiles(SimulateSum(fitted, 20000, c.dependency, draws));
    cases25AboveItsBound += c.aboveMedian && simulated[F25] > sum25;
    for (int j = F95; j <= F05; ++j) {
      five[c.aboveMedian].Add(sorted[j], c.computed[j], simulated[j]);
      (j >= F25 ? upper : lower)[c.aboveMedian].Add(sorted[j], c.computed[j], simulated[j]);
    }
  }
  for (int kind : {1, 0}) {
    std::cout << (kind ? "Above" : "Below") << " the median: mean |ln(rule / simulated)| over the five " << five[kind]
              << "; F25, F05 " << upper[kind] << "; F95, F75, F50 " << lower[kind] << "\n";
  }
  std::cout << "The simulated F25 exceeds the sum of the component F25 in " << cases25AboveItsBound << " of the "
            << AboveCases << " cases above the median\n";
  // Above the median the bound that breaks the order, F25 <= S25, is one that
  // the simulated sum does not keep in nearly every case (the components of
  // low probability have an F25 of 0 and add nothing to S25): giving it up
  // puts F25 nearer the simulated sum than the ascending order, which writes
  // the fit's F50 there (and S25 at F50).
  EXPECT_GE(cases25AboveItsBound, AboveCases * 9 / 10);
  EXPECT_LT(upper[1].computed, upper[1].sorted);
}

}  // namespace
