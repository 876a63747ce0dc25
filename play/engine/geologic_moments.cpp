/*
 * Reduces seven-fractile histograms to mean, variance and standard deviation, and carries such
 * moments through scaling, chance and mixing. IntervalProbs must stay the differences of
 * neighbouring ExceedProbs, since the moments weight by the one and Pcutoff interpolates in the
 * other. Variances found as a second moment less a squared mean go through MomentVariance first,
 * and one that is still negative ends the run before its square root is taken.
 */
#include "play/engine/geologic_moments.h"

#include <cmath>

#include "common/platform/end/program_end.h"

const std::array<double, 6> IntervalProbs = {0.05, 0.2, 0.25, 0.25, 0.2, 0.05};
const std::array<double, 7> ExceedProbs = {1.0, 0.95, 0.75, 0.5, 0.25, 0.05, 0.0};

bool IsProbability(double x) { return x >= 0 && x <= 1; }
bool IsPercent(double x) { return x >= 0 && x <= 100; }

double MomentVariance(double secondMoment, double mean) {
  const double variance = secondMoment - mean * mean;
  if (variance < 0 && -variance <= 1e-12 * secondMoment) return 0;
  return variance;
}

void VarMoments(const FractileSet& f, double& mean, double& variance, double& sd) {
  const double f100 = f[0], f95 = f[1], f75 = f[2], f50 = f[3], f25 = f[4], f05 = f[5], f0 = f[6];
  // Each interval contributes its midpoint, so a fractile weighs half the probability on both its
  // sides: F95 gets (0.05 + 0.2) / 2 = 0.125.
  mean = 0.025 * (f100 + f0) + 0.125 * (f95 + f05) + 0.225 * (f75 + f25) + 0.25 * f50;
  // The second moment of an even spread from a to b is (a*a + a*b + b*b) / 3, summed here over the
  // six intervals.
  const double s =
      (0.05 * (f100 * f100 + f100 * f95 + f05 * f0 + f0 * f0) + 0.25 * (f95 * f95 + f75 * f50 + f50 * f25 + f05 * f05) +
       0.2 * (f95 * f75 + f25 * f05) + 0.45 * (f75 * f75 + f25 * f25) + 0.5 * (f50 * f50)) *
      (1.0 / 3.0);
  variance = MomentVariance(s, mean);
  if (variance < 0) FatalError("Sqrt of negative Variance in VarMoments");
  sd = std::sqrt(variance);
}

double Pcutoff(const FractileSet& f, double cutoff) {
  if (f[0] == 0 && f[6] == 0) return 0;
  if (cutoff >= f[6]) return 0;
  if (cutoff <= f[0]) return 1;
  double result = 1;
  for (int i = 1; i <= 6; ++i) {
    // The loop runs on after a match, so an equal pair anywhere ends the run, even far from the
    // cutoff.
    if (f[i - 1] == f[i]) FatalError("Two equal Fractiles in Pcutoff");
    // Linear within the interval: F75 = 10, F50 = 20 and cutoff 14 give 0.5 + 0.6 * 0.25 = 0.65.
    if (f[i - 1] < cutoff && cutoff <= f[i])
      result = ExceedProbs[i] + (f[i] - cutoff) / (f[i] - f[i - 1]) * (ExceedProbs[i - 1] - ExceedProbs[i]);
  }
  return result;
}

// The integer products pass 32 bits for large counts: both sums work in reals.
double SumInts(std::int16_t a, std::int16_t b) {
  const double ra = a, rb = b;
  return (rb * (rb + 1) - ra * (ra - 1)) / 2;
}

double SumSquares(std::int16_t a, std::int16_t b) {
  const double ra = a, rb = b;
  return (rb * (rb + 1) * (2 * rb + 1) - ra * (ra - 1) * (2 * ra - 1)) / 6;
}

void CondNumAccumMoments(const SevenCounts& n, double& mean, double& vm, double& sd) {
  mean = 0;
  double s = 0;
  for (int i = 0; i <= 5; ++i) {
    const double p = IntervalProbs[i];
    // A zero-width interval puts its whole probability on one count, which also avoids dividing by
    // d = 0.
    if (n[i] == n[i + 1]) {
      const double ni = n[i];
      mean += p * ni;
      s += ni * ni * p;
    } else {
      const double d = n[i + 1] - n[i];
      const auto last = static_cast<std::int16_t>(n[i + 1] - 1);
      mean += SumInts(n[i], last) * p / d;
      s += SumSquares(n[i], last) * p / d;
    }
  }
  vm = MomentVariance(s, mean);
  if (vm < 0) FatalError("Sqrt of negative VM in CondNumAccumMoments");
  sd = std::sqrt(vm);
}

void HCaccumMoments(double meanN, double varN, double p, double& mean, double& vm, double& sd) {
  mean = p * meanN;
  // The count is zero with probability 1 - p, all or nothing: p = 0.5, mean 4 and variance 2 give
  // 5.
  vm = p * ((1 - p) * (meanN * meanN) + varN);
  if (vm < 0) FatalError("SQRT of negative VM in HCaccumMoments");
  sd = std::sqrt(vm);
}

void AccumParam(double meanN, double varN, double p, double scale, double& mean, double& vn, double& sd) {
  mean = p * meanN * scale;
  // Here each accumulation counts independently with probability p, so the same numbers give 1 +
  // 0.5 = 1.5 at scale 1.
  vn = ((1 - p) * p * meanN + (p * p) * varN) * (scale * scale);
  if (vn < 0) FatalError("SQRT of negative VN in AccumParam");
  sd = std::sqrt(vn);
}

namespace {

// The weights of the two sizes of a mixture: their accumulation
// probabilities, or all the weight on the one whose partner has none (equal
// weights when neither has any).
void MixtureWeights(double pa, double pb, double& wa, double& wb) {
  wa = pa;
  wb = pb;
  if (pa == 0) wb = 1;
  if (pb == 0) wa = 1;
}

}  // namespace

void GasAccumSizeMoments(double pa, double pb, double meanB, double varB, double meanA, double varA, double& mean,
                         double& varY, double& sd) {
  double wa = 0, wb = 0;
  MixtureWeights(pa, pb, wa, wb);
  mean = (wa * meanA + wb * meanB) / (wa + wb);
  const double second = (wa * varA + wb * varB + wa * (meanA * meanA) + wb * (meanB * meanB)) / (wa + wb);
  varY = MomentVariance(second, mean);
  if (varY < 0) FatalError("SQRT of negative VarY in GasAccumSizeMoments");
  sd = std::sqrt(varY);
}

void MixtureVarianceParts(double pa, double pb, double meanB, double varB, double meanA, double varA, double& within,
                          double& between) {
  double wa = 0, wb = 0;
  MixtureWeights(pa, pb, wa, wb);
  const double w = wa + wb, d = meanA - meanB;
  within = (wa * varA + wb * varB) / w;
  // Weights 0.2 and 0.6 with means 10 and 2 give 0.12 * 64 / 0.64 = 12.
  between = (wa * wb) * (d * d) / (w * w);
}
