#include "montecarlo/play_check.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Elements 1 to 5 of the seven-fractile set, in the order of ReportedPercents; the two extremes
// are left out.
ReportedFractiles Reported(const FractileSet& f) { return {f[1], f[2], f[3], f[4], f[5]}; }

// One of a commodity's two potentials: given accumulations of it (the "(B)"
// potential, whose sample holds the trials with accumulations) or
// unconditional (every trial, 0 where the play is absent).
struct Potential {
  Commodity k = Oil;
  bool conditional = false;
};

// Calls f with the sample's values in trial order, and gives back the
// number of trials that count towards the potential's probability: those
// with accumulations of the commodity, and for the unconditional potential
// only those among them in which the play is present.
template <class F>
std::int64_t ForEachValue(const PlayInput& play, const std::vector<PlayTrial>& trials, Potential p, const F& f) {
  std::int64_t present = 0;
  for (const PlayTrial& t : trials) {
    const CommodityDraw d = CommodityOfTrial(play, t, p.k);
    present += d.count > 0 && (p.conditional || t.present);
    if (!p.conditional)
      f(t.present ? d.potential : 0);
    else if (d.count > 0)
      f(d.potential);
  }
  return present;
}

AnalyticPotential AnalyticOf(const CommodityResult& r, bool conditional) {
  if (conditional) return {r.CondPlayProb, r.CondBPlayMean, r.CondBPlaySD, Reported(r.CondBFractiles)};
  return {r.UncondPlayProb, r.UncondPlayMean, r.UncondPlaySD, Reported(r.UncondFractiles)};
}

CheckedPotential& CheckedOf(CheckReport& report, Potential p) {
  CommodityCheck& c = report.commodities[p.k];
  return p.conditional ? c.conditional : c.unconditional;
}

// A potential of its own order: its sample taken, its moments in trial
// order, its needed ranks selected.
void CheckOwnOrdering(const PlayInput& play, const CommodityResults& results, const std::vector<PlayTrial>& trials,
                      Potential p, double tolerance, bool curve, CheckReport& report) {
  std::vector<double> sample;
  const std::int64_t n = static_cast<std::int64_t>(trials.size());
  const std::int64_t present = ForEachValue(play, trials, p, [](double) {});
  sample.reserve(static_cast<std::size_t>(p.conditional ? present : n));
  ForEachValue(play, trials, p, [&](double x) { sample.push_back(x); });
  CheckedOf(report, p) =
      CheckPotential(sample, ProportionOf(present, n), AnalyticOf(results[p.k], p.conditional), tolerance, curve);
}

// A potential that repeats another's order: its moments from the trials, in
// their order; its fractiles follow from the other's (RepeatedFractiles).
void CheckRepeatedMoments(const PlayInput& play, const CommodityResults& results, const std::vector<PlayTrial>& trials,
                          Potential p, CheckReport& report) {
  std::int64_t present = 0, size = 0;
  const SampleMoments m = MomentsOfValues([&](auto&& f) {
    size = 0;
    present = ForEachValue(play, trials, p, [&](double x) {
      ++size;
      f(x);
    });
  });
  CheckedOf(report, p) = CheckMoments(m, size, ProportionOf(present, static_cast<std::int64_t>(trials.size())),
                                      AnalyticOf(results[p.k], p.conditional));
}

Estimate Repeated(const PlayInput& play, Commodity k, const Estimate& e) {
  auto at = [&](double x) { return RepeatedPotential(play, k, x); };
  return {at(e.value), {at(e.interval.low), at(e.interval.high)}, {}};
}

