/*
 * Builds one HTML page from plays, control files and aggregation data files. ReadPageInput finds
 * an input's kind and computes its results once, and WriteReportSection passes them to the section
 * writer of that kind, simulating first when a check is asked for. The checks' reports are reduced
 * to a PageCheck, which holds just the curves and flagged fractiles the page shows. PageSections
 * buffers the sections and gathers the summary beside them, because the summary stands before the
 * sections but needs the results of every input. The command and WriteReportPage both go through
 * it.
 */
#include "tool/report_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <sstream>

#include "common/platform/clock/host_clock.h"
#include "common/platform/files/text_files.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"
#include "pictures/report_page.h"
#include "pictures/study_summary.h"
#include "tool/check_command.h"
#include "tool/input_files.h"
#include "tool/option_values.h"
#include "tool/picture_output.h"
#include "tool/plot_command.h"
#include "tool/progress_line.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

// The page shows no count fractiles: its plays are assessed without them.
constexpr char PageNumAccumChoice = 'N';

PageCheck StartPageCheck(const CheckOptions& options, int flaggedCount, int markedCount) {
  PageCheck check;
  check.Trials = options.trials;
  check.Seed = options.seed;
  check.TolerancePercent = options.tolerancePercent;
  check.FlaggedCount = flaggedCount;
  check.MarkedCount = markedCount;
  return check;
}

// The simulated curve from the top of the grid (P = 99.5 %) down.
std::vector<CurvePoint> SimulatedCurve(const CheckedPotential& potential) {
  std::vector<CurvePoint> curve;
  // Grid points count from 1 and the vector from 0, hence j - 1: with 3 points, j runs 3, 2, 1 and
  // reads the elements 2, 1, 0. An empty vector gives an empty curve, so the simulation must have
  // been run with its curves kept (WithCurves).
  for (int j = static_cast<int>(potential.exceedance.size()); j >= 1; --j)
    curve.push_back({potential.exceedance[static_cast<std::size_t>(j - 1)], ExceedanceProbability(j)});
  return curve;
}

// A commodity's potential: a play's (B) or unconditional one, or an
// aggregation's at the dependency of a case.
FlaggedFractile PotentialOf(Commodity k, bool conditional, std::optional<double> dependency = std::nullopt) {
  FlaggedFractile where;
  where.Which = k;
  where.Conditional = conditional;
  where.Dependency = dependency;
  return where;
}

// The flagged fractiles of one potential, in their order.
void AddFlagged(const FlaggedFractile& where, const CheckedPotential& potential, PageCheck& check) {
  // Each flagged fractile starts as a copy of where, which carries the commodity, the condition
  // and the dependency; the loop adds the numbers. Fractile is the position in
  // potential.fractiles, from 0, and still counts the unflagged ones passed over.
  for (std::size_t j = 0; j < potential.fractiles.size(); ++j) {
    const CheckedValue& f = potential.fractiles[j];
    if (!f.flagged) continue;
    FlaggedFractile flagged = where;
    flagged.Fractile = static_cast<int>(j);
    flagged.Analytic = f.analytic;
    flagged.Simulated = f.simulated.value;
    flagged.Low = f.simulated.interval.low;
    flagged.High = f.simulated.interval.high;
    flagged.Outside = OutsideShare(f.analytic, f.simulated.interval);
    check.Flagged.push_back(flagged);
  }
}

// A play's check as the page shows it: the unconditional curves, the flags
// of the (B) and the unconditional potential.
PageCheck PlayPageCheck(const CheckReport& report) {
  PageCheck check = StartPageCheck(report.options, report.flaggedCount, report.markedCount);
  for (int k = 0; k < CommodityCount; ++k) {
    const Commodity commodity = static_cast<Commodity>(k);
    const CommodityCheck& c = report.commodities[k];
    check.Curves[k] = SimulatedCurve(c.unconditional);
    // The order of these calls is the order of the list: by commodity, and within each the
    // conditional flags before the unconditional. The curve comes from the unconditional potential
    // alone.
    AddFlagged(PotentialOf(commodity, true), c.conditional, check);
    AddFlagged(PotentialOf(commodity, false), c.unconditional, check);
  }
  return check;
}

