/*
 * Simulates the sum of an aggregation's components for each commodity under a given copula and
 * turns the result into aggregate records. SimulateCorrelatedAggregate fits the components, draws
 * all the trials at once, then summarises the commodities in parallel, releasing each one's sums
 * on the way. CorrelatedAggregateRecords takes that summary and combines it with a run of the
 * independent aggregation.
 */
#include "montecarlo/correlated_aggregation.h"

#include <algorithm>
#include <iterator>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregate_computation.h"
#include "montecarlo/trial_blocks.h"

namespace {

// Reorders the sample in place, since FractileOf reads ranks that SelectRanks must first have put
// in position.
std::array<Estimate, 5> FractilesOf(std::vector<double>& sample) {
  SelectRanks(sample, NeededRanks(static_cast<std::int64_t>(sample.size()), false));
  std::array<Estimate, 5> fractiles{};
  for (std::size_t j = 0; j < ReportedPercents.size(); ++j) fractiles[j] = FractileOf(sample, ReportedPercents[j]);
  return fractiles;
}

// One commodity's sums of every trial, used up: its moments, then the trials
// in which it is present, then the ranks the fractiles read.
CorrelatedCommodity Summarise(std::vector<double>& sums, double mean) {
  CorrelatedCommodity c;
  c.mean = mean;
  c.sd = MomentsOf(sums).sd;
  std::vector<double> present;
  std::copy_if(sums.begin(), sums.end(), std::back_inserter(present), [](double x) { return x > 0; });
  c.probability = ProportionOf(static_cast<std::int64_t>(present.size()), static_cast<std::int64_t>(sums.size()));
  c.fractiles = FractilesOf(sums);
  // Swapping with an empty vector gives the memory back before the second selection; clear() would
  // keep the capacity.
  std::vector<double>().swap(sums);
  c.conditionalFractiles = FractilesOf(present);
  return c;
}

FiveFractiles ValuesOf(const std::array<Estimate, 5>& estimates) {
  FiveFractiles values{};
  for (std::size_t j = 0; j < estimates.size(); ++j) values[j] = estimates[j].value;
  return values;
}

}  // namespace

CorrelatedAggregate SimulateCorrelatedAggregate(const std::vector<ComponentData>& components, const Dependence& copula,
                                                std::int64_t trials, std::uint64_t seed, int jobs) {
  const FittedComponents fitted = FitComponents(components);
  std::array<double, CommodityCount> means{};
  for (const ComponentData& component : components)
    for (int k = 0; k < CommodityCount; ++k) means[k] += component.Blocks[k].Mean;
  AggregationSample sample = SimulateAggregation(fitted, copula, trials, seed, jobs);
  // Presence is judged below from sums above zero, so these bytes can be released early.
  std::vector<std::uint8_t>().swap(sample.present);
  CorrelatedAggregate aggregate;
  aggregate.trials = trials;
  aggregate.seed = seed;
  // Each task touches only its own commodity's sums and result, so no lock is needed. The thread
  // cap also limits how many copies of present trials exist at once.
  ForEachTask(CommodityCount, std::min(jobs, HeldSamples), [&](std::int64_t k) {
    const std::size_t c = static_cast<std::size_t>(k);
    aggregate.commodities[c] = Summarise(sample.sums[c], means[c]);
  });
  return aggregate;
}

void CorrelatedAggregateRecords(const std::vector<ComponentData>& components, const CorrelatedAggregate& aggregate,
                                AggregateRecord& depAggregate, AggregateRecord& indepAggregate) {
  AggregateRecord independentDep, independent;
  // Only the component count and the cutoffs are read from this run.
  AggregateComponents(components, 0, independentDep, independent);
  depAggregate.ComponentCount = independentDep.ComponentCount;
  for (int k = 0; k < CommodityCount; ++k) {
    const CorrelatedCommodity& c = aggregate.commodities[k];
    AggCommodity& dep = depAggregate.Commodities[k];
    dep = AggCommodity{};
    dep.UncondMean = c.mean;
    dep.UncondSD = c.sd.value;
    dep.UncondVar = dep.UncondSD * dep.UncondSD;
    dep.Prob = c.probability.value;
    dep.Cutoff = independent.Commodities[k].Cutoff;
    // With a zero mean or no trial present there is nothing to condition on, so the conditional
    // moments and fractiles keep the defaults set above.
    if (dep.UncondMean != 0 && dep.Prob > 0) {
      CondAggParams(dep, dep.UncondVar);
      dep.Fractiles = ValuesOf(c.conditionalFractiles);
    }
    AggCommodity& ind = indepAggregate.Commodities[k];
    // Both records share every value except the fractiles, which are replaced here even when the
    // conditional step was skipped.
    ind = dep;
    ind.Fractiles = ValuesOf(c.fractiles);
  }
}
