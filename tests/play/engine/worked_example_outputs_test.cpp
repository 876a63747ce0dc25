// Both outputs of the worked example play (WORKED.DAT), computed by the whole
// chain and compared byte for byte with golden files.
//
// How the golden files were checked before they became golden:
// - WORKED.LIS, line by line against the report's line tables: the literals
//   and column positions of every line; the inputs of section 1 against
//   WORKED.DAT and the expansion of the depth rows 0, 2, 10 and 0, 8, 10
//   (0, 0.667, 1.333, 2, 4, 7.333, 10 and 0, 2.667, 6, 8, 8.667, 9.333, 10);
//   the depth moments by hand from the histogram formulas (means 2.95 and
//   7.05; the two rows mirror each other, so both SDs are sqrt(4.941944) =
//   2.22304, cut); the number of accumulations 7.5 and sqrt(6.85) = 2.61725,
//   with 0.6 x 7.5 = 4.5 and sqrt(0.6 (0.4 x 56.25 + 6.85)) = 4.196427, cut
//   to 4.19642; the probabilities, cutoffs, means, standard deviations and
//   fractiles of sections 2 and 3 against the worked example's two tables
//   (six significant digits, so every printed digit is covered), the counts
//   with the Y answer included. Values the tables do not give, or give at a
//   rounding boundary, were recomputed independently in exact or double
//   arithmetic from the model's formulas: the SDs of the counts (sqrt of
//   (1 - P) P 7.5 + P^2 6.85: 1.91205, 1.61733, 2.45622) and of the sizes
//   (5.84120, 11.6511, 9.28844 and the NGL multiples 0.23302, 0.23365,
//   0.23347); NaGas CondPlayProb 0.9337496 (printed 0.9337, not 0.9338);
//   NglNa F50 0.6298049 (printed 0.62980).
// - WORKED.AGG, each of the 63 numbers against the same tables (mean, SD,
//   probability, cutoff, F95..F05 of the unconditional play potential), in
//   the file's block order; the test below repeats that check to six digits.
//   The probabilities agree with 0.432 times the exact CondPlayProb to all 15
//   digits; total NGL's cutoff 0.1 went through the reduced-precision minimum
//   and reads 1.00000000000023E-0001.
// - WORKED2.LIS (units code 2) differs from WORKED.LIS only in the label
//   texts of the metric-by-weight units; the test below checks exactly that.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/platform/files/dos_names.h"
#include "play/engine/assess_play.h"
#include "support/test_support.h"
#include "support/text_lines.h"

