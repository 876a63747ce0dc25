#include "tool/zirkatool_cli.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "aggregation/engine/aggregate_plays.h"
#include "common/constants.h"
#include "common/numeric/conversion.h"
#include "common/platform/clock/host_clock.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "pictures/exceedance_svg.h"
#include "pictures/report_page.h"
#include "tool/agg_export.h"
#include "tool/assess_batch.h"
#include "tool/check_command.h"
#include "tool/plot_command.h"
#include "tool/report_command.h"
#include "tool/run_json.h"

namespace {

constexpr int Refused = 1;
constexpr int UsageError = 2;
// The longest message each console program shows on its fatal-error line.
constexpr std::size_t PlayMessageLength = 60;
constexpr std::size_t AggregationMessageLength = 255;

struct Streams {
  std::ostream& out;
  std::ostream& err;
  bool progressLine;
};

// Combines the ends of several files: the first input or output failure
// decides, else a refusal, else success.
class ExitCode {
 public:
  void Add(const RunFailure& failure) {
    if (!failure) return;
    if (failure->kind == EndKind::RuntimeError) {
      if (io_ == 0) io_ = failure->code;
    } else {
      refused_ = true;
    }
  }
  int Value() const { return io_ != 0 ? io_ : refused_ ? Refused : 0; }

