#pragma once
// An aggregation's whole computation on records: from the components read to
// the two aggregate records, and from an aggregate's commodity to its block of
// the aggregation data file. Nothing here reads or writes a file; the run,
// the tool, the check and the pictures all go this way.
#include <vector>

#include "aggregation/engine/aggregate_records.h"

// The sums of the components' blocks in their order, then ComputeAggregate
// at the degree of dependency, which depAggregate keeps with the number of
// components; its names and units code stay as they are. No component stops
// the run with "No aggregation", every impossible computation with its own
// message, through FatalError.
void AggregateComponents(const std::vector<ComponentData>& components, double dependency, AggregateRecord& depAggregate,
                         AggregateRecord& indepAggregate);

// An aggregate commodity's block of the aggregation data file: the mean,
// standard deviation, probability and cutoff of DepAggregate's unconditional
// potential, with IndepAggregate's fractiles F95 to F05.
void AggregateResultBlock(const AggregateRecord& depAggregate, const AggregateRecord& indepAggregate, int commodity,
                          AggFileBlock& block);
