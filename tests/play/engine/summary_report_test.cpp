// The output summary report, written from hand-made records. Every expected
// line is built by hand from the report's line tables: the literals as listed,
// the numbers worked out digit by digit with the formatter rules (N rounds half
// up to d decimals; FT cuts the 11-digit number text to d characters; FR
// rounds at the first dropped character; both put w - d blanks in front).
#include "play/engine/summary_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/files/text_files.h"
#include "support/test_support.h"
#include "support/text_lines.h"

namespace {

// The worked example's inputs as entered, with its derived play-level values
// (depth rows 0, 2, 10 and 0, 8, 10 expanded as the input checks do).
PlayInput SamplePlay() {
  PlayInput play;
  // Code '1' selects the BBL, CF and Ft labels that most tests expect. ReportUnits covers '2' and
  // '3'. It is a character, not the number 1.
  play.UnitsCode = '1';
  play.Evaluator = "A. Geologist";
  play.PlayName = "Sample Play";
  play.AssessDate = "1 Sep 1991";
  play.ProvinceName = "Sample Basin";
  play.ProvinceNumber = "42";
  play.ProbSource = 0.9;
  play.ProbTiming = 0.8;
  play.ProbMigration = 1;
  play.ProbFacies = 1;
  play.ProbCondHC = 0.6;
  play.ProbGas = 0.4;
  // Seven-value rows run from F100 to F0, so index 1 is F95, index 3 is F50 and index 5 is F05.
  // Sizes rise along the row.
  play.OilSize = {1, 2, 4, 8, 16, 32, 64};
  play.GasSize = {2, 4, 8, 16, 32, 64, 128};
  // Index 0, 3 and 6 hold the entered 0, 2 and 10, and the rest are derived: 2.0 / 3 is a third of
  // the way from 0 to 2, and 22.0 / 3 is 2 + 2 x (10 - 2) / 3. The thirds do not end in decimal,
  // which lets the report lines tell cutting from rounding.
  play.OilDepth = {0, 2.0 / 3, 4.0 / 3, 2, 4, 22.0 / 3, 10};
  play.GasDepth = {0, 8.0 / 3, 6, 8, 26.0 / 3, 28.0 / 3, 10};
  play.NumAccum = {2, 4, 6, 8, 10, 12, 14};
  play.GasOilRatio = 1000;
  play.NglNaRatio = 20;
  play.NglAdRatio = 40;
  play.SubplayPct = 50;
  play.OilCutoff = 3;
  play.GasCutoff = 5;
  play.OilDepthMean = 3.25;
  play.OilDepthSD = 2.5;
  play.GasDepthMean = 6.875;
  play.GasDepthSD = 2.125;
  play.ProbOil = 0.6;
  // 0.9 x 0.8 x 1 x 1. WriteReport runs no calculation, so a test that changes one of the four
  // factors has to set this product too.
  play.MarginalPlayProb = 0.72;
  play.CondAccumMean = 7.5;
  play.CondAccumSD = 2.6172504656604;
  play.AccumMean = 4.5;
  play.AccumSD = 3.75;
  play.OilExceedProb = 0.85;
  play.GasExceedProb = 0.9;
  return play;
}

// The worked example's oil results.
CommodityResult SampleOil() {
  CommodityResult oil;
  oil.AccumProb = 0.51;
  oil.CondPlayProb = 0.979144;
  // 0.979144 x 0.72 x 0.6 = 0.42299, the conditional probability times MarginalPlayProb and
  // ProbCondHC of SamplePlay.
  oil.UncondPlayProb = 0.42299;
  oil.SizeMean = 7.08824;
  oil.SizeSD = 5.25;
  oil.NumMean = 3.825;
  oil.NumSD = 1.5;
  oil.CondBPlayMean = 27.69;
  oil.CondBPlaySD = 17.4612;
  oil.UncondPlayMean = 11.7126;
  oil.UncondPlaySD = 17.7793;
  // Half of the oil cutoff: 3 x 50 % from SamplePlay.
  oil.PlayPotentialCutoff = 1.5;
  // The zeros at both ends stand for F100 and F0, which the resource tables do not print. Their
  // five columns come from index 1 to 5.
  oil.CondBFractiles = {0, 9.53577, 15.9754, 23.2909, 34.3036, 60.5914, 0};
  // With an unconditional probability of 0.42299 the play yields nothing in more than half of the
  // cases, so F95, F75 and F50 are 0 and F25 is the first fractile above it.
  oil.UncondFractiles = {0, 0, 0, 0, 20.4568, 46.215, 0};
  oil.NumFractiles = {0, 1, 2, 4, 5, 7, 0};
  return oil;
}

// Results in the order of the report's columns and blocks: oil, NA gas, AD gas, total gas, then
// NGL of NA gas, of AD gas and in total. Apart from oil they get just the four values of the
// geologic table.
CommodityResults SampleResults() {
  // The braces zero whatever is not set below. AbsentCommodityPrintsZerosAndTheZeroLine relies on
  // this for the means, deviations and fractiles of NA gas.
  CommodityResults results{};
  const double accum[] = {0.51, 0.36, 0.51, 0.87, 0.36, 0.51, 0.87};
  const double cond[] = {0.979144, 0.93375, 0.979144, 0.99949, 0.93375, 0.979144, 0.99949};
  const double uncond[] = {0.42299, 0.40338, 0.42299, 0.43178, 0.40338, 0.42299, 0.43178};
  const double cutoff[] = {1.5, 2.5, 1.5, 3, 0.05, 0.06, 0.1};
  for (int k = 0; k < CommodityCount; ++k) {
    results[k].AccumProb = accum[k];
    results[k].CondPlayProb = cond[k];
    results[k].UncondPlayProb = uncond[k];
    results[k].PlayPotentialCutoff = cutoff[k];
  }
  // Replaces the whole oil record, so it has to follow the loop. SampleOil repeats the loop's four
  // oil values, and a change to one of them belongs in both places.
  results[Oil] = SampleOil();
  return results;
}

// The report in two forms: lines without their line ends, counted from 0, so that report line n is
// lines[n - 1], and the raw bytes for checks on form feeds and on the end of the file.
struct WrittenReport {
  std::vector<std::string> lines;
  std::string bytes;
};

// Writes the three sections as the run driver does.
WrittenReport WriteReport(const PlayInput& play, const CommodityResults& results, char choice,
                          std::string_view runNumber = "RUN-1") {
  // Has to exist before Create and outlive ReadFile: the report is created under a bare name and
  // read back through this folder.
  TempFolder folder;
  {
    // The inner block ends the writer's life before the file is read, so the bytes compared are
    // those of a closed file.
    TextWriter file;
    file.Create("PLAY7.LIS");
    // The path given here is just text for the header line and differs from the name the file is
    // created under. Date and time bring their own leading blank. The call order fixes the indexes
    // used in the tests: the input summary fills lines[0] to [35], the geologic table [36] to [50]
    // and the resource tables [51] to [110].
    WriteInputSummary(file, "C:\\WORK\\PLAY7.LIS", play, runNumber, " 5-Mar-2026", " 9:05:07");
    WriteGeologicTable(file, play, results);
    WriteResourceTables(file, results, play, choice);
    file.Close();
  }
  std::string bytes = folder.ReadFile("PLAY7.LIS");
  return {StrictCrLfLines(bytes), bytes};
}

// A run of n blanks, so that column widths in the expected lines can be read as numbers.
std::string B(int n) { return std::string(n, ' '); }

TEST(InputSummary, HeaderLineCarriesVersionNameDateTimeAndRunNumber) {
  WrittenReport report = WriteReport(SamplePlay(), SampleResults(), 'N');
  EXPECT_EQ(report.lines[0],
            "ZIRKA 91.09    Assessment    C:\\WORK\\PLAY7.LIS     5-Mar-2026     9:05:07      Run No. RUN-1");
}

TEST(InputSummary, EmptyRunNumberEndsTheHeaderInRunNo) {
  WrittenReport report = WriteReport(SamplePlay(), SampleResults(), 'N', "");
  const std::string& header = report.lines[0];
  // Stops the test on a shorter header, where size() - 8 would wrap around to a huge unsigned
  // offset and substr would throw.
  ASSERT_GE(header.size(), 8u);
  EXPECT_EQ(header.substr(header.size() - 8), "Run No. ");
}

TEST(InputSummary, LinesAsListedWithTheWorkedExampleInputs) {
  WrittenReport report = WriteReport(SamplePlay(), SampleResults(), 'N');
  const std::vector<std::string>& l = report.lines;
  // An ASSERT, not an EXPECT, because the checks below index up to l[35] without a bounds check.
  ASSERT_GE(l.size(), 36u);
  // These are line numbers counted from 1, hence the - 1. The indexes of l in the other checks
  // count from 0.
  for (int empty : {2, 3, 4, 6, 10, 17, 22, 30, 36}) EXPECT_EQ(l[empty - 1], "") << "line " << empty;
  EXPECT_EQ(l[4], "I N P U T    S U M M A R Y");
  EXPECT_EQ(l[6], "Play Name" + B(34) + "Province Name" + B(20) + "Province #   Evaluator" + B(14) + "Assessment Date");
  // The dashes are 3 columns shorter than their fields: 40 of 43, 30 of 33, 10 of 13 and 20 of 23.
  EXPECT_EQ(l[7], std::string(40, '-') + B(3) + std::string(30, '-') + B(3) + std::string(10, '-') + B(3) +
                      std::string(20, '-') + B(3) + std::string(15, '-'));
  // Play name, province name, number and evaluator in fields of 43, 33, 13 and 23 columns.
  EXPECT_EQ(l[8],
            "Sample Play" + B(32) + "Sample Basin" + B(21) + "42" + B(11) + "A. Geologist" + B(11) + "1 Sep 1991");
  EXPECT_EQ(l[10], B(15) + "Play Attribute Probabilities");
  EXPECT_EQ(l[11], "  " + std::string(53, '-'));
  EXPECT_EQ(l[12], "  Hydrocarbon" + B(32) + "Reservoir" + B(7) + "Marginal Play");
  EXPECT_EQ(l[13], "     Source" + B(8) + "Timing" + B(6) + "Migration      Facies   " + B(7) + "Probability");
  EXPECT_EQ(l[14], "  -----------     --------     ----------   -----------      -------------");
  EXPECT_EQ(l[15], B(6) + "0.900" + B(9) + "0.800" + B(9) + "1.000" + B(8) + "1.000" + B(13) + "0.720");
  EXPECT_EQ(l[17], "Conditional Prob. of at" + B(6) + " Gas-Oil Ratio " + B(5) + "Hydrocarbon Prob.");
  EXPECT_EQ(l[18], "Least One Accumulation" + B(10) + "  CF/BBL " + B(9) + "Gas" + B(9) + "Oil");
  EXPECT_EQ(l[19], "-----------------------      ---------------   ---------   ---------");
  // FT(1000, 26, 8): the text 1000.00000000000 cut to 8 characters behind 18 blanks.
  EXPECT_EQ(l[20], B(10) + "0.600" + B(18) + "1000.000" + B(8) + "0.400" + B(7) + "0.600");
  EXPECT_EQ(l[22], B(8) + "Geologic Variables" + B(16) + "F100" + B(8) + "F95" + B(9) + "F75" + B(9) + "F50" + B(9) +
                       "F25" + B(9) + "F05" + B(9) + "F0" + B(8) + "Cutoff");
  // 33 label columns and 2 blanks, then eight columns of 12: the seven fractiles and the cutoff.
  // The first number field therefore starts at offset 35 and the cutoff's at 35 + 7 x 12 = 119.
  std::string dashes = std::string(33, '-') + "  ";
  for (int i = 0; i < 8; ++i) dashes += B(5) + "-------";
  EXPECT_EQ(l[23], dashes);
  // Numbers keep 7 characters, point included, so decimals give way as the integer part grows:
  // 8.00000, then 16.0000, and 128.000 in the gas row.
  EXPECT_EQ(l[24], B(7) + "Oil Accum. Size (10^6 BBL)  " + B(5) + "1.00000" + B(5) + "2.00000" + B(5) + "4.00000" +
                       B(5) + "8.00000" + B(5) + "16.0000" + B(5) + "32.0000" + B(5) + "64.0000" + B(5) + "3.00000");
  EXPECT_EQ(l[25], B(5) + "NA Gas Accum. Size (10^9 CF)  " + B(5) + "2.00000" + B(5) + "4.00000" + B(5) + "8.00000" +
                       B(5) + "16.0000" + B(5) + "32.0000" + B(5) + "64.0000" + B(5) + "128.000" + B(5) + "5.00000");
  // FT(x, 7, 7) cuts 0.66666666667 to 0.66666; the derived fractiles stand in parentheses.
  EXPECT_EQ(l[26], B(4) + "Oil Reservoir Depth (10^3 Ft)" + B(7) + "0.00000    (0.66666)   (1.33333)    2.00000" +
                       "    (4.00000)   (7.33333)    10.0000");
  // A parenthesis takes the place of a blank, so digits stay in their columns. 26 / 3 shows as
  // 8.66666 because the text is cut; rounding would give 8.66667. Depth rows have no cutoff and
  // end after F0.
  EXPECT_EQ(l[27], B(4) + "Gas Reservoir Depth (10^3 Ft)" + B(7) + "0.00000    (2.66666)   (6.00000)    8.00000" +
                       "    (8.66666)   (9.33333)    10.0000");
  // Counts print as whole numbers, right-aligned at a pitch of 12 columns: 11 blanks before one
  // digit, 10 before two.
  EXPECT_EQ(l[28], B(4) + "Cond. Number of Accumulations" + B(11) + "2" + B(11) + "4" + B(11) + "6" + B(11) + "8" +
                       B(10) + "10" + B(10) + "12" + B(10) + "14");
  EXPECT_EQ(l[30], "Average Ratio of NGL to");
  EXPECT_EQ(l[31], "  NA Gas       AD Gas        Estimated % of resource in subplay      ");
  EXPECT_EQ(l[32], "----------   ----------      ----------------------------------      ");
  // The trailing blanks are part of the line: 1 + 8 + 7 + 6 + 21 + 8 + 18 = 69 columns, as wide as
  // the two heading lines above it.
  EXPECT_EQ(l[33], B(1) + "  20.000" + B(7) + "40.000" + B(21) + "50.00000" + B(18));
  EXPECT_EQ(l[34], B(5) + "(BBL/10^6 CF)");
}

// A name that fills its 40 dashes still leaves 3 blanks. The later offsets are sums of the field
// widths: 43, 43 + 33 = 76, 76 + 13 = 89 and 89 + 23 = 112.
TEST(InputSummary, LongPlayNameKeepsTheNextFieldAtColumn44) {
  PlayInput play = SamplePlay();
  play.PlayName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";  // 40 characters
  WrittenReport report = WriteReport(play, SampleResults(), 'N');
  const std::string& line = report.lines[8];
  EXPECT_EQ(line.substr(0, 43), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd   ");
  EXPECT_EQ(line.substr(43, 12), "Sample Basin");
  EXPECT_EQ(line.substr(76, 2), "42");
  EXPECT_EQ(line.substr(89, 12), "A. Geologist");
  EXPECT_EQ(line.substr(112), "1 Sep 1991");
}

TEST(InputSummary, PlainDecimalsRoundHalfUpFromTheDouble) {
  PlayInput play = SamplePlay();
  play.ProbSource = 0.5;
  play.ProbTiming = 0.5;
  play.ProbMigration = 0.25;
  // A product of powers of two is exact in binary, which makes this a true tie at the third
  // decimal. Most decimal fractions, such as 0.0005 below, are stored slightly off and never reach
  // the tie rule.
  play.MarginalPlayProb = 0.5 * 0.5 * 0.25;  // exactly 0.0625: half up gives 0.063, not 0.062
  play.ProbCondHC = 0.0005;                  // the double lies just above 0.0005: 0.001
  WrittenReport report = WriteReport(play, SampleResults(), 'N');
  // Offset 52 is the end of the fourth probability: 6 + 5, 9 + 5, 9 + 5 and 8 + 5 columns.
  EXPECT_EQ(report.lines[15].substr(52), B(13) + "0.063");
  EXPECT_EQ(report.lines[20].substr(0, 15), B(10) + "0.001");
}

// Eight integer digits do not fit the usual 7 characters. Cutting them would show a number ten
// times too small, so the field gives up one leading blank and drops the point: 4 + 8 columns
// where the others use 5 + 7.
TEST(InputSummary, SizeWithEightIntegerDigitsIsShownWholeAndKeepsTheColumns) {
  PlayInput play = SamplePlay();
  play.OilSize = {1, 2, 4, 12345678, 23456789, 34567890, 45678901};
  WrittenReport report = WriteReport(play, SampleResults(), 'N');
  const std::string& line = report.lines[24];
  EXPECT_EQ(line.substr(35, 36), B(5) + "1.00000" + B(5) + "2.00000" + B(5) + "4.00000");
  // Offset 71 is 35 + 3 x 12, the start of F50, and 48 columns cover F50 to F0.
  EXPECT_EQ(line.substr(71, 48), B(4) + "12345678" + B(4) + "23456789" + B(4) + "34567890" + B(4) + "45678901");
  EXPECT_EQ(line.substr(119), B(5) + "3.00000");
}

TEST(GeologicTable, LinesAsListed) {
  WrittenReport report = WriteReport(SamplePlay(), SampleResults(), 'N');
  const std::vector<std::string>& l = report.lines;
  ASSERT_GE(l.size(), 51u);
  for (int empty : {37, 38, 40, 50}) EXPECT_EQ(l[empty - 1], "") << "line " << empty;
  EXPECT_EQ(l[38],
            "G E O L O G I C    V A R I A B L E S  and  P R O B A B I L I T I E S    O F    O C C U R R E N C E");
  EXPECT_EQ(l[40], B(18) + "Mean   Std. Dev.");
  EXPECT_EQ(l[41], B(16) + "-------  ---------     ");
  // FT(2.6172504656604, 10, 7) cuts to 2.61725.
  EXPECT_EQ(l[42], "Cond. # Accum.  7.50000   2.61725" + B(28) +
                       "------------- Resource -------------    ---------- NGL -----------");
  EXPECT_EQ(l[43], "      # Accum.  4.50000   3.75000" + B(27) +
                       "   Oil     NA Gas    AD Gas    Gas/HC    NA Gas    AD Gas    Total");
  EXPECT_EQ(l[44], B(61) + "------    ------    ------    ------    ------    ------    ------");
  EXPECT_EQ(l[45],
            "Oil Res. Depth  3.25000   2.50000  Prob. Accumulation has    "
            "0.5100    0.3600    0.5100    0.8700    0.3600    0.5100    0.8700");
  // The double nearest 0.93375 lies just below it (0.9337499999...), so it rounds down.
  EXPECT_EQ(l[46],
            "Gas Res. Depth  6.87500   2.12500  Cond. Play Prob.          "
            "0.9791    0.9337    0.9791    0.9995    0.9337    0.9791    0.9995");
  // Four decimals, rounded: 0.42299 gives 0.4230, 0.40338 gives 0.4034 and 0.43178 gives 0.4318.
  EXPECT_EQ(l[47], B(35) + "Uncond. Play Prob.        " +
                       "0.4230    0.4034    0.4230    0.4318    0.4034    0.4230    0.4318");
  // Two values, taken from the play record and not from the results: OilExceedProb under Oil and
  // GasExceedProb under NA Gas. The line ends there.
  EXPECT_EQ(l[48], B(35) + "Prob. Exceed Cutoff       0.8500    0.9000");
  EXPECT_EQ(l[50], B(35) + "Play Potential Cutoffs" +
                       "    1.5000    2.5000    1.5000    3.0000    0.0500    0.0600    0.1000");
}

TEST(ResourceTables, SecondPageStartsWithTheFormFeedAndHeadings) {
  WrittenReport report = WriteReport(SamplePlay(), SampleResults(), 'N');
  const std::vector<std::string>& l = report.lines;
  // 51 lines of the first page, 4 heading lines and seven blocks of 8 lines, 111 in all. The exact
  // count also catches a stray line at the end.
  ASSERT_EQ(l.size(), 51u + 4u + 7u * 8u);
  // The form feed shares the line with the title. On a line of its own it would shift the indexes
  // that follow by one.
  EXPECT_EQ(l[51], "\fE S T I M A T E D    R E S O U R C E S    for   Sample Play");
  EXPECT_EQ(l[52], "");
  EXPECT_EQ(l[53], B(27) + "    Mean      Std. Dev.     F95      F75      F50      F25      F05  ");
  EXPECT_EQ(l[54], B(27) + "-----------  -----------  -------  -------  -------  -------  -------");
  // The only form feed of the report, and nothing after the last empty line.
  EXPECT_EQ(report.bytes.find('\f'), report.bytes.find("\fE S T"));
  EXPECT_EQ(report.bytes.find('\f', report.bytes.find('\f') + 1), std::string::npos);
  // The first line end closes the last row of total NGL, the second is the empty line that ends
  // its block.
  EXPECT_EQ(report.bytes.substr(report.bytes.size() - 4), "\r\n\r\n");
}

TEST(ResourceTables, TitlesAndUnitsOfTheSevenCommodities) {
  WrittenReport report = WriteReport(SamplePlay(), SampleResults(), 'N');
  const std::vector<std::string>& l = report.lines;
  const std::string titles[] = {"             OIL",    "     NONASSOCIATED GAS",     " ASSOCIATED-DISSOLVED GAS",
                                "          TOTAL GAS", " NGL for NONASSOCIATED GAS", "  NGL for ASSOC-DISS GAS",
                                "         TOTAL NGL"};
  const std::string units[] = {B(9) + "(10^6 BBL)", B(10) + "(10^9 CF)", B(10) + "(10^9 CF)", B(10) + "(10^9 CF)",
                               B(9) + "(10^6 BBL)", B(9) + "(10^6 BBL)", B(9) + "(10^6 BBL)"};
  for (int k = 0; k < CommodityCount; ++k) {
    // A block is title, units, dashes, four rows and an empty line, so commodity k starts at 55 +
    // 8k: oil at 55, NA gas at 63, total NGL at 103.
    const std::size_t first = 55 + 8 * k;
    EXPECT_EQ(l[first], titles[k]) << "commodity " << k;
    EXPECT_EQ(l[first + 1], units[k]) << "commodity " << k;
    EXPECT_EQ(l[first + 2], std::string(26, '-')) << "commodity " << k;
    EXPECT_EQ(l[first + 7], "") << "commodity " << k;
  }
}

TEST(ResourceTables, CommodityRowsWithCountFractiles) {
  // Choice 'Y' prints NumFractiles as whole numbers in the first row. The sample 1, 2, 4, 5, 7 are
  // its index 1 to 5.
  WrittenReport report = WriteReport(SamplePlay(), SampleResults(), 'Y');
  const std::vector<std::string>& l = report.lines;
  EXPECT_EQ(l[58], "Cond. No. of Accumulations   3.82500      1.50000" + B(8) + "1" + B(8) + "2" + B(8) + "4" + B(8) +
                       "5" + B(8) + "7");
  EXPECT_EQ(l[59], "         Accumulation size   7.08824      5.25000     .....    .....    .....    .....    .....");
  EXPECT_EQ(l[60], "  Cond. (B) Play Potential   27.6900      17.4612    9.53577  15.9754  23.2909  34.3036  60.5914");
  EXPECT_EQ(l[61], "     Uncond Play Potential   11.7126      17.7793    0.00000  0.00000  0.00000  20.4568  46.2150");
}

// Choice 'N' takes away just the count fractiles. Mean and deviation stay, and the other rows do
// not depend on the choice.
TEST(ResourceTables, WithoutCountFractilesTheNumberRowEndsInDots) {
  WrittenReport report = WriteReport(SamplePlay(), SampleResults(), 'N');
  EXPECT_EQ(report.lines[58],
            "Cond. No. of Accumulations   3.82500      1.50000     .....    .....    .....    .....    .....");
}

TEST(ResourceTables, AbsentCommodityPrintsZerosAndTheZeroLine) {
  // NaGas of SampleResults has only its probabilities and cutoff: every
  // number of its block is zero.
  const std::string zeros = "    0.00000  0.00000  0.00000  0.00000  0.00000";
  for (char choice : {'Y', 'N'}) {
    WrittenReport report = WriteReport(SamplePlay(), SampleResults(), choice);
    const std::vector<std::string>& l = report.lines;
    // For an absent commodity the zeros win over the dots: with 'N' the number row shows the
    // decimal zero line, with 'Y' whole zeros in 9-column fields.
    const std::string counts = choice == 'Y' ? B(8) + "0" + B(8) + "0" + B(8) + "0" + B(8) + "0" + B(8) + "0" : zeros;
    // NA gas is commodity 1, so its four rows start at 55 + 8 + 3 = 66.
    EXPECT_EQ(l[66], "Cond. No. of Accumulations   0.00000      0.00000" + counts) << choice;
    EXPECT_EQ(l[67], "         Accumulation size   0.00000      0.00000" + zeros) << choice;
    EXPECT_EQ(l[68], "  Cond. (B) Play Potential   0.00000      0.00000" + zeros) << choice;
    EXPECT_EQ(l[69], "     Uncond Play Potential   0.00000      0.00000" + zeros) << choice;
  }
}

TEST(ResourceTables, RoundingCarriesAndTinyValues) {
  CommodityResults results = SampleResults();
  // A reference, so the changes below land in the results that are written. A copy would leave the
  // report unchanged.
  CommodityResult& oil = results[Oil];
  oil.CondBPlayMean = 12.3456789;    // rounds to 12.3457
  oil.CondBPlaySD = 999.9999;        // the carry adds a digit: 1000.00
  oil.CondBFractiles[1] = 0.000004;  // reads as zero at 7 characters: <.00001
  oil.CondBFractiles[2] = 0.999996;  // carries through the point: 1.00000
  oil.UncondPlayMean = 0.000001;     // <.00001
  oil.SizeSD = 0;                    // a zero SD beside a non-zero mean keeps the dots
  WrittenReport report = WriteReport(SamplePlay(), results, 'N');
  const std::vector<std::string>& l = report.lines;
  EXPECT_EQ(l[59], "         Accumulation size   7.08824      0.00000     .....    .....    .....    .....    .....");
  EXPECT_EQ(l[60], "  Cond. (B) Play Potential   12.3457      1000.00    <.00001  1.00000  23.2909  34.3036  60.5914");
  // 26 label columns, 3 blanks and 7 characters make 36. The rest of the row is covered by
  // CommodityRowsWithCountFractiles.
  EXPECT_EQ(l[61].substr(0, 36), "     Uncond Play Potential   <.00001");
}

// The labels change with the units code while the sample numbers stay the same. Row labels are
// right-aligned to 33 columns, 7 + 26 or 3 + 30, so that a longer unit does not move the numbers.
TEST(ReportUnits, MetricByWeightLabels) {
  PlayInput play = SamplePlay();
  play.UnitsCode = '2';
  WrittenReport report = WriteReport(play, SampleResults(), 'N');
  const std::vector<std::string>& l = report.lines;
  EXPECT_EQ(l[18], "Least One Accumulation" + B(10) + " Sm^3/ton" + B(9) + "Gas" + B(9) + "Oil");
  EXPECT_EQ(l[24].substr(0, 33), B(7) + "Oil Accum. Size (10^6 ton)");
  EXPECT_EQ(l[25].substr(0, 33), B(3) + "NA Gas Accum. Size (10^9 Sm^3)");
  EXPECT_EQ(l[26].substr(0, 33), B(5) + "Oil Reservoir Depth (10^3 m)");
  EXPECT_EQ(l[27].substr(0, 33), B(5) + "Gas Reservoir Depth (10^3 m)");
  EXPECT_EQ(l[34], "     (ton/10^6 Sm^3 )");
  // Units lines of oil, NA gas and total NGL: 55 + 8k + 1 for k = 0, 1 and 6. They are
  // right-aligned to 19 columns, 9 + 10 or 8 + 11.
  EXPECT_EQ(l[56], B(9) + "(10^6 ton)");
  EXPECT_EQ(l[64], B(8) + "(10^9 Sm^3)");
  EXPECT_EQ(l[104], B(9) + "(10^6 ton)");
}

// Here oil is measured in Sm^3 as well, so oil and gas units differ just in the power of ten: 10^6
// at l[56], 10^9 at l[64]. Depth and NA gas size labels are those of code '2'.
TEST(ReportUnits, MetricByVolumeLabels) {
  PlayInput play = SamplePlay();
  play.UnitsCode = '3';
  WrittenReport report = WriteReport(play, SampleResults(), 'N');
  const std::vector<std::string>& l = report.lines;
  EXPECT_EQ(l[18], "Least One Accumulation" + B(10) + "Sm^3/Sm^3" + B(9) + "Gas" + B(9) + "Oil");
  EXPECT_EQ(l[24].substr(0, 33), B(6) + "Oil Accum. Size (10^6 Sm^3)");
  EXPECT_EQ(l[25].substr(0, 33), B(3) + "NA Gas Accum. Size (10^9 Sm^3)");
  EXPECT_EQ(l[26].substr(0, 33), B(5) + "Oil Reservoir Depth (10^3 m)");
  EXPECT_EQ(l[34], "     (Sm^3/10^6 Sm^3)");
  EXPECT_EQ(l[56], B(8) + "(10^6 Sm^3)");
  EXPECT_EQ(l[64], B(8) + "(10^9 Sm^3)");
}

}  // namespace
