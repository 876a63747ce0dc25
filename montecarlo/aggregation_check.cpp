#include "montecarlo/aggregation_check.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregate_computation.h"
#include "common/numeric/lognormal.h"
#include "montecarlo/trial_blocks.h"

namespace {

void SimulateAggregationTrial(const FittedComponents& components, Generator& g, std::vector<double>& own,
                              AggregationTrial& t) {
  for (double& u : own) u = Uniform(g);
  const double shared = Uniform(g);
  for (int k = 0; k < CommodityCount; ++k) {
    for (std::size_t i = 0; i < components.size(); ++i) {
      const FittedComponent& c = components[i][k];
      t.independent[k] += ComponentAtExceedance(c, own[i]);
      t.independentPresent[k] = t.independentPresent[k] || own[i] < c.prob;
      t.lockstep[k] += ComponentAtExceedance(c, shared);
      t.lockstepPresent[k] = t.lockstepPresent[k] || shared < c.prob;
    }
  }
}

// The analytic values that the aggregation reports for one commodity: the
// conditional ones of DepAggregate, the unconditional fractiles of IndepAggregate.
void AnalyticPotentials(const AggregateRecord& dep, const AggregateRecord& ind, int k, AnalyticPotential& conditional,
                        AnalyticPotential& unconditional) {
  const AggCommodity& d = dep.Commodities[k];
  conditional = {d.Prob, d.CondMean, d.CondSD, d.Fractiles};
  unconditional = {d.Prob, d.UncondMean, d.UncondSD, ind.Commodities[k].Fractiles};
}

// One case (independent or lockstep) of one commodity beside the analytic
// aggregate at its dependency.
DependencyCheck CheckCase(const std::vector<AggregationTrial>& trials, int k, bool lockstep, const AggregateRecord& dep,
                          const AggregateRecord& ind, double tolerance) {
  std::vector<double> conditional, unconditional;
  unconditional.reserve(trials.size());
  for (const AggregationTrial& t : trials) {
    const double value = lockstep ? t.lockstep[k] : t.independent[k];
    if (lockstep ? t.lockstepPresent[k] : t.independentPresent[k]) conditional.push_back(value);
    unconditional.push_back(value);
  }
  AnalyticPotential cond, uncond;
  AnalyticPotentials(dep, ind, k, cond, uncond);
  const Estimate prob =
      ProportionOf(static_cast<std::int64_t>(conditional.size()), static_cast<std::int64_t>(trials.size()));
  return {CheckPotential(conditional, prob, cond, tolerance, true), CheckPotential(unconditional, prob, uncond, tolerance, true)};
}

// The two cases blended by d as the aggregation blends its values, within the
// interval that the cases' two intervals span.
CheckedValue Blend(const CheckedValue& independent, const CheckedValue& lockstep, double d, double analytic) {
  const Estimate& a = independent.simulated;
  const Estimate& b = lockstep.simulated;
  return {analytic,
          {a.value + (b.value - a.value) * d,
           {std::min(a.interval.low, b.interval.low), std::max(a.interval.high, b.interval.high)}, {}},
          ValueKind::Interpolated};
}

CheckedPotential BlendPotential(const CheckedPotential& independent, const CheckedPotential& lockstep, double d,
                                const AnalyticPotential& analytic, double tolerance) {
  CheckedPotential c;
  c.sampleSize = independent.sampleSize;
  c.probability = Blend(independent.probability, lockstep.probability, d, analytic.probability);
  c.mean = Blend(independent.mean, lockstep.mean, d, analytic.mean);
  c.sd = Blend(independent.sd, lockstep.sd, d, analytic.sd);
  for (std::size_t j = 0; j < c.fractiles.size(); ++j) {
    c.fractiles[j] = Blend(independent.fractiles[j], lockstep.fractiles[j], d, analytic.fractiles[j]);
    c.fractiles[j].flagged = FractileFlagged(c.fractiles[j].analytic, c.fractiles[j].simulated.interval, tolerance);
  }
  for (std::size_t j = 0; j < independent.exceedance.size() && j < lockstep.exceedance.size(); ++j)
    c.exceedance.push_back(independent.exceedance[j] + (lockstep.exceedance[j] - independent.exceedance[j]) * d);
  return c;
}

int FlagsOf(const DependencyCheck& c) { return FlagsOf(c.conditional) + FlagsOf(c.unconditional); }

}  // namespace

