#include "montecarlo/play_check.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "common/platform/files/text_files.h"
#include "play/engine/assessment.h"

namespace {

CheckedValue Checked(double analytic, const Estimate& simulated) { return {analytic, simulated, false}; }

// The probability, moments and fractiles of one simulated potential beside the
// analytic ones; the sample is sorted here.
CheckedPotential CheckPotential(std::vector<double>& sample, const Estimate& probability, double analyticProb,
                                double analyticMean, double analyticSD, const FractileSet& analyticFractiles,
                                double tolerance) {
  CheckedPotential c;
  c.sampleSize = static_cast<std::int64_t>(sample.size());
  c.probability = Checked(analyticProb, probability);
  const SampleMoments m = MomentsOf(sample);
  c.mean = Checked(analyticMean, m.mean);
  c.sd = Checked(analyticSD, m.sd);
  std::sort(sample.begin(), sample.end());
  for (std::size_t j = 0; j < ReportedPercents.size(); ++j) {
    CheckedValue& f = c.fractiles[j];
    f = Checked(analyticFractiles[j + 1], FractileOf(sample, ReportedPercents[j]));
    f.flagged = FractileFlagged(f.analytic, f.simulated.interval, tolerance);
  }
  return c;
}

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
  c.conditional = CheckPotential(conditional, condProb, r.CondPlayProb, r.CondBPlayMean, r.CondBPlaySD,
                                 r.CondBFractiles, tolerance);
  c.unconditional = CheckPotential(unconditional, ProportionOf(presentHits, n), r.UncondPlayProb,
                                   r.UncondPlayMean, r.UncondPlaySD, r.UncondFractiles, tolerance);
  return c;
}

int CountFlags(const CheckReport& report) {
  int flags = 0;
  for (const CommodityCheck& c : report.commodities)
    for (const CheckedPotential* p : {&c.conditional, &c.unconditional})
      for (const CheckedValue& f : p->fractiles) flags += f.flagged;
  return flags;
}

int JobsFor(int requested) {
  if (requested > 0) return requested;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

bool FractileFlagged(double analytic, const Interval& simulated, double tolerance) {
  const double margin = tolerance * std::fabs(analytic);
  return analytic < simulated.low - margin || analytic > simulated.high + margin;
}

void CompareWithAssessment(const PlayInput& play, const CommodityResults& results,
                           const std::vector<PlayTrial>& trials, double tolerance, CheckReport& report) {
  report.playName = play.PlayName.str();
  report.unitsCode = play.UnitsCode;
  for (int k = 0; k < CommodityCount; ++k)
    report.commodities[k] = CheckCommodity(static_cast<Commodity>(k), results[k], trials, tolerance);
  report.flaggedCount = CountFlags(report);
}

ProgramEnd CheckPlay(const std::string& hostPath, const CheckOptions& options, CheckReport& report) {
  report = CheckReport{};
  report.fileName = hostPath;
  report.options = options;
  try {
    PlayInput play;
    TextReader file;
    file.Open(hostPath);
    ReadPlayInput(file, play);
    file.Close();
    CommodityResults results;
    CommoditySetup(play, results);
    SilentProgress progress;
    AssessCommodities(play, hostPath, 'N', results, progress);
    const std::vector<PlayTrial> trials = SimulatePlay(play, options.trials, options.seed, JobsFor(options.jobs));
    CompareWithAssessment(play, results, trials, options.tolerance, report);
  } catch (const ProgramEnd& end) {
    return end;
  }
  return {};
}