// An aggregation's check: the curve of the case that stands for the file's
// dependency, the flags of every case.
PageCheck AggregationPageCheck(const AggregationCheckReport& report) {
  PageCheck check = StartPageCheck(report.options, report.flaggedCount, report.markedCount);
  if (report.blended) check.Model = SimulatedModelText(report);
  for (int k = 0; k < CommodityCount; ++k) {
    const Commodity commodity = static_cast<Commodity>(k);
    const AggregationCommodityCheck& c = report.commodities[k];
    // One curve is drawn for each commodity, that of the case AnalysedCase picks, while the flags
    // below come from all the cases simulated.
    check.Curves[k] = SimulatedCurve(AnalysedCase(report, commodity).unconditional);
    auto addCase = [&](const DependencyCheck& dependencyCase, double dependency) {
      AddFlagged(PotentialOf(commodity, true, dependency), dependencyCase.conditional, check);
      AddFlagged(PotentialOf(commodity, false, dependency), dependencyCase.unconditional, check);
    };
    // Independence is marked as dependency 0 and lockstep as 1. A blended report with dependency
    // 0.5 thus looks through six potentials of a commodity, two each at 0, 1 and 0.5; one that is
    // not blended looks through four.
    addCase(c.independent, 0);
    addCase(c.lockstep, 1);
    if (report.blended) addCase(c.blend, report.dependency);
  }
  return check;
}

// The page's simulation draws its unconditional curves.
CheckOptions WithCurves(CheckOptions options) {
  // The options come by value, so the caller's stay as they are. Without this flag SimulatedCurve
  // would have no grid values to rely on.
  options.curves = true;
  return options;
}

void PlaySection(const std::string& path, const std::string& shown, const PageOptions& options,
                 const AssessedPlay& assessed, std::ostream& out) {
  // The check and the sensitivity are independent of each other, and each stays empty unless asked
  // for. Both work from the play already assessed, so the page's analytic results and the values
  // checked are the same.
  std::optional<PageCheck> check;
  if (options.Check) {
    CheckReport report;
    CheckPlay(path, assessed, WithCurves(*options.Check), report);
    check = PlayPageCheck(report);
  }
  std::optional<PlaySensitivity> sensitivity;
  if (options.Sensitivity) AssessSensitivity(assessed.Entered, assessed.Play, assessed.Results, sensitivity.emplace());
  WritePlaySection(options.Page, shown, assessed.Entered, assessed.Results, check, sensitivity, out);
}

// A control file aggregated through the correlation file: its section with
// the correlated aggregate, which is itself simulated (no check).
void CorrelatedControlSection(const std::string& shown, const PageOptions& options,
                              const CorrelatedControlFile& correlated, std::ostream& out) {
  // The correlation options must be set here. They are, because ReadPageInput fills Correlated
  // only when it was given them.
  const PageCorrelation correlation = PageCorrelationOf(correlated, *options.Correlation);
  WriteAggregationSection(options.Page, shown, correlated.Read.ComponentNames, correlated.Read.Components,
                          correlated.DepAggregate, correlated.IndepAggregate, std::nullopt, out, &correlation);
}

void ControlSection(const std::string& path, const std::string& shown, const PageOptions& options,
                    const AggregatedControlFile& aggregated, std::ostream& out) {
  std::optional<PageCheck> check;
  if (options.Check) {
    AggregationCheckReport report;
    CheckAggregation(path, aggregated, WithCurves(*options.Check), report);
    check = AggregationPageCheck(report);
  }
  WriteAggregationSection(options.Page, shown, aggregated.ComponentNames, aggregated.Components,
                          aggregated.DepAggregate, aggregated.IndepAggregate, check, out);
}

// The id of the section of the input at index i (from 0), which the summary links to.
std::string SectionId(std::size_t i) { return "input-" + std::to_string(i + 1); }

// The page: its head, the summary of several inputs (in the order of their
// sections), the sections, its end.
void WholePage(const PageOptions& options, const std::vector<SummaryInput>& summary, const std::string& sections,
               std::ostream& out) {
  WritePageHead(options.Page, out);
  // A single input gets no summary. The sections come as finished text, since their ids and
  // results had to exist before the summary could link to them.
  if (summary.size() > 1) WriteSummarySection(StudySummary(summary), out);
  out << sections;
  WritePageEnd(out);
}

}  // namespace

