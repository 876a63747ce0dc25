// The aggregation check on the golden aggregation (NORTH.AGG and SOUTH.AGG at
// dependency 0.5, whose aggregate is BASIN.AGG): the components' fitted
// distributions, the analytic aggregate at D = 0, D = 1 and the blend, and the
// simulated sums converging where the aggregation's formulas are exact.
#include "montecarlo/aggregation_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregation_input.h"
#include "montecarlo/trial_blocks.h"
#include "montecarlo_test_support.h"
#include "support/test_support.h"

namespace {

// NORTH.AGG's oil block: the worked example's unconditional oil potential.
const ComponentBlock NorthOil = {11.7126, 17.7793, 0.42299, 1.5, {0, 0, 0, 20.4568, 46.215}};

// Its conditional moments are the worked example's (B) moments, so the fit
// is its LnMu 3.08149 and LnSigma 0.606439; the value at half the
// probability is the (B) F50, 23.2909, at a twentieth of it about the (B)
// F05, 60.5914 (which takes z = 1.645 for 1.64485).
TEST(FitComponent, FitsTheShiftedLognormalOfTheConditionalMoments) {
  const FittedComponent c = FitComponent(NorthOil);
  EXPECT_TRUE(c.sized);
  EXPECT_EQ(c.prob, 0.42299);
  EXPECT_EQ(c.cutoff, 1.5);
  EXPECT_NEAR(c.mu, 3.08149, 5e-5);
  EXPECT_NEAR(c.sigma, 0.606439, 5e-6);
  EXPECT_NEAR(ComponentAtExceedance(c, 0.42299 * 0.5), 23.2909, 5e-3);
  EXPECT_NEAR(ComponentAtExceedance(c, 0.42299 * 0.05), 60.5914, 0.01);
  EXPECT_EQ(ComponentAtExceedance(c, 0.42299), 0);
  EXPECT_EQ(ComponentAtExceedance(c, 0.9), 0);
  // A block with a zero mean is present with its probability but always 0.
  const FittedComponent empty = FitComponent({0, 0, 0.42299, 1.5, {}});
  EXPECT_FALSE(empty.sized);
  EXPECT_EQ(ComponentAtExceedance(empty, 0.1), 0);
}

struct GoldenAggregation {
  TempFolder folder;
  explicit GoldenAggregation(const std::string& dependency = "0.5") {
    folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
    folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
    folder.WriteFile("BASIN.CTL", "ZIRKSUMSCR.911\r\nBASIN STUDY 1991\r\nNORTH AND SOUTH PLAYS\r\n" + dependency +
                                      "\r\nNORTH.AGG\r\nSOUTH.AGG\r\n");
  }
  // The control file and its components read and aggregated as the run
  // reads and aggregates them, then checked.
  ProgramEnd Check(AggregationCheckReport& report, int jobs = 4, std::int64_t trials = 100000) const {
    CheckOptions options;
    options.trials = trials;
    options.jobs = jobs;
    return RunUntilEnd([&] {
      AggregateRecord dep, indep;
      std::vector<std::string> names;
      ReadControlFile(folder.HostPath("BASIN.CTL"), dep, names);
      std::vector<ComponentData> components;
      ReadComponents(names, dep, components);
      AggregateComponents(components, dep.Dependency, dep, indep);
      CheckAggregatedComponents("BASIN.CTL", components, dep, indep, options, report);
    });
  }
};

// Oil: means 11.7126 and 25.4, SDs 17.7793 and 21.3, probabilities 0.42299
// and 0.85. D = 0: SD sqrt(17.7793^2 + 21.3^2) = 27.74518, probability
// 1 - 0.57701 x 0.15 = 0.9134485. D = 1: SD 39.0793, probability 0.85, the
// unconditional fractiles the sums of the components' (0 + 0, 0 + 8.25,
// 0 + 19.6, 20.4568 + 34.1, 46.215 + 66.4). The blend at 0.5 is BASIN.AGG's
// oil block.
TEST(CheckAggregatedComponents, GivesTheAnalyticAggregateAtBothBoundsAndTheBlend) {
  const GoldenAggregation golden;
  AggregationCheckReport r;
  const ProgramEnd end = golden.Check(r, 4, 20000);
  ASSERT_EQ(end.kind, EndKind::Normal) << end.message;
  EXPECT_EQ(r.projectName, "BASIN STUDY 1991");
  EXPECT_EQ(r.aggregationName, "NORTH AND SOUTH PLAYS");
  EXPECT_EQ(r.componentCount, 2);
  EXPECT_EQ(r.dependency, 0.5);
  EXPECT_TRUE(r.blended);
  const AggregationCommodityCheck& oil = r.commodities[Oil];
  EXPECT_NEAR(oil.independent.unconditional.mean.analytic, 37.1126, 1e-9);
  EXPECT_NEAR(oil.independent.unconditional.sd.analytic, 27.74518, 5e-5);
  EXPECT_NEAR(oil.independent.unconditional.probability.analytic, 0.9134485, 1e-9);
  EXPECT_NEAR(oil.lockstep.unconditional.sd.analytic, 39.0793, 1e-9);
  EXPECT_NEAR(oil.lockstep.unconditional.probability.analytic, 0.85, 1e-9);
  const double sums[5] = {0, 8.25, 19.6, 54.5568, 112.615};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(oil.lockstep.unconditional.fractiles[j].analytic, sums[j], 1e-9) << j;
  EXPECT_NEAR(oil.blend.unconditional.mean.analytic, 37.1126, 1e-9);
  EXPECT_NEAR(oil.blend.unconditional.sd.analytic, 33.4122264414, 1e-9);
  EXPECT_NEAR(oil.blend.unconditional.probability.analytic, 0.88172425, 1e-9);
  const double basin[5] = {0, 14.0926773935, 25.6193040758, 51.4773483596, 100.332214522};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(oil.blend.unconditional.fractiles[j].analytic, basin[j], 1e-8) << j;
  // The conditional mean given presence: 37.1126 / 0.88172425.
  EXPECT_NEAR(oil.blend.conditional.mean.analytic, 37.1126 / 0.88172425, 1e-9);

  // The blend's simulated column is the two cases blended by D, its interval
  // the span of theirs.
  const CheckedValue& f25 = oil.blend.unconditional.fractiles[3];
  const CheckedValue& i25 = oil.independent.unconditional.fractiles[3];
  const CheckedValue& l25 = oil.lockstep.unconditional.fractiles[3];
  EXPECT_DOUBLE_EQ(f25.simulated.value, 0.5 * (i25.simulated.value + l25.simulated.value));
  EXPECT_EQ(f25.simulated.interval.low, std::min(i25.simulated.interval.low, l25.simulated.interval.low));
  EXPECT_EQ(f25.simulated.interval.high, std::max(i25.simulated.interval.high, l25.simulated.interval.high));
  // So is its simulated curve, point by point; the blend stands for the
  // aggregate at the file's dependency.
  const std::vector<double>& blend = oil.blend.unconditional.exceedance;
  const std::vector<double>& independent = oil.independent.unconditional.exceedance;
  const std::vector<double>& lockstep = oil.lockstep.unconditional.exceedance;
  ASSERT_EQ(blend.size(), 199u);
  ASSERT_EQ(independent.size(), 199u);
  for (std::size_t j = 0; j < blend.size(); ++j) EXPECT_DOUBLE_EQ(blend[j], 0.5 * (independent[j] + lockstep[j])) << j;
  EXPECT_EQ(independent[2 * 25 - 1], i25.simulated.value);
  EXPECT_EQ(&AnalysedCase(r, Oil), &oil.blend);
}

// Where the aggregation's formulas are exact for the components' fitted
// distributions, the simulation converges to them: the mean in both cases,
// the independent standard deviation and probability, the lockstep
// probability (the largest component probability). In lockstep the
// standard deviations add only for perfectly correlated components, so the
// simulated one lies between the independent and the added ones.
TEST(SimulateAggregation, ConvergesWhereTheAggregateIsExact) {
  const GoldenAggregation golden;
  std::vector<ComponentData> components(2);
  FittedComponents fitted(2);
  AggregateRecord header;
  RunUntilEnd([&] {
    ReadComponent("NORTH.AGG", 0, header, components[0]);
    ReadComponent("SOUTH.AGG", 1, header, components[1]);
  });
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < CommodityCount; ++k) fitted[i][k] = FitComponent(components[i].Blocks[k]);
  constexpr std::int64_t n = 100000;
  const std::vector<AggregationTrial> trials = SimulateAggregation(fitted, n, 91, 4);
  for (int k = 0; k < CommodityCount; ++k) {
    const std::string what = "commodity " + std::to_string(k);
    const ComponentBlock& a = components[0].Blocks[k];
    const ComponentBlock& b = components[1].Blocks[k];
    std::vector<double> independent, lockstep;
    std::int64_t independentPresent = 0, lockstepPresent = 0;
    for (const AggregationTrial& t : trials) {
      independent.push_back(t.independent[k]);
      lockstep.push_back(t.lockstep[k]);
      independentPresent += t.independentPresent[k];
      lockstepPresent += t.lockstepPresent[k];
    }
    const double mean = a.Mean + b.Mean;
    ExpectMomentsConverge(what + " independent", independent, mean, a.SD * a.SD + b.SD * b.SD);
    ExpectProbabilityConverges(what + " independent", independentPresent, n, 1 - (1 - a.Prob) * (1 - b.Prob));
    ExpectProbabilityConverges(what + " lockstep", lockstepPresent, n, std::max(a.Prob, b.Prob));
    double sum = 0, squares = 0;
    for (double x : lockstep) sum += x;
    for (double x : lockstep) squares += (x - sum / n) * (x - sum / n);
    const double sd = std::sqrt(squares / n);
    const double meanTolerance = Tolerance * (a.SD + b.SD) / std::sqrt(static_cast<double>(n));
    EXPECT_LE(std::fabs(sum / n - mean), meanTolerance) << what;
    EXPECT_GT(sd, std::sqrt(a.SD * a.SD + b.SD * b.SD)) << what;
    EXPECT_LT(sd, a.SD + b.SD) << what;
  }
}

