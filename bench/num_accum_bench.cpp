#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/platform/files/text_files.h"
#include "play/engine/assessment.h"
#include "play/engine/num_fractile_sweep.h"
#include "play/engine/play_input.h"
#include "play/engine/play_potential.h"

namespace {

struct CountCase {
  SevenCounts counts;
  double x;
};

std::string FractilesText(const SevenCounts& out) {
  return std::to_string(out[1]) + " " + std::to_string(out[2]) + " " + std::to_string(out[3]) + " " +
         std::to_string(out[4]) + " " + std::to_string(out[5]);
}

// The count fractiles as NumAccumFractiles finds them, and by the
// step-by-step searches (timed once, they take up to a minute). Where the two
// differ the case reports an error.
void TimeNumAccumFractiles(benchmark::State& state, const CountCase& c) {
  SilentProgress progress;
  SevenCounts out{};
  for (auto _ : state) {
    CountFractileMemo memo;
    NumAccumFractiles(c.counts, c.x, 1, out, progress, memo);
    benchmark::DoNotOptimize(out);
  }
  state.SetLabel(FractilesText(out));
}

void TimeSearches(benchmark::State& state, const CountCase& c) {
  SilentProgress progress;
  SevenCounts out{};
  for (auto _ : state) {
    StepwiseNumFractiles(c.counts, c.x, out, progress);
    benchmark::DoNotOptimize(out);
  }
  SevenCounts found{};
  CountFractileMemo memo;
  NumAccumFractiles(c.counts, c.x, 1, found, progress, memo);
  if (found != out) state.SkipWithError("NumAccumFractiles differs from the searches");
  state.SetLabel(FractilesText(out));
}

// Small, large and the largest numbers of accumulations, where the sweep
// settles every threshold. The doublings from 100 ... 6400 show how the time
// grows with the counts.
const CountCase Cases[] = {
    {{1, 2, 4, 8, 16, 32, 64}, 0.3},
    {{100, 200, 400, 800, 1600, 3200, 6400}, 0.3},
    {{200, 400, 800, 1600, 3200, 6400, 12800}, 0.3},
    {{400, 800, 1600, 3200, 6400, 12800, 25600}, 0.3},
    {{1000, 2000, 4000, 8000, 16000, 24000, 32000}, 0.3},
    {{1000, 2000, 4000, 8000, 16000, 24000, 32767}, 0.87},
};

void CountFractilesBySweep(benchmark::State& state) {
  const CountCase& c = Cases[state.range(0)];
  TimeNumAccumFractiles(state, c);
  SevenCounts swept{};
  if (!SweepNumFractiles(c.counts, c.x, swept)) state.SkipWithError("the sweep left a threshold to the replay");
}
BENCHMARK(CountFractilesBySweep)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void CountFractilesStepByStep(benchmark::State& state) { TimeSearches(state, Cases[state.range(0)]); }
BENCHMARK(CountFractilesStepByStep)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

// The slow cases, where sums meet a threshold within the sweep's bound:
// before, the step-by-step searches decided them (after a sweep that gave
// up); now the replay of the searches' sums does. 1000 ... 32767 at
// 1 - 1e-12 and at 1 - 2^-53 (the sums meet the thresholds within rounding),
// counts like a fuzzed play's at 1 - 2^-53, and 1000 ... 32767 at the double
// where F05 moves from 12043 to 12044 (all of its sums up to F05 replayed).
const CountCase SlowCases[] = {
    {{1000, 2000, 4000, 8000, 16000, 24000, 32767}, 1 - 1e-12},
    {{1000, 2000, 4000, 8000, 16000, 24000, 32767}, 1 - 0x1p-53},
    {{9986, 12000, 15000, 18000, 21000, 23500, 25213}, 1 - 0x1p-53},
    {{1000, 2000, 4000, 8000, 16000, 24000, 32767}, 0x1.0003d3c50c9cep-1},
};

void SlowCountFractilesByReplay(benchmark::State& state) { TimeNumAccumFractiles(state, SlowCases[state.range(0)]); }
BENCHMARK(SlowCountFractilesByReplay)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void SlowCountFractilesStepByStep(benchmark::State& state) { TimeSearches(state, SlowCases[state.range(0)]); }
BENCHMARK(SlowCountFractilesStepByStep)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

// The worked example with counts of 1000 ... 32767: its seven commodities
// assessed with the count fractiles (total gas has x = 0.87).
const char* const LargePlay[] = {
    "ZIRKA90.10",  "1",          "A. Geologist",
    "Sample Play", "1 Sep 1991", "Sample Basin",
    "42",          "0.9",        "0.8",
    "1",           "1",          "0.6",
    "0.4",         "1",          "2",
    "4",           "8",          "16",
    "32",          "64",         "2",
    "4",           "8",          "16",
    "32",          "64",         "128",
    "0",           "2",          "10",
    "0",           "8",          "10",
    "1000",        "2000",       "4000",
    "8000",        "16000",      "24000",
    "32767",       "1000",       "20",
    "40",          "50",         "3",
    "5",
};

void ReadLargePlay(PlayInput& play) {
  char folder[] = "/tmp/zkbench.XXXXXX";
  if (mkdtemp(folder) == nullptr) std::abort();
  const std::string path = std::string(folder) + "/LARGE.DAT";
  {
    std::ofstream file(path, std::ios::binary);
    for (const char* line : LargePlay) file << line << "\r\n";
  }
  std::string dosName = "C:" + path;
  std::replace(dosName.begin(), dosName.end(), '/', '\\');
  TextReader file;
  file.Open(dosName);
  ReadPlayInput(file, play);
  file.Close();
  if (unlink(path.c_str()) != 0 || rmdir(folder) != 0) std::abort();
}

// The seven commodities assessed with the count fractiles: as
// AssessCommodities runs them, where commodities with the same counts and
// probability share one computation (the largest play has three distinct
// probabilities among seven commodities), and each with a memo of its own,
// as every commodity computed them before.
void AssessEachCommodityAlone(PlayInput& play, CommodityResults& results, AssessmentProgress& progress) {
  const char y = 'Y';
  CountFractileMemo oil, naGas, adGas, totalGas, nglNa, nglAd, totalNgl;
  progress.BeginAssessment("LARGE.DAT");
  OilEstimate(play, y, results[Oil], progress, oil);
  NaGasEstimate(play, y, results[NaGas], progress, naGas);
  AdGasEstimate(play, y, results[AdGas], results[Oil], progress, adGas);
  TotalGasEstimate(play, y, results[NaGas], results[AdGas], results[TotalGas], results[Oil], progress, totalGas);
  NglNaEstimate(play, y, results[NglNa], results[NaGas], progress, nglNa);
  NglAdEstimate(play, y, results[NglAd], results[Oil], progress, nglAd);
  TotalNglEstimate(play, y, results[TotalNgl], results[NglAd], results[NglNa], progress, totalNgl);
  progress.EndAssessment();
}

void AssessLargePlay(benchmark::State& state) {
  const bool shared = state.range(0) != 0;
  PlayInput read;
  ReadLargePlay(read);
  SilentProgress progress;
  CommodityResults results{};
  for (auto _ : state) {
    PlayInput play = read;
    CommoditySetup(play, results);
    if (shared)
      AssessCommodities(play, "LARGE.DAT", 'Y', results, progress);
    else
      AssessEachCommodityAlone(play, results, progress);
    benchmark::DoNotOptimize(results);
  }
  state.SetLabel(std::string(shared ? "shared" : "each alone") + ", total gas " +
                 FractilesText(results[TotalGas].NumFractiles));
}
BENCHMARK(AssessLargePlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
