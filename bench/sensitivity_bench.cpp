// What drives a play, for one play: the whole of zirkatool sensitivity on
// the worked example (read, assess, the variance's parts, the thirty
// assessments of the tornado, the text and the SVG written), and its parts
// apart: the parts and the tornado from the play read and assessed, and the
// picture from them. The tornado again on the worked example with counts
// of accumulations up to 14,000, whose probabilities of at least one
// accumulation sum over every count.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/tornado_svg.h"
#include "play/engine/play_tornado.h"
#include "tool/input_files.h"
#include "tool/zirkatool_cli.h"

namespace {

const std::string WorkedPlay = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/WORKED.DAT";

// A folder for the benchmark's files, removed at the end.
std::string BenchFolder() {
  char pattern[] = "/tmp/zk-bench-sensitivity-XXXXXX";
  static const std::string folder = mkdtemp(pattern);
  std::atexit([] { std::filesystem::remove_all(folder); });
  return folder;
}

// The worked example with its counts of accumulations (lines 34 to 40) times a thousand.
std::string LargeCountPlay() {
  static const std::string path = [] {
    std::ifstream in(WorkedPlay, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), out;
    int line = 1;
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2, ++line)
      out += (line >= 34 && line <= 40 ? std::to_string(std::stoi(bytes.substr(start, end - start)) * 1000)
                                       : bytes.substr(start, end - start)) +
             "\r\n";
    std::string file = BenchFolder() + "/LARGE.DAT";
    std::ofstream(file, std::ios::binary) << out;
    return file;
  }();
  return path;
}

void WholeCommandOnOnePlay(benchmark::State& state) {
  const std::string svg = BenchFolder() + "/tornado.svg";
  const char* argv[] = {"zirkatool", "sensitivity", WorkedPlay.c_str(), "-o", svg.c_str()};
  for (auto _ : state) {
    std::ostringstream out, err;
    if (RunZirkatool(5, argv, out, err, false) != 0) state.SkipWithError(err.str().c_str());
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(WholeCommandOnOnePlay)->Unit(benchmark::kMillisecond);

void PartsAndTornadoOfOnePlay(benchmark::State& state) {
  AssessedPlay assessed;
  AssessPlayFile(state.range(0) != 0 ? LargeCountPlay() : WorkedPlay, 'N', assessed);
  for (auto _ : state) {
    PlaySensitivity sensitivity;
    AssessSensitivity(assessed.Entered, assessed.Play, assessed.Results, sensitivity);
    benchmark::DoNotOptimize(sensitivity.Tornado.Bars[0].Low.Figures[0].Mean);
  }
  state.SetLabel(state.range(0) != 0 ? "counts up to 14,000" : "worked example");
}
BENCHMARK(PartsAndTornadoOfOnePlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PictureOfOnePlay(benchmark::State& state) {
  AssessedPlay assessed;
  AssessPlayFile(WorkedPlay, 'N', assessed);
  PlaySensitivity sensitivity;
  AssessSensitivity(assessed.Entered, assessed.Play, assessed.Results, sensitivity);
  for (auto _ : state) {
    std::ostringstream svg;
    WriteTornadoSvg({sensitivity}, {}, svg);
    benchmark::DoNotOptimize(svg.str().size());
  }
}
BENCHMARK(PictureOfOnePlay)->Unit(benchmark::kMillisecond);

}  // namespace