// At D = 0 or D = 1 the aggregate is one of the bounds: no blend.
TEST(CheckAggregatedComponents, ChecksNoBlendAtEitherBound) {
  for (const char* d : {"0", "1"}) {
    const GoldenAggregation golden(d);
    AggregationCheckReport r;
    ASSERT_EQ(golden.Check(r, 2, 5000).kind, EndKind::Normal);
    EXPECT_FALSE(r.blended);
    std::ostringstream out;
    WriteAggregationCheckJson(out, r);
    const nlohmann::json j = nlohmann::json::parse(out.str());
    EXPECT_FALSE(j["commodities"][0].contains("blend")) << d;
    EXPECT_TRUE(j["commodities"][0].contains("lockstep")) << d;
    const AggregationCommodityCheck& oil = r.commodities[Oil];
    EXPECT_EQ(&AnalysedCase(r, Oil), d[0] == '0' ? &oil.independent : &oil.lockstep) << d;
  }
}

TEST(CheckAggregatedComponents, GivesTheSameNumbersForASeedWhateverTheNumberOfJobs) {
  const GoldenAggregation golden;
  auto json = [&](int jobs) {
    AggregationCheckReport r;
    EXPECT_EQ(golden.Check(r, jobs, 2 * BlockTrials + 7).kind, EndKind::Normal);
    std::ostringstream out;
    WriteAggregationCheckJson(out, r);
    return out.str();
  };
  const std::string one = json(1);
  EXPECT_EQ(json(3), one);
  EXPECT_EQ(json(0), one);
}

}  // namespace
