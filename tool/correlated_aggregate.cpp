/*
 * Prepares a correlation file for a control file's components, runs the simulated aggregate
 * through it and words the result for the input summary, the report's last page and the graphical
 * page. PrepareCorrelation comes first: the copula it builds from the checked matrix is what both
 * CorrelatedModel::Aggregate and CorrelateControlFile hand to SimulateThroughCorrelation. Each of
 * those two also keeps the control file's own blend, so that SimulatedRows can set the two side by
 * side. The text helpers at the top are shared, so the summary, the notes on the error stream and
 * the page describe a repair in the same words.
 */
#include "tool/correlated_aggregate.h"

#include <CLI/CLI.hpp>
#include <array>
#include <utility>
#include <vector>

#include "aggregation/engine/aggregate_components.h"
#include "common/numeric/conversion.h"
#include "common/numeric/formatting.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/dos_names.h"
#include "montecarlo/trial_blocks.h"

namespace {

// The heading and the lines of GroupLines share this width, as those of PairLines share the next
// one; a longer name is not cut but pushes the rest of its line to the right.
constexpr std::size_t GroupNameWidth = 20;
constexpr std::size_t ComponentNameWidth = 40;

constexpr std::size_t RowLabelWidth = 19;

std::string PadLeft(const std::string& text, std::size_t width) {
  // The comparison comes first because the sizes are unsigned: width - text.size() would wrap to a
  // huge count for a text longer than the width.
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string padded(text);
  // Only ever lengthens; without the test, resize would cut a text that is longer than the width.
  if (padded.size() < width) padded.resize(width, ' ');
  return padded;
}

// A correlation as the report prints it: 0.5000.
std::string CorrelationText(double rho) { return DecimalText(rho, 11, 4); }
// A repair's figures: six decimals.
std::string RepairFigure(double x) { return Trimmed(DecimalText(x, 0, 6)); }

std::string ModelText(const CorrelationOptions& options) {
  return "a Gaussian copula of the components' potentials, " + std::to_string(options.Trials) + " trials, seed " +
         std::to_string(options.Seed);
}

// What the repair found and what it changed most.
std::string RepairCause(const PreparedCorrelation& prepared) {
  return "not positive semi-definite (smallest eigenvalue " + RepairFigure(prepared.Checked.smallestEigenvalue) +
         "): repaired to the nearest correlation matrix";
}

// The names must be in the order of the matrix's rows, since changedRow and changedColumn index
// them directly.
std::string RepairChange(const PreparedCorrelation& prepared, const std::vector<std::string>& names) {
  const CheckedCorrelation& c = prepared.Checked;
  return "the largest change " + RepairFigure(c.largestChange) + " (" + names[c.changedRow] + " and " +
         names[c.changedColumn] + ")";
}

std::string RepairText(const PreparedCorrelation& prepared, const std::vector<std::string>& names) {
  return RepairCause(prepared) + ", " + RepairChange(prepared, names);
}

// Groups are shown as given; a matrix, or groups that were repaired, by the
// pairs of the matrix used.
bool ShownAsGroups(const PreparedCorrelation& prepared) {
  // A repair may change single entries, so one correlation per group no longer describes the
  // matrix that is used; the pairs are then listed instead.
  return prepared.Input.InGroups && !prepared.Checked.repaired;
}

// The pairs of components (i before j) that the matrix correlates.
std::vector<std::pair<std::size_t, std::size_t>> CorrelatedPairs(const CorrelationMatrix& used) {
  // Walks only the entries above the diagonal, so each pair comes once: three components all
  // correlated give (0,1), (0,2), (1,2). The test is for exactly 0, so a tiny entry left by a
  // repair is still listed, printed perhaps as 0.0000.
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  for (std::size_t i = 0; i < used.size(); ++i)
    for (std::size_t j = i + 1; j < used.size(); ++j)
      if (used[i][j] != 0) pairs.emplace_back(i, j);
  return pairs;
}

// The correlations of a group file as given: each group, its correlation and members.
std::vector<std::string> GroupLines(const CorrelationInput& input, const std::vector<std::string>& names) {
  if (input.Groups.empty()) return {"No group: every component independent."};
  std::vector<std::string> lines = {
      "Correlations by groups; components of different groups, and those in none, are independent:",
      "  " + PadRight("Group", GroupNameWidth) + "Correlation   Component"};
  // The group's name and correlation stand only on its first member's line. The others get 20 + 11
  // blanks, the name column and the eleven characters of CorrelationText, so that the component
  // names line up.
  for (const CorrelationGroup& g : input.Groups)
    for (std::size_t m = 0; m < g.Members.size(); ++m)
      lines.push_back("  " +
                      (m == 0 ? PadRight(g.Name, GroupNameWidth) + CorrelationText(g.Correlation)
                              : std::string(GroupNameWidth + 11, ' ')) +
                      "   " + names[g.Members[m]]);
  return lines;
}

// The correlations of the matrix used, by the pairs that are correlated.
std::vector<std::string> PairLines(const CorrelationMatrix& used, const std::vector<std::string>& names) {
  std::vector<std::string> lines = {
      "Correlations used, by pairs of components; the pairs not listed are independent:",
      "  " + PadLeft("Correlation", 11) + "   " + PadRight("Component", ComponentNameWidth) + " Component"};
  for (const auto& [i, j] : CorrelatedPairs(used))
    lines.push_back("  " + CorrelationText(used[i][j]) + "   " + PadRight(names[i], ComponentNameWidth) + " " +
                    names[j]);
  // Two lines are the two headings alone, which means that no pair was found; the sentence then
  // replaces them.
  if (lines.size() == 2) return {"No pair correlated: every component independent."};
  return lines;
}

// The rows of one commodity on the report's last page and on the page: the
// label, the simulated value and its interval (none for the exact mean),
// the blend's value.
std::vector<SimulatedRow> SimulatedRows(const CorrelatedCommodity& c, const AggCommodity& blend,
                                        const FiveFractiles& blendFractiles) {
  auto row = [](std::string label, const Estimate& e, double b) {
    return SimulatedRow{std::move(label), e.value, e.interval.low, e.interval.high, b, false, false};
  };
  // The exact mean has no interval, so its own value fills both ends and its Exact flag tells
  // ResultLines to leave the interval blank.
  std::vector<SimulatedRow> rows = {row("Probability", c.probability, blend.Prob),
                                    {"Mean (exact)", c.mean, c.mean, c.mean, blend.UncondMean, true, false},
                                    row("Std Dev", c.sd, blend.UncondSD)};
  rows.front().Probability = true;
  // The labels are matched to both sets of fractiles by position alone, so their order must stay
  // that of the fractile arrays, F95 first.
  const std::array<const char*, 5> labels = {"F95", "F75", "F50", "F25", "F05"};
  for (std::size_t j = 0; j < labels.size(); ++j) rows.push_back(row(labels[j], c.fractiles[j], blendFractiles[j]));
  return rows;
}

// A table figure, taken to be ten characters wide by the layout of ResultLines.
std::string Figure(double x) { return FixedRound(x, 10, 8); }

}  // namespace

