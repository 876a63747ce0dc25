#include "tool/check_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "common/constants.h"
#include "common/platform/files/text_files.h"
#include "tool/input_files.h"
#include "tool/tool_commands.h"

namespace {

// A control file begins with its tag; anything else is read as a play data
// file, whose own checks refuse what is not one.
bool IsControlFile(const std::string& hostPath) {
  TextReader file;
  if (!file.TryOpen(hostPath)) return false;
  const bool control = file.ReadLine(20) == ControlFileTag;  // the first 20 characters, as the aggregation reads it
  file.Close();
  return control;
}

template <class Body>
ProgramEnd EndOf(Body&& body) {
  return CatchRunFailure(body).value_or(ProgramEnd{});
}

}  // namespace

ProgramEnd CheckPlayFile(const std::string& hostPath, const CheckOptions& options, CheckReport& report) {
  return EndOf([&] {
    AssessedPlay assessed;
    AssessPlayFile(hostPath, 'N', assessed);
    CheckAssessedPlay(hostPath, assessed.Play, assessed.Results, options, report);
  });
}

ProgramEnd CheckControlFile(const std::string& hostPath, const CheckOptions& options, AggregationCheckReport& report) {
  return EndOf([&] {
    AggregatedControlFile aggregated;
    AggregateControlFile(hostPath, aggregated);
    CheckAggregatedComponents(hostPath, aggregated.Components, aggregated.DepAggregate, aggregated.IndepAggregate,
                              options, report);
  });
}

ProgramEnd RunCheck(const std::string& hostPath, const CheckOptions& options, bool json, std::ostream& out) {
  if (IsControlFile(hostPath)) {
    AggregationCheckReport report;
    ProgramEnd end = CheckControlFile(hostPath, options, report);
    if (end.kind == EndKind::Normal)
      json ? WriteAggregationCheckJson(out, report) : WriteAggregationCheckText(out, report);
    return end;
  }
  CheckReport report;
  ProgramEnd end = CheckPlayFile(hostPath, options, report);
  if (end.kind == EndKind::Normal) json ? WriteCheckJson(out, report) : WriteCheckText(out, report);
  return end;
}

namespace {

struct CheckCommandOptions {
  std::string file;
  CheckOptions check{.jobs = 0};
  double tolerancePercent = 5;
  std::string copula;  // "gaussian", or empty for the mixture
  bool json = false;
};

// A play or an aggregation simulated beside its analytic results.
int Check(Streams& s, CheckCommandOptions options) {
  options.check.tolerance = options.tolerancePercent / 100;
  if (options.copula == "gaussian") options.check.model = DependenceModel::GaussianCopula;
  const ProgramEnd end = RunCheck(options.file, options.check, options.json, s.out);
  if (end.kind == EndKind::Normal) return 0;
  ReportFailure(s, options.file, 0, end, AggregationMessageLength);
  return end.kind == EndKind::RuntimeError ? end.code : Refused;
}

}  // namespace

CommandWork AddCheckCommand(CLI::App& command) {
  auto options = std::make_shared<CheckCommandOptions>();
  command.add_option("FILE", options->file, "A play data file or an aggregation control file")->required();
  command.add_option("--trials", options->check.trials, "Simulated trials (default 100000)")
      ->check(CLI::PositiveNumber);
  command.add_option("--seed", options->check.seed, "Seed of the random streams (default 1)");
  command.add_option("--jobs,-j", options->check.jobs, "Threads (default: every core); the numbers do not change")
      ->check(CLI::PositiveNumber);
  command
      .add_option("--tolerance", options->tolerancePercent,
                  "Percent of a fractile by which it may lie outside the simulated interval (default 5)")
      ->check(CLI::NonNegativeNumber);
  command
      .add_option("--copula", options->copula,
                  "Between the bounds, simulate the components through a Gaussian copula of correlation D "
                  "instead of the mixture (lockstep with probability D, else independent)")
      ->check(CLI::IsMember({"gaussian"}));
  command.add_flag("--json", options->json, "Print the comparison as JSON");
  return [options](Streams& s) { return Check(s, *options); };
}
