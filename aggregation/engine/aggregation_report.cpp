/*
 * Lays out an aggregation's printable report and writes its data file, both through a TextWriter
 * that the caller supplies. WriteAggInputSummary prints the table heading that the first component
 * blocks stand under, so it has to come before them, and the count of blocks on the page lives
 * with the caller. A table row is made in two steps, a name prefix and then WriteCommodityRow, so
 * the columns line up only if each prefix is exactly 22 characters. AggregateResultBlock combines
 * the two aggregate records into one block for both the table and the data file.
 */
#include "aggregation/engine/aggregation_report.h"

#include <array>
#include <string>

#include "aggregation/engine/aggregate_components.h"
#include "common/constants.h"
#include "common/numeric/formatting.h"

namespace {

constexpr std::size_t PrefixPartLength = 20;
constexpr std::size_t PrefixLength = 22;
constexpr std::size_t FileNameTextLength = 40;
// Equals the full width of the dashed line in WriteComponentHeading, so the two must change
// together.
constexpr int AggregateRuleLength = 132;
constexpr int ResourceRuleLength = 26;
// A stored 2500 is shown as 2.5 in the estimated resources; the component and aggregate tables
// print their values unscaled.
constexpr double ReportUnitFactor = 0.001;

// Characters from..from+19 of text (as many as there are).
std::string_view PrefixPart(std::string_view text, std::size_t from) {
  // The test is needed because substr throws when from lies beyond the end, as it does for the
  // second part of a name shorter than 20 characters.
  return from < text.size() ? text.substr(from, PrefixPartLength) : std::string_view{};
}

// Cuts as well as pads: resize drops whatever goes beyond width.
std::string PadRight(std::string_view text, std::size_t width) {
  std::string padded(text);
  padded.resize(width, ' ');
  return padded;
}

// The text must not be longer than width, because the unsigned subtraction would wrap to a huge
// count. The callers here pass a PrefixPart, which has at most 20 characters.
std::string PadLeft(std::string_view text, std::size_t width) {
  return std::string(width - text.size(), ' ') + std::string(text);
}

// "- " when the text goes on in the next row, two blanks when it does not.
std::string_view Continuation(std::string_view text) { return text.size() > PrefixPartLength ? "- " : "  "; }

// The rows of a name: characters 1 to 20 and 21 to 40, left-aligned; the
// other rows are blank.
std::string NameRowPrefix(int commodity, std::string_view name) {
  // A 30-character name gives 20 characters and "- " on this row, then 10 characters and 12 blanks
  // on the NaGas row. A name of exactly 20 gets no mark.
  if (commodity == Oil) return PadRight(PrefixPart(name, 0), PrefixPartLength) + std::string(Continuation(name));
  if (commodity == NaGas) return PadRight(PrefixPart(name, PrefixPartLength), PrefixPartLength) + "  ";
  return std::string(PrefixLength, ' ');
}

// A component also shows its file name: "(" name ")" cut to 40 characters, in
// two parts right-aligned on the total gas and the nonassociated gas NGL rows.
std::string ComponentRowPrefix(int commodity, std::string_view name, std::string_view fileName) {
  // A file name of up to 38 characters keeps both parentheses; from 39 on the closing one is cut
  // off. The parts taken below are views into s, which is safe to leave because PadLeft copies
  // them into the returned string.
  const std::string s = ("(" + std::string(fileName) + ")").substr(0, FileNameTextLength);
  if (commodity == TotalGas) return PadLeft(PrefixPart(s, 0), PrefixPartLength) + std::string(Continuation(s));
  if (commodity == NglNa) return PadLeft(PrefixPart(s, PrefixPartLength), PrefixPartLength) + "  ";
  return NameRowPrefix(commodity, name);
}

void WriteEstimatedHeading(TextWriter& report, std::string_view aggregationName) {
  // The row labels are 26 characters and a blank follows them, so values start in column 28; this
  // indent sets the first dashed rule over columns 30 to 37.
  const std::string indent(29, ' ');
  report.WriteLine("\fE S T I M A T E D   R E S O U R C E S   for   " + std::string(aggregationName));
  report.WriteLine();
  report.WriteLine();
  report.WriteLine(indent + "  Mean    Std Dev     F95     " + "  F75       F50       F25       F05  ");
  report.WriteLine(indent + "--------  --------  --------  " + "--------  --------  --------  -------- ");
}

// A row of the estimated resources: label, mean, SD and fractiles in report units.
void WritePotentialRow(TextWriter& report, std::string_view label, double mean, double sd,
                       const FiveFractiles& fractiles) {
  std::string row(label);
  row += ' ';
  row += FixedRound(ReportUnitFactor * mean, 10, 8);
  row += FixedRound(ReportUnitFactor * sd, 10, 8);
  for (double f : fractiles) row += FixedRound(ReportUnitFactor * f, 10, 8);
  report.WriteLine(row);
}

}  // namespace

void WriteReportHeader(TextWriter& report, std::string_view reportName, std::string_view dateText,
                       std::string_view timeText, std::string_view runNumber) {
  std::string line = "ZIRKSUM  ";
  line += VersionText;
  line += "    Aggregation     ";
  line += reportName;
  line += "      ";
  line += dateText;
  line += "  ";
  line += timeText;
  line += "    Run No. ";
  line += runNumber;
  report.WriteLine(line);
  report.WriteLine();
}

