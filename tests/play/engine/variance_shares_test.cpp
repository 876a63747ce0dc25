// The unconditional variance in four parts: by hand on a small play, and
// adding up to the variance the report prints on the fixtures and on seeded
// random plays.
#include "play/engine/variance_shares.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/numeric/formatting.h"
#include "play/engine/play_assessment.h"
#include "play_fixture.h"
#include "support/random_play.h"
#include "support/text_lines.h"

namespace {

struct AssessedLines {
  ProgramEnd end;
  PlayInput play;
  CommodityResults results{};
};

AssessedLines Assess(const std::vector<std::string>& lines) {
  AssessedLines assessed;
  TempFolder folder;
  assessed.end = RunUntilEnd([&] {
    ReadPlayLines(folder, lines, assessed.play);
    SilentProgress progress;
    AssessPlayInput(assessed.play, "PLAY.DAT", 'N', assessed.results, progress);
  });
  return assessed;
}

std::vector<std::string> FixtureLines(const std::string& name) { return SplitCrLf(FixtureBytes(name)); }

// A small play whose parts are worked out by hand. Attributes 0.5, 1, 1, 1
// and a conditional probability of 0.8: a = 0.4. Gas with 0.4. Oil sizes 1,
// 2, 4, ... 64 and gas sizes twice those, both cutoffs below F100 (every
// accumulation above them): oil M = 12.375, V = 25813/192 = 134.4427083, gas
// M = 24.75, V = 4 x that = 537.7708333. Counts 1 .. 7: MeanN = 3.5, VarN =
// 1.65. Gas/oil ratio 500 (G = 0.5), NGL ratios 20 and 40, all of the
// resource in the subplay.
const std::vector<std::string> SmallPlay = {
    "ZIRKA90.10", "1",  "Hand", "Small play", "1 Sep 1991", "Hand basin", "1",  "0.5", "1",   "1", "1", "0.8",
    "0.4",        "1",  "2",    "4",          "8",          "16",         "32", "64",  "2",   "4", "8", "16",
    "32",         "64", "128",  "1",          "2",          "3",          "1",  "2",   "3",   "1", "2", "3",
    "4",          "5",  "6",    "7",          "500",        "20",         "40", "100", "0.5", "1"};

// Oil, P = 0.6: NumMean = 2.1, C = 2.1 x 12.375 = 25.9875.
//   size    0.4 x 2.1 x 134.4427083                    = 112.931875
//   number  0.4 x 12.375^2 x 0.6^2 x 1.65              =  36.3862125
//   kind    0.4 x 12.375^2 x 0.6 x 0.4 x 3.5           =  51.45525
//   risk    0.4 x 0.6 x 25.9875^2                      = 162.0840375
// Nonassociated gas, P = 0.4: NumMean = 1.4, C = 34.65: 0.4 x 1.4 x
// 537.7708333 = 301.1516667, 0.4 x 24.75^2 x 0.16 x 1.65 = 64.6866, 0.4 x
// 24.75^2 x 0.24 x 3.5 = 205.821, 0.24 x 34.65^2 = 288.1494.
// Associated-dissolved gas: oil's times G^2 = 0.25. NGL of nonassociated gas:
// its gas's times (0.001 x 20)^2 = 0.0004; of associated-dissolved gas:
// oil's times (0.001 x 40 x 0.5)^2 = 0.0004.
// Total gas, P = 0.6 + 0.4 = 1: its size the mixture of 0.6 x the
// associated-dissolved size (M 6.1875, V 33.61067708) and 0.4 x the
// nonassociated size: M = 13.6125; within = 0.6 x 33.61067708 + 0.4 x
// 537.7708333 = 235.2747396; between = 0.6 x 0.4 x (24.75 - 6.1875)^2 =
// 82.6959375. NumMean = 3.5, C = 47.64375:
//   size    0.4 x 3.5 x 235.2747396                    = 329.3846354
//   number  0.4 x 13.6125^2 x 1.65                     = 122.2981031
//   kind    0.4 x (13.6125^2 x 1 x 0 x 3.5 + 3.5 x 82.6959375) = 115.7743125
//   risk    0.24 x 47.64375^2                          = 544.7824594
// Total NGL likewise from the two NGL sizes (M 0.2475 and 0.495, V
// 0.0134442708 and 0.2151083333): within = 0.1183095833, between =
// 0.0147015, M = 0.3465, C = 1.21275.
constexpr std::array<std::array<double, 4>, CommodityCount> SmallPlayShares = {{
    {112.931875, 36.3862125, 51.45525, 162.0840375},
    {301.1516667, 64.6866, 205.821, 288.1494},
    {28.23296875, 9.096553125, 12.8638125, 40.52100937},
    {329.3846354, 122.2981031, 115.7743125, 544.7824594},
    {0.1204606667, 0.02587464, 0.0823284, 0.11525976},
    {0.04517275, 0.014554485, 0.0205821, 0.064833615},
    {0.1656334167, 0.079241085, 0.0205821, 0.352983015},
}};

TEST(VarianceShares, WorkedOutByHandOnASmallPlay) {
  const AssessedLines assessed = Assess(SmallPlay);
  ASSERT_EQ(assessed.end.kind, EndKind::Normal) << assessed.end.message;
  CommodityShares shares;
  PlayVarianceShares(assessed.play, assessed.results, shares);
  for (int k = 0; k < CommodityCount; ++k) {
    const std::array<double, 4> got = {shares[k].AccumSize, shares[k].AccumNumber, shares[k].AccumKind,
                                       shares[k].PlayRisk};
    for (int part = 0; part < 4; ++part)
      EXPECT_NEAR(got[part], SmallPlayShares[k][part], 1e-9 * SmallPlayShares[k][part])
          << CommodityNames[k] << " part " << part;
  }
}

// The four parts add up to UncondPlayVar to rounding, so the report's
// standard deviation is also the square root of their sum to its digits.
void ExpectSharesAddUp(const AssessedLines& assessed, const std::string& what) {
  CommodityShares shares;
  PlayVarianceShares(assessed.play, assessed.results, shares);
  for (int k = 0; k < CommodityCount; ++k) {
    const VarianceShares& s = shares[k];
    const CommodityResult& r = assessed.results[k];
    for (double part : {s.AccumSize, s.AccumNumber, s.AccumKind, s.PlayRisk})
      EXPECT_GE(part, 0) << what << " " << CommodityNames[k];
    EXPECT_NEAR(VarianceOf(s), r.UncondPlayVar, 1e-12 * r.UncondPlayVar) << what << " " << CommodityNames[k];
    EXPECT_EQ(FixedRound(std::sqrt(VarianceOf(s)), 13, 7), FixedRound(r.UncondPlaySD, 13, 7))
        << what << " " << CommodityNames[k];
  }
}

TEST(VarianceShares, AddUpToTheReportedVarianceOnEveryFixture) {
  for (const char* fixture : {"WORKED.DAT", "NEWPLAY.DAT"}) {
    const AssessedLines assessed = Assess(FixtureLines(fixture));
    ASSERT_EQ(assessed.end.kind, EndKind::Normal) << fixture << ": " << assessed.end.message;
    ExpectSharesAddUp(assessed, fixture);
  }
  // The worked example's report prints an oil standard deviation of 17.7793.
  CommodityShares shares;
  const AssessedLines worked = Assess(FixtureLines("WORKED.DAT"));
  PlayVarianceShares(worked.play, worked.results, shares);
  EXPECT_EQ(FixedRound(std::sqrt(VarianceOf(shares[Oil])), 13, 7), "      17.7793");
}

TEST(VarianceShares, AddUpToTheReportedVarianceOnRandomPlays) {
  std::mt19937_64 engine(25);
  int accepted = 0;
  for (int i = 0; i < 300; ++i) {
    const AssessedLines assessed = Assess(RandomPlayLines(engine));
    if (assessed.end.kind != EndKind::Normal) continue;
    ++accepted;
    ExpectSharesAddUp(assessed, "random play " + std::to_string(i));
  }
  EXPECT_GT(accepted, 200);
}

// A commodity that is not estimated has no parts.
TEST(VarianceShares, AreZeroForACommodityThatIsNotEstimated) {
  std::vector<std::string> lines = SmallPlay;
  lines[12] = "0";              // no gas: nonassociated gas and its NGL are not estimated
  lines[41] = lines[42] = "0";  // nor any NGL
  const AssessedLines assessed = Assess(lines);
  ASSERT_EQ(assessed.end.kind, EndKind::Normal) << assessed.end.message;
  CommodityShares shares;
  PlayVarianceShares(assessed.play, assessed.results, shares);
  for (Commodity k : {NaGas, NglNa, NglAd, TotalNgl}) EXPECT_EQ(VarianceOf(shares[k]), 0) << CommodityNames[k];
  // Every accumulation is now oil (P = 1, NumMean = 3.5): no part for its
  // kind, size 0.4 x 3.5 x 134.4427083 = 188.2197917, number 0.4 x 12.375^2 x
  // 1.65 = 101.0728125. Total gas is associated-dissolved gas: those times
  // G^2 = 0.25.
  EXPECT_NEAR(shares[Oil].AccumSize, 188.2197917, 1e-6);
  EXPECT_NEAR(shares[Oil].AccumNumber, 101.0728125, 1e-6);
  EXPECT_NEAR(shares[Oil].AccumKind, 0, 1e-9);
  EXPECT_NEAR(shares[TotalGas].AccumSize, 47.05494792, 1e-6);
  EXPECT_NEAR(shares[TotalGas].AccumNumber, 25.26820313, 1e-6);
  EXPECT_NEAR(shares[TotalGas].AccumKind, 0, 1e-9);
}

}  // namespace
