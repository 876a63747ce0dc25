// Trials per second of the simulation of a typical play (the worked example:
// on average 7.5 accumulations), on one job and on every core; the whole
// check of 100,000 trials (read, assess, simulate, compare) on one job; the
// check of 10^6 trials on one job and on every core beside the comparison it
// replaced (every commodity's trials kept whole, every sample sorted whole,
// one after another on one thread); the selection of a sample's needed ranks
// beside the sort it replaced; and the simulation of the golden aggregation
// of two components in the mixture and in the Gaussian copula.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>

#include "aggregation/engine/aggregation_input.h"
#include "common/platform/files/text_files.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"
#include "montecarlo/trial_blocks.h"
#include "play/engine/assessment.h"
#include "play/engine/play_input.h"
#include "play/engine/progress.h"
#include "tool/check_command.h"

namespace {

const std::string WorkedPlay = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/WORKED.DAT";

PlayInput SetUpWorkedPlay(CommodityResults& results) {
  PlayInput play;
  TextReader file;
  file.Open(WorkedPlay);
  ReadPlayInput(file, play);
  CommoditySetup(play, results);
  return play;
}

int AllCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

constexpr std::int64_t Trials = 100000;
constexpr std::int64_t ManyTrials = 1000000;

void CountTrials(benchmark::State& state, std::int64_t trials, int jobs) {
  state.counters["trials/s"] = benchmark::Counter(static_cast<double>(trials) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(jobs) + (jobs == 1 ? " job" : " jobs"));
}

int JobsOf(const benchmark::State& state) {
  return state.range(0) == 0 ? AllCores() : static_cast<int>(state.range(0));
}

void SimulateWorkedPlay(benchmark::State& state) {
  CommodityResults results;
  const PlayInput play = SetUpWorkedPlay(results);
  const int jobs = JobsOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(SimulatePlay(play, Trials, 1, jobs));
  CountTrials(state, Trials, jobs);
}
// Arg 0: one job per core. Real time, since the work is on other threads.
BENCHMARK(SimulateWorkedPlay)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void CheckWorkedPlay(benchmark::State& state) {
  CheckOptions options;
  options.trials = Trials;
  CheckReport report;
  for (auto _ : state) {
    if (CheckPlayFile(WorkedPlay, options, report).kind != EndKind::Normal) state.SkipWithError("refused");
    benchmark::DoNotOptimize(report);
  }
  CountTrials(state, Trials, 1);
}
BENCHMARK(CheckWorkedPlay)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- the comparison as it was: the trials of all seven commodities kept
// (88 bytes a trial), then per commodity the samples of the number of
// accumulations and of the two potentials copied out and each potential
// sorted whole, with its curve, on one thread.

struct WholeTrial {
  bool present = false;
  std::array<std::int32_t, CommodityCount> counts{};
  std::array<double, CommodityCount> potentials{};
};

std::vector<WholeTrial> WholeTrials(const PlayInput& play, std::int64_t trials, int jobs) {
  const std::vector<PlayTrial> compact = SimulatePlay(play, trials, 1, jobs);
  std::vector<WholeTrial> whole(compact.size());
  ForEachTask((trials + BlockTrials - 1) / BlockTrials, jobs, [&](std::int64_t b) {
    for (std::int64_t i = b * BlockTrials; i < std::min(trials, (b + 1) * BlockTrials); ++i) {
      const std::size_t t = static_cast<std::size_t>(i);
      whole[t].present = compact[t].present;
      for (int k = 0; k < CommodityCount; ++k) {
        const CommodityDraw d = CommodityOfTrial(play, compact[t], static_cast<Commodity>(k));
        whole[t].counts[k] = d.count;
        whole[t].potentials[k] = d.potential;
      }
    }
  });
  return whole;
}

CheckedPotential SortedPotential(std::vector<double>& sample, const Estimate& probability) {
  CheckedPotential c;
  c.sampleSize = static_cast<std::int64_t>(sample.size());
  c.probability.simulated = probability;
  const SampleMoments m = MomentsOf(sample);
  c.mean.simulated = m.mean;
  c.sd.simulated = m.sd;
  std::sort(sample.begin(), sample.end());
  for (std::size_t j = 0; j < ReportedPercents.size(); ++j)
    c.fractiles[j].simulated = FractileOf(sample, ReportedPercents[j]);
  c.exceedance = ExceedanceQuantiles(sample);
  return c;
}

void SortedComparison(const std::vector<WholeTrial>& trials, CheckReport& report) {
  const std::int64_t n = static_cast<std::int64_t>(trials.size());
  for (int k = 0; k < CommodityCount; ++k) {
    std::vector<double> counts, conditional, unconditional;
    counts.reserve(trials.size());
    unconditional.reserve(trials.size());
    std::int64_t presentHits = 0;
    for (const WholeTrial& t : trials) {
      const bool some = t.counts[k] > 0;
      counts.push_back(t.counts[k]);
      if (some) conditional.push_back(t.potentials[k]);
      unconditional.push_back(t.present ? t.potentials[k] : 0);
      presentHits += some && t.present;
    }
    CommodityCheck& c = report.commodities[k];
    const SampleMoments num = MomentsOf(counts);
    c.numMean.simulated = num.mean;
    c.numSD.simulated = num.sd;
    c.conditional = SortedPotential(conditional, ProportionOf(static_cast<std::int64_t>(conditional.size()), n));
    c.unconditional = SortedPotential(unconditional, ProportionOf(presentHits, n));
  }
}

void CheckManyTrialsSortingEverySample(benchmark::State& state) {
  CommodityResults results;
  const PlayInput play = SetUpWorkedPlay(results);
  const int jobs = JobsOf(state);
  CheckReport report;
  for (auto _ : state) {
    SortedComparison(WholeTrials(play, ManyTrials, jobs), report);
    benchmark::DoNotOptimize(report);
  }
  CountTrials(state, ManyTrials, jobs);
}
BENCHMARK(CheckManyTrialsSortingEverySample)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- the comparison as it is: compact trials, the needed ranks selected on
// the worker threads, the multiples of oil and gas taking their order from them.
void CheckManyTrials(benchmark::State& state) {
  CommodityResults results;
  PlayInput play = SetUpWorkedPlay(results);
  SilentProgress progress;
  AssessCommodities(play, WorkedPlay, 'N', results, progress);
  CheckOptions options;
  options.trials = ManyTrials;
  options.jobs = JobsOf(state);
  CheckReport report;
  for (auto _ : state) {
    CheckAssessedPlay(WorkedPlay, play, results, options, report);
    benchmark::DoNotOptimize(report);
  }
  CountTrials(state, ManyTrials, options.jobs);
}
BENCHMARK(CheckManyTrials)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// One sample of 10^6, 60 % of it zeros (an unconditional potential): the
// ranks of the fractiles and their intervals selected, with and without the
// curve's, beside the whole sort.
std::vector<double> UnconditionalLikeSample() {
  std::mt19937_64 engine(3);
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<double> sample(static_cast<std::size_t>(ManyTrials));
  for (double& x : sample) x = uniform(engine) < 0.6 ? 0 : std::exp(3 * uniform(engine));
  return sample;
}

void SortWholeSample(benchmark::State& state) {
  const std::vector<double> sample = UnconditionalLikeSample();
  for (auto _ : state) {
    std::vector<double> sorted = sample;
    std::sort(sorted.begin(), sorted.end());
    benchmark::DoNotOptimize(sorted.data());
  }
}
BENCHMARK(SortWholeSample)->Unit(benchmark::kMillisecond);

void SelectNeededRanks(benchmark::State& state) {
  const std::vector<double> sample = UnconditionalLikeSample();
  const std::vector<std::int64_t> ranks = NeededRanks(ManyTrials, state.range(0) != 0);
  for (auto _ : state) {
    std::vector<double> selected = sample;
    SelectRanks(selected, ranks);
    benchmark::DoNotOptimize(selected.data());
  }
  state.SetLabel(state.range(0) != 0 ? "fractiles and curve" : "fractiles");
}
BENCHMARK(SelectNeededRanks)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void SimulateGoldenAggregation(benchmark::State& state) {
  std::vector<ComponentData> components(2);
  AggregateRecord header;
  int index = 0;
  for (const char* name : {"NORTH.AGG", "SOUTH.AGG"}) {
    ReadComponent(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/aggregation/" + name, index, header,
                  components[static_cast<std::size_t>(index)]);
    ++index;
  }
  const FittedComponents fitted = FitComponents(components);
  const int jobs = JobsOf(state);
  const Dependence dependence = state.range(1) != 0 ? EquicorrelatedCopula(2, 0.5) : MixtureDependence(0.5);
  for (auto _ : state) benchmark::DoNotOptimize(SimulateAggregation(fitted, dependence, Trials, 1, jobs));
  CountTrials(state, Trials, jobs);
  state.SetLabel(std::to_string(jobs) + (jobs == 1 ? " job, " : " jobs, ") +
                 (state.range(1) != 0 ? "Gaussian copula" : "mixture"));
}
// Args: jobs (0 every core), the model (0 the mixture, 1 the copula).
BENCHMARK(SimulateGoldenAggregation)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
