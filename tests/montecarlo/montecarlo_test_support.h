#pragma once
// Convergence of simulated estimates to analytic values within a tolerance
// that follows from the number of trials: 4.5 standard errors of the estimate.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

constexpr double Tolerance = 4.5;  // standard errors

// The sample's mean within the tolerance of the analytic mean, measured in
// the analytic standard error; its variance (divisor n) likewise, in the
// variance's standard error from the sample's fourth central moment.
inline void ExpectMomentsConverge(const std::string& what, const std::vector<double>& sample, double mean,
                                  double variance) {
  ASSERT_FALSE(sample.empty()) << what;
  const double n = static_cast<double>(sample.size());
  double sum = 0;
  for (double x : sample) sum += x;
  const double m = sum / n;
  double m2 = 0, m4 = 0;
  for (double x : sample) {
    m2 += (x - m) * (x - m);
    m4 += (x - m) * (x - m) * (x - m) * (x - m);
  }
  const double v = m2 / n;
  EXPECT_LE(std::fabs(m - mean), Tolerance * std::sqrt(variance / n)) << what << " mean " << m << " vs " << mean;
  EXPECT_LE(std::fabs(v - variance), Tolerance * std::sqrt((m4 / n - v * v) / n))
      << what << " variance " << v << " vs " << variance;
}

inline void ExpectProbabilityConverges(const std::string& what, std::int64_t hits, std::int64_t trials, double p) {
  const double n = static_cast<double>(trials), share = static_cast<double>(hits) / n;
  EXPECT_LE(std::fabs(share - p), Tolerance * std::sqrt(p * (1 - p) / n)) << what << " " << share << " vs " << p;
}
