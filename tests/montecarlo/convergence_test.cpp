// The simulated moments and probabilities of every commodity converge to the
// analytic ones: the assessment's moment formulas are exact for the model
// that the simulation draws, so a difference beyond the sampling error is a
// fault in the simulation. The tolerance is 4.5 standard errors of the
// estimate at the trial count.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "montecarlo/play_simulation.h"
#include "play/engine/play_fixture.h"

namespace {

constexpr std::int64_t Trials = 100000;
constexpr double Tolerance = 4.5;  // standard errors

struct SpecialPlay {
  const char* name;
  std::vector<std::pair<int, std::string>> changes;  // line number, text of the worked example
};

const SpecialPlay Plays[] = {
    {"worked example", {}},
    {"gas only", {{13, "1"}}},
    {"one accumulation", {{34, "1"}, {35, "1"}, {36, "1"}, {37, "1"}, {38, "1"}, {39, "1"}, {40, "1"}}},
    {"subplay 30 %", {{44, "30"}}},
    {"every accumulation oil, oil cutoff below F100", {{13, "0"}, {45, "0.5"}}},
    {"few accumulations, low probabilities, no NGL from nonassociated gas",
     {{8, "0.3"}, {12, "0.25"}, {13, "0.7"}, {34, "1"}, {35, "1"}, {36, "2"}, {37, "2"}, {38, "3"}, {39, "4"},
      {40, "6"}, {42, "0"}, {45, "20"}}},
};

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
  EXPECT_EQ(end.kind, EndKind::Normal) << p.name << ": " << end.message;
  return a;
}

// The sample's mean within the tolerance of the analytic mean, measured in
// the analytic standard error; its variance (divisor n) likewise, in the
// variance's standard error from the sample's fourth central moment.
void ExpectMomentsConverge(const std::string& what, const std::vector<double>& sample, double mean,
                           double variance) {
  ASSERT_FALSE(sample.empty()) << what;
  const double n = static_cast<double>(sample.size());
  double sum = 0;
  for (double x : sample) sum += x;
  const double m = sum / n;
  double m2 = 0, m4 = 0;
  for (double x : sample) {
    m2 += (x - m) * (x - m);
    m4 += (x - m) * (x - m) * (x - m) * (x - m);
  }
  const double v = m2 / n;
  EXPECT_LE(std::fabs(m - mean), Tolerance * std::sqrt(variance / n)) << what << " mean " << m << " vs " << mean;
  EXPECT_LE(std::fabs(v - variance), Tolerance * std::sqrt((m4 / n - v * v) / n))
      << what << " variance " << v << " vs " << variance;
}

void ExpectProbabilityConverges(const std::string& what, std::int64_t hits, double p) {
  const double n = static_cast<double>(Trials), share = static_cast<double>(hits) / n;
  EXPECT_LE(std::fabs(share - p), Tolerance * std::sqrt(p * (1 - p) / n)) << what << " " << share << " vs " << p;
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
        counts.push_back(t.counts[k]);
        if (t.counts[k] > 0) conditional.push_back(t.potentials[k]);
        unconditional.push_back(t.present ? t.potentials[k] : 0);
        present += t.present && t.counts[k] > 0;
      }
      ExpectProbabilityConverges(what + " cond. play prob.", static_cast<std::int64_t>(conditional.size()),
                                 r.CondPlayProb);
      ExpectProbabilityConverges(what + " uncond. play prob.", present, r.UncondPlayProb);
      if (r.AccumProb == 0) {
        EXPECT_TRUE(conditional.empty()) << what;
        continue;
      }
      ExpectMomentsConverge(what + " number of accumulations", counts, r.NumMean, r.NumVar);
      ExpectMomentsConverge(what + " (B) play potential", conditional, r.CondBPlayMean, r.CondBPlayVar);
      ExpectMomentsConverge(what + " unconditional play potential", unconditional, r.UncondPlayMean,
                            r.UncondPlayVar);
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
