#pragma once
// Estimates from a simulated sample with their 95 % intervals: mean, standard
// deviation, probabilities and fractiles. Fractiles are those of the reports:
// Fp is the value that the quantity exceeds with probability p percent.
// Means, standard deviations and probabilities also carry a wide (99.9 %)
// interval, against which a value that the analytic model gives exactly is
// judged.
#include <array>
#include <cstdint>
#include <vector>

// The normal points of a two-sided 95 % and 99.9 % interval.
constexpr double Z95 = 1.959963984540054;
constexpr double Z999 = 3.290526731491926;

// The fractiles of the reports, F95 .. F05, by their exceedance percent.
constexpr std::array<int, 5> ReportedPercents = {95, 75, 50, 25, 5};

struct Interval {
  double low = 0, high = 0;
};

struct Estimate {
  double value = 0;
  Interval interval;  // 95 %
  Interval wide;      // 99.9 %: means, standard deviations and probabilities only
};

struct SampleMoments {
  Estimate mean, sd;
  double variance = 0;
  // The standard error of the variance, from the sample's fourth central
  // moment: sqrt((m4 - variance^2) / n).
  double varianceError = 0;
};

// The moments of n values from their sum and their second and fourth central
// sums, with normal intervals: the mean's standard error sd / sqrt(n), the
// standard deviation's varianceError / (2 sd). No values give zeros.
SampleMoments MomentsFromSums(std::int64_t n, double sum, double m2, double m4);

// Mean and standard deviation (divisor n) of the values that forEach(f)
// hands to f, in two passes in their order (the same order gives the same
// bits, whether the values lie in a vector or are computed on the way).
template <class ForEach>
SampleMoments MomentsOfValues(const ForEach& forEach) {
  std::int64_t n = 0;
  double sum = 0;
  forEach([&](double x) {
    ++n;
    sum += x;
  });
  const double mean = n > 0 ? sum / static_cast<double>(n) : 0;
  double m2 = 0, m4 = 0;
  forEach([&](double x) {
    const double d = (x - mean) * (x - mean);
    m2 += d;
    m4 += d * d;
  });
  return MomentsFromSums(n, sum, m2, m4);
}

SampleMoments MomentsOf(const std::vector<double>& sample);

// The share of hits among n trials with its Wilson score intervals.
Estimate ProportionOf(std::int64_t hits, std::int64_t n);

// The ranks (1 .. n) of the order statistics that Fp of a sample of n reads:
// the fractile's own, ceil(n (100 - p) / 100), so that a share of at most p
// percent lies above it, and the ends of its distribution-free interval,
// n q -/+ Z95 sqrt(n q (1 - q)) with q = (100 - p) / 100, rounded outwards and
// kept within 1 .. n.
struct FractileRankSet {
  std::int64_t rank = 1, low = 1, high = 1;
};
FractileRankSet FractileRanks(std::int64_t n, int percent);

// Fp of a sample whose FractileRanks are in place (sorted, or after
// SelectRanks): the order statistics of those ranks. An empty sample gives
// zeros.
Estimate FractileOf(const std::vector<double>& ranked, int percent);

// The exceedance probabilities of a simulated curve: j / ExceedanceSteps for
// j = 1 .. ExceedanceSteps - 1, every 0.5 %.
constexpr int ExceedanceSteps = 200;
inline double ExceedanceProbability(int j) { return static_cast<double>(j) / ExceedanceSteps; }

// The rank of the value exceeded with probability j / ExceedanceSteps in a
// sample of n: ceil(n (ExceedanceSteps - j) / ExceedanceSteps), as
// FractileRanks takes it, so that the curve passes through F95 .. F05.
std::int64_t ExceedanceRank(std::int64_t n, int j);

// The values of a sample whose ExceedanceRanks are in place exceeded with the
// probabilities of the grid, element j - 1 for j / ExceedanceSteps. Empty for
// an empty sample.
std::vector<double> ExceedanceQuantiles(const std::vector<double>& ranked);

// The ranks of a sample of n that its reported fractiles read, and with
// curve those of its exceedance curve too, ascending, each once.
std::vector<std::int64_t> NeededRanks(std::int64_t n, bool curve);

// Puts the order statistic of every rank given (1 .. n, ascending) at its
// place sample[rank - 1], as a sort would, and leaves the rest in some order:
// nth_element at the middle rank, then the ranks below and above it within
// the two parts, each part on its own.
void SelectRanks(std::vector<double>& sample, const std::vector<std::int64_t>& ranks);
