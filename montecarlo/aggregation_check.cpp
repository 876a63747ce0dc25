#include "montecarlo/aggregation_check.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregate_computation.h"
#include "common/numeric/lognormal.h"
#include "montecarlo/trial_blocks.h"

namespace {

// The weight of each component's own normal in a copula: what its loadings
// leave of a unit variance.
std::vector<double> OwnWeights(const Dependence& dependence) {
  std::vector<double> own;
  for (const std::vector<Loading>& row : dependence.loadings) {
    double shared = 0;
    for (const Loading& l : row) shared += l.weight * l.weight;
    own.push_back(std::sqrt(std::max(1 - shared, 0.0)));
  }
  return own;
}

double StandardNormal(Generator& g) { return gsl_cdf_ugaussian_Pinv(Uniform(g)); }

// What a trial needs of each component beyond its fit: its largest
// probability over the commodities (an exceedance at or above it leaves
// every commodity absent), the normal score below which a copula's Z
// certainly gives such an exceedance (a margin of 1e-6 keeps the tail
// computed where rounding could put it on either side; none near 1), and
// its distinct probabilities, each commodity's among them: the commodities
// of one probability share the normal score of the exceedance within it.
struct ComponentPlan {
  double largestProb = 0;
  double absentBelow = -std::numeric_limits<double>::infinity();
  std::array<double, CommodityCount> probs{};
  int probCount = 0;
  std::array<int, CommodityCount> probOf{};
};

std::vector<ComponentPlan> PlansOf(const FittedComponents& components) {
  std::vector<ComponentPlan> plans(components.size());
  for (std::size_t i = 0; i < components.size(); ++i) {
    ComponentPlan& plan = plans[i];
    for (int k = 0; k < CommodityCount; ++k) {
      const double prob = components[i][k].prob;
      plan.largestProb = std::max(plan.largestProb, prob);
      int slot = 0;
      while (slot < plan.probCount && plan.probs[slot] != prob) ++slot;
      if (slot == plan.probCount) plan.probs[plan.probCount++] = prob;
      plan.probOf[k] = slot;
    }
    if (plan.largestProb < 1 - 1e-6) plan.absentBelow = gsl_cdf_ugaussian_Qinv(plan.largestProb) - 1e-6;
  }
  return plans;
}

// The components' exceedances of one trial, its draws always in this order:
// for the mixture, the uniform that chooses the kind of trial, then the
// shared uniform or one per component; for the copula, the factors, then
// each component's own normal (or, without a loading row, its uniform). A
// component that no commodity can be present in is given the exceedance 1.
void DrawExceedances(const Dependence& dependence, const std::vector<double>& own,
                     const std::vector<ComponentPlan>& plans, Generator& g, std::vector<double>& factors,
                     std::vector<double>& exceedance) {
  if (dependence.model == DependenceModel::Mixture) {
    if (Uniform(g) < dependence.lockstepShare)
      std::fill(exceedance.begin(), exceedance.end(), Uniform(g));
    else
      for (double& u : exceedance) u = Uniform(g);
    return;
  }
  for (double& y : factors) y = StandardNormal(g);
  for (std::size_t i = 0; i < exceedance.size(); ++i) {
    const std::vector<Loading>& row = dependence.loadings[i];
    if (row.empty()) {
      exceedance[i] = Uniform(g);
      continue;
    }
    double z = own[i] * StandardNormal(g);
    for (const Loading& l : row) z += l.weight * factors[l.factor];
    // The upper tail P(Z > z) = erfc(z / sqrt 2) / 2. An exceedance of 0 would
    // be an infinite value: the smallest positive one stands for it.
    exceedance[i] = z <= plans[i].absentBelow
                        ? 1
                        : std::max(std::erfc(z / std::numbers::sqrt2) / 2, std::numeric_limits<double>::min());
  }
}

double ValueAtScore(const FittedComponent& c, double score) { return c.cutoff + std::exp(c.mu + c.sigma * score); }

// Each commodity's sum over the components in their order; the normal score
// of a component's exceedance within its present part is computed once for
// the commodities that share a probability.
void AddComponents(const FittedComponents& components, const std::vector<ComponentPlan>& plans,
                   const std::vector<double>& exceedance, std::size_t trial, AggregationSample& sample) {
  std::array<double, CommodityCount> sums{}, scores{};
  std::uint8_t present = 0;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const double u = exceedance[i];
    const ComponentPlan& plan = plans[i];
    if (u >= plan.largestProb) continue;
    for (int s = 0; s < plan.probCount; ++s)
      if (u < plan.probs[s]) scores[s] = gsl_cdf_ugaussian_Qinv(u / plan.probs[s]);
    for (int k = 0; k < CommodityCount; ++k) {
      const FittedComponent& c = components[i][k];
      if (u >= c.prob) continue;
      present = static_cast<std::uint8_t>(present | (1u << k));
      if (c.sized) sums[k] += ValueAtScore(c, scores[plan.probOf[k]]);
    }
  }
  for (int k = 0; k < CommodityCount; ++k) sample.sums[k][trial] = sums[k];
  sample.present[trial] = present;
}

