#pragma once
// Estimates from a simulated sample with their 95 % intervals: mean, standard
// deviation, probabilities and fractiles. Fractiles are those of the reports:
// Fp is the value that the quantity exceeds with probability p percent.
#include <cstdint>
#include <vector>

// The normal point of a two-sided 95 % interval.
constexpr double Z95 = 1.959963984540054;

struct Interval {
  double low = 0, high = 0;
};

struct Estimate {
  double value = 0;
  Interval interval;
};

struct SampleMoments {
  Estimate mean, sd;
  double variance = 0;
  // The standard error of the variance, from the sample's fourth central
  // moment: sqrt((m4 - variance^2) / n).
  double varianceError = 0;
};

// Mean and standard deviation (divisor n) with normal intervals: the mean's
// standard error sd / sqrt(n), the standard deviation's varianceError / (2 sd).
// An empty sample gives zeros.
SampleMoments MomentsOf(const std::vector<double>& sample);

// The share of hits among n trials with its Wilson score interval.
Estimate ProportionOf(std::int64_t hits, std::int64_t n);

// Fp of a sorted sample: the order statistic of rank ceil(n (100 - p) / 100),
// so that a share of at most p percent lies above it; its distribution-free
// interval is between the ranks n q -/+ Z95 sqrt(n q (1 - q)), q = (100 - p) / 100,
// rounded outwards and kept within 1 .. n. An empty sample gives zeros.
Estimate FractileOf(const std::vector<double>& sorted, int percent);

// The exceedance probabilities of a simulated curve: j / ExceedanceSteps for
// j = 1 .. ExceedanceSteps - 1, every 0.5 %.
constexpr int ExceedanceSteps = 200;
inline double ExceedanceProbability(int j) { return static_cast<double>(j) / ExceedanceSteps; }

// The values of a sorted sample exceeded with the probabilities of the grid,
// element j - 1 for j / ExceedanceSteps: the order statistic of rank
// ceil(n (ExceedanceSteps - j) / ExceedanceSteps), as FractileOf takes it, so
// that the curve passes through the simulated F95 .. F05. Empty for an empty
// sample.
std::vector<double> ExceedanceQuantiles(const std::vector<double>& sorted);
