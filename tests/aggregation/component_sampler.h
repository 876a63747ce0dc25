#pragma once
// Draws from the distribution that a component's aggregation data file
// describes: absent (zero) with probability 1 - Prob, otherwise its cutoff
// plus a lognormal fitted to its conditional moments. A Monte Carlo sum of
// such draws is what the aggregation's analytic results approximate.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "aggregation/engine/aggregate_computation.h"

struct FittedComponent {
  double Prob = 0, Cutoff = 0, Mu = 0, Sigma = 0;
};

// The block's conditional moments, derived as the aggregation derives an
// aggregate's from its unconditional ones, fitted by the shifted lognormal
// above its cutoff. The guards of both fits end the program as in a run.
inline FittedComponent FitComponent(const ComponentBlock& block) {
  FittedComponent fitted;
  fitted.Prob = block.Prob;
  fitted.Cutoff = block.Cutoff;
  if (block.Mean == 0) {  // never present
    fitted.Prob = 0;
    return fitted;
  }
  AggCommodity moments;
  moments.UncondMean = block.Mean;
  moments.Prob = block.Prob;
  CondAggParams(moments, block.SD * block.SD);
  LognormParam(moments.CondMean, moments.CondVar, block.Cutoff, fitted.Mu, fitted.Sigma);
  return fitted;
}

// One draw: 0 when absent, else Cutoff + exp(Mu + Sigma Z).
inline double DrawComponent(const FittedComponent& c, std::mt19937_64& engine) {
  if (!std::bernoulli_distribution(std::clamp(c.Prob, 0.0, 1.0))(engine)) return 0;
  return c.Cutoff + std::lognormal_distribution<double>(c.Mu, c.Sigma)(engine);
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
