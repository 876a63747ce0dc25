#pragma once
// Draws from the distribution that a component's aggregation data file
// describes: absent (zero) with probability 1 - Prob, otherwise its cutoff
// plus a lognormal fitted to its conditional moments. A Monte Carlo sum of
// such draws is what the aggregation's analytic results approximate.
#include <algorithm>
#include <random>
#include <vector>

#include "aggregation/engine/aggregate_computation.h"
#include "montecarlo/aggregation_check.h"

// One draw: the component's value exceeded with a uniform probability.
inline double DrawComponent(const FittedComponent& c, std::mt19937_64& engine) {
  const double u = (static_cast<double>(engine() >> 11) + 0.5) * 0x1p-53;  // strictly inside (0, 1)
  return ComponentAtExceedance(c, u);
}

// Draws of the sum of independent components, in ascending order.
inline std::vector<double> SimulateIndependentSum(const std::vector<FittedComponent>& components, int draws,
                                                  std::mt19937_64& engine) {
  std::vector<double> sums(draws, 0.0);
  for (double& sum : sums)
    for (const FittedComponent& c : components) sum += DrawComponent(c, engine);
  std::sort(sums.begin(), sums.end());
  return sums;
}

// Draws of the sum of components that move in lockstep with probability
// dependency (one uniform shared by all) and are independent otherwise, in
// ascending order: the mixture that the degree of dependency describes.
inline std::vector<double> SimulateSum(const std::vector<FittedComponent>& components, int draws, double dependency,
                                       std::mt19937_64& engine) {
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<double> sums(draws, 0.0);
  for (double& sum : sums) {
    if (uniform(engine) < dependency) {
      const double shared = (static_cast<double>(engine() >> 11) + 0.5) * 0x1p-53;
      for (const FittedComponent& c : components) sum += ComponentAtExceedance(c, shared);
    } else {
      for (const FittedComponent& c : components) sum += DrawComponent(c, engine);
    }
  }
  std::sort(sums.begin(), sums.end());
  return sums;
}

// F95 .. F05 of ascending draws: Fp is the draw that p percent of the draws exceed.
inline FiveFractiles SampleFractiles(const std::vector<double>& ascending) {
  FiveFractiles fractiles{};
  const double n = static_cast<double>(ascending.size());
  for (int j = F95; j <= F05; ++j) {
    const auto below = static_cast<std::size_t>((1 - FractileProbs[j]) * n);
    fractiles[j] = ascending[std::min(below, ascending.size() - 1)];
  }
  return fractiles;
}
