/*
 * Estimates moments, shares and fractiles of simulated samples, with their intervals. Moments and
 * shares need only sums or counts, while fractiles and curves read single order statistics by
 * rank. That second path has an order: NeededRanks lists the ranks for a sample size, SelectRanks
 * puts those values in place, and then FractileOf and ExceedanceQuantiles may read them. A full
 * sort serves them as well.
 */
#include "montecarlo/sample_statistics.h"

#include <algorithm>
#include <cmath>

namespace {

Interval Around(double value, double error, double z) { return {value - z * error, value + z * error}; }

// The Wilson score interval of the share p among n trials at the normal point z.
Interval WilsonInterval(double p, double n, double z) {
  const double z2 = z * z;
  const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
  const double half = z / (1 + z2 / n) * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  // At p = 0 centre and half are equal, so the interval starts at 0 yet keeps a width: n = 100 at
  // Z95 gives 0 to about 0.037. The clamps remove rounding beyond 0 and 1.
  return {std::max(centre - half, 0.0), std::min(centre + half, 1.0)};
}

// Needs n >= 1, as clamp requires ordered bounds; FractileOf and NeededRanks return early on an
// empty sample.
std::int64_t ClampedRank(double rank, std::int64_t n) {
  return std::clamp<std::int64_t>(static_cast<std::int64_t>(rank), 1, n);
}

double At(const std::vector<double>& ranked, std::int64_t rank) { return ranked[static_cast<std::size_t>(rank - 1)]; }

// SelectRanks on the part first .. last - 1 of the sample, which holds the
// order statistics first + 1 .. last, for the ranks lo .. hi - 1 of the list.
void SelectWithin(std::vector<double>& sample, std::size_t first, std::size_t last, const std::int64_t* lo,
                  const std::int64_t* hi) {
  // After nth_element nothing before place is larger and nothing behind it smaller, so each side
  // can be selected alone. The lower ranks recurse and the upper ones loop. A repeated rank could
  // point outside its part, so the list must be strictly ascending.
  while (lo < hi) {
    const std::int64_t* middle = lo + (hi - lo) / 2;
    const std::size_t place = static_cast<std::size_t>(*middle - 1);
    std::nth_element(sample.begin() + static_cast<std::ptrdiff_t>(first),
                     sample.begin() + static_cast<std::ptrdiff_t>(place),
                     sample.begin() + static_cast<std::ptrdiff_t>(last));
    SelectWithin(sample, first, place, lo, middle);
    first = place + 1;
    lo = middle + 1;
  }
}

}  // namespace

SampleMoments MomentsFromSums(std::int64_t count, double sum, double m2, double m4) {
  SampleMoments m;
  if (count <= 0) return m;
  const double n = static_cast<double>(count);
  const double mean = sum / n;
  m.variance = m2 / n;
  // The difference is 0 when all values lie equally far from the mean, and rounding may then push
  // it below; max keeps the root real.
  m.varianceError = std::sqrt(std::max(m4 / n - m.variance * m.variance, 0.0) / n);
  const double sd = std::sqrt(m.variance);
  const double meanError = sd / std::sqrt(n);
  m.mean = {mean, Around(mean, meanError, Z95), Around(mean, meanError, Z999)};
  // Equal values give sd 0: no division, and an interval of no width.
  const double sdError = sd > 0 ? m.varianceError / (2 * sd) : 0;
  auto sdInterval = [&](double z) { return Interval{std::max(sd - z * sdError, 0.0), sd + z * sdError}; };
  m.sd = {sd, sdInterval(Z95), sdInterval(Z999)};
  return m;
}

SampleMoments MomentsOf(const std::vector<double>& sample) {
  return MomentsOfValues([&](auto&& f) {
    for (double x : sample) f(x);
  });
}

Estimate ProportionOf(std::int64_t hits, std::int64_t n) {
  if (n <= 0) return {};
  const double trials = static_cast<double>(n), p = static_cast<double>(hits) / trials;
  return {p, WilsonInterval(p, trials, Z95), WilsonInterval(p, trials, Z999)};
}

FractileRankSet FractileRanks(std::int64_t n, int percent) {
  const std::int64_t below = 100 - percent;
  const double q = static_cast<double>(below) / 100, centre = static_cast<double>(n) * q;
  const double half = Z95 * std::sqrt(centre * (1 - q));
  // For n = 1000 and F95 this is (5000 + 99) / 100 = 50, with interval ranks 36 and 64. Floating
  // point could land just above a whole number and round up one rank too far.
  const std::int64_t atOrBelow = (n * below + 99) / 100;  // the rank n q, rounded up in whole numbers
  return {ClampedRank(static_cast<double>(atOrBelow), n), ClampedRank(std::floor(centre - half), n),
          ClampedRank(std::ceil(centre + half), n)};
}

Estimate FractileOf(const std::vector<double>& ranked, int percent) {
  if (ranked.empty()) return {};
  const FractileRankSet r = FractileRanks(static_cast<std::int64_t>(ranked.size()), percent);
  return {At(ranked, r.rank), {At(ranked, r.low), At(ranked, r.high)}, {}};
}

std::int64_t ExceedanceRank(std::int64_t n, int j) {
  return std::max<std::int64_t>((n * (ExceedanceSteps - j) + ExceedanceSteps - 1) / ExceedanceSteps, 1);
}

std::vector<double> ExceedanceQuantiles(const std::vector<double>& ranked) {
  std::vector<double> quantiles;
  if (ranked.empty()) return quantiles;
  const std::int64_t n = static_cast<std::int64_t>(ranked.size());
  // As j grows the rank falls, so the values run from largest to smallest.
  for (int j = 1; j < ExceedanceSteps; ++j) quantiles.push_back(At(ranked, ExceedanceRank(n, j)));
  return quantiles;
}

std::vector<std::int64_t> NeededRanks(std::int64_t n, bool curve) {
  std::vector<std::int64_t> ranks;
  if (n <= 0) return ranks;
  for (int percent : ReportedPercents) {
    const FractileRankSet r = FractileRanks(n, percent);
    ranks.insert(ranks.end(), {r.rank, r.low, r.high});
  }
  if (curve)
    for (int j = 1; j < ExceedanceSteps; ++j) ranks.push_back(ExceedanceRank(n, j));
  // Ranks coincide in small samples (for n = 1 all are 1), and SelectWithin relies on strictly
  // ascending ones.
  std::sort(ranks.begin(), ranks.end());
  ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
  return ranks;
}

void SelectRanks(std::vector<double>& sample, const std::vector<std::int64_t>& ranks) {
  SelectWithin(sample, 0, sample.size(), ranks.data(), ranks.data() + ranks.size());
}
