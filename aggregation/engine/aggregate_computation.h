#pragma once
// The aggregate of the components, commodity by commodity: running sums, the
// independent and the lockstep case blended by the degree of dependency, and
// the conditional and unconditional fractiles.
#include "aggregation/engine/aggregate_records.h"

// The start values of the sums, before the first component.
void ResetSums(AllCommoditySums& sums);
// Adds one component's block of a commodity into that commodity's sums.
void AddComponent(CommoditySums& sums, const ComponentBlock& block);
// The unconditional moments, probability and cutoff of both aggregates.
void CombineSums(AllCommoditySums& sums, AggregateRecord& depAggregate, AggregateRecord& indepAggregate);
// The conditional moments of one commodity from its unconditional variance.
void CondAggParams(AggCommodity& commodity, double uncondVariance);
// Lognormal fit of the conditional moments and the fractiles: given that the
// aggregate is present (conditional) or with its probability.
void AggregateFractiles(AggregateRecord& aggregate, bool conditional);
// The unconditional fractiles blended towards the sums of the component
// fractiles and bounded by them; where a bound puts a fractile out of order
// with a neighbour, the fractiles it moved keep their blended values.
void BlendUncondFractiles(const AllCommoditySums& sums, AggregateRecord& indepAggregate, double dependency);
// Every conditional fractile at least the unconditional one; a certain
// aggregate's conditional results are its unconditional ones.
void FloorCondFractiles(AggregateRecord& depAggregate, const AggregateRecord& indepAggregate);

// The whole computation after the last component, in its order: combining,
// the conditional (DepAggregate first) and unconditional fractiles, blending
// and flooring.
void ComputeAggregate(AllCommoditySums& sums, AggregateRecord& depAggregate, AggregateRecord& indepAggregate);