// The options object is bound by reference and filled when the command line is parsed, so it must
// outlive the command's parsing. The returned option lets the caller tie further options to
// --correlation.
CLI::Option* AddCorrelationOption(CLI::App& command, CorrelationOptions& options) {
  CLI::Option* correlation = command.add_option(
      "--correlation", options.File,
      "A correlation file (CSV: a matrix, or component,group,correlation): a control file aggregated through a "
      "Gaussian copula of those correlations");
  correlation->type_name("CSV");
  command
      .add_flag("--strict", options.Strict,
                "Refuse a correlation matrix that is not positive semi-definite instead of repairing it")
      ->needs(correlation);
  return correlation;
}

// Works on a copy: File and Strict are kept from the options given, and the caller's own object
// stays as it was.
CorrelationOptions WithSimulation(CorrelationOptions options, const CheckOptions& simulation) {
  options.Trials = simulation.trials;
  options.Seed = simulation.seed;
  options.Jobs = simulation.jobs;
  return options;
}

bool PrepareCorrelation(const CorrelationOptions& options, const std::vector<std::string>& componentNames,
                        PreparedCorrelation& prepared, std::vector<CorrelationRefusal>& refusals) {
  // Starts from an empty result, so nothing of an earlier call survives. When the function returns
  // false, Copula has not been built and must not be simulated through.
  prepared = PreparedCorrelation{};
  prepared.DosName = CompletedDosName(options.File);
  ReadCorrelationFile(prepared.DosName, componentNames, prepared.Input, refusals);
  if (!refusals.empty()) return false;
  // The second argument allows the repair; with --strict it is false, and a matrix that fails
  // stays as it was read and is refused just below.
  prepared.Checked = CheckCorrelation(prepared.Input.Matrix, !options.Strict);
  if (!SemiDefinite(prepared.Checked)) {
    // Row and column 0 mark a fault of the whole matrix, so RefusalText prints the file name alone
    // before the message.
    refusals.push_back({0, 0,
                        "The correlation matrix is not positive semi-definite (smallest eigenvalue " +
                            RepairFigure(prepared.Checked.smallestEigenvalue) +
                            "); --strict refuses it, without it the nearest correlation matrix is used"});
    return false;
  }
  // Built from the matrix used, which is the repaired one where there was a repair, not from
  // Input.Matrix.
  prepared.Copula = CopulaOf(prepared.Checked.used);
  return true;
}