FittedComponent FitComponent(const ComponentBlock& block) {
  FittedComponent c;
  c.prob = block.Prob;
  c.cutoff = block.Cutoff;
  c.sized = block.Mean != 0 && block.Prob != 0;
  if (c.sized) {
    AggCommodity moments;
    moments.UncondMean = block.Mean;
    moments.Prob = block.Prob;
    CondAggParams(moments, block.SD * block.SD);
    LognormParam(moments.CondMean, moments.CondVar, block.Cutoff, c.mu, c.sigma);
  }
  return c;
}

double ComponentAtExceedance(const FittedComponent& c, double u) {
  if (!c.sized || u >= c.prob) return 0;
  return c.cutoff + std::exp(c.mu + c.sigma * gsl_cdf_ugaussian_Qinv(u / c.prob));
}

std::vector<AggregationTrial> SimulateAggregation(const FittedComponents& components, std::int64_t trials,
                                                  std::uint64_t seed, int jobs) {
  std::vector<AggregationTrial> out(static_cast<std::size_t>(std::max<std::int64_t>(trials, 0)));
  ForEachBlock(trials, seed, jobs, [&](Generator& g, std::int64_t first, std::int64_t last) {
    std::vector<double> own(components.size());
    for (std::int64_t i = first; i < last; ++i)
      SimulateAggregationTrial(components, g, own, out[static_cast<std::size_t>(i)]);
  });
  return out;
}

const DependencyCheck& AnalysedCase(const AggregationCheckReport& report, Commodity k) {
  const AggregationCommodityCheck& c = report.commodities[k];
  if (report.blended) return c.blend;
  return report.dependency >= 1 ? c.lockstep : c.independent;
}

void CompareWithAggregation(const std::vector<ComponentData>& components, const AggregateRecord& depAggregate,
                            const AggregateRecord& indepAggregate, const std::vector<AggregationTrial>& trials,
                            double tolerance, AggregationCheckReport& report) {
  const double dependency = depAggregate.Dependency;
  AggregateRecord dep0, ind0, dep1, ind1;
  AggregateComponents(components, 0, dep0, ind0);
  AggregateComponents(components, 1, dep1, ind1);
  report.dependency = dependency;
  report.blended = dependency > 0 && dependency < 1;
  report.componentCount = static_cast<int>(components.size());
  report.flaggedCount = 0;
  for (int k = 0; k < CommodityCount; ++k) {
    AggregationCommodityCheck& c = report.commodities[k];
    c.independent = CheckCase(trials, k, false, dep0, ind0, tolerance);
    c.lockstep = CheckCase(trials, k, true, dep1, ind1, tolerance);
    report.flaggedCount += FlagsOf(c.independent) + FlagsOf(c.lockstep);
    if (!report.blended) continue;
    AnalyticPotential cond, uncond;
    AnalyticPotentials(depAggregate, indepAggregate, k, cond, uncond);
    c.blend = {BlendPotential(c.independent.conditional, c.lockstep.conditional, dependency, cond, tolerance),
               BlendPotential(c.independent.unconditional, c.lockstep.unconditional, dependency, uncond, tolerance)};
    report.flaggedCount += FlagsOf(c.blend);
  }
}

void CheckAggregatedComponents(const std::string& fileName, const std::vector<ComponentData>& components,
                               const AggregateRecord& depAggregate, const AggregateRecord& indepAggregate,
                               const CheckOptions& options, AggregationCheckReport& report) {
  report = AggregationCheckReport{};
  report.fileName = fileName;
  report.options = options;
  report.projectName = depAggregate.ProjectName.str();
  report.aggregationName = depAggregate.AggregationName.str();
  report.unitsCode = depAggregate.UnitsCode;
  FittedComponents fitted(components.size());
  for (std::size_t i = 0; i < components.size(); ++i)
    for (int k = 0; k < CommodityCount; ++k) fitted[i][k] = FitComponent(components[i].Blocks[k]);
  const std::vector<AggregationTrial> trials =
      SimulateAggregation(fitted, options.trials, options.seed, JobsFor(options.jobs));
  CompareWithAggregation(components, depAggregate, indepAggregate, trials, options.tolerance, report);
}
