#pragma once
// The aggregate of components whose potentials move together by pairs: each
// component's unconditional potential drawn from its fitted distribution
// (FitComponent, as the check draws it), the components joined by a Gaussian
// copula of a correlation matrix, a play's commodities in one draw (its oil
// and its associated gas share the component's exceedance). The aggregate's
// mean is exact, the sum of the components' means; its probability of
// presence (the share of trials whose sum is above zero), standard deviation
// and fractiles come from the simulation with their 95 % intervals.
#include <array>
#include <cstdint>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "common/commodity.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/sample_statistics.h"

struct CorrelatedCommodity {
  double mean = 0;  // exact: the sum of the components' means
  Estimate probability, sd;
  std::array<Estimate, 5> fractiles{};             // unconditional, F95 .. F05
  std::array<Estimate, 5> conditionalFractiles{};  // given that the aggregate is present
};

struct CorrelatedAggregate {
  std::int64_t trials = 0;
  std::uint64_t seed = 0;
  std::array<CorrelatedCommodity, CommodityCount> commodities;
};

// The components simulated through the copula, in blocks of trials on jobs
// threads (the same numbers for a seed whatever jobs is), and summarised.
CorrelatedAggregate SimulateCorrelatedAggregate(const std::vector<ComponentData>& components, const Dependence& copula,
                                                std::int64_t trials, std::uint64_t seed, int jobs);

// The aggregate as the reports and the aggregation data file take it: in
// depAggregate the exact mean, the simulated standard deviation and
// probability, the conditional moments that they give (CondAggParams), the
// conditional fractiles; as the cutoff the smallest that the aggregate can
// be when present whatever the correlations, the independent sum's; in
// indepAggregate the unconditional fractiles. The headers of both records
// stay as they are. A guard of CondAggParams ends through FatalError.
void CorrelatedAggregateRecords(const std::vector<ComponentData>& components, const CorrelatedAggregate& aggregate,
                                AggregateRecord& depAggregate, AggregateRecord& indepAggregate);
