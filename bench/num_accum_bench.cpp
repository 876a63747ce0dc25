#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/platform/files/text_files.h"
#include "play/engine/assessment.h"
#include "play/engine/num_fractile_sweep.h"
#include "play/engine/play_potential.h"

namespace {

struct CountCase {
  SevenCounts counts;
  double x;
};

// The count fractiles for small, large and the largest numbers of
// accumulations, by the sweep and by the step-by-step searches it stands in
// for (timed once, they take up to a minute). Where the two differ, or the
// sweep leaves the decision to the searches, the case reports an error. The
// doublings from 100 ... 6400 show how the time grows with the counts.
const CountCase Cases[] = {
    {{1, 2, 4, 8, 16, 32, 64}, 0.3},
    {{100, 200, 400, 800, 1600, 3200, 6400}, 0.3},
    {{200, 400, 800, 1600, 3200, 6400, 12800}, 0.3},
    {{400, 800, 1600, 3200, 6400, 12800, 25600}, 0.3},
    {{1000, 2000, 4000, 8000, 16000, 24000, 32000}, 0.3},
    {{1000, 2000, 4000, 8000, 16000, 24000, 32767}, 0.87},
};

std::string FractilesText(const SevenCounts& out) {
  return std::to_string(out[1]) + " " + std::to_string(out[2]) + " " + std::to_string(out[3]) + " " +
         std::to_string(out[4]) + " " + std::to_string(out[5]);
}

void CountFractilesBySweep(benchmark::State& state) {
  const CountCase& c = Cases[state.range(0)];
  SilentProgress progress;
  SevenCounts out{};
  for (auto _ : state) {
    CountFractileMemo memo;
    NumAccumFractiles(c.counts, c.x, 1, out, progress, memo);
    benchmark::DoNotOptimize(out);
  }
  SevenCounts swept{};
  if (!SweepNumFractiles(c.counts, c.x, swept)) state.SkipWithError("the sweep left the decision to the searches");
  state.SetLabel(FractilesText(out));
}
BENCHMARK(CountFractilesBySweep)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void CountFractilesStepByStep(benchmark::State& state) {
  const CountCase& c = Cases[state.range(0)];
  SilentProgress progress;
  SevenCounts out{};
  for (auto _ : state) {
    StepwiseNumFractiles(c.counts, c.x, out, progress);
    benchmark::DoNotOptimize(out);
  }
  SevenCounts swept{};
  if (!SweepNumFractiles(c.counts, c.x, swept) || swept != out)
    state.SkipWithError("the sweep differs from the searches");
  state.SetLabel(FractilesText(out));
}
BENCHMARK(CountFractilesStepByStep)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kMillisecond);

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

void AssessLargePlayWithCounts(benchmark::State& state) {
  PlayInput read;
  ReadLargePlay(read);
  SilentProgress progress;
  CommodityResults results{};
  for (auto _ : state) {
    PlayInput play = read;
    CommoditySetup(play, results);
    AssessCommodities(play, "LARGE.DAT", 'Y', results, progress);
    benchmark::DoNotOptimize(results);
  }
  state.SetLabel("total gas " + FractilesText(results[TotalGas].NumFractiles));
}
BENCHMARK(AssessLargePlayWithCounts)->Unit(benchmark::kMillisecond);

}  // namespace