// A null model means the plain dependency is printed at the end of the project line; otherwise the
// model supplies that end and any further lines. The closing heading serves the first page, so the
// caller's block count should start at 0.
void WriteAggInputSummary(TextWriter& report, const AggregateRecord& depAggregate, const AggregationModel* model) {
  const std::string project = std::string(ProjectLead) + depAggregate.ProjectName.str();
  if (model) {
    report.WriteLine(project + model->SummaryEnd());
    for (const std::string& line : model->SummaryLines()) report.WriteLine(line);
  } else {
    report.WriteLine(project + std::string(DependencyLead) + DecimalText(depAggregate.Dependency, 6, 4));
  }
  report.WriteLine();
  WriteComponentHeading(report);
}

void WriteComponentHeading(TextWriter& report) {
  report.WriteLine(
      "Component              Resource       U.P.P. "
      "  Cutoff    Mean     S.D.       "
      "  F95      F75      F50      F25      F05    Units");
  report.WriteLine(
      "--------------------   ----------     -------"
      "  -------  -------  -------     "
      "-------  -------  -------  -------  -------"
      "  ----------");
}

void WriteComponentRows(TextWriter& report, std::string_view fileName, const ComponentData& component, char unitsCode,
                        std::int16_t& blocksOnPage) {
  // Tested before a block is written, not after, so that exactly six components leave no empty
  // page behind. The seventh starts a new page with its own heading, and the count goes back to 0
  // and then to 1.
  if (blocksOnPage >= ComponentBlocksPerPage) {
    report.Write("\f");
    WriteComponentHeading(report);
    blocksOnPage = 0;
  }
  for (int c = 0; c < CommodityCount; ++c) {
    // Write leaves the line open; WriteCommodityRow completes it.
    report.Write(ComponentRowPrefix(c, component.Name, fileName));
    WriteCommodityRow(report, c, component.Blocks[c], unitsCode);
  }
  report.WriteLine();
  ++blocksOnPage;
}

void WriteCommodityRow(TextWriter& report, int commodity, const ComponentBlock& values, char unitsCode) {
  // The blank after the 22-character prefix puts the label in column 24, where the dashes of the
  // Resource column begin.
  std::string row = " ";
  row += CommodityTable[commodity].ShortLabel;
  row += "   ";
  row += FixedTrunc(values.Prob, 9, 7);
  row += FixedTrunc(values.Cutoff, 9, 7);
  row += FixedTrunc(values.Mean, 9, 7);
  row += FixedTrunc(values.SD, 9, 7);
  row += "   ";
  for (double f : values.Fractiles) row += FixedTrunc(f, 9, 7);
  row += "  ";
  row += QuantityUnits(commodity, unitsCode);
  report.WriteLine(row);
}

// Name and units come from depAggregate, the numbers from both records. The rows use
// NameRowPrefix, since an aggregate shows no file name here.
void WriteAggregateRows(TextWriter& report, const AggregateRecord& depAggregate,
                        const AggregateRecord& indepAggregate) {
  report.WriteLine(std::string(AggregateRuleLength, '-'));
  for (int c = 0; c < CommodityCount; ++c) {
    ComponentBlock values;
    AggregateResultBlock(depAggregate, indepAggregate, c, values);
    report.Write(NameRowPrefix(c, depAggregate.AggregationName));
    WriteCommodityRow(report, c, values, depAggregate.UnitsCode);
  }
  report.WriteLine();
}

void WriteEstimatedResources(TextWriter& report, const AggregateRecord& depAggregate,
                             const AggregateRecord& indepAggregate) {
  WriteEstimatedHeading(report, depAggregate.AggregationName);
  for (int c = 0; c < CommodityCount; ++c) {
    const AggCommodity& dep = depAggregate.Commodities[c];
    // The heading's dashes stand directly above the first title, so only later commodities get a
    // separating line.
    if (c > 0) report.WriteLine();
    report.WriteLine(CommodityTable[c].AggReportTitle);
    report.WriteLine("       (" + std::string(ResourceUnits(c, depAggregate.UnitsCode)) + ")");
    report.WriteLine(std::string(ResourceRuleLength, '-'));
    WritePotentialRow(report, "  Cond Aggregate Potential", dep.CondMean, dep.CondSD, dep.Fractiles);
    // Mean and SD still come from depAggregate here, and only the fractiles from indepAggregate,
    // so the two arguments cannot be exchanged.
    WritePotentialRow(report, "Uncond Aggregate Potential", dep.UncondMean, dep.UncondSD,
                      indepAggregate.Commodities[c].Fractiles);
  }
}

void WriteModelResults(TextWriter& report, const AggregationModel& model) {
  // Only the first line carries the form feed, and a model without result lines therefore adds no
  // page.
  std::string pageBreak = "\f";
  for (const std::string& line : model.ResultLines()) {
    report.WriteLine(pageBreak + line);
    pageBreak.clear();
  }
}

// Three lines of tag, units code and name come first, then one number per line: 63 numbers bring
// the file to its 66 lines.
void WriteAggDataFile(TextWriter& dataFile, const AggregateRecord& depAggregate,
                      const AggregateRecord& indepAggregate) {
  dataFile.WriteLine(AggFileTag);
  dataFile.WriteLine(std::string(1, depAggregate.UnitsCode));
  dataFile.WriteLine(depAggregate.AggregationName);
  // The blocks follow AggFileBlockOrder, not the index order of the report's tables.
  for (Commodity c : AggFileBlockOrder) {
    AggFileBlock block;
    AggregateResultBlock(depAggregate, indepAggregate, c, block);
    for (const double* value : BlockLines(block))
      dataFile.WriteLine(ExponentText(*value, AggFileDigits(AggFileKind::Aggregate)));
  }
}