// The analytic values that the aggregation reports for one commodity: the
// conditional ones of DepAggregate, the unconditional fractiles of
// IndepAggregate, with what each is to the simulated model.
void AnalyticPotentials(const AggregateRecord& dep, const AggregateRecord& ind, int k, const CaseKinds& kinds,
                        AnalyticPotential& conditional, AnalyticPotential& unconditional) {
  const AggCommodity& d = dep.Commodities[k];
  conditional = {d.Prob, d.CondMean, d.CondSD, d.Fractiles, kinds.probability, kinds.conditionalMean, kinds.sd};
  unconditional = {
      d.Prob,  d.UncondMean, d.UncondSD, ind.Commodities[k].Fractiles, kinds.probability, kinds.unconditionalMean,
      kinds.sd};
}

int FlagsOf(const DependencyCheck& c) { return FlagsOf(c.conditional) + FlagsOf(c.unconditional); }

// The probability, shown once, is the conditional potential's.
int MarksOf(const DependencyCheck& c) {
  return MarksOf(c.conditional) + c.unconditional.mean.marked + c.unconditional.sd.marked;
}

Dependence DependenceAt(DependenceModel model, double d, std::size_t components) {
  return model == DependenceModel::GaussianCopula ? EquicorrelatedCopula(components, d) : MixtureDependence(d);
}

}  // namespace

FittedComponent FitComponent(const ComponentBlock& block) {
  FittedComponent c;
  c.prob = block.Prob;
  c.cutoff = block.Cutoff;
  // A zero mean or probability leaves nothing to fit, so both fitting calls are skipped and mu and
  // sigma stay 0, which ComponentAtExceedance never reads for such a component.
  c.sized = block.Mean != 0 && block.Prob != 0;
  if (c.sized) {
    AggCommodity moments;
    moments.UncondMean = block.Mean;
    moments.Prob = block.Prob;
    // CondAggParams takes the variance, hence the square. It must run before LognormParam, which
    // uses the conditional mean and variance held in moments.
    CondAggParams(moments, block.SD * block.SD);
    LognormParam(moments.CondMean, moments.CondVar, block.Cutoff, c.mu, c.sigma);
  }
  return c;
}

FittedComponents FitComponents(const std::vector<ComponentData>& components) {
  FittedComponents fitted(components.size());
  for (std::size_t i = 0; i < components.size(); ++i)
    for (int k = 0; k < CommodityCount; ++k) fitted[i][k] = FitComponent(components[i].Blocks[k]);
  return fitted;
}

double ComponentAtExceedance(const FittedComponent& c, double u) {
  if (!c.sized || u >= c.prob) return 0;
  return ValueAtScore(c, gsl_cdf_ugaussian_Qinv(u / c.prob));
}

Dependence MixtureDependence(double d) {
  Dependence dependence;
  dependence.lockstepShare = d;
  return dependence;
}

Dependence EquicorrelatedCopula(std::size_t components, double rho) {
  Dependence dependence;
  dependence.model = DependenceModel::GaussianCopula;
  dependence.factorCount = 1;
  dependence.loadings.assign(components, {Loading{0, std::sqrt(rho)}});
  return dependence;
}

