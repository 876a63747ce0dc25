#include "common/numeric/lognormal.h"

#include <cmath>

#include "common/platform/end/program_end.h"

const std::array<double, 5> FractileProbs = {0.95, 0.75, 0.5, 0.25, 0.05};

// P(Z > z) for z = -3.9, -3.8, ..., 3.0, each 0.5 erfc(z / sqrt 2) rounded to
// four decimals.
const std::array<double, 71> NormalTailTable = {
    0.0,                                                                             // slot 0 unused
    1.0000, 0.9999, 0.9999, 0.9998, 0.9998, 0.9997, 0.9995, 0.9993, 0.9990, 0.9987,  // z = -3.9 .. -3.0
    0.9981, 0.9974, 0.9965, 0.9953, 0.9938, 0.9918, 0.9893, 0.9861, 0.9821, 0.9772,  // z = -2.9 .. -2.0
    0.9713, 0.9641, 0.9554, 0.9452, 0.9332, 0.9192, 0.9032, 0.8849, 0.8643, 0.8413,  // z = -1.9 .. -1.0
    0.8159, 0.7881, 0.7580, 0.7257, 0.6915, 0.6554, 0.6179, 0.5793, 0.5398, 0.5000,  // z = -0.9 .. 0.0
    0.4602, 0.4207, 0.3821, 0.3446, 0.3085, 0.2743, 0.2420, 0.2119, 0.1841, 0.1587,  // z = 0.1 .. 1.0
    0.1357, 0.1151, 0.0968, 0.0808, 0.0668, 0.0548, 0.0446, 0.0359, 0.0287, 0.0228,  // z = 1.1 .. 2.0
    0.0179, 0.0139, 0.0107, 0.0082, 0.0062, 0.0047, 0.0035, 0.0026, 0.0019, 0.0013,  // z = 2.1 .. 3.0
};

namespace {

constexpr int NormalTailEntries = 70;
constexpr double GridStep = 0.1;
constexpr double GridStart = -3.9;

// Standard normal points of F95, F75, F50, F25, F05 for a quantity that is always present.
constexpr std::array<double, 5> ClosedFormPoints = {-1.645, -0.6745, 0, 0.6745, 1.645};

// The table entry lo with T[lo] > g >= T[lo + 1], found by bisection.
int TailBracket(double g) {
  int lo = 1;
  int hi = NormalTailEntries;
  int mid = (lo + hi) / 2;
  while (mid > lo) {
    if (g < NormalTailTable[mid]) {
      lo = mid;
    } else {
      hi = mid;
    }
    mid = (lo + hi) / 2;
  }
  return lo;
}

// Fills five consecutive fractiles, F95 first.
void FillFractiles(double mu, double sigma, double prob, double shift, double* fractiles) {
  for (std::size_t i = 0; i < FractileProbs.size(); ++i) {
    if (prob == 1) {
      fractiles[i] = shift + std::exp(ClosedFormPoints[i] * sigma + mu);
    } else {
      fractiles[i] = TableFractile(mu, sigma, prob, shift, FractileProbs[i]);
    }
  }
}

}  // namespace

// The value exceeded with probability p by a quantity present with probability
// prob (< 1): linear in the tail probability between two grid points.
double TableFractile(double mu, double sigma, double prob, double shift, double p) {
  if (prob < p) return 0;
  if (prob == p) return shift;
  const double g = p / prob;
  const int lo = TailBracket(g);
  const double upper = LognormAtGrid(lo, sigma, mu);
  const double lower = LognormAtGrid(lo + 1, sigma, mu);
  return lower + (upper - lower) * (g - NormalTailTable[lo + 1]) / (NormalTailTable[lo] - NormalTailTable[lo + 1]) +
         shift;
}

void LognormParam(double mean, double variance, double shift, double& mu, double& sigma) {
  const double mean2 = mean - shift;
  if (mean2 == 0) FatalError("Zero divisor Mean2 in LognormParam");
  double arg = variance / (mean2 * mean2) + 1;
  if (arg <= 0) FatalError("Log of non-positive ARG in LognormParam");
  arg = std::log(arg);
  if (arg < 0) FatalError("SQRT of negative ARG in LognormParam");
  sigma = std::sqrt(arg);
  if (mean2 <= 0) FatalError("Log of non-positive Mean2 in LognormParam");
  mu = std::log(mean2) - sigma * sigma / 2;
}

double LognormAtGrid(int k, double sigma, double mu) {
  const double z = (k - 1) * GridStep + GridStart;
  return std::exp(sigma * z + mu);
}

void LognormFractiles(double mu, double sigma, double prob, double shift, FractileSet& fractiles) {
  FillFractiles(mu, sigma, prob, shift, &fractiles[1]);
}

void LognormFractiles(double mu, double sigma, double prob, double shift, FiveFractiles& fractiles) {
  FillFractiles(mu, sigma, prob, shift, fractiles.data());
}
