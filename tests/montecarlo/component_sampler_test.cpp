#include "montecarlo/component_sampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "aggregation/agg_test_files.h"
#include "support/test_support.h"

namespace {

// The worked example's aggregation data file, read as a component.
ComponentData WorkedComponent() {
  TempFolder folder;
  folder.WriteFile("WORKED.AGG", FixtureBytes("WORKED.AGG"));
  bool ok = true;
  ComponentData component = ReadComponent("WORKED.AGG", ok);
  EXPECT_TRUE(ok);
  return component;
}

void ExpectNearFractiles(const FiveFractiles& simulated, const FiveFractiles& expected, double relative) {
  for (int j = F95; j <= F05; ++j) EXPECT_NEAR(simulated[j], expected[j], relative * expected[j]) << "fractile " << j;
}

TEST(ComponentSampler, CertainComponentDrawsItsClosedFormFractiles) {
  // Mean 10, SD 5, cutoff 2: Sigma^2 = ln(1 + 25/64) = 0.329753, exp(Mu) = 8 / sqrt(1.390625) = 6.78398;
  // F95 = 2 + 6.78398 exp(-1.645 x 0.574241) = 4.63778, F75 = 2 + 6.78398 exp(-0.6745 x 0.574241) = 6.60544,
  // F50 = 8.78398, F25 = 2 + 6.78398 exp(0.6745 x 0.574241) = 11.9931, F05 = 19.4474.
  const FittedComponent c = FitComponent(ComponentBlock{10, 5, 1, 2, {}});
  EXPECT_NEAR(c.sigma * c.sigma, 0.329753, 1e-6);
  EXPECT_NEAR(std::exp(c.mu), 6.78398, 1e-5);
  std::mt19937_64 engine(1);
  const FiveFractiles simulated = SampleFractiles(SimulateIndependentSum({c}, 100000, engine));
  ExpectNearFractiles(simulated, {4.63778, 6.60544, 8.78398, 11.9931, 19.4474}, 0.015);
}

TEST(ComponentSampler, PlayComponentDrawsTheFractilesOfItsFile) {
  // The worked example's oil, total gas and total NGL (present with probability
  // about 0.42): zero up to F50, then the file's F25 and F05.
  const ComponentData worked = WorkedComponent();
  std::mt19937_64 engine(2);
  for (Commodity c : {Oil, TotalGas, TotalNgl}) {
    const ComponentBlock& block = worked.Blocks[c];
    const FiveFractiles simulated = SampleFractiles(SimulateIndependentSum({FitComponent(block)}, 100000, engine));
    SCOPED_TRACE(c);
    EXPECT_EQ(simulated[F95], 0);
    EXPECT_EQ(simulated[F75], 0);
    EXPECT_EQ(simulated[F50], 0);
    EXPECT_NEAR(simulated[F25], block.Fractiles[F25], 0.02 * block.Fractiles[F25]);
    EXPECT_NEAR(simulated[F05], block.Fractiles[F05], 0.02 * block.Fractiles[F05]);
  }
}

TEST(ComponentSampler, IndependentSumHasTheSumOfTheMeansAndOfTheVariances) {
  // Oil 11.7126 (SD 17.7793) and total gas 27.5076 (SD 38.5521): mean 39.2202,
  // SD sqrt(316.104 + 1486.27) = 42.4543.
  const ComponentData worked = WorkedComponent();
  std::mt19937_64 engine(3);
  const std::vector<double> draws =
      SimulateIndependentSum({FitComponent(worked.Blocks[Oil]), FitComponent(worked.Blocks[TotalGas])}, 200000, engine);
  const double n = static_cast<double>(draws.size());
  const double mean = std::accumulate(draws.begin(), draws.end(), 0.0) / n;
  double squares = 0;
  for (double x : draws) squares += (x - mean) * (x - mean);
  EXPECT_NEAR(mean, 39.2202, 0.01 * 39.2202);
  EXPECT_NEAR(std::sqrt(squares / n), 42.4543, 0.04 * 42.4543);
}

TEST(ComponentSampler, AbsentComponentDrawsZero) {
  std::mt19937_64 engine(4);
  const std::vector<double> draws = SimulateIndependentSum({FitComponent(ComponentBlock{})}, 100, engine);
  EXPECT_EQ(draws, std::vector<double>(100, 0.0));
}

}  // namespace