AggregationSample SimulateAggregation(const FittedComponents& components, const Dependence& dependence,
                                      std::int64_t trials, std::uint64_t seed, int jobs, const TrialsDone& done) {
  const std::size_t n = static_cast<std::size_t>(std::max<std::int64_t>(trials, 0));
  AggregationSample sample;
  for (std::vector<double>& sums : sample.sums) sums.assign(n, 0);
  sample.present.assign(n, 0);
  const std::vector<double> own = OwnWeights(dependence);
  const std::vector<ComponentPlan> plans = PlansOf(components);
  ForEachBlock(
      trials, seed, jobs,
      [&](Generator& g, std::int64_t first, std::int64_t last) {
        std::vector<double> exceedance(components.size()), factors(dependence.factorCount);
        for (std::int64_t i = first; i < last; ++i) {
          DrawExceedances(dependence, own, plans, g, factors, exceedance);
          AddComponents(components, plans, exceedance, static_cast<std::size_t>(i), sample);
        }
      },
      done);
  return sample;
}

// The result refers into report, so report must outlive its use.
const DependencyCheck& AnalysedCase(const AggregationCheckReport& report, Commodity k) {
  const AggregationCommodityCheck& c = report.commodities[k];
  if (report.blended) return c.blend;
  return report.dependency >= 1 ? c.lockstep : c.independent;
}

CaseKinds KindsOf(const Dependence& dependence) {
  CaseKinds kinds;
  if (dependence.model == DependenceModel::GaussianCopula) {
    kinds.probability = kinds.conditionalMean = kinds.sd = ValueKind::Interpolated;
  } else if (dependence.lockstepShare >= 1) {
    kinds.sd = ValueKind::UpperBound;
  } else if (dependence.lockstepShare > 0) {
    kinds.sd = ValueKind::Interpolated;
  }
  return kinds;
}

DependencyCheck CompareWithSample(AggregationSample& sample, Commodity k, const AggregateRecord& depAggregate,
                                  const AggregateRecord& indepAggregate, const CaseKinds& kinds, double tolerance,
                                  bool curve) {
  std::vector<double>& sums = sample.sums[k];
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << k);
  std::int64_t present = 0;
  for (std::uint8_t p : sample.present) present += (p & bit) != 0;
  std::vector<double> conditional;
  conditional.reserve(static_cast<std::size_t>(present));
  for (std::size_t i = 0; i < sums.size(); ++i)
    if (sample.present[i] & bit) conditional.push_back(sums[i]);
  AnalyticPotential cond, uncond;
  AnalyticPotentials(depAggregate, indepAggregate, k, kinds, cond, uncond);
  const Estimate prob = ProportionOf(present, static_cast<std::int64_t>(sums.size()));
  DependencyCheck c{CheckPotential(conditional, prob, cond, tolerance, false),
                    CheckPotential(sums, prob, uncond, tolerance, curve)};
  std::vector<double>().swap(sums);
  return c;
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
  report.dependency = depAggregate.Dependency;
  report.blended = BlendChecked(report.dependency);
  report.componentCount = static_cast<int>(components.size());
  const FittedComponents fitted = FitComponents(components);
  AggregateRecord dep0, ind0, dep1, ind1;
  AggregateComponents(components, 0, dep0, ind0);
  AggregateComponents(components, 1, dep1, ind1);
  struct Case {
    DependencyCheck AggregationCommodityCheck::*check;
    Dependence dependence;
    const AggregateRecord *dep, *ind;
  };
  std::vector<Case> cases = {{&AggregationCommodityCheck::independent, MixtureDependence(0), &dep0, &ind0},
                             {&AggregationCommodityCheck::lockstep, MixtureDependence(1), &dep1, &ind1}};
  if (report.blended)
    cases.push_back({&AggregationCommodityCheck::blend,
                     DependenceAt(options.model, report.dependency, components.size()), &depAggregate,
                     &indepAggregate});
  const int jobs = JobsFor(options.jobs);
  for (const Case& c : cases) {
    AggregationSample sample =
        SimulateAggregation(fitted, c.dependence, options.trials, options.seed, jobs, options.trialsDone);
    const CaseKinds kinds = KindsOf(c.dependence);
    ForEachTask(CommodityCount, std::min(jobs, HeldSamples), [&](std::int64_t k) {
      DependencyCheck& checked = report.commodities[static_cast<std::size_t>(k)].*c.check;
      checked = CompareWithSample(sample, static_cast<Commodity>(k), *c.dep, *c.ind, kinds,
                                  options.tolerancePercent / 100, options.curves);
    });
    for (const AggregationCommodityCheck& k : report.commodities) {
      report.flaggedCount += FlagsOf(k.*c.check);
      report.markedCount += MarksOf(k.*c.check);
    }
  }
}
