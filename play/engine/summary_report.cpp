/*
 * Lays out the assessment's printed report as fixed-column text and sends it line by line to the
 * caller's TextWriter. The small helpers build padded strings, and the Write functions join them
 * into rows whose widths match headings and rulings typed as literals, so a width and its heading
 * must change together. WriteInputSummary and WriteGeologicTable fill the first page;
 * WriteResourceTables follows and calls WriteResourceHeading and WriteCommodityRows once per
 * commodity. Nothing is kept between calls, so the order in which they are made is the order on
 * paper.
 */
#include "play/engine/summary_report.h"

#include <array>
#include <string>

#include "common/constants.h"
#include "common/numeric/formatting.h"

namespace {

// The report's own unit labels for one units code; the quantities' units
// are those of the commodity table.
struct ReportUnits {
  std::string_view GasOilRatio;  // 9 characters, input summary
  // Follows "(10^3 " in the depth labels, so the printed unit reads as thousands of feet or of
  // metres.
  std::string_view Depth;
  std::string_view NglRatio;
};

// Rows stand in the order of the units codes, because ReportUnitsOf subtracts '1' to get the
// index: code '2' reads row 1, " Sm^3/ton". The blanks inside the first column pad the labels to
// equal width, which keeps the gas and oil headings after them in place.
constexpr std::array<ReportUnits, 3> ReportUnitsTable = {{
    {"  CF/BBL ", "Ft", "BBL/10^6 CF"},
    {" Sm^3/ton", "m", "ton/10^6 Sm^3 "},
    {"Sm^3/Sm^3", "m", "Sm^3/10^6 Sm^3"},
}};

// The units code has passed the input checks, so it is '1', '2' or '3'.
const ReportUnits& ReportUnitsOf(char unitsCode) { return ReportUnitsTable[unitsCode - '1']; }

// A negative n gives an empty string. RightAligned relies on this when its text is longer than the
// column; without the test the negative number would turn into a huge unsigned length and the
// string constructor would throw.
std::string Blanks(int n) { return std::string(n > 0 ? n : 0, ' '); }

// s right-aligned in w columns; a longer text is written whole.
std::string RightAligned(std::string_view s, int w) { return Blanks(w - static_cast<int>(s.size())) + std::string(s); }

// s followed by blanks up to n columns, at least one.
std::string LeftAligned(std::string_view s, int n) {
  // With n = 43, a name of 40 characters gets 3 blanks. One of 45 gives fill = -2, gets a single
  // blank and ends at column 46, so the rest of the line moves 3 columns to the right.
  int fill = n - static_cast<int>(s.size());
  return std::string(s) + Blanks(fill < 1 ? 1 : fill);
}

// The input summary's line of the three entered and four derived depth
// fractiles; the derived ones stand in parentheses.
std::string DepthLine(std::string_view label, std::string_view depthUnit, const SevenReals& depth) {
  // Slots 0 to 6 run from F100 to F0, as in the heading; slots 0, 3 and 6 are the entered values
  // and stand bare.
  auto d = [&](int f) { return FixedTrunc(depth[f], 7, 7); };
  // The label brings the opening parenthesis and the closing one is added here. "Oil Reservoir
  // Depth (10^3 " has 26 characters, so with "Ft" and ")" it makes 29 and gets 4 blanks in front.
  return RightAligned(std::string(label) + std::string(depthUnit) + ")", 33) + Blanks(7) + d(0) + "    " + "(" + d(1) +
         ")   " + "(" + d(2) + ")    " + d(3) + "    " + "(" + d(4) + ")   " + "(" + d(5) + ")    " + d(6);
}

// The label's 33 columns and the two blanks repeat the start of the dashed ruling in
// WriteInputSummary; the seven fractiles and the cutoff then take its eight columns.
std::string SizeLine(std::string_view label, std::string_view sizeUnit, const SevenReals& size, double cutoff) {
  std::string line = RightAligned(std::string(label) + std::string(sizeUnit) + ")", 33) + "  ";
  for (double f : size) line += FixedTrunc(f, 12, 7);
  return line + FixedTrunc(cutoff, 12, 7);
}

// One probability per commodity, in commodity order, four blanks apart.
template <typename Field>
std::string CommodityProbs(const CommodityResults& results, Field field) {
  // The field is a pointer to a member, so one loop serves the three probability rows of the
  // geologic table. The separator goes before every value but the first, which leaves no trailing
  // blanks.
  std::string line;
  for (int k = 0; k < CommodityCount; ++k) line += (k ? "    " : "") + DecimalText(results[k].*field, 6, 4);
  return line;
}

// The fractile columns of a row whose fractiles are not printed.
std::string NoFractiles(double mean, double sd) {
  // Both moments must be exactly zero for the row to show zeros; a mean of 0.5 with a deviation of
  // 0 gives the dots, which mark fractiles that exist but are not printed.
  if (mean == 0 && sd == 0) return "    0.00000  0.00000  0.00000  0.00000  0.00000";
  return "     .....    .....    .....    .....    .....";
}

// Much of the first page goes through FixedTrunc instead of FixedRound; exchanging the two could
// change printed digits.
std::string MeanAndSD(double mean, double sd) { return FixedRound(mean, 10, 7) + FixedRound(sd, 13, 7); }

// Slots 1 to 5 hold F95 to F05, the order of the page's heading. The first gets 11 columns instead
// of 9 to leave a wider gap after the standard deviation. The label's 26 columns equal the dashes
// under the commodity's title.
std::string PlayPotentialRow(std::string_view label, double mean, double sd, const FractileSet& fractiles) {
  std::string line = RightAligned(label, 26) + MeanAndSD(mean, sd) + FixedRound(fractiles[1], 11, 7);
  for (int j = 2; j <= 5; ++j) line += FixedRound(fractiles[j], 9, 7);
  return line;
}

}  // namespace

