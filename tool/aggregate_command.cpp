// zirkatool aggregate: a control file's aggregation, or one of component
// files given on the command line, writing the .AGL and .AGG that the
// aggregation program writes; or a control file's aggregate through a
// correlation file, in a report and an aggregation data file of the same
// layouts.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_plays.h"
#include "aggregation/engine/aggregation_input.h"
#include "common/platform/clock/host_clock.h"
#include "common/platform/files/dos_names.h"
#include "tool/check_command.h"
#include "tool/correlated_aggregate.h"
#include "tool/input_files.h"
#include "tool/option_values.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

struct AggregateOptions {
  std::vector<std::string> files;
  std::string runNumber;
  std::optional<std::string> dependency, project, name, output;
  CorrelationOptions correlation;
  SimulationTexts simulation;  // with --correlation
};

class SilentAggregation : public AggregationProgress {
 public:
  void ShowCounterLabel() override {}
  void ShowComponentNumber(int) override {}
};

// The request of a run without a control file; a usage error gives its message.
std::optional<std::string> RequestWithoutControlFile(const AggregateOptions& options, AggregationRequest& request) {
  if (options.files.empty()) return "no component files";
  OptionValues values;
  double dependency = 0;
  values.Number("--dependency", options.dependency.value_or(""), 0, 1, "", dependency);  // needed here
  values.OutputName("-o", options.output, true);
  if (values.Message()) return values.Message();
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

// A control file that is one; components that can be read as files, each
// failure by its number.
void RequireAggregationInputs(const AggregationRequest& request) {
  if (request.ControlFileName.empty()) {
    RequireReadableComponents(request.ComponentNames);
    return;
  }
  if (RequireKind(request.ControlFileName, {FileKind::Control}) != FileKind::Control) return;  // the run reports it
  AggregateRecord header;
  std::vector<std::string> componentNames;
  ReadControlFile(request.ControlFileName, header, componentNames);
  RequireReadableComponents(componentNames);
}

// The run of inputs already checked; a failure reported against the file named.
int RunAggregation(Streams& s, const AggregateOptions& options, const std::string& reported,
                   AggregationRequest& request) {
  request.RunNumber = options.runNumber;
  request.Clock = HostClockNow();
  SilentAggregation progress;
  const AggregationOutcome outcome = AggregatePlays(request, progress);
  if (outcome.Failure) ReportFailure(s, reported, 0, *outcome.Failure, AggregationMessageLength);
  ExitCode code;
  code.Add(outcome.Failure);
  return code.Value();
}

// A control file aggregated through a correlation file: the correlations are
// read for the components it lists and checked before any output exists;
// the outputs are named after it with .COR.AGL and .COR.AGG, or by -o.
int AggregateThroughCorrelation(Streams& s, const AggregateOptions& options) {
  if (options.files.size() != 1 || options.dependency || options.project || options.name) {
    s.err << "zirkatool aggregate: --correlation takes one control file (and -o OUT to name the outputs)\n";
    return UsageError;
  }
  OptionValues values;
  if (options.output) values.OutputName("-o", options.output, true);
  const CorrelationOptions correlation =
      WithSimulation(options.correlation, ReadSimulationOptions(options.simulation, values));
  if (values.Refused(s, "aggregate")) return UsageError;
  const std::string& given = options.files[0];
  AggregationRequest request = AggregationRequestFor(CompletedDosName(given));
  const std::string outputs = options.output ? CompletedDosName(*options.output) : request.ControlFileName;
  const std::string extension = options.output ? "" : ".COR";
  request.ReportName = OutputFileName(outputs, extension + ".AGL");
  request.DataFileName = OutputFileName(outputs, extension + ".AGG");
  AggregateRecord header;
  std::vector<std::string> names;
  PreparedCorrelation prepared;
  std::vector<CorrelationRefusal> refusals;
  bool accepted = true;
  const RunFailure failure = CatchRunFailure([&] {
    RequireKind(request.ControlFileName, {FileKind::Control});  // one that cannot be read fails as it is read
    ReadControlFile(request.ControlFileName, header, names);
    RequireReadableComponents(names);
    if (names.empty()) FatalError("No aggregation");
    accepted = PrepareCorrelation(correlation, names, prepared, refusals);
  });
  if (failure) {
    ReportFailure(s, given, 0, *failure, AggregationMessageLength);
    ExitCode code;
    code.Add(failure);
    return code.Value();
  }
  if (!accepted) {
    ReportRefusals(s, correlation.File, refusals);
    return Refused;
  }
  ReportRepair(s, correlation.File, prepared, names);
  CorrelatedModel model(correlation, prepared, names);
  request.Model = &model;
  request.OtherInputNames = {prepared.DosName};
  return RunAggregation(s, options, given, request);
}

int Aggregate(Streams& s, const AggregateOptions& options) {
  OptionValues values;
  values.TextOfAtMost("--run", options.runNumber, decltype(AggregationRequest::RunNumber)::MaxLength);
  if (values.Refused(s, "aggregate")) return UsageError;
  if (const std::optional<std::string> refusal =
          StandardInputRefusal(options.files, false, "the components and outputs are named beside the files")) {
    s.err << "zirkatool aggregate: " << *refusal << '\n';
    return UsageError;
  }
  if (!options.correlation.File.empty()) return AggregateThroughCorrelation(s, options);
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
  }
  if (const RunFailure refused = CatchRunFailure([&] { RequireAggregationInputs(request); })) {
    ReportFailure(s, reported, 0, *refused, AggregationMessageLength);
    ExitCode code;
    code.Add(refused);
    return code.Value();
  }
  return RunAggregation(s, options, reported, request);
}

}  // namespace

CommandWork AddAggregateCommand(CLI::App& command) {
  auto options = std::make_shared<AggregateOptions>();
  command.add_option("FILES", options->files, "A control file, or with -o the component files")->required();
  command.add_option("--run", options->runNumber, "Run number printed in the report (at most 20 characters)");
  command.add_option("--dependency", options->dependency, "Degree of dependency, 0 to 1 (with -o)");
  command.add_option("--project", options->project, "Project name (with -o)");
  command.add_option("--name", options->name, "Aggregation name (with -o)");
  command.add_option("-o,--output", options->output, "Output name: OUT.AGL and OUT.AGG");
  CLI::Option* correlation = AddCorrelationOption(command, options->correlation);
  AddSimulationOptions(command, options->simulation, " with --correlation", correlation);
  return [options](Streams& s) { return Aggregate(s, *options); };
}
