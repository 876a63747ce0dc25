#include <benchmark/benchmark.h>

#include "common/numeric/lognormal.h"

namespace {

// The general case: bisection over the normal tail table and interpolation.
void LognormFractilesFromTable(benchmark::State& state) {
  FractileSet fractiles{};
  double prob = 0.9;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prob);
    LognormFractiles(0.3, 1.2, prob, 2.0, fractiles);
    benchmark::DoNotOptimize(fractiles);
  }
}
BENCHMARK(LognormFractilesFromTable);

// A quantity that is always present: one exponential per fractile.
void LognormFractilesClosedForm(benchmark::State& state) {
  FractileSet fractiles{};
  double prob = 1.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prob);
    LognormFractiles(0.3, 1.2, prob, 2.0, fractiles);
    benchmark::DoNotOptimize(fractiles);
  }
}
BENCHMARK(LognormFractilesClosedForm);

}  // namespace