void WriteInputSummary(TextWriter& file, std::string_view fileName, const PlayInput& play, std::string_view runNumber,
                       std::string_view dateText, std::string_view timeText) {
  const ReportUnits& units = ReportUnitsOf(play.UnitsCode);
  const std::string_view header[] = {"ZIRKA ", VersionText, "    Assessment    ", fileName, "    ", dateText,
                                     "    ",   timeText,    "      Run No. ",     runNumber};
  std::string line1;
  for (std::string_view item : header) line1 += item;
  file.WriteLine(line1);
  // These empty lines count: with the title, its empty line, the headings and the ruling they make
  // the identification line the ninth, the place the header file states for it. A line added or
  // dropped above would move it.
  file.WriteLine();
  file.WriteLine();
  file.WriteLine();
  file.WriteLine("I N P U T    S U M M A R Y");
  file.WriteLine();
  file.WriteLine("Play Name" + Blanks(34) + "Province Name" + Blanks(20) + "Province #   Evaluator" + Blanks(14) +
                 "Assessment Date");
  file.WriteLine(
      "----------------------------------------   ------------------------------   "
      "----------   --------------------   ---------------");
  // The widths are the rulings above plus three blanks, such as 40 + 3 = 43 for the play name. The
  // fields therefore start at columns 1, 44, 77 and 90, and the date at 113, as long as no text
  // overfills its width.
  file.WriteLine(LeftAligned(play.PlayName, PlayNameColumns) + LeftAligned(play.ProvinceName, ProvinceNameColumns) +
                 LeftAligned(play.ProvinceNumber, ProvinceNumberColumns) +
                 LeftAligned(play.Evaluator, EvaluatorColumns) + play.AssessDate.str());
  file.WriteLine();
  file.WriteLine(Blanks(15) + "Play Attribute Probabilities");
  file.WriteLine("  " + std::string(53, '-'));
  file.WriteLine("  Hydrocarbon" + Blanks(32) + "Reservoir" + Blanks(7) + "Marginal Play");
  file.WriteLine("     Source" + Blanks(8) + "Timing" + Blanks(6) + "Migration" + "      Facies   " + Blanks(7) +
                 "Probability");
  file.WriteLine("  -----------     --------     ----------   -----------      -------------");
  file.WriteLine(DecimalText(play.ProbSource, 11, 3) + DecimalText(play.ProbTiming, 14, 3) +
                 DecimalText(play.ProbMigration, 14, 3) + DecimalText(play.ProbFacies, 13, 3) +
                 DecimalText(play.MarginalPlayProb, 18, 3));
  file.WriteLine();
  file.WriteLine("Conditional Prob. of at" + Blanks(6) + " Gas-Oil Ratio " + Blanks(5) + "Hydrocarbon Prob.");
  file.WriteLine("Least One Accumulation" + Blanks(10) + std::string(units.GasOilRatio) + Blanks(9) + "Gas" +
                 Blanks(9) + "Oil");
  file.WriteLine("-----------------------      ---------------   ---------   ---------");
  file.WriteLine(DecimalText(play.ProbCondHC, 15, 3) + FixedTrunc(play.GasOilRatio, 26, 8) +
                 DecimalText(play.ProbGas, 13, 3) + DecimalText(play.ProbOil, 12, 3));
  file.WriteLine();
  file.WriteLine(Blanks(8) + "Geologic Variables" + Blanks(16) + "F100" + Blanks(8) + "F95" + Blanks(9) + "F75" +
                 Blanks(9) + "F50" + Blanks(9) + "F25" + Blanks(9) + "F05" + Blanks(9) + "F0" + Blanks(8) + "Cutoff");
  // Eight columns of 12: the seven fractiles and the cutoff.
  std::string dashes = std::string(33, '-') + "  ";
  for (int i = 0; i < 8; ++i) dashes += "     -------";
  file.WriteLine(dashes);
  file.WriteLine(SizeLine("Oil Accum. Size (", QuantityUnits(Oil, play.UnitsCode), play.OilSize, play.OilCutoff));
  file.WriteLine(SizeLine("NA Gas Accum. Size (", QuantityUnits(NaGas, play.UnitsCode), play.GasSize, play.GasCutoff));
  file.WriteLine(DepthLine("Oil Reservoir Depth (10^3 ", units.Depth, play.OilDepth));
  file.WriteLine(DepthLine("Gas Reservoir Depth (10^3 ", units.Depth, play.GasDepth));
  // Counts have no cutoff, so this row leaves the last of the eight columns empty.
  std::string counts = RightAligned("Cond. Number of Accumulations", 33);
  for (auto n : play.NumAccum) counts += IntegerText(n, 12);
  file.WriteLine(counts);
  file.WriteLine();
  file.WriteLine("Average Ratio of NGL to");
  file.WriteLine("  NA Gas       AD Gas        Estimated % of resource in subplay      ");
  file.WriteLine("----------   ----------      ----------------------------------      ");
  file.WriteLine(Blanks(1) + FixedTrunc(play.NglNaRatio, 8, 6) + FixedTrunc(play.NglAdRatio, 13, 6) +
                 FixedTrunc(play.SubplayPct, 29, 8) + Blanks(18));
  file.WriteLine(Blanks(5) + "(" + std::string(units.NglRatio) + ")");
  file.WriteLine();
}

