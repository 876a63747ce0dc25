// The check report: the flags on a constructed case whose intervals are
// known by hand, its text and JSON forms, the whole check of an assessed
// play, and the same numbers for a seed whatever the number of jobs.
#include "montecarlo/play_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "play/engine/play_assessment.h"
#include "play/engine/play_fixture.h"

namespace {

TEST(FractileFlagged, FlagsOnlyBeyondTheToleranceOutsideTheInterval) {
  const Interval i{40, 60};
  struct Case {
    double analytic, tolerance;
    bool flagged;
  } cases[] = {
      {50, 0.05, false},   {40, 0.05, false},  {60, 0.05, false},  // inside and at the ends
      {62.9, 0.05, false},                                         // 2.9 above, margin 3.145
      {63.5, 0.05, true},                                          // 3.5 above, margin 3.175
      {38.2, 0.05, false},                                         // 1.8 below, margin 1.91
      {37.9, 0.05, true},                                          // 2.1 below, margin 1.895
      {60.5, 0, true},     {63.5, 0.1, false}, {-10, 0.05, true},
  };
  for (const Case& c : cases) EXPECT_EQ(FractileFlagged(c.analytic, i, c.tolerance), c.flagged) << c.analytic;
  // An analytic 0 has no margin: only an interval that holds 0 passes.
  EXPECT_FALSE(FractileFlagged(0, {0, 0}, 0.05));
  EXPECT_FALSE(FractileFlagged(0, {0, 10}, 0.05));
  EXPECT_TRUE(FractileFlagged(0, {16, 34}, 0.5));
}

// How far outside: the distance to the nearer end over the value's magnitude.
TEST(OutsideShare, DistanceToTheIntervalAsAShareOfTheValue) {
  const Interval i{40, 60};
  struct Case {
    double analytic;
    double share;
  } cases[] = {
      {50, 0},    {40, 0}, {60, 0},  // inside and at the ends
      {80, 0.25},                    // 20 above, over 80
      {32, 0.25},                    // 8 below, over 32
      {-10, 5},                      // 50 below, over 10
  };
  for (const Case& c : cases) {
    const std::optional<double> share = OutsideShare(c.analytic, i);
    ASSERT_TRUE(share.has_value()) << c.analytic;
    EXPECT_DOUBLE_EQ(*share, c.share) << c.analytic;
  }
  // The worked example's (B) F95 of oil beside its simulated interval from
  // 4.61985 to 4.79947: (9.53577 - 4.79947) / 9.53577 = 0.49669.
  EXPECT_NEAR(*OutsideShare(9.53577, {4.61985, 4.79947}), 0.49669, 5e-6);
  // A value of 0 outside its interval has no share of itself; inside it is 0.
  EXPECT_FALSE(OutsideShare(0, {16, 34}).has_value());
  EXPECT_EQ(OutsideShare(0, {0, 10}), 0.0);
}

// The wide interval {40, 60}: an exact value outside it by more than the
// rounding margin (1e-9 of 60) is marked, an upper bound only below it,
// never an interpolated value or a fractile.
TEST(ValueMarked, MarksAnExactValueOutsideTheWideIntervalAndABoundBelowIt) {
  const Interval wide{40, 60};
  struct Case {
    double analytic;
    ValueKind kind;
    bool marked;
  } cases[] = {
      {50, ValueKind::Exact, false},         {40, ValueKind::Exact, false},       {60, ValueKind::Exact, false},
      {60 + 1e-8, ValueKind::Exact, false},  // within the rounding margin of 6e-8
      {60 + 1e-6, ValueKind::Exact, true},   {60.5, ValueKind::Exact, true},      {39.5, ValueKind::Exact, true},
      {70, ValueKind::UpperBound, false},    {50, ValueKind::UpperBound, false},  {39, ValueKind::UpperBound, true},
      {100, ValueKind::Interpolated, false}, {0, ValueKind::Interpolated, false}, {100, ValueKind::Fractile, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueMarked(c.analytic, wide, c.kind), c.marked) << c.analytic << " " << static_cast<int>(c.kind);
  // A constant sample (an interval of one point) leaves only its own value.
  EXPECT_FALSE(ValueMarked(0, {0, 0}, ValueKind::Exact));
  EXPECT_TRUE(ValueMarked(1e-6, {0, 0}, ValueKind::Exact));
}

// 100 trials of one oil accumulation each, potentials 1 .. 100; the play is
// present in the first 50 (potentials 1 .. 50). The (B) sample is 1 .. 100:
// F95 5 in [1, 10], F75 25 in [16, 34], F50 50 in [40, 60], F25 75 in
// [66, 84], F05 95 in [90, 100] (ranks n q -/+ 1.96 sqrt(n q (1 - q))). The
// unconditional sample is 50 zeros and 1 .. 50: F95, F75 0 in [0, 0], F50 0
// in [0, 10], F25 25 in [16, 34], F05 45 in [40, 50]. The moments are the
// samples' own: (B) mean 50.5, variance (100^2 - 1) / 12 = 833.25;
// unconditional mean 1275 / 100 = 12.75, variance 42925 / 100 - 12.75^2 =
// 266.6875. At a gas/oil ratio of 0 every oil accumulation also holds
// associated-dissolved gas (so total gas) of size 0.
struct ConstructedCase {
  PlayInput play;
  CommodityResults results;
  std::vector<PlayTrial> trials;
  ConstructedCase() {
    play.PlayName = "Constructed";
    play.UnitsCode = '1';
    for (int i = 0; i < 100; ++i) {
      PlayTrial t;
      t.present = i < 50;
      t.oilCount = 1;
      t.oilSum = i + 1;
      trials.push_back(t);
    }
    CommodityResult& oil = results[Oil];
    oil.AccumProb = 1;
    oil.CondPlayProb = 1;
    oil.UncondPlayProb = 0.5;
    oil.NumMean = 1;
    oil.CondBPlayMean = 50.5;
    oil.CondBPlaySD = std::sqrt(833.25);
    oil.UncondPlayMean = 12.75;
    oil.UncondPlaySD = std::sqrt(266.6875);
    for (Commodity k : {AdGas, TotalGas}) {
      results[k].NumMean = 1;
      results[k].CondPlayProb = 1;
      results[k].UncondPlayProb = 0.5;
    }
    oil.CondBFractiles = {0, 5, 35.7, 63.5, 62.6, 100, 0};  // F75 1.7 above, F50 3.5 above, F25 3.4 below
    oil.UncondFractiles = {0, 0, 0, 0, 0, 52.4, 0};         // F25 0 below [16, 34], F05 2.4 above
  }
};

CheckReport Compare(const ConstructedCase& c, double tolerance) {
  CheckReport report;
  report.options.trials = 100;
  report.options.tolerancePercent = 100 * tolerance;
  CompareWithAssessment(c.play, c.results, c.trials, tolerance, false, 2, report);
  return report;
}

std::vector<bool> Flags(const CheckedPotential& p) {
  std::vector<bool> flags;
  for (const CheckedValue& f : p.fractiles) flags.push_back(f.flagged);
  return flags;
}

TEST(CompareWithAssessment, FlagsTheFractilesOutsideTheirIntervalsOnAConstructedCase) {
  const ConstructedCase c;
  const CheckReport r = Compare(c, 0.05);
  const CommodityCheck& oil = r.commodities[Oil];
  EXPECT_EQ(Flags(oil.conditional), (std::vector<bool>{false, false, true, true, false}));
  EXPECT_EQ(Flags(oil.unconditional), (std::vector<bool>{false, false, false, true, false}));
  EXPECT_EQ(r.flaggedCount, 3);
  const CheckedValue& f50 = oil.conditional.fractiles[2];
  EXPECT_EQ(f50.analytic, 63.5);
  EXPECT_EQ(f50.simulated.value, 50);
  EXPECT_EQ(f50.simulated.interval.low, 40);
  EXPECT_EQ(f50.simulated.interval.high, 60);
  const CheckedValue& u05 = oil.unconditional.fractiles[4];
  EXPECT_EQ(u05.simulated.value, 45);
  EXPECT_EQ(u05.simulated.interval.low, 40);
  EXPECT_EQ(u05.simulated.interval.high, 50);
  EXPECT_EQ(oil.conditional.sampleSize, 100);
  EXPECT_EQ(oil.unconditional.probability.simulated.value, 0.5);
  // The other commodities have analytic zeros: nothing to flag. At a gas/oil
  // ratio of 0 every oil accumulation holds associated-dissolved gas of size
  // 0, so it and total gas have 100 accumulations of size 0; the rest none.
  for (int k = NaGas; k < CommodityCount; ++k) {
    EXPECT_EQ(r.commodities[k].conditional.sampleSize, k == AdGas || k == TotalGas ? 100 : 0) << k;
    EXPECT_EQ(r.commodities[k].conditional.fractiles[4].simulated.value, 0) << k;
    EXPECT_EQ(r.commodities[k].unconditional.fractiles[4].simulated.value, 0) << k;
  }

  // No tolerance flags F75 (1.7 above) and F05 (2.4 above) too; 10 % leaves
  // only the analytic 0.
  EXPECT_EQ(Compare(c, 0).flaggedCount, 5);
  EXPECT_EQ(Compare(c, 0.1).flaggedCount, 1);
}

std::string Text(const CheckReport& r) {
  std::ostringstream out;
  WriteCheckText(out, r);
  return out.str();
}

// The constructed case's exact values are its samples' own: none is marked.
// A (B) mean of 62 lies outside the simulated mean's wide interval, 50.5 -/+
// 3.2905 x sqrt(833.25 / 100) = 41.00 .. 60.00 (but inside 62 -/+ 5 %, so a
// fractile's tolerance would let it pass): it is marked, with its own sign,
// and counted apart from the flagged fractiles.
TEST(CompareWithAssessment, MarksAnExactValueOutsideItsWideInterval) {
  ConstructedCase c;
  const CheckReport right = Compare(c, 0.05);
  EXPECT_EQ(right.markedCount, 0);
  c.results[Oil].CondBPlayMean = 62;
  CheckReport wrong = Compare(c, 0.05);
  EXPECT_EQ(wrong.markedCount, 1);
  EXPECT_EQ(wrong.flaggedCount, 3);
  const CheckedValue& mean = wrong.commodities[Oil].conditional.mean;
  EXPECT_TRUE(mean.marked);
  EXPECT_FALSE(mean.flagged);
  EXPECT_NEAR(mean.simulated.wide.low, 41.0, 0.01);
  EXPECT_NEAR(mean.simulated.wide.high, 60.0, 0.01);
  wrong.fileName = "CONSTR.DAT";
  std::ostringstream out;
  WriteCheckText(out, wrong);
  const std::string text = out.str();
  // The row: its label in 28 columns, the analytic and the simulated mean
  // in 13 each, the interval, the mark.
  const std::size_t row = text.find("\n  Cond. (B) mean" + std::string(12, ' ') + std::string(11, ' ') + "62" +
                                    std::string(9, ' ') + "50.5  ");
  ASSERT_NE(row, std::string::npos) << text;
  const std::size_t end = text.find('\n', row + 1);
  EXPECT_EQ(text.substr(end - 18, 19), "  ! outside 99.9 %\n");
  EXPECT_NE(text.find("\n3 fractiles flagged.\n1 exact value marked.\n"), std::string::npos);
  std::ostringstream json;
  WriteCheckJson(json, wrong);
  const nlohmann::json j = nlohmann::json::parse(json.str());
  EXPECT_EQ(j["marked"], 1);
  EXPECT_EQ(j["commodities"][0]["conditional"]["mean"]["marked"], true);
  EXPECT_EQ(j["commodities"][0]["conditional"]["mean"]["kind"], "exact");
  EXPECT_EQ(j["commodities"][0]["unconditional"]["mean"]["marked"], false);
}

TEST(WriteCheckText, ShowsEachValueBesideItsIntervalAndHowFarAFlaggedOneLiesOutside) {
  const ConstructedCase c;
  CheckReport r = Compare(c, 0.05);
  r.fileName = "CONSTR.DAT";
  const std::string text = Text(r);
  // Rows: the label in 28 columns, then analytic, simulated, the interval's
  // ends, each in 13 columns; 3.5 / 63.5 = 5.5 %, 3.4 / 62.6 = 5.4 %.
  auto row = [](const std::string& label, const char* a, const char* s, const char* low, const char* high) {
    auto right = [](const char* x) { return std::string(13 - std::string(x).size(), ' ') + x; };
    return "  " + label + std::string(26 - label.size(), ' ') + right(a) + right(s) + "  " + right(low) + " -" +
           right(high);
  };
  EXPECT_NE(text.find(row("Cond. (B) F50", "63.5", "50", "40", "60") + "  * 5.5 % outside\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find(row("Cond. (B) F25", "62.6", "75", "66", "84") + "  * 5.4 % outside\n"), std::string::npos);
  EXPECT_NE(text.find(row("Uncond F25", "0", "25", "16", "34") + "  * outside\n"), std::string::npos);
  EXPECT_NE(text.find(row("Cond. (B) F75", "35.7", "25", "16", "34") + "\n"), std::string::npos);
  EXPECT_NE(text.find(row("Uncond F50", "0", "0", "0", "10") + "\n"), std::string::npos);
  EXPECT_NE(text.find(row("Uncond. Play Prob.", "0.5", "0.5", "0.403832", "0.596168") + "\n"), std::string::npos);
  EXPECT_EQ(text.rfind("Monte Carlo check of Constructed (CONSTR.DAT)\n100 trials, seed 1.", 0), 0u);
  EXPECT_NE(text.find("\nOil (10^6 BBL)\n"), std::string::npos);
  EXPECT_NE(text.find("\nTotal gas (10^9 CF)\n"), std::string::npos);
  EXPECT_NE(text.find("\nNGL from associated-dissolved gas (10^6 BBL)\n"), std::string::npos);
  EXPECT_NE(text.find("\n3 fractiles flagged.\n"), std::string::npos);
}

TEST(WriteCheckJson, CarriesTheSameValuesForAParser) {
  const ConstructedCase c;
  CheckReport r = Compare(c, 0.05);
  r.playName = "Constructed";
  r.unitsCode = '2';
  std::ostringstream out;
  WriteCheckJson(out, r);
  const nlohmann::json j = nlohmann::json::parse(out.str());
  EXPECT_EQ(j["flagged"], 3);
  EXPECT_EQ(j["trials"], 100);
  EXPECT_EQ(j["tolerance_percent"], 5);  // the unit the option takes
  EXPECT_EQ(j["play"], "Constructed");
  ASSERT_EQ(j["commodities"].size(), 7u);
  const nlohmann::json& oil = j["commodities"][0];
  EXPECT_EQ(oil["commodity"], "oil");
  EXPECT_EQ(oil["label"], "Oil");
  EXPECT_EQ(oil["units"], "10^6 ton");
  EXPECT_EQ(j["commodities"][3]["commodity"], "totalgas");
  EXPECT_EQ(j["commodities"][3]["units"], "10^9 Sm^3");
  const nlohmann::json& f50 = oil["conditional"]["fractiles"]["f50"];
  EXPECT_EQ(f50["analytic"], 63.5);
  EXPECT_EQ(f50["simulated"], 50);
  EXPECT_EQ(f50["low"], 40);
  EXPECT_EQ(f50["high"], 60);
  EXPECT_EQ(f50["flagged"], true);
  EXPECT_EQ(oil["conditional"]["fractiles"]["f05"]["flagged"], false);
  EXPECT_EQ(oil["unconditional"]["fractiles"]["f25"]["flagged"], true);
  EXPECT_EQ(oil["unconditional"]["probability"]["simulated"], 0.5);
  EXPECT_EQ(oil["unconditional"]["probability"]["analytic"], 0.5);
  EXPECT_EQ(oil["conditional"]["trials"], 100);
  EXPECT_FALSE(oil["conditional"]["mean"].contains("flagged"));
}

// The worked example read and assessed as the runs do, then checked as PLAY.DAT.
ProgramEnd CheckWorkedExample(const CheckOptions& options, CheckReport& report) {
  TempFolder folder;
  return RunUntilEnd([&] {
    PlayInput play;
    ReadPlayLines(folder, WorkedPlayLines(), play);
    CommodityResults results;
    SilentProgress progress;
    AssessPlayInput(play, "PLAY.DAT", 'N', results, progress);
    CheckAssessedPlay("PLAY.DAT", play, results, options, report);
  });
}

// The worked example through the whole check: the analytic columns are the
// assessment's values (the system's tables, six digits), in their places.
TEST(CheckAssessedPlay, ChecksAPlayDataFileAgainstItsAssessment) {
  CheckOptions options;
  options.trials = 20000;
  CheckReport r;
  const ProgramEnd end = CheckWorkedExample(options, r);
  ASSERT_EQ(end.kind, EndKind::Normal) << end.message;
  EXPECT_EQ(r.playName, "Sample Play");
  EXPECT_EQ(r.fileName, "PLAY.DAT");
  const CommodityCheck& oil = r.commodities[Oil];
  EXPECT_NEAR(oil.numMean.analytic, 3.825, 5e-7);
  EXPECT_NEAR(oil.conditional.probability.analytic, 0.979144, 5e-7);
  EXPECT_NEAR(oil.conditional.mean.analytic, 27.69, 5e-5);
  EXPECT_NEAR(oil.conditional.sd.analytic, 17.4612, 5e-5);
  EXPECT_NEAR(oil.conditional.fractiles[0].analytic, 9.53577, 5e-6);
  EXPECT_NEAR(oil.unconditional.probability.analytic, 0.42299, 5e-6);
  EXPECT_NEAR(oil.unconditional.mean.analytic, 11.7126, 5e-5);
  EXPECT_NEAR(oil.unconditional.sd.analytic, 17.7793, 5e-5);
  EXPECT_NEAR(oil.unconditional.fractiles[4].analytic, 46.215, 5e-4);
  EXPECT_NEAR(r.commodities[TotalNgl].conditional.fractiles[2].analytic, 1.61806, 5e-6);
  // Every simulated mean's interval holds the analytic mean at this trial count.
  for (const CommodityCheck& c : r.commodities)
    for (const CheckedPotential* p : {&c.conditional, &c.unconditional}) {
      EXPECT_LE(p->mean.simulated.interval.low, p->mean.analytic * (1 + 1e-12) + 1e-12);
      EXPECT_GE(p->mean.simulated.interval.high, p->mean.analytic * (1 - 1e-12) - 1e-12);
    }
}

// Associated-dissolved gas and its NGL are positive multiples of oil, and
// nonassociated gas NGL of nonassociated gas, trial by trial: their order
// statistics are those of oil's and gas's samples converted, which the
// check takes instead of ordering their own samples. Each one's own
// samples, sorted, give the same values, bit for bit, and so does every
// point of the curves.
TEST(CompareWithAssessment, TakesTheOrderOfAMultipleFromTheCommodityItMultiplies) {
  TempFolder folder;
  PlayInput play;
  CommodityResults results;
  ASSERT_EQ(RunUntilEnd([&] {
              ReadPlayLines(folder, WorkedPlayLines(), play);
              SilentProgress progress;
              AssessPlayInput(play, "PLAY.DAT", 'N', results, progress);
            }).kind,
            EndKind::Normal);
  EXPECT_EQ(OrderingOf(play, AdGas), Oil);
  EXPECT_EQ(OrderingOf(play, NglAd), Oil);
  EXPECT_EQ(OrderingOf(play, NglNa), NaGas);
  for (Commodity k : {Oil, NaGas, TotalGas, TotalNgl}) EXPECT_EQ(OrderingOf(play, k), k);
  const std::vector<PlayTrial> trials = SimulatePlay(play, 30000, 4, 3);
  CheckReport report;
  CompareWithAssessment(play, results, trials, 0.05, true, 3, report);
  for (Commodity k : {AdGas, NglNa, NglAd}) {
    std::vector<double> conditional, unconditional;
    for (const PlayTrial& t : trials) {
      const CommodityDraw d = CommodityOfTrial(play, t, k);
      if (d.count > 0) conditional.push_back(d.potential);
      unconditional.push_back(t.present ? d.potential : 0);
    }
    std::sort(conditional.begin(), conditional.end());
    std::sort(unconditional.begin(), unconditional.end());
    const CommodityCheck& c = report.commodities[k];
    ASSERT_EQ(c.conditional.sampleSize, static_cast<std::int64_t>(conditional.size()));
    for (std::size_t j = 0; j < ReportedPercents.size(); ++j) {
      const std::pair<const CheckedPotential*, const std::vector<double>*> potentials[] = {
          {&c.conditional, &conditional}, {&c.unconditional, &unconditional}};
      for (const auto& [checked, sorted] : potentials) {
        const Estimate own = FractileOf(*sorted, ReportedPercents[j]);
        const Estimate& taken = checked->fractiles[j].simulated;
        EXPECT_EQ(taken.value, own.value) << k << " " << j;
        EXPECT_EQ(taken.interval.low, own.interval.low) << k << " " << j;
        EXPECT_EQ(taken.interval.high, own.interval.high) << k << " " << j;
      }
    }
    EXPECT_EQ(c.unconditional.exceedance, ExceedanceQuantiles(unconditional)) << k;
    EXPECT_GT(c.unconditional.fractiles[4].simulated.value, 0) << k;
  }
  // Without a ratio a commodity keeps its own order.
  play.GasOilRatio = 0;
  play.NglNaRatio = 0;
  for (Commodity k : {AdGas, NglNa, NglAd}) EXPECT_EQ(OrderingOf(play, k), k);
}

// At a gas/oil ratio of 0 the assessment skips the estimate of
// associated-dissolved gas, whose probabilities are oil's: its number of
// accumulations stays 0, where the simulated oil accumulations hold it (of
// size 0). Not an estimate, so not marked; everything else is exact and
// agrees.
TEST(CheckAssessedPlay, LeavesTheNumberOfASkippedEstimateUnmarked) {
  std::vector<std::string> lines = WorkedPlayLines();
  lines[40] = "0";  // the gas/oil ratio
  TempFolder folder;
  CheckReport r;
  CheckOptions options;
  options.trials = 20000;
  ASSERT_EQ(RunUntilEnd([&] {
              PlayInput play;
              ReadPlayLines(folder, lines, play);
              CommodityResults results;
              SilentProgress progress;
              AssessPlayInput(play, "PLAY.DAT", 'N', results, progress);
              CheckAssessedPlay("PLAY.DAT", play, results, options, r);
            }).kind,
            EndKind::Normal);
  const CommodityCheck& adGas = r.commodities[AdGas];
  EXPECT_EQ(adGas.numMean.analytic, 0);
  EXPECT_GT(adGas.numMean.simulated.value, 3);  // the worked example's 3.8 oil accumulations
  EXPECT_EQ(adGas.numMean.kind, ValueKind::NotEstimated);
  EXPECT_EQ(adGas.numSD.kind, ValueKind::NotEstimated);
  EXPECT_FALSE(adGas.numMean.marked);
  EXPECT_EQ(r.commodities[Oil].numMean.kind, ValueKind::Exact);
  EXPECT_NEAR(adGas.conditional.probability.analytic, 0.979144, 5e-7);
  EXPECT_EQ(adGas.conditional.probability.kind, ValueKind::Exact);
  EXPECT_EQ(r.markedCount, 0);
  std::ostringstream out;
  WriteCheckText(out, r);
  EXPECT_NE(out.str().find("(not estimated)\n"), std::string::npos);
}

// Blocks of trials draw from their own streams: one job, a few and one per
// core give the same report, number for number.
TEST(CheckAssessedPlay, GivesTheSameNumbersForASeedWhateverTheNumberOfJobs) {
  auto json = [&](int jobs, std::uint64_t seed) {
    CheckOptions options;
    options.trials = 3 * BlockTrials + 123;
    options.jobs = jobs;
    options.seed = seed;
    CheckReport r;
    EXPECT_EQ(CheckWorkedExample(options, r).kind, EndKind::Normal);
    std::ostringstream out;
    WriteCheckJson(out, r);
    return out.str();
  };
  const std::string one = json(1, 7);
  EXPECT_EQ(json(2, 7), one);
  EXPECT_EQ(json(3, 7), one);
  EXPECT_EQ(json(8, 7), one);
  EXPECT_EQ(json(16, 7), one);
  EXPECT_EQ(json(0, 7), one);
  EXPECT_NE(json(1, 8), one);
}

}  // namespace