// The fractiles of a potential whose order repeats that of the same
// potential of base: base's order statistics, each converted.
void RepeatedFractiles(const PlayInput& play, const CommodityResults& results, Potential p, Commodity base,
                       double tolerance, CheckReport& report) {
  const CheckedPotential& from = CheckedOf(report, {base, p.conditional});
  CheckedPotential& c = CheckedOf(report, p);
  const AnalyticPotential analytic = AnalyticOf(results[p.k], p.conditional);
  for (std::size_t j = 0; j < c.fractiles.size(); ++j)
    c.fractiles[j] = CheckFractile(analytic.fractiles[j], Repeated(play, p.k, from.fractiles[j].simulated), tolerance);
  c.exceedance.clear();
  for (double x : from.exceedance) c.exceedance.push_back(RepeatedPotential(play, p.k, x));
}

void CheckNumberOfAccumulations(const PlayInput& play, const CommodityResult& r, const std::vector<PlayTrial>& trials,
                                Commodity k, CommodityCheck& c) {
  const SampleMoments m = MomentsOfValues([&](auto&& f) {
    for (const PlayTrial& t : trials) f(CommodityOfTrial(play, t, k).count);
  });
  // A skipped estimate leaves the number of a commodity that accumulations
  // hold at 0 (an estimate that runs gives at least the accumulation
  // probability times one).
  const ValueKind kind = r.AccumProb > 0 && r.NumMean == 0 ? ValueKind::NotEstimated : ValueKind::Exact;
  c.numMean = CheckValue(r.NumMean, m.mean, kind);
  c.numSD = CheckValue(r.NumSD, m.sd, kind);
}

int CountFlags(const CheckReport& report) {
  int flags = 0;
  for (const CommodityCheck& c : report.commodities) flags += FlagsOf(c.conditional) + FlagsOf(c.unconditional);
  return flags;
}

int CountMarks(const CheckReport& report) {
  int marks = 0;
  for (const CommodityCheck& c : report.commodities)
    marks += c.numMean.marked + c.numSD.marked + MarksOf(c.conditional) + MarksOf(c.unconditional);
  return marks;
}

}  // namespace

void CompareWithAssessment(const PlayInput& play, const CommodityResults& results, const std::vector<PlayTrial>& trials,
                           double tolerance, bool curves, int jobs, CheckReport& report) {
  report.playName = play.PlayName.str();
  report.unitsCode = play.UnitsCode;
  // The samples to take first (the unconditional ones are the largest), then
  // the work that holds none.
  std::vector<std::function<void()>> work;
  std::vector<std::pair<Potential, Commodity>> repeated;
  for (bool conditional : {false, true})
    for (int i = 0; i < CommodityCount; ++i) {
      const Potential p{static_cast<Commodity>(i), conditional};
      const bool curve = curves && !conditional;
      const Commodity base = OrderingOf(play, p.k);
      if (base == p.k)
        work.push_back([&, p, curve] { CheckOwnOrdering(play, results, trials, p, tolerance, curve, report); });
      else
        repeated.push_back({p, base});
    }
  for (const auto& entry : repeated)
    work.push_back([&, p = entry.first] { CheckRepeatedMoments(play, results, trials, p, report); });
  for (int i = 0; i < CommodityCount; ++i)
    work.push_back([&, i] {
      const Commodity k = static_cast<Commodity>(i);
      CheckNumberOfAccumulations(play, results[k], trials, k, report.commodities[k]);
    });
  ForEachTask(static_cast<std::int64_t>(work.size()), std::min(jobs, HeldSamples),
              [&](std::int64_t i) { work[static_cast<std::size_t>(i)](); });
  for (const auto& [p, base] : repeated) RepeatedFractiles(play, results, p, base, tolerance, report);
  report.flaggedCount = CountFlags(report);
  report.markedCount = CountMarks(report);
}

void CheckAssessedPlay(const std::string& fileName, const PlayInput& play, const CommodityResults& results,
                       const CheckOptions& options, CheckReport& report) {
  report = CheckReport{};
  report.fileName = fileName;
  report.options = options;
  const int jobs = JobsFor(options.jobs);
  const std::vector<PlayTrial> trials = SimulatePlay(play, options.trials, options.seed, jobs, {}, options.trialsDone);
  CompareWithAssessment(play, results, trials, options.tolerancePercent / 100, options.curves, jobs, report);
}