void WriteGeologicTable(TextWriter& file, const PlayInput& play, const CommodityResults& results) {
  // Shared by the four rows whose labels are 14 characters long, so that their moments line up.
  auto meanAndSD = [](double mean, double sd) { return FixedTrunc(mean, 9, 7) + FixedTrunc(sd, 10, 7); };
  file.WriteLine();
  file.WriteLine();
  file.WriteLine(
      "G E O L O G I C    V A R I A B L E S  and  "
      "P R O B A B I L I T I E S    O F    O C C U R R E N C E");
  file.WriteLine();
  file.WriteLine(Blanks(18) + "Mean   Std. Dev.");
  file.WriteLine(Blanks(16) + "-------  ---------     ");
  // Two tables share these lines: the moments from the play record on the left, the commodities'
  // probabilities on the right. The right one's headings therefore sit at the end of moment rows.
  file.WriteLine("Cond. # Accum." + meanAndSD(play.CondAccumMean, play.CondAccumSD) + Blanks(28) +
                 "------------- Resource -------------    ---------- NGL -----------");
  // CommodityProbs prints in index order, so these names must keep the order of the commodity
  // index.
  file.WriteLine("      # Accum." + meanAndSD(play.AccumMean, play.AccumSD) + Blanks(27) +
                 "   Oil     NA Gas    AD Gas    Gas/HC    NA Gas    AD Gas    Total");
  file.WriteLine(Blanks(61) + "------    ------    ------    ------    ------    ------    ------");
  file.WriteLine("Oil Res. Depth" + meanAndSD(play.OilDepthMean, play.OilDepthSD) + "  Prob. Accumulation has    " +
                 CommodityProbs(results, &CommodityResult::AccumProb));
  file.WriteLine("Gas Res. Depth" + meanAndSD(play.GasDepthMean, play.GasDepthSD) + "  Cond. Play Prob.          " +
                 CommodityProbs(results, &CommodityResult::CondPlayProb));
  // The moment rows have run out, so 35 blanks replace the label (14), the moments (9 + 10) and
  // the two blanks before the text.
  file.WriteLine(Blanks(35) + "Uncond. Play Prob.        " + CommodityProbs(results, &CommodityResult::UncondPlayProb));
  // Taken from the play record, with values for the first two columns alone; the other five stay
  // empty.
  file.WriteLine(Blanks(35) + "Prob. Exceed Cutoff       " + DecimalText(play.OilExceedProb, 6, 4) + "    " +
                 DecimalText(play.GasExceedProb, 6, 4));
  file.WriteLine();
  std::string cutoffs = Blanks(35) + "Play Potential Cutoffs";
  // Ten columns match the pitch of the probabilities above, 6 for the number and 4 blanks. The
  // first cutoff ends at 35 + 22 + 10 = 67, as the first probability does at 35 + 26 + 6.
  for (const CommodityResult& result : results) cutoffs += FixedTrunc(result.PlayPotentialCutoff, 10, 6);
  file.WriteLine(cutoffs);
}

