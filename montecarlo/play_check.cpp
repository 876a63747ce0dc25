#include "montecarlo/play_check.h"

#include <vector>

namespace {

CheckedValue Checked(double analytic, const Estimate& simulated) { return {analytic, simulated, false}; }

ReportedFractiles Reported(const FractileSet& f) { return {f[1], f[2], f[3], f[4], f[5]}; }

CommodityCheck CheckCommodity(Commodity k, const CommodityResult& r, const std::vector<PlayTrial>& trials,
                              double tolerance) {
  std::vector<double> counts, conditional, unconditional;
  counts.reserve(trials.size());
  unconditional.reserve(trials.size());
  std::int64_t presentHits = 0;
  for (const PlayTrial& t : trials) {
    const bool some = t.counts[k] > 0;
    counts.push_back(t.counts[k]);
    if (some) conditional.push_back(t.potentials[k]);
    unconditional.push_back(t.present ? t.potentials[k] : 0);
    presentHits += some && t.present;
  }
  const std::int64_t n = static_cast<std::int64_t>(trials.size());
  CommodityCheck c;
  const SampleMoments num = MomentsOf(counts);
  c.numMean = Checked(r.NumMean, num.mean);
  c.numSD = Checked(r.NumSD, num.sd);
  const Estimate condProb = ProportionOf(static_cast<std::int64_t>(conditional.size()), n);
  c.conditional = CheckPotential(
      conditional, condProb, {r.CondPlayProb, r.CondBPlayMean, r.CondBPlaySD, Reported(r.CondBFractiles)}, tolerance);
  c.unconditional =
      CheckPotential(unconditional, ProportionOf(presentHits, n),
                     {r.UncondPlayProb, r.UncondPlayMean, r.UncondPlaySD, Reported(r.UncondFractiles)}, tolerance);
  return c;
}

int CountFlags(const CheckReport& report) {
  int flags = 0;
  for (const CommodityCheck& c : report.commodities) flags += FlagsOf(c.conditional) + FlagsOf(c.unconditional);
  return flags;
}

}  // namespace

void CompareWithAssessment(const PlayInput& play, const CommodityResults& results, const std::vector<PlayTrial>& trials,
                           double tolerance, CheckReport& report) {
  report.playName = play.PlayName.str();
  report.unitsCode = play.UnitsCode;
  for (int k = 0; k < CommodityCount; ++k)
    report.commodities[k] = CheckCommodity(static_cast<Commodity>(k), results[k], trials, tolerance);
  report.flaggedCount = CountFlags(report);
}

void CheckAssessedPlay(const std::string& fileName, const PlayInput& play, const CommodityResults& results,
                       const CheckOptions& options, CheckReport& report) {
  report = CheckReport{};
  report.fileName = fileName;
  report.options = options;
  const std::vector<PlayTrial> trials = SimulatePlay(play, options.trials, options.seed, JobsFor(options.jobs));
  CompareWithAssessment(play, results, trials, options.tolerance, report);
}
