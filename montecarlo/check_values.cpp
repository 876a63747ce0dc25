/*
 * Judges analytic values against simulated estimates and counts the failures. CheckValue tests
 * means, deviations and probabilities against the wide interval and sets marked, while
 * CheckFractile tests fractiles against the narrower interval and sets flagged. CheckPotential
 * joins the two for one sample: moments first, then the rank selection that reorders the sample,
 * then the fractiles. FlagsOf and MarksOf total the outcomes.
 */
#include "montecarlo/check_values.h"

#include <algorithm>
#include <cmath>

bool FractileFlagged(double analytic, const Interval& simulated, double tolerance) {
  // At an analytic 200 and a tolerance of 0.05 the margin is 10: a low bound of 208 passes (200 is
  // not below 198), one of 215 flags. An analytic 0 has no margin at all.
  const double margin = tolerance * std::fabs(analytic);
  return analytic < simulated.low - margin || analytic > simulated.high + margin;
}

std::optional<double> OutsideShare(double analytic, const Interval& simulated) {
  const double distance = analytic < simulated.low    ? simulated.low - analytic
                          : analytic > simulated.high ? analytic - simulated.high
                                                      : 0;
  // Tested before the zero check below, so that a 0 inside the interval gives a share of 0 rather
  // than none. An analytic 80 under a low bound of 100 gives 20 / 80 = 0.25.
  if (distance == 0) return 0.0;
  if (analytic == 0) return std::nullopt;
  return distance / std::fabs(analytic);
}

bool ValueMarked(double analytic, const Interval& wide, ValueKind kind) {
  if (kind != ValueKind::Exact && kind != ValueKind::UpperBound) return false;
  // The largest of the three magnitudes sets the scale, so an analytic 0 still gets a margin from
  // the bounds.
  const double margin = 1e-9 * std::max({std::fabs(analytic), std::fabs(wide.low), std::fabs(wide.high)});
  const bool below = analytic<wide.low - margin, above = analytic> wide.high + margin;
  return below || (kind == ValueKind::Exact && above);
}

CheckedValue CheckValue(double analytic, const Estimate& simulated, ValueKind kind) {
  return {analytic, simulated, kind, false, ValueMarked(analytic, simulated.wide, kind)};
}

CheckedValue CheckFractile(double analytic, const Estimate& simulated, double tolerance) {
  return {analytic, simulated, ValueKind::Fractile, FractileFlagged(analytic, simulated.interval, tolerance), false};
}

CheckedPotential CheckMoments(const SampleMoments& moments, std::int64_t sampleSize, const Estimate& probability,
                              const AnalyticPotential& analytic) {
  // The fractiles and the curve keep their defaults here; the caller fills them afterwards.
  CheckedPotential c;
  c.sampleSize = sampleSize;
  c.probability = CheckValue(analytic.probability, probability, analytic.probabilityKind);
  c.mean = CheckValue(analytic.mean, moments.mean, analytic.meanKind);
  c.sd = CheckValue(analytic.sd, moments.sd, analytic.sdKind);
  return c;
}

void CheckFractiles(const std::vector<double>& ranked, const AnalyticPotential& analytic, double tolerance, bool curve,
                    CheckedPotential& c) {
  for (std::size_t j = 0; j < ReportedPercents.size(); ++j)
    c.fractiles[j] = CheckFractile(analytic.fractiles[j], FractileOf(ranked, ReportedPercents[j]), tolerance);
  if (curve) c.exceedance = ExceedanceQuantiles(ranked);
}

CheckedPotential CheckPotential(std::vector<double>& sample, const Estimate& probability,
                                const AnalyticPotential& analytic, double tolerance, bool curve) {
  const std::int64_t n = static_cast<std::int64_t>(sample.size());
  CheckedPotential c = CheckMoments(MomentsOf(sample), n, probability, analytic);
  SelectRanks(sample, NeededRanks(n, curve));
  CheckFractiles(sample, analytic, tolerance, curve, c);
  return c;
}

int FlagsOf(const CheckedPotential& p) {
  int flags = 0;
  // A bool adds 0 or 1, so the total runs from 0 to 5.
  for (const CheckedValue& f : p.fractiles) flags += f.flagged;
  return flags;
}

int MarksOf(const CheckedPotential& p) { return p.probability.marked + p.mean.marked + p.sd.marked; }
