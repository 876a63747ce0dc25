// What the report and the aggregation data file show for plays without some
// commodities, and for plays whose results would not be numbers: the whole
// chain on the worked example with changed lines.
// Expected lines are built by hand from the report's line tables and the
// commodity setup rules, as the comments say.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "play/engine/agg_data_file.h"
#include "play/engine/summary_report.h"
#include "play_fixture.h"
#include "support/text_lines.h"

namespace {

struct Outputs {
  ProgramEnd end;
  std::vector<std::string> lis, agg;
};

// The run's steps from the changed worked example to both closed outputs.
Outputs Assess(const std::vector<std::pair<int, std::string>>& changes, char choice) {
  std::vector<std::string> lines = WorkedPlayLines();
  for (const auto& [line, text] : changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  TempFolder folder;
  Outputs out;
  out.end = RunUntilEnd([&] {
    PlayInput play;
    CommodityResults results;
    SilentProgress progress;
    TextWriter summary, agg;
    summary.Create("PLAY7.LIS");
    agg.Create("PLAY7.AGG");
    ReadPlayLines(folder, lines, play);
    WriteInputSummary(summary, "PLAY7.LIS", play, "1", " 5-Mar-2026", " 9:05:07");
    CommoditySetup(play, results);
    AssessCommodities(play, "PLAY7.DAT", choice, results, progress);
    WriteGeologicTable(summary, play, results);
    WriteResourceTables(summary, results, play, choice);
    WriteAggFile(agg, play, results);
    summary.Close();
    agg.Close();
  });
  out.lis = StrictCrLfLines(folder.ReadFile("PLAY7.LIS"));
  out.agg = StrictCrLfLines(folder.ReadFile("PLAY7.AGG"));
  return out;
}

std::string B(int n) { return std::string(n, ' '); }

const std::string ZeroLine = "    0.00000  0.00000  0.00000  0.00000  0.00000";
const std::string ZeroNumber = " 0.00000000000000E+0000";

// A play of gas only (ProbGas 1): oil, associated-dissolved gas and its NGL
// have AccumProb 0 and are skipped.
TEST(GasOnlyPlay, AbsentCommoditiesPrintZerosInTheGeologicTable) {
  const Outputs out = Assess({{13, "1"}}, 'Y');
  ASSERT_EQ(out.end.kind, EndKind::Normal) << out.end.message;
  ASSERT_EQ(out.lis.size(), 111u);
  // AccumProb: oil 0 x 0.85; NA gas 1 x 0.9; total gas 0 + 0.9; NGL copies
  // NA gas (and total NGL too, since oil's AccumProb is 0).
  EXPECT_EQ(out.lis[45].substr(33),
            "  Prob. Accumulation has    "
            "0.0000    0.9000    0.0000    0.9000    0.9000    0.0000    0.9000");
  // At x = 0.9 over 2, 4, ... 14 the miss is 0.05 (0.01 + 0.001) / 2 +
  // 0.2 (1E-4 + 1E-5) / 2 + ... = 0.000286139: 0.99971; times 0.72 x 0.6, 0.43188.
  EXPECT_EQ(out.lis[46].substr(33),
            "  Cond. Play Prob.          "
            "0.0000    0.9997    0.0000    0.9997    0.9997    0.0000    0.9997");
  EXPECT_EQ(out.lis[47], B(35) + "Uncond. Play Prob.        " +
                             "0.0000    0.4319    0.0000    0.4319    0.4319    0.0000    0.4319");
  // Cutoffs: oil 0; NA gas 5 x 50 % = 2.5; AD gas 1 x 0; total gas that of NA
  // gas; NGL 0.001 x 2.5 x 20 = 0.05, 0.001 x 0 x 40 = 0, total that of NA gas NGL.
  EXPECT_EQ(out.lis[50], B(35) + "Play Potential Cutoffs" +
                             "    0.0000    2.5000    0.0000    2.5000    0.0500    0.0000    0.0500");
}

TEST(GasOnlyPlay, AbsentCommodityBlocksPrintZerosAndTheZeroLine) {
  const std::string zeroCounts = B(8) + "0" + B(8) + "0" + B(8) + "0" + B(8) + "0" + B(8) + "0";
  for (char choice : {'Y', 'N'}) {
    const Outputs out = Assess({{13, "1"}}, choice);
    ASSERT_EQ(out.end.kind, EndKind::Normal) << out.end.message;
    ASSERT_EQ(out.lis.size(), 111u);
    for (int k : {Oil, AdGas, NglAd}) {
      const std::size_t first = 55 + 8 * static_cast<std::size_t>(k);  // the commodity's title line
      EXPECT_EQ(out.lis[first + 3],
                "Cond. No. of Accumulations   0.00000      0.00000" + (choice == 'Y' ? zeroCounts : ZeroLine))
          << "commodity " << k << " " << choice;
      EXPECT_EQ(out.lis[first + 4], "         Accumulation size   0.00000      0.00000" + ZeroLine) << k << choice;
      EXPECT_EQ(out.lis[first + 5], "  Cond. (B) Play Potential   0.00000      0.00000" + ZeroLine) << k << choice;
      EXPECT_EQ(out.lis[first + 6], "     Uncond Play Potential   0.00000      0.00000" + ZeroLine) << k << choice;
    }
  }
}

TEST(GasOnlyPlay, AbsentCommodityBlocksOfTheAggregationDataFileAreZeros) {
  const Outputs out = Assess({{13, "1"}}, 'N');
  ASSERT_EQ(out.end.kind, EndKind::Normal) << out.end.message;
  ASSERT_EQ(out.agg.size(), 66u);
  // File blocks 1 (oil), 3 (AD gas) and 7 (NGL of AD gas): probability 0, cutoff 0, zeros elsewhere.
  for (int block : {1, 3, 7})
    for (int j = 0; j < 9; ++j)
      EXPECT_EQ(out.agg[static_cast<std::size_t>(3 + 9 * (block - 1) + j)], ZeroNumber)
          << "block " << block << " line " << j + 1;
  // NA gas keeps its probability and cutoff: 0.43188 (see above) and 2.5.
  EXPECT_EQ(out.agg[12 + 3], " 2.50000000000000E+0000");
  EXPECT_EQ(out.agg[12 + 2].substr(0, 8), " 4.31876");
}

TEST(PlayWithoutNgl, ThreeNglBlocksOfNineZeroLines) {
  const Outputs out = Assess({{42, "0"}, {43, "0"}}, 'Y');
  ASSERT_EQ(out.end.kind, EndKind::Normal) << out.end.message;
  ASSERT_EQ(out.agg.size(), 66u);
  // Lines 40 to 66: total NGL, NGL of NA gas, NGL of AD gas.
  for (std::size_t i = 39; i < 66; ++i) EXPECT_EQ(out.agg[i], ZeroNumber) << "line " << i + 1;
  // The gas blocks before them are those of the worked example: total gas's mean 27.5076.
  EXPECT_EQ(out.agg[30].substr(0, 7), " 2.7507");
}

// A quantity that is not a finite number stops the run with a message that
// names it, its commodity and the procedure that computed it, before any of
// it reaches a file: the report holds at most the input summary, the
// aggregation data file stays empty.
TEST(NonFiniteResults, StopTheRunBeforeTheyReachAFile) {
  struct Case {
    std::vector<std::pair<int, std::string>> changes;
    std::string message;
  } cases[] = {
      // Gas/oil ratio 1e160 / 1000: the AD gas size variance 1e314 x 34.1 overflows (its mean 7.1e157 does not).
      {{{41, "1e160"}}, "Non-finite SizeVar of AdGas in AdGasEstimate"},
      // NGL ratio 1e160: rNA x rNA = 1e320 overflows.
      {{{42, "1e160"}}, "Non-finite SizeVar of NglNa in NglNaEstimate"},
      {{{43, "1e160"}}, "Non-finite SizeVar of NglAd in NglAdEstimate"},
      // Gas/oil ratio 1e-160: the NGL (B) play potential above its cutoff,
      // (1.1076 - 0.06) x 1e-163, squares to below the smallest double: the
      // lognormal fit divides the zero variance by zero.
      {{{41, "1e-160"}}, "Non-finite LnSigma of NglAd in LognormParam"},
      // Subplay 1e-160 %: the same for the NA gas NGL, (0.783133 - 0.05) x 2e-162.
      {{{44, "1e-160"}}, "Non-finite LnSigma of NglNa in LognormParam"},
      // An oil size F0 of 1e300: its square in the second moment overflows.
      {{{20, "1e300"}}, "Non-finite SizeVar of Oil in VarMomentCutoff"},
      // Gas/oil ratio 1e308: AD gas cutoff 1e305 x 1.5; NGL cutoff
      // 0.001 x 1.5e305 x 1e10 overflows in the setup, before any estimate.
      {{{41, "1e308"}, {43, "1e10"}}, "Non-finite PlayPotentialCutoff of NglAd in CommoditySetup"},
      // Oil sizes from -1.7e308 to 1.5e308 and the oil cutoff -1.6e308: in the
      // exceedance probability both F95 - cutoff and F95 - F100 overflow, and
      // their quotient is no number.
      {{{14, "-1.7e308"},
        {15, "1e308"},
        {16, "1.1e308"},
        {17, "1.2e308"},
        {18, "1.3e308"},
        {19, "1.4e308"},
        {20, "1.5e308"},
        {45, "-1.6e308"}},
       "Non-finite OilExceedProb in Pcutoff"},
      // An oil depth F0 of 1e308: F50 + 2 (F0 - F50) / 3 overflows in the seven depth fractiles.
      {{{30, "1e308"}}, "Non-finite OilDepth in ExpandDepthFractiles"},
      // A gas depth F0 of 1e200: its square in the second moment overflows.
      {{{33, "1e200"}}, "Non-finite GasDepthVar in VarMoments"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outputs out = Assess(c.changes, 'N');
    EXPECT_EQ(out.end.kind, EndKind::Fatal);
    EXPECT_EQ(out.end.code, 0);
    EXPECT_EQ(out.end.message, c.message);
    EXPECT_LE(c.message.size(), 60u) << "the play program shows 60 characters";
    for (const std::string& line : out.lis) {
      EXPECT_EQ(line.find("NAN"), std::string::npos) << line;
      EXPECT_EQ(line.find("INF"), std::string::npos) << line;
      EXPECT_NE(line.substr(0, 15), "G E O L O G I C") << "the report went past its input summary";
    }
    EXPECT_TRUE(out.agg.empty());
  }
}

}  // namespace
