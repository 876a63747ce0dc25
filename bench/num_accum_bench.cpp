#include <benchmark/benchmark.h>

#include "play/engine/play_potential.h"

namespace {

struct CountCase {
  SevenCounts counts;
  bool checked;          // whether the expected fractiles are known
  SevenCounts expected;  // slots 1 to 5: the count fractiles F95 .. F05
};

// The count fractiles at x = 0.3 for small, large and very large numbers of
// accumulations; a wrong result is reported as an error, not timed.
const CountCase Cases[] = {
    {{1, 2, 4, 8, 16, 32, 64}, true, {0, 0, 1, 2, 5, 11, 0}},
    {{100, 200, 400, 800, 1600, 3200, 6400}, false, {}},
    {{1000, 2000, 4000, 8000, 16000, 24000, 32000}, true, {0, 594, 1205, 2410, 4804, 7237, 0}},
};

void NumAccumFractilesAt(benchmark::State& state) {
  const CountCase& c = Cases[state.range(0)];
  SilentProgress progress;
  SevenCounts out{};
  for (auto _ : state) {
    NumAccumFractiles(c.counts, 0.3, 1, out, progress);
    benchmark::DoNotOptimize(out);
  }
  if (c.checked && out != c.expected) state.SkipWithError("unexpected count fractiles");
  state.SetLabel(std::to_string(out[1]) + " " + std::to_string(out[2]) + " " + std::to_string(out[3]) + " " +
                 std::to_string(out[4]) + " " + std::to_string(out[5]));
}
BENCHMARK(NumAccumFractilesAt)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
