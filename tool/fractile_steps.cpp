#include "tool/fractile_steps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr std::array<int, 5> BlockPercents = {95, 75, 50, 25, 5};  // slots F95 .. F05

// One fractile of the block above the cutoff: the normal score of its
// exceedance probability given presence, and ln(F - Cutoff).
struct ScorePoint {
  double z, y;
};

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
// halfway between the largest percent with a positive fractile and the
// smallest one above it with a zero fractile.
double PresenceOf(const ComponentBlock& block) {
  double positive = 0, zero = 1;
  for (int j = 4; j >= 0; --j) {
    const double p = BlockPercents[j] / 100.0;
    if (block.Fractiles[j] > 0)
      positive = p;
    else if (p > positive)
      zero = std::min(zero, p);
  }
  if (zero < positive) zero = 1;
  if (block.Prob >= positive && block.Prob <= zero) return block.Prob;
  return (positive + zero) / 2;
}

std::vector<ScorePoint> PointsAboveCutoff(const ComponentBlock& block) {
  std::vector<ScorePoint> points;  // z rises as the percent falls
  for (int j = 0; j < 5; ++j) {
    const double p = BlockPercents[j] / 100.0;
    const double f = block.Fractiles[j];
    if (p < block.Prob && f > block.Cutoff)
      points.push_back({UpperNormalScore(p / block.Prob), std::log(f - block.Cutoff)});
  }
  return points;
}

// ln(F - Cutoff) at normal score z.
double LogAboveCutoff(const ComponentBlock& block, const std::vector<ScorePoint>& points, double z) {
  if (points.size() >= 2) {
    std::size_t b = 1;
    while (b + 1 < points.size() && z > points[b].z) ++b;
    const ScorePoint& lo = points[b - 1];
    const ScorePoint& hi = points[b];
    return lo.y + (hi.y - lo.y) * (z - lo.z) / (hi.z - lo.z);
  }
  double mean2 = 0;
  const double sigma = MomentSigma(block, mean2).value_or(0);
  if (points.size() == 1) return points[0].y + sigma * (z - points[0].z);
  if (!(mean2 > 0)) return -std::numeric_limits<double>::infinity();  // nothing to fit: the cutoff itself
  return std::log(mean2) - sigma * sigma / 2 + sigma * z;
}

double StepValue(const ComponentBlock& block, const std::vector<ScorePoint>& points, int percent) {
  for (int j = 0; j < 5; ++j)
    if (BlockPercents[j] == percent) return block.Fractiles[j];
  const double p = percent / 100.0;
  if (!(block.Prob > 0) || p > block.Prob) return 0;
  if (p == block.Prob) return block.Cutoff;
  return block.Cutoff + std::exp(LogAboveCutoff(block, points, UpperNormalScore(p / block.Prob)));
}

}  // namespace

double UpperNormalScore(double g) {
  if (g >= 1) return -std::numeric_limits<double>::infinity();
  if (g <= 0) return std::numeric_limits<double>::infinity();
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

FractileSteps FractilesInSteps(const ComponentBlock& fileBlock) {
  ComponentBlock block = fileBlock;
  block.Prob = PresenceOf(fileBlock);
  const std::vector<ScorePoint> points = PointsAboveCutoff(block);
  FractileSteps steps{};
  for (int k = 0; k < FractileStepCount; ++k) steps[k] = StepValue(block, points, StepPercent(k));
  return steps;
}
