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

using Format = std::string (*)(double x);

void FormatValues(benchmark::State& state, Format format) {
  for (auto _ : state)
    for (double x : Values()) benchmark::DoNotOptimize(format(x));
  state.SetItemsProcessed(state.iterations() * static_cast<long>(Values().size()));
}

// Each text of the programs with its field, the fast way and the full expansion.
struct NumberText {
  const char* name;
  Format fast, byFullExpansion;
};

const NumberText NumberTexts[] = {{"FixedRound(10,7)", [](double x) { return FixedRound(x, 10, 7); },
                                   [](double x) { return FixedRoundByFullExpansion(x, 10, 7); }},
                                  {"FixedTrunc(9,7)", [](double x) { return FixedTrunc(x, 9, 7); },
                                   [](double x) { return FixedTruncByFullExpansion(x, 9, 7); }},
                                  {"DecimalText(6,4)", [](double x) { return DecimalText(x, 6, 4); },
                                   [](double x) { return DecimalTextByFullExpansion(x, 6, 4); }},
                                  {"ExponentText(12)", [](double x) { return ExponentText(x, 12); },
                                   [](double x) { return ExponentTextByFullExpansion(x, 12); }},
                                  {"ExponentText(15)", [](double x) { return ExponentText(x, 15); },
                                   [](double x) { return ExponentTextByFullExpansion(x, 15); }}};

[[maybe_unused]] const bool Registered = [] {
  for (const NumberText& text : NumberTexts) {
    benchmark::RegisterBenchmark(text.name, FormatValues, text.fast)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string(text.name) + "ByFullExpansion").c_str(), FormatValues,
                                 text.byFullExpansion)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
