// Each of the four parts of the unconditional variance against a simulation
// of the play's model with its source of uncertainty switched off: with the
// sizes fixed at their means above the cutoffs the variance loses the size
// part; with the number of accumulations fixed at its mean (a whole number
// on these plays) it loses the number part; given the play (its risk gone)
// the variance is the other three parts over a; and with both sizes and
// number fixed, given the play, only the kind part is left, over a.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "montecarlo/play_simulation.h"
#include "montecarlo/sample_statistics.h"
#include "montecarlo_test_support.h"
#include "play/engine/play_assessment.h"
#include "play/engine/play_fixture.h"
#include "play/engine/variance_shares.h"

namespace {

constexpr std::int64_t Trials = 200000;

struct SwitchPlay {
  const char* name;
  std::vector<std::pair<int, std::string>> changes;  // line number, text of the worked example
};

std::vector<std::pair<int, std::string>> Counts(const std::vector<std::string>& counts,
                                                std::vector<std::pair<int, std::string>> others = {}) {
  for (std::size_t i = 0; i < counts.size(); ++i) others.emplace_back(34 + static_cast<int>(i), counts[i]);
  return others;
}

// Count rows whose mean is a whole number: 1 3 6 7 11 16 21 gives 8 (0.05 x 2
// + 0.2 x 4.5 + 0.25 x 6.5 + 0.25 x 9 + 0.2 x 13.5 + 0.05 x 18.5), 2 3 4 5 6
// 10 13 gives 5, 1 4 5 10 12 17 21 gives 9.
const SwitchPlay Plays[] = {
    {"worked example, counts 1 3 6 7 11 16 21", Counts({"1", "3", "6", "7", "11", "16", "21"})},
    {"gas 0.6, source 0.5, subplay 60 %, counts 2 3 4 5 6 10 13",
     Counts({"2", "3", "4", "5", "6", "10", "13"}, {{8, "0.5"}, {13, "0.6"}, {44, "60"}})},
    {"conditional probability 0.3, gas cutoff 10, counts 1 4 5 10 12 17 21",
     Counts({"1", "4", "5", "10", "12", "17", "21"}, {{12, "0.3"}, {46, "10"}})},
};

struct Assessed {
  PlayInput play;
  CommodityResults results{};
  CommodityShares shares{};
};

Assessed Assess(const SwitchPlay& p) {
  std::vector<std::string> lines = WorkedPlayLines();
  for (const auto& [line, text] : p.changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  TempFolder folder;
  Assessed a;
  const ProgramEnd end = RunUntilEnd([&] {
    ReadPlayLines(folder, lines, a.play);
    SilentProgress progress;
    AssessPlayInput(a.play, "PLAY.DAT", 'N', a.results, progress);
  });
  EXPECT_EQ(end.kind, EndKind::Normal) << p.name << ": " << end.message;
  PlayVarianceShares(a.play, a.results, a.shares);
  return a;
}

std::vector<double> Unconditional(const PlayInput& play, const std::vector<PlayTrial>& trials, int k) {
  std::vector<double> sample;
  for (const PlayTrial& t : trials)
    sample.push_back(t.present ? CommodityOfTrial(play, t, static_cast<Commodity>(k)).potential : 0);
  return sample;
}

std::vector<double> GivenThePlay(const PlayInput& play, const std::vector<PlayTrial>& trials, int k) {
  std::vector<double> sample;
  for (const PlayTrial& t : trials) sample.push_back(CommodityOfTrial(play, t, static_cast<Commodity>(k)).potential);
  return sample;
}

// What a part must exceed to stand out from the sampling error: twice the
// tolerance in standard errors of the full sample's variance.
double Detectable(const std::vector<double>& sample) { return 2 * Tolerance * MomentsOf(sample).varianceError; }

TEST(VarianceSharesSimulated, EachPartIsWhatItsSourceOfUncertaintyCarries) {
  for (const SwitchPlay& p : Plays) {
    const Assessed a = Assess(p);
    const double mean = a.play.CondAccumMean;
    ASSERT_EQ(mean, std::round(mean)) << p.name;
    const double presence = a.play.MarginalPlayProb * a.play.ProbCondHC;  // a
    SimulationSwitches sizes, number, both;
    sizes.FixedSizes = both.FixedSizes = true;
    number.FixedAccumulations = both.FixedAccumulations = static_cast<std::int32_t>(mean);
    const std::vector<PlayTrial> full = SimulatePlay(a.play, Trials, 7, 1);
    const std::vector<PlayTrial> fixedSizes = SimulatePlay(a.play, Trials, 7, 1, sizes);
    const std::vector<PlayTrial> fixedNumber = SimulatePlay(a.play, Trials, 7, 1, number);
    const std::vector<PlayTrial> fixedBoth = SimulatePlay(a.play, Trials, 7, 1, both);
    for (int k = 0; k < CommodityCount; ++k) {
      const CommodityResult& r = a.results[k];
      if (r.UncondPlayVar == 0) continue;
      const VarianceShares& s = a.shares[k];
      const double total = r.UncondPlayVar, playMean = r.CondPlayMean;
      const std::string what = std::string(p.name) + ", " + std::string(CommodityNames[k]);
      if (k == Oil || k == NaGas) {
        for (double part : {s.AccumSize, s.AccumNumber, s.AccumKind, s.PlayRisk})
          EXPECT_GT(part, Detectable(Unconditional(a.play, full, k))) << what;
      }
      ExpectMomentsConverge(what + ", sizes fixed", Unconditional(a.play, fixedSizes, k), r.UncondPlayMean,
                            total - s.AccumSize);
      ExpectMomentsConverge(what + ", number fixed", Unconditional(a.play, fixedNumber, k), r.UncondPlayMean,
                            total - s.AccumNumber);
      ExpectMomentsConverge(what + ", given the play", GivenThePlay(a.play, full, k), playMean,
                            (total - s.PlayRisk) / presence);
      ExpectMomentsConverge(what + ", sizes and number fixed, given the play", GivenThePlay(a.play, fixedBoth, k),
                            playMean, s.AccumKind / presence);
    }
  }
}

}  // namespace
