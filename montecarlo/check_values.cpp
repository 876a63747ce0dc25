#include "montecarlo/check_values.h"

#include <algorithm>
#include <cmath>

bool FractileFlagged(double analytic, const Interval& simulated, double tolerance) {
  const double margin = tolerance * std::fabs(analytic);
  return analytic < simulated.low - margin || analytic > simulated.high + margin;
}

std::optional<double> OutsideShare(double analytic, const Interval& simulated) {
  const double distance = analytic < simulated.low    ? simulated.low - analytic
                          : analytic > simulated.high ? analytic - simulated.high
                                                      : 0;
  if (distance == 0) return 0.0;
  if (analytic == 0) return std::nullopt;
  return distance / std::fabs(analytic);
}

CheckedPotential CheckPotential(std::vector<double>& sample, const Estimate& probability,
                                const AnalyticPotential& analytic, double tolerance) {
  CheckedPotential c;
  c.sampleSize = static_cast<std::int64_t>(sample.size());
  c.probability = {analytic.probability, probability, false};
  const SampleMoments m = MomentsOf(sample);
  c.mean = {analytic.mean, m.mean, false};
  c.sd = {analytic.sd, m.sd, false};
  std::sort(sample.begin(), sample.end());
  for (std::size_t j = 0; j < ReportedPercents.size(); ++j) {
    CheckedValue& f = c.fractiles[j];
    f = {analytic.fractiles[j], FractileOf(sample, ReportedPercents[j]), false};
    f.flagged = FractileFlagged(f.analytic, f.simulated.interval, tolerance);
  }
  c.exceedance = ExceedanceQuantiles(sample);
  return c;
}

int FlagsOf(const CheckedPotential& p) {
  int flags = 0;
  for (const CheckedValue& f : p.fractiles) flags += f.flagged;
  return flags;
}