void ReadPageInput(const std::string& inputHostPath, const std::optional<CorrelationOptions>& correlation,
                   PageInput& input) {
  input.Kind = RequireKind(inputHostPath, {FileKind::Play, FileKind::Control, FileKind::AggregationData});
  if (input.Kind == FileKind::Unknown) {  // a file that cannot be read fails by its own number
    // Should the file open after all, the input goes on to the last branch below and is read as
    // aggregation data.
    TextReader opened;
    opened.Open(inputHostPath);
  }
  if (input.Kind == FileKind::Play) {
    AssessPlayFile(inputHostPath, PageNumAccumChoice, input.Play);
    input.Results = PlayResultCurves(inputHostPath, input.Play.Entered, input.Play.Results);
  } else if (input.Kind == FileKind::Control && correlation) {
    // c refers to the object that the next line fills, so the aggregates read through it are the
    // computed ones. Correlated being set is also what later tells this case from a plain control
    // file.
    const CorrelatedControlFile& c = input.Correlated.emplace();
    CorrelateControlFile(inputHostPath, *correlation, *input.Correlated);
    input.Results = AggregateResultCurves(inputHostPath, c.DepAggregate, c.IndepAggregate);
  } else if (input.Kind == FileKind::Control) {
    const AggregatedControlFile& a = input.Aggregation;
    AggregateControlFile(inputHostPath, input.Aggregation);
    input.Results = AggregateResultCurves(inputHostPath, a.DepAggregate, a.IndepAggregate);
  } else {
    input.Results = ReadAggFileCurves(inputHostPath);
  }
}

void WriteReportSection(const std::string& inputHostPath, const std::string& shownPath, const PageOptions& options,
                        std::ostream& out, std::vector<std::string>* components, AggFileCurves* results) {
  PageInput input;
  ReadPageInput(inputHostPath, options.Correlation, input);
  // A correlated control file leaves Aggregation unfilled, so its names must come from Correlated.
  // For a play or an aggregation data file, Aggregation is as it was constructed.
  if (components) *components = (input.Correlated ? input.Correlated->Read : input.Aggregation).ComponentNames;
  if (results) *results = input.Results;
  if (input.Kind == FileKind::Play) {
    // Correlated is tested before the kind Control, because a correlated input has that kind too
    // and would otherwise be written from the unfilled Aggregation.
    PlaySection(inputHostPath, shownPath, options, input.Play, out);
  } else if (input.Correlated) {
    CorrelatedControlSection(shownPath, options, *input.Correlated, out);
  } else if (input.Kind == FileKind::Control) {
    ControlSection(inputHostPath, shownPath, options, input.Aggregation, out);
  } else {
    // A copy is renamed to the shown path, so the results given to the caller keep the path that
    // was read.
    AggFileCurves shown = input.Results;
    shown.HostPath = shownPath;
    WriteAggFileSection(options.Page, shown, options.Check.has_value(), out);
  }
}

namespace {

// A page's sections as they are written, each with its id, and the inputs of
// its summary in their order.
class PageSections {
 public:
  // The section of the input at path, shown as shown, in the summary as named.
  void Add(const std::string& path, const std::string& shown, const std::string& named, const PageOptions& options,
           std::vector<std::string>* components) {
    PageOptions section = options;
    // The id is taken before the summary grows: the first input finds size 0 and becomes input-1,
    // the second input-2. The same id goes into the section and the summary entry, which keeps the
    // link between them right.
    section.Page.SectionId = SectionId(summary_.size());
    AggFileCurves results;
    WriteReportSection(path, shown, section, sections_, components, &results);
    // The entry is added only once its section is written, so an input that fails by an exception
    // gets none.
    summary_.push_back({named, section.Page.SectionId, std::move(results)});
  }
  void WritePage(const PageOptions& options, std::ostream& out) const {
    WholePage(options, summary_, sections_.str(), out);
  }

 private:
  std::vector<SummaryInput> summary_;
  std::ostringstream sections_;
};

}  // namespace