// Oil has to be the first commodity written, since its call brings the form feed and the column
// headings; any other commodity adds just its title, units and ruling.
void WriteResourceHeading(TextWriter& file, std::string_view playName, char unitsCode, Commodity k) {
  if (k == Oil) {
    file.WriteLine("\fE S T I M A T E D    R E S O U R C E S    for   " + std::string(playName));
    file.WriteLine();
    file.WriteLine(Blanks(27) + "    Mean      Std. Dev.     F95      F75      F50      F25      F05  ");
    file.WriteLine(Blanks(27) + "-----------  -----------  -------  -------  -------  -------  -------");
  }
  file.WriteLine(CommodityTable[k].PlayReportTitle);
  file.WriteLine(RightAligned("(" + std::string(QuantityUnits(k, unitsCode)) + ")", 19));
  file.WriteLine(std::string(26, '-'));
}

// The number row shows fractiles for exactly 'Y'; any other character, a small 'y' included, gives
// the placeholders. The size row has placeholders whatever the choice, because its fractiles are
// not printed.
void WriteCommodityRows(TextWriter& file, const CommodityResult& result, char numAccumChoice) {
  std::string numbers = "Cond. No. of Accumulations" + MeanAndSD(result.NumMean, result.NumSD);
  if (numAccumChoice == 'Y') {
    for (int j = 1; j <= 5; ++j) numbers += IntegerText(result.NumFractiles[j], 9);
  } else {
    numbers += NoFractiles(result.NumMean, result.NumSD);
  }
  file.WriteLine(numbers);
  file.WriteLine("         Accumulation size" + MeanAndSD(result.SizeMean, result.SizeSD) +
                 NoFractiles(result.SizeMean, result.SizeSD));
  file.WriteLine(
      PlayPotentialRow("  Cond. (B) Play Potential", result.CondBPlayMean, result.CondBPlaySD, result.CondBFractiles));
  file.WriteLine(PlayPotentialRow("     Uncond Play Potential", result.UncondPlayMean, result.UncondPlaySD,
                                  result.UncondFractiles));
  file.WriteLine();
}

void WriteResourceTables(TextWriter& file, const CommodityResults& results, const PlayInput& play,
                         char numAccumChoice) {
  // The index serves both as Commodity and as position in results, so title and numbers stay
  // paired.
  for (int k = 0; k < CommodityCount; ++k) {
    WriteResourceHeading(file, play.PlayName, play.UnitsCode, static_cast<Commodity>(k));
    WriteCommodityRows(file, results[k], numAccumChoice);
  }
}
