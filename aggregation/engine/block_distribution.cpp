#include "aggregation/engine/block_distribution.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/numeric/lognormal.h"

namespace {

// The lognormal spread of the conditional moments: the block holds the
// unconditional mean and SD of a quantity present with probability Prob.
std::optional<double> MomentSigma(const ComponentBlock& block, double& mean2) {
  const double p = block.Prob;
  const double condMean = block.Mean / p;
  const double condVar = block.SD * block.SD / p - (1 - p) * condMean * condMean;
  mean2 = condMean - block.Cutoff;
  if (!(mean2 > 0) || !(condVar >= 0)) return std::nullopt;
  return std::sqrt(std::log(condVar / (mean2 * mean2) + 1));
}

// The probability of presence that the block's fractiles show: its Prob,
// unless its positive fractiles say otherwise (an aggregate's fractiles are
// blended from the independent case, its Prob towards the lockstep one); then
// halfway between the largest probability with a positive fractile and the
// smallest one above it with a zero fractile.
double PresenceOf(const ComponentBlock& block) {
  double positive = 0, zero = 1;
  for (int j = 4; j >= 0; --j) {
    const double p = FractileProbs[j];
    if (block.Fractiles[j] > 0)
      positive = p;
    else if (p > positive)
      zero = std::min(zero, p);
  }
  if (zero < positive) zero = 1;
  if (block.Prob >= positive && block.Prob <= zero) return block.Prob;
  return (positive + zero) / 2;
}

}  // namespace

BlockDistribution::BlockDistribution(const ComponentBlock& block) : block_(block) {
  block_.Prob = PresenceOf(block);
  for (int j = 0; j < 5; ++j) {
    const double p = FractileProbs[j];
    const double f = block_.Fractiles[j];
    if (p < block_.Prob && f > block_.Cutoff)
      points_.push_back({UpperNormalScore(p / block_.Prob), std::log(f - block_.Cutoff)});
  }
}

bool BlockDistribution::Present() const { return block_.Prob > 0 && (block_.Mean > 0 || block_.Fractiles[4] > 0); }

double BlockDistribution::LogAboveCutoff(double z) const {
  if (points_.size() >= 2) {
    std::size_t b = 1;
    while (b + 1 < points_.size() && z > points_[b].z) ++b;
    const ScorePoint& lo = points_[b - 1];
    const ScorePoint& hi = points_[b];
    return lo.y + (hi.y - lo.y) * (z - lo.z) / (hi.z - lo.z);
  }
  double mean2 = 0;
  const double sigma = MomentSigma(block_, mean2).value_or(0);
  if (points_.size() == 1) return points_[0].y + sigma * (z - points_[0].z);
  if (!(mean2 > 0)) return -HUGE_VAL;  // nothing to fit: the cutoff itself
  return std::log(mean2) - sigma * sigma / 2 + sigma * z;
}

double BlockDistribution::Exceeded(double p) const {
  for (int j = 0; j < 5; ++j)
    if (FractileProbs[j] == p) return block_.Fractiles[j];
  if (!(block_.Prob > 0) || p > block_.Prob) return 0;
  if (p == block_.Prob) return block_.Cutoff;
  return block_.Cutoff + std::exp(LogAboveCutoff(UpperNormalScore(p / block_.Prob)));
}

double UpperNormalScore(double g) {
  if (g >= 1) return -HUGE_VAL;
  if (g <= 0) return HUGE_VAL;
  // P(Z > z) = erfc(z / sqrt 2) / 2 falls with z: bisection to the last bit.
  double lo = -40, hi = 40;
  for (int i = 0; i < 200 && lo < hi; ++i) {
    const double mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    if (std::erfc(mid / std::sqrt(2.0)) / 2 > g)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2;
}
