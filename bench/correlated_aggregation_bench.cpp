// The aggregate through a Gaussian copula of correlations: 992 components
// (the worked play and the southern trend in turn) at 10^5 trials on one
// job, all independent, in 31 groups of 32, in one group, and in clusters of
// 8 of a general matrix (factored by its eigenvectors), beside the
// simulation as it was for the groups (each commodity's sum over the
// components in turn, every value through its own normal score); the
// correlations checked and factored for 992 in one group and in a matrix of
// clusters that is not positive semi-definite (repaired); 4 components at
// 10^6 trials on one job and on every core.
#include <benchmark/benchmark.h>
#include <gsl/gsl_cdf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "aggregation/engine/aggregation_input.h"
#include "montecarlo/correlated_aggregation.h"
#include "montecarlo/correlation_matrix.h"
#include "montecarlo/trial_blocks.h"

namespace {

constexpr std::int64_t Trials = 100000;
constexpr std::int64_t ManyTrials = 1000000;

std::vector<ComponentData> Components(std::size_t n) {
  std::vector<ComponentData> read(2);
  AggregateRecord header;
  ReadComponent(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/WORKED.AGG", 0, header, read[0]);
  ReadComponent(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/aggregation/SOUTH.AGG", 1, header, read[1]);
  std::vector<ComponentData> components;
  for (std::size_t i = 0; i < n; ++i) components.push_back(read[i % 2]);
  return components;
}

CorrelationMatrix Identity(std::size_t n) {
  CorrelationMatrix m(n, std::vector<double>(n, 0));
  for (std::size_t i = 0; i < n; ++i) m[i][i] = 1;
  return m;
}

// Groups of the size given, every two of a group correlated rho.
CorrelationMatrix InGroups(std::size_t n, std::size_t size, double rho) {
  CorrelationMatrix m = Identity(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (i != j && i / size == j / size) m[i][j] = rho;
  return m;
}

// Clusters of 8 whose pairs are correlated 0.2 to 0.8 by their distance in
// the cluster; with negative the nearer ones -0.6 instead, which no
// semi-definite matrix allows.
CorrelationMatrix InClusters(std::size_t n, bool negative) {
  CorrelationMatrix m = Identity(n);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (i != j && i / 8 == j / 8) {
        const std::size_t d = i > j ? i - j : j - i;
        m[i][j] = negative && d < 3 ? -0.6 : 0.8 - 0.1 * static_cast<double>(d - 1);
      }
  return m;
}

CorrelationMatrix Structure(std::size_t n, std::int64_t kind) {
  switch (kind) {
    case 0: return Identity(n);
    case 1: return InGroups(n, 32, 0.6);
    case 2: return InGroups(n, n, 0.5);
    default: return InClusters(n, false);
  }
}

const char* StructureName(std::int64_t kind) {
  switch (kind) {
    case 0: return "independent";
    case 1: return "31 groups of 32";
    case 2: return "one group";
    default: return "clusters of 8";
  }
}

int AllCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void Aggregate992(benchmark::State& state) {
  const std::vector<ComponentData> components = Components(992);
  const Dependence copula = CopulaOf(Structure(992, state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SimulateCorrelatedAggregate(components, copula, Trials, 1, 1));
  state.SetLabel(std::string("992 components, ") + StructureName(state.range(0)) + ", 1 job");
}
BENCHMARK(Aggregate992)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- the simulation as it was: the same draws, then for each commodity its
// sum over the components, each value from its own normal score.
void SimulateAsItWas(const FittedComponents& fitted, const Dependence& copula, std::int64_t trials, std::uint64_t seed,
                     AggregationSample& sample) {
  for (std::vector<double>& sums : sample.sums) sums.assign(static_cast<std::size_t>(trials), 0);
  sample.present.assign(static_cast<std::size_t>(trials), 0);
  std::vector<double> own;
  for (const std::vector<Loading>& row : copula.loadings) {
    double shared = 0;
    for (const Loading& l : row) shared += l.weight * l.weight;
    own.push_back(std::sqrt(std::max(1 - shared, 0.0)));
  }
  ForEachBlock(trials, seed, 1, [&](Generator& g, std::int64_t first, std::int64_t last) {
    std::vector<double> exceedance(fitted.size()), factors(copula.factorCount);
    for (std::int64_t t = first; t < last; ++t) {
      for (double& y : factors) y = gsl_cdf_ugaussian_Pinv(Uniform(g));
      for (std::size_t i = 0; i < fitted.size(); ++i) {
        double z = own[i] * gsl_cdf_ugaussian_Pinv(Uniform(g));
        for (const Loading& l : copula.loadings[i]) z += l.weight * factors[l.factor];
        exceedance[i] = std::max(gsl_cdf_ugaussian_Q(z), std::numeric_limits<double>::min());
      }
      std::uint8_t present = 0;
      for (int k = 0; k < CommodityCount; ++k) {
        double sum = 0;
        bool any = false;
        for (std::size_t i = 0; i < fitted.size(); ++i) {
          sum += ComponentAtExceedance(fitted[i][k], exceedance[i]);
          any = any || exceedance[i] < fitted[i][k].prob;
        }
        sample.sums[k][static_cast<std::size_t>(t)] = sum;
        if (any) present = static_cast<std::uint8_t>(present | (1u << k));
      }
      sample.present[static_cast<std::size_t>(t)] = present;
    }
  });
}

// The sums of the groups' case now and as it was, on one job.
void Simulate992Groups(benchmark::State& state) {
  const FittedComponents fitted = FitComponents(Components(992));
  const Dependence copula = CopulaOf(InGroups(992, 32, 0.6));
  AggregationSample sample;
  for (auto _ : state) {
    if (state.range(0) != 0)
      SimulateAsItWas(fitted, copula, Trials, 1, sample);
    else
      sample = SimulateAggregation(fitted, copula, Trials, 1, 1);
    benchmark::DoNotOptimize(sample.sums[0].data());
  }
  state.SetLabel(state.range(0) != 0 ? "as it was" : "now");
}
BENCHMARK(Simulate992Groups)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void CheckAndFactor992(benchmark::State& state) {
  const CorrelationMatrix m = state.range(0) != 0 ? InClusters(992, true) : InGroups(992, 992, 0.5);
  for (auto _ : state) {
    const CheckedCorrelation checked = CheckCorrelation(m, true);
    benchmark::DoNotOptimize(CopulaOf(checked.used));
  }
  state.SetLabel(state.range(0) != 0 ? "clusters of 8 repaired" : "one group");
}
BENCHMARK(CheckAndFactor992)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void Aggregate4ManyTrials(benchmark::State& state) {
  const std::vector<ComponentData> components = Components(4);
  const Dependence copula = CopulaOf(InClusters(4, false));
  const int jobs = state.range(0) == 0 ? AllCores() : static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(SimulateCorrelatedAggregate(components, copula, ManyTrials, 1, jobs));
  state.SetLabel("4 components, 10^6 trials, " + std::to_string(jobs) + (jobs == 1 ? " job" : " jobs"));
}
// Arg 0: one job per core.
BENCHMARK(Aggregate4ManyTrials)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
