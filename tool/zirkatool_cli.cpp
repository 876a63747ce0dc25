#include "tool/zirkatool_cli.h"

#include <CLI/CLI.hpp>
#include <new>
#include <string>
#include <vector>

#include "common/constants.h"
#include "tool/standard_streams.h"
#include "tool/tool_commands.h"

namespace {

// The commands in the order the help lists them: each its name, what it
// does, and what adds its options and gives back its work.
struct ToolCommand {
  const char* Name;
  const char* Description;
  AddCommand Add;
};

const ToolCommand ToolCommands[] = {
    {"assess", "Assess play data files; writes each play's .LIS and .AGG beside it.", AddAssessCommand},
    {"aggregate", "Aggregate the plays of a control file, or the component files given with -o.", AddAggregateCommand},
    {"export", "Tables of aggregation data files: the values as written and F100 to F5 in 5 % steps.",
     AddExportCommand},
    {"check", "A Monte Carlo simulation of a play's or an aggregation's model beside its analytic results.",
     AddCheckCommand},
    {"plot", "Exceedance curves of aggregation data files as an SVG picture, one panel per commodity.", AddPlotCommand},
    {"report", "One self-contained HTML page of plays (.DAT, .AGG) and aggregations (.CTL, .AGG).", AddReportCommand},
    {"inputs", "A table (CSV) of play data files: a row per play, a column per input.", AddInputsCommand},
    {"import", "Play data files from a table of plays, each value checked as the play editor checks it.",
     AddImportCommand},
    {"diff", "What differs between two runs: two play or aggregation data files, or two folders of them.",
     AddDiffCommand},
    {"sensitivity", "What drives each play: its variance in four parts and the tornado of its inputs.",
     AddSensitivityCommand},
};

}  // namespace

namespace {

int RunCommand(int argc, const char* const* argv, Streams& s) {
  CLI::App app{"Assessments, aggregations, exports and pictures of geologic plays from the command line.", "zirkatool"};
  app.set_version_flag("--version", "zirkatool " + std::string(VersionText));
  app.require_subcommand(1);
  // Wide enough for an option with its value and what it needs, so that each
  // description stays on its option's line.
  app.get_formatter()->column_width(36);
  std::vector<std::pair<CLI::App*, CommandWork>> commands;
  for (const ToolCommand& command : ToolCommands) {
    CLI::App* subcommand = app.add_subcommand(command.Name, command.Description);
    commands.emplace_back(subcommand, command.Add(*subcommand));
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e, s.out, s.err) == 0 ? 0 : UsageError;
  }
  for (const auto& [subcommand, work] : commands) {
    if (!subcommand->parsed()) continue;
    try {
      return work(s);
    } catch (const std::bad_alloc&) {
      s.err << "zirkatool " << subcommand->get_name() << ": not enough memory\n";
      return OutOfMemory;
    }
  }
  return UsageError;
}

}  // namespace

int RunZirkatool(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progressLine) {
  VisibleLines visibleLines(err);
  std::ostream messages(&visibleLines);
  Streams s{out, messages, err, progressLine};
  int code = RunCommand(argc, argv, s);
  if (!out.flush()) code = AfterStandardOutputFailed(messages, code);
  visibleLines.Finish();
  return code;
}
