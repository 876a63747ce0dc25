/*
 * Reduces the component blocks to one set of sums per commodity and lets ComputeAggregate turn
 * these into both records. A result block then mixes the two, since the blended fractiles end up
 * in indepAggregate.
 */
#include "aggregation/engine/aggregate_components.h"

#include "aggregation/engine/aggregate_computation.h"
#include "common/platform/end/program_end.h"

void AggregateComponents(const std::vector<ComponentData>& components, double dependency, AggregateRecord& depAggregate,
                         AggregateRecord& indepAggregate) {
  if (components.empty()) FatalError("No aggregation");
  AllCommoditySums sums;
  ResetSums(sums);
  for (const ComponentData& component : components)
    for (int c = 0; c < CommodityCount; ++c) AddComponent(sums[c], component.Blocks[c]);
  // Set before ComputeAggregate, which takes the degree of dependency from this field, both for
  // combining the sums and for blending the fractiles.
  depAggregate.Dependency = dependency;
  depAggregate.ComponentCount = static_cast<std::int16_t>(components.size());
  ComputeAggregate(sums, depAggregate, indepAggregate);
}

void AggregateResultBlock(const AggregateRecord& depAggregate, const AggregateRecord& indepAggregate, int commodity,
                          AggFileBlock& block) {
  const AggCommodity& dep = depAggregate.Commodities[commodity];
  block = {dep.UncondMean, dep.UncondSD, dep.Prob, dep.Cutoff, indepAggregate.Commodities[commodity].Fractiles};
}
