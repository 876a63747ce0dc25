/*
 * Gives the probability of a commodity's count by averaging binomials over the play's count
 * histogram. ProbNumEquals walks the six intervals, SumBinomProb adds up the counts inside one,
 * and BinomProb evaluates each term.
 */
#include "play/engine/count_probabilities.h"

#include <cmath>
#include <cstdlib>

#include "play/engine/geologic_moments.h"

const std::array<double, 5> NumCumProbs = {0.05, 0.25, 0.5, 0.75, 0.95};

double IntPower(double x, std::int16_t n) {
  if (x == 0) return n == 0 ? 1 : 0;
  int left = std::abs(static_cast<int>(n));
  double r = 1;
  // Each pass multiplies in the largest power of two that still fits: n = 13 takes x to the 8,
  // then the 4, then the 1.
  while (left > 0) {
    double t = x;
    int c = 1;
    while (c <= left / 2) {
      t = t * t;
      c = 2 * c;
    }
    r = r * t;
    left = left - c;
  }
  if (n < 0) r = 1 / r;
  return r;
}

double BinomCoefficient(std::int16_t k, std::int16_t n) {
  double r = 1;
  for (int j = k; j >= k - n + 1; --j) r = r / (n + j - k) * j;
  return r;
}

// Both forms keep every factor within range: below StirlingTrials the
// coefficient and the two powers, from there Stirling's form through logarithms.
double BinomProb(std::int16_t k, std::int16_t n, double x) {
  // The ends n = 0 and n = k leave here because Stirling's form below would divide by zero.
  if (n == 0) return IntPower(1 - x, k);
  if (k == n) return IntPower(x, n);
  if (n > k) return 0;
  const auto rest = static_cast<std::int16_t>(k - n);
  if (k < StirlingTrials) return BinomCoefficient(k, n) * IntPower(x, n) * IntPower(1 - x, rest);
  const double rk = k, rn = n, rr = rest;
  return std::exp(0.5 * std::log(rk / (rn * 6.283185307179586 * rr)) + rn * std::log(rk * x / rn) +
                  rr * std::log(rk * (1 - x) / rr));
}

double SumBinomProb(std::int16_t kLo, std::int16_t kHi, std::int16_t n, double x) {
  double s = 0;
  for (int k = kLo; k <= kHi; ++k) s += BinomProb(static_cast<std::int16_t>(k), n, x);
  return s;
}

double ProbNumEquals(std::int16_t n, const SevenCounts& counts, double x) {
  double s = 0;
  for (int i = 0; i <= 5; ++i) {
    const double p = IntervalProbs[i];
    if (counts[i] == counts[i + 1]) {
      s += p * BinomProb(counts[i], n, x);
    } else {
      // The upper count opens the next interval, so it is left out: counts 2 and 5 average over 2,
      // 3 and 4, width 3.
      const auto last = static_cast<std::int16_t>(counts[i + 1] - 1);
      const double width = counts[i + 1] - counts[i];
      s += p * (SumBinomProb(counts[i], last, n, x) / width);
    }
  }
  return s;
}