 private:
  int io_ = 0;
  bool refused_ = false;
};

// "zirkatool: FILE:LINE: message", the line only where there is one; a
// refusal shown as long as the program's own fatal-error line shows it.
void ReportFailure(Streams& s, const std::string& fileName, int line, const ProgramEnd& failure,
                   std::size_t shownLength) {
  if (s.progressLine) s.err << "\r\x1b[K";
  s.err << "zirkatool: " << fileName;
  if (line > 0) s.err << ':' << line;
  const std::string& message = failure.message;
  s.err << ": " << (failure.kind == EndKind::Fatal ? message.substr(0, shownLength) : message) << '\n';
}

ProgramEnd Refusal(const std::string& message) { return ProgramEnd{0, EndKind::Fatal, message}; }

// The first line of the file as the console shells read it, when the file can be read.
std::optional<std::string> FirstLine(const std::string& dosName, std::size_t length) {
  TextReader file;
  if (!file.TryOpen(dosName)) return std::nullopt;
  std::string line = file.ReadLine(length);
  file.Close();
  return line;
}

std::string HostPath(const std::string& dosName) {
  std::string path;
  HostPathOf(dosName, path);
  return path;
}

// ---------------------------------------------------------------- assess

struct AssessOptions {
  std::vector<std::string> plays;
  bool countFractiles = false;
  std::string runNumber;
  int jobs = 0;
  bool json = false;
};

// The progress line: plays done of all, the counter of the play that moved
// last; rewritten at most ten times a second, and at the last play.
BatchProgress ProgressLine(Streams& s) {
  if (!s.progressLine) return {};
  auto last = std::make_shared<std::chrono::steady_clock::time_point>();
  return [&s, last](int done, int count, int counter) {
    const auto now = std::chrono::steady_clock::now();
    if (done < count && now - *last < std::chrono::milliseconds(100)) return;
    *last = now;
    s.err << "\rzirkatool assess: " << done << " of " << count << " plays done, count fractiles " << counter << "\x1b[K"
          << std::flush;
  };
}

// A play data file begins with its tag; a file that does not is refused
// before anything is created, as the play program's shell refuses it.
void RefuseOtherKinds(std::vector<PlayRun>& runs) {
  for (PlayRun& run : runs) {
    const std::optional<std::string> tag = FirstLine(run.Request.PlayFileName, 15);
    if (tag && *tag != PlayFileTag) {
      run.Outcome.Failure = Refusal("Invalid ZIRKA input file");
      run.Outcome.FailedLine = 1;
    }
  }
}

// Two plays of one batch that would write the same outputs.
std::optional<std::string> SharedOutputs(const std::vector<PlayRun>& runs) {
  for (std::size_t a = 0; a < runs.size(); ++a)
    for (std::size_t b = a + 1; b < runs.size(); ++b)
      if (HostPath(runs[a].Request.SummaryName) == HostPath(runs[b].Request.SummaryName))
        return runs[a].FileName + " and " + runs[b].FileName + " would write the same output files";
  return std::nullopt;
}

nlohmann::ordered_json RunJson(const PlayRun& run) {
  nlohmann::ordered_json j;
  j["file"] = run.FileName;
  j["play_data_file"] = run.Request.PlayFileName;
  j["summary_file"] = run.Request.SummaryName;
  j["aggregation_data_file"] = run.Request.AggName;
  const RunFailure& failure = run.Outcome.Failure;
  j["status"] = !failure ? "assessed" : failure->kind == EndKind::Fatal ? "refused" : "failed";
  if (failure) {
    j["message"] = failure->message;
    if (run.Outcome.FailedLine > 0) j["line"] = run.Outcome.FailedLine;
    return j;
  }
  j["input"] = PlayInputJson(run.Outcome.Play);
  j["commodities"] = CommodityResultsJson(run.Outcome.Results);
  return j;
}

int Assess(Streams& s, const AssessOptions& options) {
  std::vector<PlayRun> runs;
  const ClockReading clock = HostClockNow();
  for (const std::string& play : options.plays) {
    PlayRun run{play, AssessmentRequestFor(CompletedDosName(play)), {}};
    run.Request.NumAccumChoice = options.countFractiles ? 'Y' : 'N';
    run.Request.RunNumber = options.runNumber;
    run.Request.Clock = clock;
    runs.push_back(std::move(run));
  }
  if (const std::optional<std::string> shared = SharedOutputs(runs)) {
    s.err << "zirkatool assess: " << *shared << '\n';
    return UsageError;
  }
  RefuseOtherKinds(runs);
  std::vector<PlayRun> toRun;
  std::vector<std::size_t> where;
  for (std::size_t i = 0; i < runs.size(); ++i)
    if (!runs[i].Outcome.Failure) {
      toRun.push_back(std::move(runs[i]));
      where.push_back(i);
    }
  const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
  AssessBatch(toRun, jobs, ProgressLine(s));
  for (std::size_t k = 0; k < toRun.size(); ++k) runs[where[k]] = std::move(toRun[k]);
  if (s.progressLine) s.err << "\r\x1b[K" << std::flush;
  ExitCode code;
  nlohmann::ordered_json all = nlohmann::ordered_json::array();
  for (const PlayRun& run : runs) {
    code.Add(run.Outcome.Failure);
    if (run.Outcome.Failure)
      ReportFailure(s, run.FileName, run.Outcome.FailedLine, *run.Outcome.Failure, PlayMessageLength);
    if (options.json) all.push_back(RunJson(run));
  }
  if (options.json) s.out << all.dump(2) << '\n';
  return code.Value();
}

// ---------------------------------------------------------------- aggregate

struct AggregateOptions {
  std::vector<std::string> files;
  std::string runNumber;
  std::optional<std::string> dependency, project, name, output;
};

class SilentAggregation : public AggregationProgress {
 public:
  void ShowCounterLabel() override {}
  void ShowComponentNumber(int) override {}
};

// The request of a run without a control file; a usage error gives its message.
std::optional<std::string> RequestWithoutControlFile(const AggregateOptions& options, AggregationRequest& request) {
  if (options.files.empty()) return "no component files";
  double dependency = 0;
  if (!options.dependency || !ConvertReal(*options.dependency, dependency) || dependency < 0 || dependency > 1)
    return "--dependency needs a number from 0 to 1";
  const std::string output = CompletedDosName(*options.output);
  request.ReportName = OutputFileName(output, ".AGL");
  request.DataFileName = OutputFileName(output, ".AGG");
  request.Dependency = dependency;
  request.ProjectName = options.project.value_or("");
  request.AggregationName = options.name.value_or("");
  // Component names stay as given, as the control file editor keeps them as typed.
  request.ComponentNames = options.files;
  return std::nullopt;
}

int Aggregate(Streams& s, const AggregateOptions& options) {
  AggregationRequest request;
  std::string reported;  // the file a failure is reported against
  if (options.output) {
    if (const std::optional<std::string> usage = RequestWithoutControlFile(options, request)) {
      s.err << "zirkatool aggregate: " << *usage << '\n';
      return UsageError;
    }
    reported = *options.output;
  } else {
    if (options.files.size() != 1 || options.dependency || options.project || options.name) {
      s.err << "zirkatool aggregate: give one control file, or -o OUT with --dependency, --project, --name "
               "and the component files\n";
      return UsageError;
    }
    reported = options.files[0];
    request = AggregationRequestFor(CompletedDosName(reported));
    const std::optional<std::string> tag = FirstLine(request.ControlFileName, 20);
    if (tag && *tag != ControlFileTag) {
      ReportFailure(s, reported, 1, Refusal("This file exists, but is not a valid ZIRKSUM control file"),
                    AggregationMessageLength);
      return Refused;
    }
  }
  request.RunNumber = options.runNumber;
  request.Clock = HostClockNow();
  SilentAggregation progress;
  const AggregationOutcome outcome = AggregatePlays(request, progress);
  if (outcome.Failure) ReportFailure(s, reported, 0, *outcome.Failure, AggregationMessageLength);
  ExitCode code;
  code.Add(outcome.Failure);
  return code.Value();
}

// ---------------------------------------------------------------- export

struct ExportOptions {
  std::vector<std::string> files;
  std::string format = "csv";
};

int Export(Streams& s, const ExportOptions& options) {
  ExitCode code;
  std::vector<AggFileTable> tables;
  for (const std::string& file : options.files) {
    AggFileTable table;
    const RunFailure failure = ReadAggFileTable(file, CompletedDosName(file), table);
    code.Add(failure);
    if (failure)
      ReportFailure(s, file, 0, *failure, AggregationMessageLength);
    else
      tables.push_back(std::move(table));
  }
  if (options.format == "json") {
    WriteJsonTables(s.out, tables);
  } else {
    WriteCsvHeader(s.out);
    for (const AggFileTable& table : tables) WriteCsvRows(s.out, table);
  }
  return code.Value();
}

// ---------------------------------------------------------------- check

struct CheckCommandOptions {
  std::string file;
  CheckOptions check{.jobs = 0};
  double tolerancePercent = 5;
  bool json = false;
};

// A play or an aggregation simulated beside its analytic results.
int Check(Streams& s, CheckCommandOptions options) {
  options.check.tolerance = options.tolerancePercent / 100;
  const ProgramEnd end = RunCheck(options.file, options.check, options.json, s.out);
  if (end.kind == EndKind::Normal) return 0;
  ReportFailure(s, options.file, 0, end, AggregationMessageLength);
  return end.kind == EndKind::RuntimeError ? end.code : Refused;
}

// ---------------------------------------------------------------- plot and report

struct PictureOptions {
  std::vector<std::string> files;
  std::string output;
  std::optional<std::string> commodities;
  bool conditional = false;
  bool check = false;  // the report's Monte Carlo check
  CheckOptions simulation{.jobs = 0};
};

// Each input in turn, read or written into the picture by part: the
// failures reported against their inputs, all of them. The picture is then
// written whole to the output, or not at all when an input failed.
int WritePicture(Streams& s, const PictureOptions& options, const std::function<void(std::ostream&)>& head,
                 const std::function<void(const std::string&, std::ostream&)>& part,
                 const std::function<void(std::ostream&)>& tail) {
  ExitCode code;
  std::ostringstream picture;
  head(picture);
  for (const std::string& file : options.files) {
    const std::string dosName = CompletedDosName(file);
    const RunFailure failure = CatchRunFailure([&] {
      TextReader opened;  // the input or output failure of a file that cannot be read, by number
      opened.Open(dosName);
      opened.Close();
      part(dosName, picture);
    });
    code.Add(failure);
    if (failure) ReportFailure(s, file, 0, *failure, AggregationMessageLength);
  }
  if (code.Value() != 0) return code.Value();
  tail(picture);
  const RunFailure failure = CatchRunFailure([&] {
    TextWriter out;
    out.CreateWhole(options.output);  // the name as given: a new file keeps its case
    out.Write(picture.str());
    out.Close();
  });
  code.Add(failure);
  if (failure) ReportFailure(s, options.output, 0, *failure, AggregationMessageLength);
  return code.Value();
}

int Plot(Streams& s, const PictureOptions& options) {
  PlotOptions plot;
  if (options.commodities && !ParseCommodityNames(*options.commodities, plot.Commodities)) {
    s.err << "zirkatool plot: --commodity takes a list of oil, nagas, adgas, totalgas, totalngl, nglna, nglad\n";
    return UsageError;
  }
  plot.Conditional = options.conditional;
  std::vector<AggFileCurves> files;
  return WritePicture(
      s, options, [](std::ostream&) {},
      [&](const std::string& dosName, std::ostream&) { files.push_back(ReadAggFileCurves(dosName)); },
      [&](std::ostream& out) { WriteExceedanceSvg(files, plot, out); });
}

int Report(Streams& s, const PictureOptions& options) {
  PageOptions page;
  page.MadeAt = HostClockNow();
  if (options.check) page.Check = options.simulation;
  return WritePicture(
      s, options, [&](std::ostream& out) { WritePageHead(page.MadeAt, out); },
      [&](const std::string& dosName, std::ostream& out) { WriteReportSection(dosName, page, out); },
      [](std::ostream& out) { WritePageEnd(out); });
}

}  // namespace

