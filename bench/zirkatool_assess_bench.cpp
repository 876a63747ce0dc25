// zirkatool's assess over a few hundred generated plays: without and with the
// count fractiles, one job and every core.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/files/dos_names.h"
#include "tool/assess_batch.h"

namespace {

constexpr int PlayCount = 300;

std::vector<std::string> WorkedLines() {
  std::ifstream file(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/WORKED.DAT", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  // Only text ended by CR LF becomes a line; whatever follows the last pair is dropped.
  for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

// PlayCount variations of the worked example in a fresh folder: the numbers
// of accumulations (lines 34 to 40) times 1 to 10, subplay percents 20 to 100.
std::string GeneratePlays() {
  char pattern[] = "/tmp/zk-bench-XXXXXX";
  static const std::string folder = mkdtemp(pattern);
  // Registered after the static string is built, so it runs before that string is destroyed; a
  // static also needs no capture.
  std::atexit([] { std::filesystem::remove_all(folder); });
  const std::vector<std::string> worked = WorkedLines();
  for (int i = 0; i < PlayCount; ++i) {
    std::vector<std::string> lines = worked;
    // Line numbers count from 1, the vector from 0. Play 13 multiplies each count by 1 + 3 = 4.
    for (int line = 34; line <= 40; ++line) lines[line - 1] = std::to_string(std::stoi(lines[line - 1]) * (1 + i % 10));
    lines[43] = std::to_string(20 + i % 81);
    std::ofstream out(folder + "/P" + std::to_string(i) + ".DAT", std::ios::binary);
    for (const std::string& text : lines) out << text << "\r\n";
  }
  return folder;
}

void AssessGeneratedPlays(benchmark::State& state) {
  // Generated once and shared by the four argument pairs. The plays are named without a folder, so
  // this one must be the working directory.
  static const std::string folder = GeneratePlays();
  SetWorkingDirectory(folder);
  const bool countFractiles = state.range(0) != 0;
  const int jobs = state.range(1) != 0 ? static_cast<int>(std::thread::hardware_concurrency()) : 1;
  for (auto _ : state) {
    // Built afresh in each iteration, so no outcome of the previous batch is carried over; the
    // building is timed too.
    std::vector<PlayRun> runs;
    for (int i = 0; i < PlayCount; ++i) {
      PlayRun run{"P" + std::to_string(i) + ".DAT", AssessmentRequestFor("P" + std::to_string(i) + ".DAT"), {}};
      run.Request.NumAccumChoice = countFractiles ? 'Y' : 'N';
      runs.push_back(std::move(run));
    }
    AssessBatch(runs, jobs, {});
    for (const PlayRun& run : runs)
      if (run.Outcome.Failure) state.SkipWithError(run.Outcome.Failure->message.c_str());
  }
  state.SetLabel(std::to_string(PlayCount) + " plays, " + (countFractiles ? "Y" : "N") + ", " + std::to_string(jobs) +
                 " job(s)");
}
// The first argument turns on the count fractiles, the second picks every core instead of one job.
BENCHMARK(AssessGeneratedPlays)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
