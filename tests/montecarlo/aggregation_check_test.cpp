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

// The trials of a sample in which commodity k is present.
std::int64_t PresentTrials(const AggregationSample& sample, int k) {
  std::int64_t present = 0;
  for (std::uint8_t p : sample.present) present += (p >> k) & 1;
  return present;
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
  ProgramEnd Check(AggregationCheckReport& report, int jobs = 4, std::int64_t trials = 100000,
                   DependenceModel model = DependenceModel::Mixture) const {
    CheckOptions options;
    options.trials = trials;
    options.jobs = jobs;
    options.model = model;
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

  // The blend stands for the aggregate at the file's dependency; its
  // simulated column is the mixture's own sample, whose probability is the
  // blend's exactly: between the two cases', and its interval lies within
  // neither's span alone.
  EXPECT_EQ(&AnalysedCase(r, Oil), &oil.blend);
  EXPECT_EQ(r.options.model, DependenceModel::Mixture);
  const Estimate& p = oil.blend.conditional.probability.simulated;
  EXPECT_LT(p.interval.high, oil.independent.conditional.probability.simulated.interval.low);
  EXPECT_GT(p.interval.low, oil.lockstep.conditional.probability.simulated.interval.high);
  EXPECT_FALSE(oil.blend.conditional.probability.marked);
  EXPECT_EQ(oil.blend.unconditional.exceedance.size(), 0u);  // no curves asked for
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
  AggregateRecord header;
  RunUntilEnd([&] {
    ReadComponent("NORTH.AGG", 0, header, components[0]);
    ReadComponent("SOUTH.AGG", 1, header, components[1]);
  });
  const FittedComponents fitted = FitComponents(components);
  constexpr std::int64_t n = 100000;
  const AggregationSample independent = SimulateAggregation(fitted, MixtureDependence(0), n, 91, 4);
  const AggregationSample lockstep = SimulateAggregation(fitted, MixtureDependence(1), n, 91, 4);
  for (int k = 0; k < CommodityCount; ++k) {
    const std::string what = "commodity " + std::to_string(k);
    const ComponentBlock& a = components[0].Blocks[k];
    const ComponentBlock& b = components[1].Blocks[k];
    const double mean = a.Mean + b.Mean;
    ExpectMomentsConverge(what + " independent", independent.sums[k], mean, a.SD * a.SD + b.SD * b.SD);
    ExpectProbabilityConverges(what + " independent", PresentTrials(independent, k), n,
                               1 - (1 - a.Prob) * (1 - b.Prob));
    ExpectProbabilityConverges(what + " lockstep", PresentTrials(lockstep, k), n, std::max(a.Prob, b.Prob));
    const SampleMoments m = MomentsOf(lockstep.sums[k]);
    const double meanTolerance = Tolerance * (a.SD + b.SD) / std::sqrt(static_cast<double>(n));
    EXPECT_LE(std::fabs(m.mean.value - mean), meanTolerance) << what;
    EXPECT_GT(m.sd.value, std::sqrt(a.SD * a.SD + b.SD * b.SD)) << what;
    EXPECT_LT(m.sd.value, a.SD + b.SD) << what;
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
  for (DependenceModel model : {DependenceModel::Mixture, DependenceModel::GaussianCopula}) {
    auto json = [&](int jobs) {
      AggregationCheckReport r;
      EXPECT_EQ(golden.Check(r, jobs, 2 * BlockTrials + 7, model).kind, EndKind::Normal);
      std::ostringstream out;
      WriteAggregationCheckJson(out, r);
      return out.str();
    };
    const std::string one = json(1);
    EXPECT_EQ(json(3), one);
    EXPECT_EQ(json(8), one);
    EXPECT_EQ(json(0), one);
  }
}

// Four plays of oil only (the other commodities absent), small enough to
// add up by hand: means 10, 25, 5, 40 (sum 80); standard deviations 15, 20,
// 10, 35 (independent sqrt(225 + 400 + 100 + 1225) = sqrt(1950) =
// 44.158804, lockstep 80); probabilities 0.4, 0.8, 0.3, 0.6 (independent
// 1 - 0.6 x 0.2 x 0.7 x 0.4 = 0.9664, lockstep the largest, 0.8).
std::vector<ComponentData> FourPlays() {
  const ComponentBlock oil[4] = {{10, 15, 0.4, 1, {0, 0, 0, 12, 40}},
                                 {25, 20, 0.8, 2, {0, 8, 18, 34, 66}},
                                 {5, 10, 0.3, 0.5, {0, 0, 0, 0, 24}},
                                 {40, 35, 0.6, 3, {0, 0, 25, 58, 105}}};
  std::vector<ComponentData> plays(4);
  for (int i = 0; i < 4; ++i) {
    plays[static_cast<std::size_t>(i)].Name = "PLAY" + std::to_string(i + 1);
    plays[static_cast<std::size_t>(i)].Blocks[Oil] = oil[i];
  }
  return plays;
}

AggregationCheckReport CheckFourPlays(double dependency, std::int64_t trials, DependenceModel model, int jobs = 4) {
  const std::vector<ComponentData> plays = FourPlays();
  AggregateRecord dep, indep;
  AggregationCheckReport report;
  CheckOptions options;
  options.trials = trials;
  options.jobs = jobs;
  options.model = model;
  EXPECT_EQ(RunUntilEnd([&] {
              AggregateComponents(plays, dependency, dep, indep);
              CheckAggregatedComponents("FOUR.CTL", plays, dep, indep, options, report);
            }).kind,
            EndKind::Normal);
  return report;
}

// The blend at D: probability 0.9664 + (0.8 - 0.9664) D, mean 80, standard
// deviation 44.158804 + (80 - 44.158804) D, conditional mean 80 / probability.
struct FourPlayCase {
  double dependency, probability, sd;
};

class FourPlayAggregation : public testing::TestWithParam<FourPlayCase> {};

// The case that stands for the file's dependency has the hand values; the
// simulated model (independent, lockstep or the mixture) gives its
// probability and mean exactly, so neither is marked, nor any value of the
// independent case; the lockstep standard deviation is an upper bound that
// the simulated one stays below, the mixture's an interpolation.
TEST_P(FourPlayAggregation, ChecksTheAggregateAtItsDependencyAgainstItsModel) {
  const FourPlayCase& c = GetParam();
  const AggregationCheckReport r = CheckFourPlays(c.dependency, 100000, DependenceModel::Mixture);
  const DependencyCheck& oil = AnalysedCase(r, Oil);
  EXPECT_NEAR(oil.unconditional.probability.analytic, c.probability, 1e-9);
  EXPECT_NEAR(oil.unconditional.mean.analytic, 80, 1e-9);
  EXPECT_NEAR(oil.unconditional.sd.analytic, c.sd, 1e-6);
  EXPECT_NEAR(oil.conditional.mean.analytic, 80 / c.probability, 1e-9);
  for (const CheckedValue* v : {&oil.conditional.probability, &oil.unconditional.mean, &oil.conditional.mean}) {
    EXPECT_EQ(v->kind, ValueKind::Exact);
    EXPECT_FALSE(v->marked) << v->analytic << " " << v->simulated.value;
    EXPECT_LE(v->simulated.wide.low, v->analytic);
    EXPECT_GE(v->simulated.wide.high, v->analytic);
  }
  const ValueKind sd = c.dependency == 0   ? ValueKind::Exact
                       : c.dependency == 1 ? ValueKind::UpperBound
                                           : ValueKind::Interpolated;
  EXPECT_EQ(oil.unconditional.sd.kind, sd);
  EXPECT_EQ(oil.conditional.sd.kind, sd);
  EXPECT_FALSE(oil.unconditional.sd.marked);
  EXPECT_FALSE(oil.conditional.sd.marked);
  if (c.dependency == 1) {
    EXPECT_LT(oil.unconditional.sd.simulated.wide.high, 80);
  }
  for (const CheckedValue& f : oil.unconditional.fractiles) EXPECT_EQ(f.kind, ValueKind::Fractile);
  // The absent commodities have nothing to mark; neither does any case.
  EXPECT_EQ(r.markedCount, 0);
  EXPECT_EQ(r.blended, c.dependency > 0 && c.dependency < 1);
}

INSTANTIATE_TEST_SUITE_P(FourPlays, FourPlayAggregation,
                         testing::Values(FourPlayCase{0, 0.9664, 44.158804}, FourPlayCase{0.5, 0.8832, 62.079402},
                                         FourPlayCase{1, 0.8, 80}),
                         [](const testing::TestParamInfo<FourPlayCase>& p) {
                           return "D" + std::to_string(static_cast<int>(p.param.dependency * 100));
                         });

// Each trial of the mixture is lockstep with probability D: its probability
// of presence is (1 - D) 0.9664 + D 0.8, the blend's, and its mean 80, at
// every D (within 4.5 standard errors of 200,000 trials).
TEST(SimulateAggregation, TheMixtureHasTheBlendedProbabilityAndMean) {
  FittedComponents fitted;
  for (const ComponentData& play : FourPlays()) {
    std::array<FittedComponent, CommodityCount> commodities{};
    commodities[Oil] = FitComponent(play.Blocks[Oil]);
    fitted.push_back(commodities);
  }
  constexpr std::int64_t n = 200000;
  for (double d : {0.0, 0.25, 0.5, 0.75, 1.0}) {
    const AggregationSample sample = SimulateAggregation(fitted, MixtureDependence(d), n, 5, 4);
    const std::string what = "D = " + std::to_string(d);
    ExpectProbabilityConverges(what, PresentTrials(sample, Oil), n, 0.9664 + (0.8 - 0.9664) * d);
    const SampleMoments m = MomentsOf(sample.sums[Oil]);
    EXPECT_LE(std::fabs(m.mean.value - 80), Tolerance * 80 / std::sqrt(static_cast<double>(n))) << what;
    // The mixture's variance is the two cases' blended: 1950 at D = 0.
    if (d == 0) {
      ExpectMomentsConverge(what, sample.sums[Oil], 80, 1950);
    }
  }
}

// A deliberately wrong analytic mean (2 % high: 1.6, where the simulated
// mean's 99.9 % interval is about 0.46 either side) is marked; the right one
// is not. An upper bound below the simulated standard deviation is marked
// too: the independent one, 44.16, which the lockstep sum exceeds.
TEST(CompareWithSample, MarksAnExactValueOutsideItsWideIntervalAndABoundBelowIt) {
  const std::vector<ComponentData> plays = FourPlays();
  FittedComponents fitted;
  for (const ComponentData& play : plays) {
    std::array<FittedComponent, CommodityCount> commodities{};
    for (int k = 0; k < CommodityCount; ++k) commodities[k] = FitComponent(play.Blocks[k]);
    fitted.push_back(commodities);
  }
  AggregateRecord dep, indep;
  RunUntilEnd([&] { AggregateComponents(plays, 1, dep, indep); });
  const Dependence lockstep = MixtureDependence(1);
  auto compare = [&](const AggregateRecord& analytic) {
    AggregationSample sample = SimulateAggregation(fitted, lockstep, 100000, 3, 4);
    return CompareWithSample(sample, Oil, analytic, indep, KindsOf(lockstep), 0.05, false);
  };
  const DependencyCheck right = compare(dep);
  EXPECT_FALSE(right.unconditional.mean.marked);
  EXPECT_FALSE(right.unconditional.sd.marked);
  EXPECT_EQ(right.unconditional.sd.kind, ValueKind::UpperBound);

  AggregateRecord wrong = dep;
  wrong.Commodities[Oil].UncondMean = 80 * 1.02;
  wrong.Commodities[Oil].UncondSD = 44.158804;
  const DependencyCheck marked = compare(wrong);
  EXPECT_TRUE(marked.unconditional.mean.marked);
  EXPECT_TRUE(marked.unconditional.sd.marked);
  EXPECT_FALSE(marked.unconditional.mean.flagged);
  EXPECT_FALSE(marked.conditional.mean.marked);  // its own analytic value is still the right one
}

// The copula at its limits: with rho = 0 every component draws its own
// normal, so the independent case's exact values hold; with rho = 1 all
// share one, so the lockstep probability (the largest, 0.8) holds and the
// median is the sum of the components' values exceeded with probability
// 0.5. Between them, two components of probability 0.5 are both present
// with the orthant probability 1/4 + asin(rho) / (2 pi): 1/3 at rho = 0.5,
// so either is with 2/3 (the mixture at 0.5 gives 0.625, a correlation of
// 0.25 would give 0.7098).
TEST(SimulateAggregation, TheCopulaIsTheIndependentSumAtZeroAndTheLockstepSumAtOne) {
  FittedComponents fitted;
  for (const ComponentData& play : FourPlays()) {
    std::array<FittedComponent, CommodityCount> commodities{};
    commodities[Oil] = FitComponent(play.Blocks[Oil]);
    fitted.push_back(commodities);
  }
  constexpr std::int64_t n = 100000;
  const AggregationSample zero = SimulateAggregation(fitted, EquicorrelatedCopula(4, 0), n, 11, 4);
  ExpectProbabilityConverges("rho = 0", PresentTrials(zero, Oil), n, 0.9664);
  ExpectMomentsConverge("rho = 0", zero.sums[Oil], 80, 1950);

  AggregationSample one = SimulateAggregation(fitted, EquicorrelatedCopula(4, 1), n, 11, 4);
  ExpectProbabilityConverges("rho = 1", PresentTrials(one, Oil), n, 0.8);
  double median = 0;
  for (const std::array<FittedComponent, CommodityCount>& c : fitted) median += ComponentAtExceedance(c[Oil], 0.5);
  std::vector<double>& sums = one.sums[Oil];
  SelectRanks(sums, NeededRanks(n, false));
  const Estimate f50 = FractileOf(sums, 50);
  EXPECT_LE(f50.interval.low, median);
  EXPECT_GE(f50.interval.high, median);
  EXPECT_NEAR(MomentsOf(sums).mean.value, 80, Tolerance * 80 / std::sqrt(static_cast<double>(n)));

  FittedComponents halves(2);
  halves[0][Oil] = FitComponent({10, 12, 0.5, 0, {}});
  halves[1][Oil] = FitComponent({20, 25, 0.5, 0, {}});
  const AggregationSample half = SimulateAggregation(halves, EquicorrelatedCopula(2, 0.5), n, 11, 4);
  ExpectProbabilityConverges("rho = 0.5", PresentTrials(half, Oil), n, 2.0 / 3);
}

// The check names the model it simulates between the bounds, in the text
// and the JSON, and shows what a bound and an interpolated value are.
TEST(WriteAggregationCheckText, NamesTheModelSimulatedAtTheDependency) {
  for (DependenceModel model : {DependenceModel::Mixture, DependenceModel::GaussianCopula}) {
    const AggregationCheckReport r = CheckFourPlays(0.5, 4000, model);
    std::ostringstream text, json;
    WriteAggregationCheckText(text, r);
    WriteAggregationCheckJson(json, r);
    const nlohmann::json j = nlohmann::json::parse(json.str());
    const bool copula = model == DependenceModel::GaussianCopula;
    EXPECT_NE(text.str().find(copula ? "At dependency 0.5 the check simulates a Gaussian copula: every two "
                                       "components correlated with rho = 0.5.\n"
                                     : "At dependency 0.5 the check simulates the mixture: each trial lockstep "
                                       "with probability 0.5, else independent.\n"),
              std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find(copula ? "\nGaussian copula (rho = 0.5)" : "\nMixture (D = 0.5)"), std::string::npos);
    EXPECT_EQ(j["model"], copula ? "gaussian copula" : "mixture");
    const nlohmann::json& oil = j["commodities"][0];
    EXPECT_EQ(oil["lockstep"]["unconditional"]["sd"]["kind"], "upper bound");
    EXPECT_EQ(oil["independent"]["unconditional"]["sd"]["kind"], "exact");
    EXPECT_EQ(oil["blend"]["unconditional"]["sd"]["kind"], "interpolated");
    EXPECT_EQ(oil["blend"]["unconditional"]["mean"]["kind"], "exact");
    EXPECT_EQ(oil["blend"]["conditional"]["probability"]["kind"], copula ? "interpolated" : "exact");
    EXPECT_EQ(j["marked"], 0);
    EXPECT_NE(text.str().find("(upper bound)\n"), std::string::npos);
    EXPECT_NE(text.str().find("(interpolated)\n"), std::string::npos);
    EXPECT_NE(text.str().find("\n0 exact values marked.\n"), std::string::npos);
  }
}

}  // namespace
