#pragma once
// The check of an aggregation against a simulation of its components: each
// component's commodity drawn from the distribution that its aggregation data
// file gives it (present with its probability, then the shifted lognormal
// fitted to its conditional moments), summed independently (D = 0, each
// component its own uniform) and in lockstep (D = 1, one uniform shared by
// all), beside the analytic aggregate at D = 0 and at D = 1, and for a
// dependency between the two, the analytic blend beside the two simulated
// cases blended the same way.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "common/commodity.h"
#include "montecarlo/check_values.h"

// One commodity of one component as the aggregation sees it: present with
// probability prob, and then cutoff + exp(Y), Y normal with mean mu and
// standard deviation sigma. A component with a zero mean is present with its
// probability but always 0 (sized false).
struct FittedComponent {
  double prob = 0, cutoff = 0, mu = 0, sigma = 0;
  bool sized = false;
};

// The fit of a block: the conditional moments of its unconditional mean,
// standard deviation and probability (CondAggParams), then LognormParam with
// the block's cutoff as the shift. Their guards end the check as they end an
// aggregation run.
FittedComponent FitComponent(const ComponentBlock& block);

// The component's value that is exceeded with probability u, 0 < u < 1:
// present when u < prob, and then the lognormal value exceeded with
// probability u / prob within the present part.
double ComponentAtExceedance(const FittedComponent& c, double u);

using FittedComponents = std::vector<std::array<FittedComponent, CommodityCount>>;

// One trial of the aggregate, per commodity, in the two cases.
struct AggregationTrial {
  std::array<double, CommodityCount> independent{}, lockstep{};
  std::array<bool, CommodityCount> independentPresent{}, lockstepPresent{};
};

// Each trial draws one uniform per component (shared by its seven
// commodities, which belong to one play) and one uniform for the lockstep case.
std::vector<AggregationTrial> SimulateAggregation(const FittedComponents& components, std::int64_t trials,
                                                  std::uint64_t seed, int jobs);

// The analytic aggregate at one dependency beside one simulated case (or, for
// the blend, the two cases blended with the interval that their two
// intervals span).
struct DependencyCheck {
  CheckedPotential conditional, unconditional;
};

struct AggregationCommodityCheck {
  DependencyCheck independent, lockstep, blend;
};

struct AggregationCheckReport {
  std::string fileName, projectName, aggregationName;
  double dependency = 0;
  bool blended = false;  // 0 < dependency < 1: the blend is checked too
  char unitsCode = '1';
  int componentCount = 0;
  CheckOptions options;
  std::array<AggregationCommodityCheck, CommodityCount> commodities;
  int flaggedCount = 0;
};

// The case that stands for the aggregate at the file's dependency: the
// independent one at 0, the lockstep one at 1, the blend between.
const DependencyCheck& AnalysedCase(const AggregationCheckReport& report, Commodity k);

// Compares the components' analytic aggregates with the simulated trials:
// those at D = 0 and D = 1, and between them the aggregate given (that of
// AggregateComponents at its dependency).
void CompareWithAggregation(const std::vector<ComponentData>& components, const AggregateRecord& depAggregate,
                            const AggregateRecord& indepAggregate, const std::vector<AggregationTrial>& trials,
                            double tolerance, AggregationCheckReport& report);

// The whole check of an aggregation: the components read and their aggregate
// at its dependency are simulated and compared; fileName names the
// aggregation in the report. A model guard ends through FatalError, as it
// ends an aggregation run.
void CheckAggregatedComponents(const std::string& fileName, const std::vector<ComponentData>& components,
                               const AggregateRecord& depAggregate, const AggregateRecord& indepAggregate,
                               const CheckOptions& options, AggregationCheckReport& report);

void WriteAggregationCheckText(std::ostream& out, const AggregationCheckReport& report);
void WriteAggregationCheckJson(std::ostream& out, const AggregationCheckReport& report);