namespace {

struct Outputs {
  std::string lis, agg;
};

// A whole run on a play data file in a temporary folder, with the date and
// time of the test back end. The report's header names the report as the run
// does (the folder's DOS name); the golden files' run named it C:\WORK\WORKED.LIS.
Outputs AssessWorkedExample(char unitsCode, char choice) {
  TempFolder folder;
  std::string play = FixtureBytes("WORKED.DAT");
  play[play.find("\r\n") + 2] = unitsCode;
  folder.WriteFile("WORKED.DAT", play);
  AssessmentRequest request = AssessmentRequestFor(CurrentDosDirectory() + "\\WORKED.DAT");
  request.NumAccumChoice = choice;
  request.RunNumber = "WX-1";
  request.Clock = {2026, 3, 5, 9, 5, 7};
  SilentProgress progress;
  const AssessmentOutcome outcome = AssessPlay(request, progress);
  EXPECT_FALSE(outcome.Failure.has_value());
  std::string lis = folder.ReadFile("WORKED.LIS");
  const std::size_t name = lis.find(request.SummaryName);
  EXPECT_EQ(name, 29u);  // after "ZIRKA 91.09    Assessment    "
  if (name != std::string::npos) lis.replace(name, request.SummaryName.size(), "C:\\WORK\\WORKED.LIS");
  return {lis, folder.ReadFile("WORKED.AGG")};
}

// On a difference the actual bytes are left in the build folder for inspection.
void ExpectGolden(const std::string& actual, const std::string& golden) {
  const bool present = std::ifstream(std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + golden).good();
  if (!present || actual != FixtureBytes(golden)) {
    std::ofstream(std::string(ZK_BINARY_DIR) + "/actual-" + golden, std::ios::binary) << actual;
    ADD_FAILURE() << golden << " differs; the actual file is " << ZK_BINARY_DIR << "/actual-" << golden;
  }
}

TEST(WorkedExampleOutputs, SummaryReportMatchesTheGoldenFile) {
  ExpectGolden(AssessWorkedExample('1', 'Y').lis, "WORKED.LIS");
}

TEST(WorkedExampleOutputs, AggregationDataFileMatchesTheGoldenFile) {
  ExpectGolden(AssessWorkedExample('1', 'Y').agg, "WORKED.AGG");
}

// Mean, SD, probability, cutoff and F95..F05 of the unconditional play
// potential from the worked example's tables, in the file's block order.
TEST(WorkedExampleOutputs, AggregationDataFileCarriesTheWorkedExampleNumbers) {
  const double oil[9] = {11.7126, 17.7793, 0.42299, 1.5, 0, 0, 0, 20.4568, 46.215};
  const double naGas[9] = {15.795, 26.3358, 0.40338, 2.5, 0, 0, 0, 26.0271, 66.5801};
  const double totalGas[9] = {27.5076, 38.5521, 0.43178, 3, 0, 0, 0, 50.8687, 101.694};
  const double totalNgl[9] = {0.784404, 1.0791, 0.43178, 0.1, 0, 0, 0, 1.47526, 2.84798};
  const double nglNa[9] = {0.3159, 0.526717, 0.40338, 0.05, 0, 0, 0, 0.520543, 1.3316};
  const double nglAd[9] = {0.468504, 0.711173, 0.42299, 0.06, 0, 0, 0, 0.818272, 1.8486};
  const double* blocks[7] = {oil, naGas, oil, totalGas, totalNgl, nglNa, nglAd};
  std::vector<std::string> lines = StrictCrLfLines(FixtureBytes("WORKED.AGG"));
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0], "ZIRKSUM.918");
  EXPECT_EQ(lines[1], "1");
  EXPECT_EQ(lines[2], "Sample Play");
  for (int b = 0; b < 7; ++b) {
    for (int j = 0; j < 9; ++j) {
      const std::string& line = lines[3 + 9 * b + j];
      const double value = std::strtod(line.c_str(), nullptr);
      const double expected = blocks[b][j];
      EXPECT_EQ(line.size(), 23u);
      EXPECT_LE(std::fabs(value - expected), 5e-6 * std::fabs(expected)) << "block " << b + 1 << " line " << j + 1;
    }
  }
}

TEST(WorkedExampleOutputs, MetricByWeightReportMatchesTheGoldenFile) {
  ExpectGolden(AssessWorkedExample('2', 'Y').lis, "WORKED2.LIS");
}

// The two reports differ only in their unit labels.
TEST(WorkedExampleOutputs, MetricByWeightReportDiffersOnlyInItsLabels) {
  std::vector<std::string> english = StrictCrLfLines(FixtureBytes("WORKED.LIS"));
  std::vector<std::string> metric = StrictCrLfLines(FixtureBytes("WORKED2.LIS"));
  ASSERT_EQ(english.size(), 111u);
  ASSERT_EQ(metric.size(), english.size());
  struct Change {
    std::size_t line;
    std::string from, to;
  };
  const Change changes[] = {
      {19, "  CF/BBL ", " Sm^3/ton"},
      {25, "      Oil Accum. Size (10^6 BBL)", "      Oil Accum. Size (10^6 ton)"},
      {26, "    NA Gas Accum. Size (10^9 CF)", "  NA Gas Accum. Size (10^9 Sm^3)"},
      {27, "   Oil Reservoir Depth (10^3 Ft)", "    Oil Reservoir Depth (10^3 m)"},
      {28, "   Gas Reservoir Depth (10^3 Ft)", "    Gas Reservoir Depth (10^3 m)"},
      {35, "(BBL/10^6 CF)", "(ton/10^6 Sm^3 )"},
  };
  for (std::size_t i = 0; i < english.size(); ++i) {
    std::string expected = english[i];
    for (const Change& change : changes) {
      if (change.line != i + 1) continue;
      std::size_t at = expected.find(change.from);
      ASSERT_NE(at, std::string::npos) << "line " << i + 1;
      expected.replace(at, change.from.size(), change.to);
    }
    // The units lines of the seven resource tables.
    if (expected == "         (10^6 BBL)") expected = "         (10^6 ton)";
    if (expected == "          (10^9 CF)") expected = "        (10^9 Sm^3)";
    EXPECT_EQ(metric[i], expected) << "line " << i + 1;
  }
}

}  // namespace
