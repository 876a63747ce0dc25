// Trials per second of the simulation of a typical play (the worked example:
// on average 7.5 accumulations), on one job and on every core, the whole
// check of 100,000 trials (read, assess, simulate, compare) on one job, and
// the simulation of the golden aggregation of two components.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "aggregation/engine/aggregation_input.h"
#include "common/platform/files/text_files.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"
#include "play/engine/assessment.h"
#include "play/engine/play_input.h"
#include "tool/check_command.h"

namespace {

const std::string WorkedPlay = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/WORKED.DAT";

PlayInput SetUpWorkedPlay() {
  PlayInput play;
  TextReader file;
  file.Open(WorkedPlay);
  ReadPlayInput(file, play);
  CommodityResults results;
  CommoditySetup(play, results);
  return play;
}

int AllCores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

constexpr std::int64_t Trials = 100000;

void CountTrials(benchmark::State& state, int jobs) {
  state.counters["trials/s"] = benchmark::Counter(static_cast<double>(Trials) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(jobs) + (jobs == 1 ? " job" : " jobs"));
}

int JobsOf(const benchmark::State& state) {
  return state.range(0) == 0 ? AllCores() : static_cast<int>(state.range(0));
}

void SimulateWorkedPlay(benchmark::State& state) {
  const PlayInput play = SetUpWorkedPlay();
  const int jobs = JobsOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(SimulatePlay(play, Trials, 1, jobs));
  CountTrials(state, jobs);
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
  CountTrials(state, 1);
}
BENCHMARK(CheckWorkedPlay)->UseRealTime()->Unit(benchmark::kMillisecond);

void SimulateGoldenAggregation(benchmark::State& state) {
  FittedComponents fitted(2);
  AggregateRecord header;
  int index = 0;
  for (const char* name : {"NORTH.AGG", "SOUTH.AGG"}) {
    ComponentData component;
    ReadComponent(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/aggregation/" + name, index, header, component);
    for (int k = 0; k < CommodityCount; ++k) fitted[index][k] = FitComponent(component.Blocks[k]);
    ++index;
  }
  const int jobs = JobsOf(state);
  for (auto _ : state) benchmark::DoNotOptimize(SimulateAggregation(fitted, MixtureDependence(0.5), Trials, 1, jobs));
  CountTrials(state, jobs);
}
BENCHMARK(SimulateGoldenAggregation)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
