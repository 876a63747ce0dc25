// Trials per second of the simulation of a typical play (the worked example:
// on average 7.5 accumulations), on one job and on every core, and the whole
// check of 100,000 trials (read, assess, simulate, compare) on one job.
#include <benchmark/benchmark.h>

#include <string>
#include <thread>

#include "common/platform/files/text_files.h"
#include "montecarlo/play_check.h"
#include "play/engine/assessment.h"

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

void SimulateWorkedPlay(benchmark::State& state) {
  const PlayInput play = SetUpWorkedPlay();
  const int jobs = state.range(0) == 0 ? AllCores() : static_cast<int>(state.range(0));
  constexpr std::int64_t trials = 100000;
  for (auto _ : state) benchmark::DoNotOptimize(SimulatePlay(play, trials, 1, jobs));
  state.counters["trials/s"] = benchmark::Counter(static_cast<double>(trials) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  state.SetLabel(std::to_string(jobs) + (jobs == 1 ? " job" : " jobs"));
}
// Arg 0: one job per core. Real time, since the work is on other threads.
BENCHMARK(SimulateWorkedPlay)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void CheckWorkedPlay(benchmark::State& state) {
  CheckOptions options;
  options.trials = 100000;
  CheckReport report;
  for (auto _ : state) {
    if (CheckPlay(WorkedPlay, options, report).kind != EndKind::Normal) state.SkipWithError("refused");
    benchmark::DoNotOptimize(report);
  }
  state.counters["trials/s"] = benchmark::Counter(
      static_cast<double>(options.trials) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(CheckWorkedPlay)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