std::string RefusalText(const std::string& file, const CorrelationRefusal& refusal) {
  // Row 4 and column 2 give "FILE:4:2: ...", row 4 and column 0 give "FILE:4: ...". A column is
  // printed only after a row, since alone it could be misread as one.
  std::string text = file;
  if (refusal.Row > 0) text += ':' + std::to_string(refusal.Row);
  if (refusal.Row > 0 && refusal.Column > 0) text += ':' + std::to_string(refusal.Column);
  return text + ": " + refusal.Message;
}

void ReportRefusals(Streams& s, const std::string& file, const std::vector<CorrelationRefusal>& refusals) {
  if (s.quiet) return;
  for (const CorrelationRefusal& r : refusals) s.err << "zirkatool: " << RefusalText(file, r) << '\n';
}

// A note only: the run goes on with the repaired matrix.
void ReportRepair(Streams& s, const std::string& file, const PreparedCorrelation& prepared,
                  const std::vector<std::string>& componentNames) {
  if (prepared.Checked.repaired && !s.quiet)
    s.err << "zirkatool: " << file << ": " << RepairText(prepared, componentNames) << '\n';
}

namespace {

// The components simulated through the prepared copula, and the records of their aggregate.
void SimulateThroughCorrelation(const std::vector<ComponentData>& components, const PreparedCorrelation& prepared,
                                const CorrelationOptions& options, CorrelatedAggregate& simulated,
                                AggregateRecord& depAggregate, AggregateRecord& indepAggregate) {
  // The simulation must come first, as the records are then made from what it leaves in simulated.
  // Both ways into the simulation pass through here and so use the trials, seed and jobs in the
  // same way.
  simulated =
      SimulateCorrelatedAggregate(components, prepared.Copula, options.Trials, options.Seed, JobsFor(options.Jobs));
  CorrelatedAggregateRecords(components, simulated, depAggregate, indepAggregate);
}

}  // namespace

// The model keeps references to all three arguments, not copies, so the caller must keep them
// alive and unchanged as long as the model is in use.
CorrelatedModel::CorrelatedModel(const CorrelationOptions& options, const PreparedCorrelation& prepared,
                                 const std::vector<std::string>& componentNames)
    : options_(options), prepared_(prepared), names_(componentNames) {}

std::string CorrelatedModel::SummaryEnd() const { return "        Correlation : " + prepared_.DosName; }

std::vector<std::string> CorrelatedModel::SummaryLines() const {
  std::vector<std::string> lines = {
      "", "The aggregate through " + ModelText(options_) + ";",
      "its mean is exact (the sum of the components' means), the rest simulated. The control file's dependency",
      "is not used; the last page sets its aggregate beside this one.", ""};
  // The repair's sentence is split over two lines here, which is why its cause and its change are
  // separate functions; RepairText joins them where one line will do.
  if (prepared_.Checked.repaired)
    lines.insert(lines.end(),
                 {"The matrix given is " + RepairCause(prepared_) + ",", RepairChange(prepared_, names_) + ".", ""});
  for (const std::string& line :
       ShownAsGroups(prepared_) ? GroupLines(prepared_.Input, names_) : PairLines(prepared_.Checked.used, names_))
    lines.push_back(line);
  return lines;
}

void CorrelatedModel::Aggregate(const std::vector<ComponentData>& components, AggregateRecord& depAggregate,
                                AggregateRecord& indepAggregate) {
  // The copy has to be taken before the simulation below, which is given depAggregate to fill. The
  // blend goes into the model's own records, and the caller's records receive the simulated
  // aggregate.
  blendDep_ = depAggregate;  // its header
  blendIndep_.UnitsCode = depAggregate.UnitsCode;
  AggregateComponents(components, depAggregate.Dependency, blendDep_, blendIndep_);
  SimulateThroughCorrelation(components, prepared_, options_, simulated_, depAggregate, indepAggregate);
}

