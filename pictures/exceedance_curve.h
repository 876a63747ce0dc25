#pragma once
// The exceedance curve P(X >= x) of one commodity of an aggregation data file:
// the quantity is zero with probability 1 - Prob and otherwise a shifted
// lognormal above its cutoff, fitted to the conditional moments that the
// file's unconditional mean and standard deviation imply. The fractiles of
// the fit follow the lognormal helpers' own rules, so at 95, 75, 50, 25 and 5
// per cent they give back what the assessment and the aggregation wrote.
#include <array>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "common/commodity.h"

struct ExceedanceFit {
  bool Present = false;  // a positive probability and a positive mean
  bool Fitted = false;   // false when the moments admit no lognormal; Failure says why
  std::string Failure;
  double Prob = 0;       // probability that the quantity is present
  double Shift = 0;      // the cutoff: the smallest value when present
  double Mu = 0, Sigma = 0;
  double Mean = 0;       // the mean of the quantity the curve describes
};

// The fit of one block of an aggregation data file (its unconditional mean,
// standard deviation, probability and cutoff).
ExceedanceFit FittedExceedance(const ComponentBlock& block);
// The same quantity given that it is present (probability 1, conditional mean).
ExceedanceFit ConditionalExceedance(const ExceedanceFit& fit);

// The value exceeded with probability p (0 <= p <= 1): zero above the
// probability of presence, the cutoff at it, below it the lognormal helpers'
// interpolation (or, for a quantity always present, the closed form, with the
// standard normal points of the five reported fractiles at theirs).
double FittedFractile(const ExceedanceFit& fit, double p);
// F95, F75, F50, F25, F05 of the fit.
FiveFractiles FittedFractiles(const ExceedanceFit& fit);

struct CurvePoint {
  double X = 0;  // quantity, in the file's units
  double P = 0;  // probability of at least X
};
// The curve from the top (X = 0, P = 1) down the step at the probability of
// presence and along the fitted tail to z = 3 of the lognormal, ordered by
// decreasing P; the five fractile probabilities are among its points.
std::vector<CurvePoint> ExceedanceCurve(const ExceedanceFit& fit);

// One aggregation data file, read and checked as the aggregation reads a
// component (a failed check ends through FatalError, a missing file too).
struct AggFileCurves {
  std::string HostPath;
  std::string Name;  // line 3: the play or aggregation name
  char UnitsCode = '1';
  std::array<ComponentBlock, CommodityCount> Blocks{};  // indexed by Commodity
};
AggFileCurves ReadAggFileCurves(const std::string& hostPath);
