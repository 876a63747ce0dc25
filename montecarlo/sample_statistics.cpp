/*
 * Turns a simulated sample into point estimates with 95 % intervals. MomentsOf accepts the values
 * in any order, while FractileOf and ExceedanceQuantiles index by rank and rely on the caller
 * having sorted them ascending. Empty input returns early, before any division or indexing.
 */
#include "montecarlo/sample_statistics.h"

#include <algorithm>
#include <cmath>

SampleMoments MomentsOf(const std::vector<double>& sample) {
  SampleMoments m;
  if (sample.empty()) return m;
  const double n = static_cast<double>(sample.size());
  double sum = 0;
  for (double x : sample) sum += x;
  const double mean = sum / n;
  double m2 = 0, m4 = 0;
  for (double x : sample) {
    const double d = (x - mean) * (x - mean);
    m2 += d;
    m4 += d * d;
  }
  m.variance = m2 / n;
  // The difference cannot be negative in exact arithmetic, but rounding can take it just below 0,
  // and the square root would then be NaN.
  m.varianceError = std::sqrt(std::max(m4 / n - m.variance * m.variance, 0.0) / n);
  const double sd = std::sqrt(m.variance);
  const double meanError = sd / std::sqrt(n);
  m.mean = {mean, {mean - Z95 * meanError, mean + Z95 * meanError}};
  // A constant sample has sd 0; the test avoids 0 / 0 and leaves an interval of zero width.
  const double sdError = sd > 0 ? m.varianceError / (2 * sd) : 0;
  m.sd = {sd, {std::max(sd - Z95 * sdError, 0.0), sd + Z95 * sdError}};
  return m;
}

Estimate ProportionOf(std::int64_t hits, std::int64_t n) {
  if (n <= 0) return {};
  const double trials = static_cast<double>(n), p = static_cast<double>(hits) / trials;
  const double z2 = Z95 * Z95;
  const double centre = (p + z2 / (2 * trials)) / (1 + z2 / trials);
  // With 0 hits in 100 trials, centre and half are both about 0.0185, so the interval runs from 0
  // to 0.037 and does not collapse to a point.
  const double half = Z95 / (1 + z2 / trials) * std::sqrt(p * (1 - p) / trials + z2 / (4 * trials * trials));
  return {p, {std::max(centre - half, 0.0), std::min(centre + half, 1.0)}};
}

Estimate FractileOf(const std::vector<double>& sorted, int percent) {
  if (sorted.empty()) return {};
  const std::int64_t n = static_cast<std::int64_t>(sorted.size()), below = 100 - percent;
  auto at = [&](double rank) {
    const std::int64_t r = std::clamp<std::int64_t>(static_cast<std::int64_t>(rank), 1, n);
    return sorted[static_cast<std::size_t>(r - 1)];
  };
  const double q = static_cast<double>(below) / 100, centre = static_cast<double>(n) * q;
  const double half = Z95 * std::sqrt(centre * (1 - q));
  // Integer ceiling: for n = 10, F95 gives (50 + 99) / 100 = 1, the smallest value, and F05 gives
  // (950 + 99) / 100 = 10, the largest.
  const std::int64_t rank = (n * below + 99) / 100;
  return {at(static_cast<double>(rank)), {at(std::floor(centre - half)), at(std::ceil(centre + half))}};
}

std::vector<double> ExceedanceQuantiles(const std::vector<double>& sorted) {
  std::vector<double> quantiles;
  if (sorted.empty()) return quantiles;
  const std::int64_t n = static_cast<std::int64_t>(sorted.size());
  for (int j = 1; j < ExceedanceSteps; ++j) {
    // For n = 1000 and j = 10 this is 190199 / 200 = 950, the rank FractileOf takes for F05.
    const std::int64_t rank = (n * (ExceedanceSteps - j) + ExceedanceSteps - 1) / ExceedanceSteps;
    quantiles.push_back(sorted[static_cast<std::size_t>(std::max<std::int64_t>(rank, 1) - 1)]);
  }
  return quantiles;
}