void WriteReportPage(const std::vector<std::string>& inputHostPaths, const PageOptions& options, std::ostream& out) {
  PageSections page;
  // The path serves as the file to read, the name shown and the name in the summary; no component
  // names are collected.
  for (const std::string& path : inputHostPaths) page.Add(path, path, path, options, nullptr);
  page.WritePage(options, out);
}

namespace {

struct ReportOptions {
  std::vector<std::string> files;
  std::optional<std::string> output;
  PageSettings page;
  bool check = false;          // the Monte Carlo check
  SimulationTexts simulation;  // with --check or --correlation
  bool sensitivity = false;
  CorrelationOptions correlation;
};

int Report(Streams& s, const ReportOptions& options) {
  const bool simulated = options.check || !options.correlation.File.empty();
  const SimulationTexts& texts = options.simulation;
  // This looks at whether the options were given, not at their values, so --seed alone is refused
  // for want of a simulation before its text is read.
  if (!simulated && (texts.trials || texts.seed || texts.jobs)) {
    s.err << "zirkatool report: --trials, --seed and --jobs need --check or --correlation\n";
    return UsageError;
  }
  OptionValues values;
  values.OutputOfFormat("-o", options.output, "HTML");
  const CheckOptions simulation = ReadSimulationOptions(options.simulation, values);
  if (values.Refused(s, "report")) return UsageError;
  if (const std::optional<std::string> refusal = StandardInputRefusal(options.files, true)) {
    s.err << "zirkatool report: " << *refusal << '\n';
    return UsageError;
  }
  PageOptions page;
  page.Page = options.page;
  page.Page.MadeAt = HostClockNow();
  // With both --check and --correlation, the one set of simulation options serves the two: plays
  // are checked with it and control files are correlated with it.
  if (options.check) page.Check = simulation;
  page.Sensitivity = options.sensitivity;
  if (!options.correlation.File.empty()) page.Correlation = WithSimulation(options.correlation, simulation);
  PageSections sections;
  // Declared after the checks of the options, so its wait starts with the work itself. It is
  // destroyed when Report returns, which clears the line after WritePicture is done.
  ProgressLine progress(s, "report");
  std::size_t next = 0;  // the input whose section is written
  return WritePicture(
      s, options.files, *options.output, [](std::ostream&) {},
      [&](const std::string& dosName, std::ostream&, std::vector<std::string>& components) {
        // The index finds the name as typed, which the summary shows, and so relies on one call
        // for each input in the order of options.files. The progress text counts the inputs
        // finished: at the third of five it reads "2 of 5 inputs".
        const std::size_t i = next++;
        progress.Show([&] { return std::to_string(i) + " of " + std::to_string(options.files.size()) + " inputs"; });
        sections.Add(dosName, ShownInputName(dosName), options.files[i], page, &components);
      },
      [&](std::ostream& out) { sections.WritePage(page, out); });
}

}  // namespace

CommandWork AddReportCommand(CLI::App& command) {
  // Shared between the parser's references and the returned work, as the fields are filled only
  // after this function has returned.
  auto options = std::make_shared<ReportOptions>();
  command.add_option("INPUT", options->files, "Play data, control or aggregation data files")->required();
  command.add_option("-o,--output", options->output, "The page to write (- for standard output)")
      ->required()
      ->type_name("HTML");
  command.add_option("--title", options->page.Title, "The page's title (default: Resource assessment)");
  command.add_option("--run", options->page.RunNumber, "A run number, with each input and in its panels' titles");
  AddPMarksOption(command, options->page.MarkP90P50P10);
  command.add_flag("--check", options->check,
                   "Simulate plays and control files too: the simulated curves beside the analytic ones");
  AddCorrelationOption(command, options->correlation);
  // No single option is passed as the one these depend on, because either --check or --correlation
  // will do; Report tests for the pair itself.
  AddSimulationOptions(command, options->simulation, " with --check or --correlation", nullptr);
  command.add_flag("--sensitivity", options->sensitivity,
                   "What drives each play: its variance's parts and the tornado of its inputs");
  return [options](Streams& s) { return Report(s, *options); };
}
