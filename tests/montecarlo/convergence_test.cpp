// The simulated moments and probabilities of every commodity converge to the
// analytic ones: the assessment's moment formulas are exact for the model
// that the simulation draws, so a difference beyond the sampling error is a
// fault in the simulation.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "montecarlo/play_simulation.h"
#include "montecarlo_test_support.h"
#include "play/engine/play_fixture.h"

namespace {

constexpr std::int64_t Trials = 100000;

// One variant of the worked example. Line numbers in changes count from 1, and an empty list
// leaves the example as it is.
struct SpecialPlay {
  const char* name;
  std::vector<std::pair<int, std::string>> changes;  // line number, text of the worked example
};

// The order matters: SpecialPlaysReachTheirCases picks entries 1, 4 and 5 by index, so a new play
// belongs at the end unless those indices are changed too.
const SpecialPlay Plays[] = {
    {"worked example", {}},
    {"gas only", {{13, "1"}}},
    {"one accumulation", {{34, "1"}, {35, "1"}, {36, "1"}, {37, "1"}, {38, "1"}, {39, "1"}, {40, "1"}}},
    {"subplay 30 %", {{44, "30"}}},
    {"every accumulation oil, oil cutoff below F100", {{13, "0"}, {45, "0.5"}}},
    {"few accumulations, low probabilities, no NGL from nonassociated gas",
     {{8, "0.3"},
      {12, "0.25"},
      {13, "0.7"},
      {34, "1"},
      {35, "1"},
      {36, "2"},
      {37, "2"},
      {38, "3"},
      {39, "4"},
      {40, "6"},
      {42, "0"},
      {45, "20"}}},
};

// Keeps the input beside its analytic results, so that the simulation draws from the very play
// that was assessed.
struct Assessed {
  PlayInput play;
  CommodityResults results;
};

Assessed Assess(const SpecialPlay& p) {
  std::vector<std::string> lines = WorkedPlayLines();
  for (const auto& [line, text] : p.changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  TempFolder folder;
  Assessed a;
  const ProgramEnd end = RunUntilEnd([&] {
    ReadPlayLines(folder, lines, a.play);
    CommoditySetup(a.play, a.results);
    SilentProgress progress;
    AssessCommodities(a.play, "PLAY.DAT", 'N', a.results, progress);
  });
  // A failed expectation does not stop the function: the results are still returned, and the
  // message names the play that ended early.
  EXPECT_EQ(end.kind, EndKind::Normal) << p.name << ": " << end.message;
  return a;
}

TEST(PlaySimulation, MomentsAndProbabilitiesConvergeToTheAnalyticOnes) {
  for (const SpecialPlay& p : Plays) {
    const Assessed a = Assess(p);
    const std::vector<PlayTrial> trials = SimulatePlay(a.play, Trials, 20260305, 4);
    ASSERT_EQ(trials.size(), static_cast<std::size_t>(Trials));
    for (int k = 0; k < CommodityCount; ++k) {
      const CommodityResult& r = a.results[k];
      const std::string what = std::string(p.name) + ", commodity " + std::to_string(k);
      std::vector<double> counts, conditional, unconditional;
      std::int64_t present = 0;
      for (const PlayTrial& t : trials) {
        const CommodityDraw d = CommodityOfTrial(a.play, t, static_cast<Commodity>(k));
        // The count and potential are taken even when the play is absent in this trial, which
        // makes them samples conditional on the play's presence. A trial with present false, count
        // 3 and potential 12 adds 3 to counts, 12 to conditional, 0 to unconditional and nothing
        // to present.
        counts.push_back(d.count);
        if (d.count > 0) conditional.push_back(d.potential);
        unconditional.push_back(t.present ? d.potential : 0);
        present += t.present && d.count > 0;
      }
      // The denominator is all trials, not just those with the play present, because each trial
      // yields a conditional draw.
      ExpectProbabilityConverges(what + " cond. play prob.", static_cast<std::int64_t>(conditional.size()), Trials,
                                 r.CondPlayProb);
      ExpectProbabilityConverges(what + " uncond. play prob.", present, Trials, r.UncondPlayProb);
      // With no chance of an accumulation the conditional sample must be empty, so there are no
      // moments to compare and the loop goes on to the next commodity.
      if (r.AccumProb == 0) {
        EXPECT_TRUE(conditional.empty()) << what;
        continue;
      }
      ExpectMomentsConverge(what + " number of accumulations", counts, r.NumMean, r.NumVar);
      ExpectMomentsConverge(what + " (B) play potential", conditional, r.CondBPlayMean, r.CondBPlayVar);
      ExpectMomentsConverge(what + " unconditional play potential", unconditional, r.UncondPlayMean, r.UncondPlayVar);
    }
  }
}

// The special plays do reach the cases they are meant for.
TEST(PlaySimulation, SpecialPlaysReachTheirCases) {
  const Assessed gasOnly = Assess(Plays[1]);
  EXPECT_EQ(gasOnly.results[Oil].AccumProb, 0);
  EXPECT_GT(gasOnly.results[NaGas].AccumProb, 0);
  const Assessed allOil = Assess(Plays[4]);
  EXPECT_EQ(allOil.results[Oil].AccumProb, 1);
  EXPECT_EQ(allOil.results[Oil].CondPlayProb, 1);
  const Assessed few = Assess(Plays[5]);
  EXPECT_EQ(few.results[NglNa].AccumProb, 0);
  EXPECT_LT(few.results[Oil].UncondPlayProb, 0.1);
}

}  // namespace
