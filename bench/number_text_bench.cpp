// The number texts of the reports and data files, each beside the same text
// rounded from the full exact decimal expansion it replaced. One iteration
// formats 1,000 seeded report-sized values (10^-6 to 10^6, a quarter of them
// negative).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/numeric/formatting.h"

namespace {

const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> decade(-6, 6);
    std::vector<double> v;
    for (int i = 0; i < 1000; ++i) v.push_back((i % 4 == 0 ? -1 : 1) * std::pow(10.0, decade(random)));
    return v;
  }();
  return values;
}

template <typename Format>
void FormatAll(benchmark::State& state, Format format) {
  for (auto _ : state)
    for (double x : Values()) benchmark::DoNotOptimize(format(x));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Values().size()));
}

void FixedRoundText(benchmark::State& state) {
  FormatAll(state, [](double x) { return FixedRound(x, 10, 7); });
}
void FixedRoundTextByFullExpansion(benchmark::State& state) {
  FormatAll(state, [](double x) { return FixedRoundByFullExpansion(x, 10, 7); });
}
void FixedTruncText(benchmark::State& state) {
  FormatAll(state, [](double x) { return FixedTrunc(x, 9, 7); });
}
void FixedTruncTextByFullExpansion(benchmark::State& state) {
  FormatAll(state, [](double x) { return FixedTruncByFullExpansion(x, 9, 7); });
}
void DecimalText4(benchmark::State& state) {
  FormatAll(state, [](double x) { return DecimalText(x, 6, 4); });
}
void DecimalText4ByFullExpansion(benchmark::State& state) {
  FormatAll(state, [](double x) { return DecimalTextByFullExpansion(x, 6, 4); });
}
void ExponentText12(benchmark::State& state) {
  FormatAll(state, [](double x) { return ExponentText(x, 12); });
}
void ExponentText12ByFullExpansion(benchmark::State& state) {
  FormatAll(state, [](double x) { return ExponentTextByFullExpansion(x, 12); });
}
void ExponentText15(benchmark::State& state) {
  FormatAll(state, [](double x) { return ExponentText(x, 15); });
}
void ExponentText15ByFullExpansion(benchmark::State& state) {
  FormatAll(state, [](double x) { return ExponentTextByFullExpansion(x, 15); });
}

BENCHMARK(FixedRoundText)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedRoundTextByFullExpansion)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedTruncText)->Unit(benchmark::kMicrosecond);
BENCHMARK(FixedTruncTextByFullExpansion)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecimalText4)->Unit(benchmark::kMicrosecond);
BENCHMARK(DecimalText4ByFullExpansion)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExponentText12)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExponentText12ByFullExpansion)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExponentText15)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExponentText15ByFullExpansion)->Unit(benchmark::kMicrosecond);

}  // namespace
