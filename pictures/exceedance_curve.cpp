#include "pictures/exceedance_curve.h"

#include <algorithm>
#include <cmath>

#include "aggregation/engine/aggregation_input.h"
#include "common/numeric/lognormal.h"
#include "common/platform/files/text_files.h"
#include "common/platform/program_end.h"

namespace {

constexpr double TopGridZ = 3.0;       // the last grid point of the normal tail table
constexpr double BottomGridZ = -3.9;   // the first
constexpr int SegmentSteps = 8;        // points per table interval (or per 0.1 of z)

// The standard normal upper tail P(Z > z).
double UpperTail(double z) { return 0.5 * std::erfc(z / std::sqrt(2.0)); }

// The z with P(Z > z) = g (0 < g < 1), by bisection to the last bit.
double UpperTailPoint(double g) {
  double lo = -40, hi = 40;
  for (int i = 0; i < 200 && hi - lo > 0; ++i) {
    const double mid = (lo + hi) / 2;
    if (mid == lo || mid == hi) break;
    (UpperTail(mid) > g ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The tail probabilities g within the positive part at which the curve is
// drawn, from 1 down to the top grid point.
std::vector<double> TailProbabilities(const ExceedanceFit& fit) {
  std::vector<double> g;
  if (fit.Prob == 1) {
    const int steps = static_cast<int>(std::lround((TopGridZ - BottomGridZ) * 10)) * SegmentSteps;
    for (int i = 0; i <= steps; ++i) g.push_back(UpperTail(BottomGridZ + (TopGridZ - BottomGridZ) * i / steps));
  } else {
    g.push_back(1);
    for (std::size_t k = 1; k + 1 < NormalTailTable.size(); ++k) {
      const double upper = NormalTailTable[k], lower = NormalTailTable[k + 1];
      for (int i = 1; i <= SegmentSteps; ++i) g.push_back(upper + (lower - upper) * i / SegmentSteps);
    }
  }
  for (double p : FractileProbs)
    if (p < fit.Prob) g.push_back(p / fit.Prob);
  std::sort(g.begin(), g.end(), [](double a, double b) { return a > b; });
  g.erase(std::unique(g.begin(), g.end()), g.end());
  return g;
}

}  // namespace

ExceedanceFit FittedExceedance(const ComponentBlock& block) {
  ExceedanceFit fit;
  fit.Prob = block.Prob;
  fit.Shift = block.Cutoff;
  fit.Mean = block.Mean;
  fit.Present = block.Prob > 0 && block.Mean > 0;
  if (!fit.Present) return fit;
  // A quantity zero with probability 1 - p: mean = p m and variance
  // = p v + p (1 - p) m^2, with m and v those of the positive part.
  const double condMean = block.Mean / block.Prob;
  const double condVar = block.SD * block.SD / block.Prob - (1 - block.Prob) * condMean * condMean;
  try {
    LognormParam(condMean, condVar, block.Cutoff, fit.Mu, fit.Sigma);
    fit.Fitted = true;
  } catch (const ProgramEnd& end) {
    fit.Failure = end.message;
  }
  return fit;
}

ExceedanceFit ConditionalExceedance(const ExceedanceFit& fit) {
  ExceedanceFit conditional = fit;
  if (fit.Present) {
    conditional.Mean = fit.Mean / fit.Prob;
    conditional.Prob = 1;
  }
  return conditional;
}

double FittedFractile(const ExceedanceFit& fit, double p) {
  if (!fit.Fitted) return 0;
  if (fit.Prob != 1) return TableFractile(fit.Mu, fit.Sigma, fit.Prob, fit.Shift, p);
  for (std::size_t i = 0; i < FractileProbs.size(); ++i)
    if (p == FractileProbs[i]) return FittedFractiles(fit)[i];
  if (p >= 1) return fit.Shift;
  return fit.Shift + std::exp(UpperTailPoint(p) * fit.Sigma + fit.Mu);
}

FiveFractiles FittedFractiles(const ExceedanceFit& fit) {
  FiveFractiles fractiles{};
  if (fit.Fitted) LognormFractiles(fit.Mu, fit.Sigma, fit.Prob, fit.Shift, fractiles);
  return fractiles;
}

std::vector<CurvePoint> ExceedanceCurve(const ExceedanceFit& fit) {
  std::vector<CurvePoint> curve;
  if (!fit.Fitted) return curve;
  curve.push_back({0, 1});
  if (fit.Prob < 1) curve.push_back({0, fit.Prob});
  for (double g : TailProbabilities(fit)) {
    const double p = g * fit.Prob;
    curve.push_back({FittedFractile(fit, p), p});
  }
  return curve;
}

AggFileCurves ReadAggFileCurves(const std::string& hostPath) {
  if (!FileReadable(hostPath)) FatalError("Aggregation input file : \"" + hostPath + "\" does not exist");
  TextReader file;
  file.Open(hostPath);
  AggregateRecord units;
  ComponentData data;
  bool ok = true;
  ReadComponentFile(hostPath, file, 0, units, data, ok);
  if (!ok) FatalError("Input file \"" + hostPath + "\" is corrupt");
  file.Close();
  return {hostPath, data.Name.str(), units.UnitsCode, data.Blocks};
}