int RunZirkatool(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progressLine) {
  Streams s{out, err, progressLine};
  CLI::App app{"Assessments, aggregations, exports and pictures of geologic plays from the command line.", "zirkatool"};
  app.set_version_flag("--version", "zirkatool " + std::string(VersionText));
  app.require_subcommand(1);

  AssessOptions assess;
  CLI::App* assessCommand =
      app.add_subcommand("assess", "Assess play data files; writes each play's .LIS and .AGG beside it.");
  assessCommand->add_option("PLAY.DAT", assess.plays, "Play data files")->required();
  assessCommand->add_flag("--count-fractiles", assess.countFractiles,
                          "Compute the fractiles of the number of accumulations (the Y answer)");
  assessCommand->add_option("--run", assess.runNumber, "Run number printed in each report (10 characters)");
  assessCommand->add_option("--jobs,-j", assess.jobs, "Plays assessed at once (default: every core)")
      ->check(CLI::PositiveNumber);
  assessCommand->add_flag("--json", assess.json, "Print every computed quantity as JSON on standard output");

  AggregateOptions aggregate;
  CLI::App* aggregateCommand =
      app.add_subcommand("aggregate", "Aggregate the plays of a control file, or the component files given with -o.");
  aggregateCommand->add_option("FILES", aggregate.files, "A control file, or with -o the component files")->required();
  aggregateCommand->add_option("--run", aggregate.runNumber, "Run number printed in the report (20 characters)");
  aggregateCommand->add_option("--dependency", aggregate.dependency, "Degree of dependency, 0 to 1 (with -o)");
  aggregateCommand->add_option("--project", aggregate.project, "Project name (with -o)");
  aggregateCommand->add_option("--name", aggregate.name, "Aggregation name (with -o)");
  aggregateCommand->add_option("-o,--output", aggregate.output, "Output name: OUT.AGL and OUT.AGG");

  ExportOptions exportOptions;
  CLI::App* exportCommand = app.add_subcommand(
      "export", "Tables of aggregation data files: the values as written and F100 to F5 in 5 % steps.");
  exportCommand->add_option("FILE.AGG", exportOptions.files, "Aggregation data files")->required();
  exportCommand->add_option("--format", exportOptions.format, "csv (default) or json")
      ->check(CLI::IsMember({"csv", "json"}));

  CheckCommandOptions check;
  CLI::App* checkCommand = app.add_subcommand(
      "check", "A Monte Carlo simulation of a play's or an aggregation's model beside its analytic results.");
  checkCommand->add_option("FILE", check.file, "A play data file or an aggregation control file")->required();
  checkCommand->add_option("--trials", check.check.trials, "Simulated trials (default 100000)")
      ->check(CLI::PositiveNumber);
  checkCommand->add_option("--seed", check.check.seed, "Seed of the random streams (default 1)");
  checkCommand->add_option("--jobs,-j", check.check.jobs, "Threads (default: every core); the numbers do not change")
      ->check(CLI::PositiveNumber);
  checkCommand
      ->add_option("--tolerance", check.tolerancePercent,
                   "Percent of a fractile by which it may lie outside the simulated interval (default 5)")
      ->check(CLI::NonNegativeNumber);
  checkCommand->add_flag("--json", check.json, "Print the comparison as JSON");

  PictureOptions plot;
  CLI::App* plotCommand = app.add_subcommand(
      "plot", "Exceedance curves of aggregation data files as an SVG picture, one panel per commodity.");
  plotCommand->add_option("FILE.AGG", plot.files, "Aggregation data files, overlaid")->required();
  plotCommand->add_option("-o,--output", plot.output, "The picture to write")->required();
  plotCommand->add_option("--commodity", plot.commodities,
                          "Panels to draw, in order: oil, nagas, adgas, totalgas, totalngl, nglna, nglad");
  plotCommand->add_flag("--conditional", plot.conditional, "The curves given that each quantity is present");

  PictureOptions report;
  CLI::App* reportCommand =
      app.add_subcommand("report", "One self-contained HTML page of plays (.DAT, .AGG) and aggregations (.CTL, .AGG).");
  reportCommand->add_option("INPUT", report.files, "Play data, control or aggregation data files")->required();
  reportCommand->add_option("-o,--output", report.output, "The page to write")->required();
  CLI::Option* reportCheck = reportCommand->add_flag(
      "--check", report.check, "Simulate plays and control files too: the simulated curves beside the analytic ones");
  reportCommand->add_option("--trials", report.simulation.trials, "Simulated trials with --check (default 100000)")
      ->check(CLI::PositiveNumber)
      ->needs(reportCheck);
  reportCommand->add_option("--seed", report.simulation.seed, "Seed of the random streams with --check (default 1)")
      ->needs(reportCheck);
  reportCommand
      ->add_option("--jobs,-j", report.simulation.jobs,
                   "Threads with --check (default: every core); the page is the same")
      ->check(CLI::PositiveNumber)
      ->needs(reportCheck);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, out, err) == 0 ? 0 : UsageError;
  }
  if (assessCommand->parsed()) return Assess(s, assess);
  if (aggregateCommand->parsed()) return Aggregate(s, aggregate);
  if (checkCommand->parsed()) return Check(s, check);
  if (plotCommand->parsed()) return Plot(s, plot);
  if (reportCommand->parsed()) return Report(s, report);
  return Export(s, exportOptions);
}
