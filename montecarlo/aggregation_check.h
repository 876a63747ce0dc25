#pragma once
// The check of an aggregation against a simulation of its components: each
// component's commodity drawn from the distribution that its aggregation data
// file gives it (present with its probability, then the shifted lognormal
// fitted to its conditional moments), summed independently (D = 0, each
// component its own uniform) and in lockstep (D = 1, one uniform shared by
// all), beside the analytic aggregate at D = 0 and at D = 1; and for a
// dependency between the two, the analytic aggregate at it beside one joint
// model of the components simulated at that dependency: the mixture that the
// degree of dependency describes (each trial lockstep with probability D,
// else independent), or a Gaussian copula of correlation D.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "common/commodity.h"
#include "montecarlo/check_values.h"
#include "montecarlo/trial_blocks.h"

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
// Whether a check simulates the case at the control file's own dependency
// beside the independent and the lockstep ones: a dependency between them.
constexpr bool BlendChecked(double dependency) { return dependency > 0 && dependency < 1; }

// The fit of every commodity of every component.
FittedComponents FitComponents(const std::vector<ComponentData>& components);

// How the components' exceedances of one trial depend on each other; a
// component's seven commodities, which belong to one play, share its
// exceedance. Either a mixture: the trial is lockstep (one uniform for all
// components) with probability lockstepShare, else independent (a uniform
// each), so 0 is the independent and 1 the lockstep sum; or a Gaussian
// copula: component i's exceedance is the upper tail of the standard normal
// Z_i = sum_f w_if Y_f + sqrt(1 - sum_f w_if^2) E_i over the factors f of
// its loading row, with Y_f and E_i independent standard normals, so that
// two components are correlated with the sum of the products of their
// weights of the same factors. A component without a loading row draws its
// exceedance as a uniform of its own. A correlation matrix R = L L^T passes
// the rows of L; equal correlation rho one factor of weight sqrt(rho).
struct Loading {
  std::size_t factor = 0;
  double weight = 0;
};

struct Dependence {
  DependenceModel model = DependenceModel::Mixture;
  double lockstepShare = 0;
  std::size_t factorCount = 0;
  std::vector<std::vector<Loading>> loadings;  // a row per component
};

// The mixture lockstep with probability d; the copula of equal correlation
// rho between every two of the components.
Dependence MixtureDependence(double d);
Dependence EquicorrelatedCopula(std::size_t components, double rho);

// A simulated aggregate: per commodity the sum of every trial, and per trial
// whether any component was present, bit k for commodity k.
struct AggregationSample {
  std::array<std::vector<double>, CommodityCount> sums;
  std::vector<std::uint8_t> present;
};

// Each trial of the dependence, in blocks of trials on jobs threads: trial i
// is the same for every jobs >= 1. done is told as each block ends.
AggregationSample SimulateAggregation(const FittedComponents& components, const Dependence& dependence,
                                      std::int64_t trials, std::uint64_t seed, int jobs, const TrialsDone& done = {});

// The analytic aggregate at one dependency beside one simulated model.
struct DependencyCheck {
  CheckedPotential conditional, unconditional;
};

struct AggregationCommodityCheck {
  DependencyCheck independent, lockstep;
  DependencyCheck blend;  // the aggregate at the file's dependency beside the joint model simulated there
};

struct AggregationCheckReport {
  std::string fileName, projectName, aggregationName;
  double dependency = 0;
  bool blended = false;  // 0 < dependency < 1: the aggregate at it is checked too
  char unitsCode = '1';
  int componentCount = 0;
  CheckOptions options;  // its model is the one simulated between the bounds
  std::array<AggregationCommodityCheck, CommodityCount> commodities;
  int flaggedCount = 0;  // fractiles
  int markedCount = 0;   // exact values and upper bounds
};

// The case that stands for the aggregate at the file's dependency: the
// independent one at 0, the lockstep one at 1, the blend between.
const DependencyCheck& AnalysedCase(const AggregationCheckReport& report, Commodity k);

// What the analytic aggregate's values are to a simulated model: for the
// independent sum every probability, mean and standard deviation is exact;
// in lockstep the standard deviation (the sum of the components' ones) is an
// upper bound; the mixture has the blended probability and mean but no
// counterpart of the blended standard deviation; the copula keeps only the
// unconditional mean (the sum of the components' means).
struct CaseKinds {
  ValueKind probability = ValueKind::Exact, unconditionalMean = ValueKind::Exact, conditionalMean = ValueKind::Exact,
            sd = ValueKind::Exact;
};
CaseKinds KindsOf(const Dependence& dependence);

// The analytic aggregate (the conditional values of depAggregate, the
// unconditional fractiles of indepAggregate) beside a simulated sample of
// the case, for commodity k, with curve the simulated unconditional curve
// too. The sample's sums of k are used up (their order changed).
DependencyCheck CompareWithSample(AggregationSample& sample, Commodity k, const AggregateRecord& depAggregate,
                                  const AggregateRecord& indepAggregate, const CaseKinds& kinds, double tolerance,
                                  bool curve);

// The whole check of an aggregation: the components read and their aggregate
// at its dependency are simulated and compared; fileName names the
// aggregation in the report. A model guard ends through FatalError, as it
// ends an aggregation run.
void CheckAggregatedComponents(const std::string& fileName, const std::vector<ComponentData>& components,
                               const AggregateRecord& depAggregate, const AggregateRecord& indepAggregate,
                               const CheckOptions& options, AggregationCheckReport& report);

// The model simulated at the file's dependency in words, for the reports:
// "the mixture: each trial lockstep with probability 0.5, else independent".
std::string SimulatedModelText(const AggregationCheckReport& report);

void WriteAggregationCheckText(std::ostream& out, const AggregationCheckReport& report);
void WriteAggregationCheckJson(std::ostream& out, const AggregationCheckReport& report);