// Reads the simulation and both blends, so it has meaning only after Aggregate has filled them.
std::vector<std::string> CorrelatedModel::ResultLines() const {
  const std::string d = Trimmed(DecimalText(blendDep_.Dependency, 6, 4));
  std::vector<std::string> lines = {
      "S I M U L A T E D   A G G R E G A T E   for   " + blendDep_.AggregationName.str(),
      "",
      "",
      "Through " + ModelText(options_) + ": each value with its 95 %",
      "interval. Beside it the aggregate at the control file's degree of dependency D = " + d + ", whose probability",
      "and standard deviation are blended between the independent and the lockstep sums.",
      "",
      std::string(RowLabelWidth, ' ') + " Simulated" + "       95 % interval        " + PadLeft("D = " + d, 10)};
  for (int k = 0; k < CommodityCount; ++k) {
    lines.push_back("");
    lines.push_back(std::string(CommodityTable[k].AggReportTitle) + "   (" +
                    std::string(QuantityUnits(k, blendDep_.UnitsCode)) + ")");
    for (const SimulatedRow& row :
         SimulatedRows(simulated_.commodities[k], blendDep_.Commodities[k], blendIndep_.Commodities[k].Fractiles)) {
      // The 22 blanks are the width of the interval they replace: two figures of ten characters
      // and the " -" between them. They keep the blend's column in place on the row of the exact
      // mean.
      const std::string interval = row.Exact ? std::string(22, ' ') : Figure(row.Low) + " -" + Figure(row.High);
      lines.push_back(PadRight("  " + row.Label, RowLabelWidth) + Figure(row.Value) + "   " + interval + "  " +
                      Figure(row.Blend));
    }
  }
  return lines;
}

void CorrelateControlFile(const std::string& controlFileName, const CorrelationOptions& options,
                          CorrelatedControlFile& correlated) {
  // The control file is read first because its component names are needed to make sense of the
  // correlation file.
  AggregateControlFile(controlFileName, correlated.Read);
  std::vector<CorrelationRefusal> refusals;
  if (!PrepareCorrelation(options, correlated.Read.ComponentNames, correlated.Prepared, refusals)) {
    // Each way in which PrepareCorrelation returns false leaves at least one refusal, so the
    // subtraction cannot wrap and front() exists. Three refusals print the first and "(and 2
    // more)".
    const std::size_t others = refusals.size() - 1;
    FatalError(RefusalText(options.File, refusals.front()) +
               (others == 0 ? "" : " (and " + std::to_string(others) + " more)"));
  }
  // The records start as copies of the blend and then go to the simulation to fill. The originals
  // in Read stay untouched, as PageCorrelationOf needs them for the blend's column.
  correlated.DepAggregate = correlated.Read.DepAggregate;
  correlated.IndepAggregate = correlated.Read.IndepAggregate;
  SimulateThroughCorrelation(correlated.Read.Components, correlated.Prepared, options, correlated.Simulated,
                             correlated.DepAggregate, correlated.IndepAggregate);
}

// Needs a result that CorrelateControlFile has completed, and the same options, since the trials
// and the seed in the text are taken from them and not from the simulation.
PageCorrelation PageCorrelationOf(const CorrelatedControlFile& correlated, const CorrelationOptions& options) {
  const PreparedCorrelation& prepared = correlated.Prepared;
  const std::vector<std::string>& names = correlated.Read.ComponentNames;
  PageCorrelation page;
  page.Model = "Added through a Gaussian copula of the components' potentials with the correlations of " +
               prepared.DosName + " (" + std::to_string(options.Trials) + " trials, seed " +
               std::to_string(options.Seed) + "): the mean is exact (the sum of the components' means), the rest " +
               "simulated.";
  if (prepared.Checked.repaired) page.Notes.push_back("The matrix given is " + RepairText(prepared, names) + ".");
  // The same choice as in the summary: groups as given unless repaired, else the pairs. The
  // figures are trimmed because table cells need no padding to a width.
  if (ShownAsGroups(prepared)) {
    page.Header = {"Group", "Correlation", "Components"};
    for (const CorrelationGroup& g : prepared.Input.Groups) {
      std::string members;
      for (std::size_t m : g.Members) members += (members.empty() ? "" : ", ") + names[m];
      page.Rows.push_back({g.Name, Trimmed(CorrelationText(g.Correlation)), members});
    }
  } else {
    page.Header = {"Component", "Component", "Correlation"};
    const CorrelationMatrix& used = prepared.Checked.used;
    for (const auto& [i, j] : CorrelatedPairs(used))
      page.Rows.push_back({names[i], names[j], Trimmed(CorrelationText(used[i][j]))});
  }
  page.Dependency = correlated.Read.DepAggregate.Dependency;
  // The commodities are matched by index across the simulation, both blend records and the page's
  // values.
  for (int k = 0; k < CommodityCount; ++k)
    page.Values[k] = SimulatedRows(correlated.Simulated.commodities[k], correlated.Read.DepAggregate.Commodities[k],
                                   correlated.Read.IndepAggregate.Commodities[k].Fractiles);
  return page;
}
