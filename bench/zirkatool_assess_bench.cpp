// zirkatool's assess over generated plays in one folder: a few hundred
// without and with the count fractiles, one job and every core; the batch's
// check that no two plays write one file beside the pairwise check it
// replaced, on a first run (no outputs yet) and again (outputs present); and
// the whole batch of 3,000 plays on its first run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "tool/assess_batch.h"

namespace {

std::vector<std::string> WorkedLines() {
  std::ifstream file(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/WORKED.DAT", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  // Only text ended by CR LF becomes a line; whatever follows the last pair is dropped.
  for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

std::string PlayName(int i) { return "P" + std::to_string(i) + ".DAT"; }

// count variations of the worked example in a fresh folder, made once for
// each count: the numbers of accumulations (lines 34 to 40) times 1 to 10,
// subplay percents 20 to 100. The folder is made in TMPDIR (/tmp unless set),
// so that TMPDIR=/dev/shm measures the batch without a disk's syncs.
const std::string& PlaysFolder(int count) {
  static std::map<int, std::string> folders;
  auto [place, added] = folders.try_emplace(count);
  if (!added) return place->second;
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/zk-bench-XXXXXX";
  place->second = mkdtemp(pattern.data());
  if (folders.size() == 1)
    std::atexit([] {
      for (const auto& [n, folder] : folders) std::filesystem::remove_all(folder);
    });
  const std::vector<std::string> worked = WorkedLines();
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> lines = worked;
    for (int line = 34; line <= 40; ++line) lines[line - 1] = std::to_string(std::stoi(lines[line - 1]) * (1 + i % 10));
    lines[43] = std::to_string(20 + i % 81);
    std::ofstream out(place->second + "/" + PlayName(i), std::ios::binary);
    for (const std::string& text : lines) out << text << "\r\n";
  }
  return place->second;
}

std::vector<PlayRun> Runs(int count, bool countFractiles) {
  std::vector<PlayRun> runs;
  for (int i = 0; i < count; ++i) {
    PlayRun run{PlayName(i), AssessmentRequestFor(CompletedDosName(PlayName(i))), {}};
    run.Request.NumAccumChoice = countFractiles ? 'Y' : 'N';
    runs.push_back(std::move(run));
  }
  return runs;
}

// Removes the outputs of the folder's plays, or assesses them all once.
void SetOutputs(const std::string& folder, int count, bool present) {
  if (!present) {
    for (int i = 0; i < count; ++i)
      for (const char* ext : {".LIS", ".AGG"}) std::filesystem::remove(folder + "/P" + std::to_string(i) + ext);
    return;
  }
  std::vector<PlayRun> runs = Runs(count, false);
  AssessBatch(runs, static_cast<int>(std::thread::hardware_concurrency()), {});
}

int Jobs(std::int64_t allCores) { return allCores != 0 ? static_cast<int>(std::thread::hardware_concurrency()) : 1; }

void AssessGeneratedPlays(benchmark::State& state) {
  constexpr int PlayCount = 300;
  SetWorkingDirectory(PlaysFolder(PlayCount));
  const bool countFractiles = state.range(0) != 0;
  const int jobs = Jobs(state.range(1));
  for (auto _ : state) {
    std::vector<PlayRun> runs = Runs(PlayCount, countFractiles);
    AssessBatch(runs, jobs, {});
    for (const PlayRun& run : runs)
      if (run.Outcome.Failure) state.SkipWithError(run.Outcome.Failure->message.c_str());
  }
  state.SetLabel(std::to_string(PlayCount) + " plays, " + (countFractiles ? "Y" : "N") + ", " + std::to_string(jobs) +
                 " job(s)");
}
BENCHMARK(AssessGeneratedPlays)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---- the check as it was: every pair of plays compared by the host paths of
// their reports, each resolved anew (with no output yet, a resolution reads
// the whole folder to match the missing name without regard to case).

std::optional<std::pair<std::size_t, std::size_t>> SharedOutputsAsTheyWere(const std::vector<PlayRun>& runs) {
  auto hostPath = [](const std::string& dosName) {
    std::string path;
    HostPathOf(dosName, path);
    return path;
  };
  for (std::size_t a = 0; a < runs.size(); ++a)
    for (std::size_t b = a + 1; b < runs.size(); ++b)
      if (hostPath(runs[a].Request.SummaryName) == hostPath(runs[b].Request.SummaryName)) return std::pair{a, b};
  return std::nullopt;
}

// Arguments: plays, outputs present (0/1).
void CheckAsItWas(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& folder = PlaysFolder(count);
  SetWorkingDirectory(folder);
  SetOutputs(folder, count, state.range(1) != 0);
  const std::vector<PlayRun> runs = Runs(count, false);
  for (auto _ : state)
    if (SharedOutputsAsTheyWere(runs)) state.SkipWithError("two plays share outputs");
  state.SetLabel(std::to_string(count) + " plays, " + (state.range(1) ? "outputs present" : "first run"));
}
BENCHMARK(CheckAsItWas)
    ->Args({50, 0})
    ->Args({100, 0})
    ->Args({200, 0})
    ->Args({200, 1})
    ->Args({500, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arguments: plays, outputs present (0/1), every core (0/1).
void CheckNow(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const std::string& folder = PlaysFolder(count);
  SetWorkingDirectory(folder);
  SetOutputs(folder, count, state.range(1) != 0);
  const int jobs = Jobs(state.range(2));
  const std::vector<PlayRun> runs = Runs(count, false);
  for (auto _ : state)
    if (PlaysWritingOneFile(runs, jobs)) state.SkipWithError("two plays share outputs");
  state.SetLabel(std::to_string(count) + " plays, " + (state.range(1) ? "outputs present, " : "first run, ") +
                 std::to_string(jobs) + " job(s)");
}
BENCHMARK(CheckNow)
    ->Args({50, 0, 0})
    ->Args({100, 0, 0})
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Args({500, 1, 0})
    ->Args({3000, 0, 0})
    ->Args({3000, 0, 1})
    ->Args({3000, 1, 0})
    ->Args({3000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The runs of the folder's plays with the count fractiles, their outputs
// removed, outside the time measured.
std::vector<PlayRun> FirstRun(benchmark::State& state, const std::string& folder, int count) {
  state.PauseTiming();
  SetOutputs(folder, count, false);
  std::vector<PlayRun> runs = Runs(count, true);
  state.ResumeTiming();
  return runs;
}

// The whole batch of 3,000 plays with the count fractiles on its first run:
// the check, then every play read, assessed and written.
void AssessFirstRun(benchmark::State& state) {
  constexpr int PlayCount = 3000;
  const std::string& folder = PlaysFolder(PlayCount);
  SetWorkingDirectory(folder);
  const int jobs = Jobs(state.range(0));
  for (auto _ : state) {
    std::vector<PlayRun> runs = FirstRun(state, folder, PlayCount);
    if (PlaysWritingOneFile(runs, jobs)) state.SkipWithError("two plays share outputs");
    AssessBatch(runs, jobs, {});
    for (const PlayRun& run : runs)
      if (run.Outcome.Failure) state.SkipWithError(run.Outcome.Failure->message.c_str());
  }
  state.SetLabel(std::to_string(PlayCount) + " plays, first run, Y, " + std::to_string(jobs) + " job(s)");
}
BENCHMARK(AssessFirstRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the same batch cannot do without: each play's two outputs created in
// the one folder and written by the writers, a line each (the report in its
// block, the data file whole: a file beside it, synced and renamed over it),
// without reading or computing anything. The file system's lock of the
// folder and the syncs bound how far the batch can go on several cores.
void OutputsOfTheFirstRunAlone(benchmark::State& state) {
  constexpr int PlayCount = 3000;
  const std::string& folder = PlaysFolder(PlayCount);
  SetWorkingDirectory(folder);
  const int jobs = Jobs(state.range(0));
  for (auto _ : state) {
    const std::vector<PlayRun> runs = FirstRun(state, folder, PlayCount);
    std::atomic<int> next{0};
    auto work = [&] {
      const FolderListingsKept listings;
      for (int i = next++; i < PlayCount; i = next++) {
        TextWriter report, data;
        report.Create(runs[static_cast<std::size_t>(i)].Request.SummaryName);
        data.CreateWhole(runs[static_cast<std::size_t>(i)].Request.AggName);
        report.WriteLine("REPORT");
        data.WriteLine("ZIRKSUM.918");
        report.Close();
        data.Close();
      }
    };
    std::vector<std::thread> threads;
    for (int w = 1; w < jobs; ++w) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
  }
  state.SetLabel(std::to_string(PlayCount) + " plays' outputs, " + std::to_string(jobs) + " job(s)");
}
BENCHMARK(OutputsOfTheFirstRunAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
