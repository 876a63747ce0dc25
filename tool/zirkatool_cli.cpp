/*
 * Turns a command line into one command's work and an exit code. RunZirkatool wraps the streams
 * and calls RunCommand, which builds a subcommand from each row of ToolCommands, parses the
 * arguments and runs the work of the subcommand that was parsed. Usage errors are worded here
 * where the argument can be named, otherwise by the parser. Whatever the outcome, RunZirkatool
 * then removes the copy of standard input, flushes the output and passes on the last message, in
 * that order.
 */
#include "tool/zirkatool_cli.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/platform/clock/host_clock.h"
#include "tool/standard_input.h"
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

// The subcommands, the check of a command's name and the list in the usage errors are all made
// from this table, so a new command needs its row here only.
const ToolCommand ToolCommands[] = {
    {"assess", "Assess play data files; writes each play's .LIS and .AGG beside it.", AddAssessCommand},
    {"aggregate", "Aggregate the plays of a control file, or the component files given with -o.", AddAggregateCommand},
    {"export", "Tables of aggregation data files: the values as written and F100 to F5 in 5 % steps.",
     AddExportCommand},
    {"check", "A Monte Carlo simulation of a play's or an aggregation's model beside its analytic results.",
     AddCheckCommand},
    {"plot", "Exceedance curves of aggregation data files as an SVG picture, one panel per commodity.", AddPlotCommand},
    {"report", "One self-contained HTML page of plays (.DAT, .AGG) and aggregations (.CTL, .AGG).", AddReportCommand},
    {"summary", "The study's summary table: each play's and aggregate's probability, mean, F95, F50 and F05.",
     AddSummaryCommand},
    {"inputs", "A table (CSV) of play data files: a row per play, a column per input.", AddInputsCommand},
    {"import", "Play data files from a table of plays, each value checked as the play editor checks it.",
     AddImportCommand},
    {"diff", "What differs between two runs: two play or aggregation data files, or two folders of them.",
     AddDiffCommand},
    {"sensitivity", "What drives each play: its variance in four parts and the tornado of its inputs.",
     AddSensitivityCommand},
};

// The match is exact, case included; null when no command has the name.
const ToolCommand* CommandNamed(const std::string& name) {
  for (const ToolCommand& command : ToolCommands)
    if (name == command.Name) return &command;
  return nullptr;
}

std::string CommandList() {
  std::string list;
  for (const ToolCommand& command : ToolCommands) list += (list.empty() ? "" : ", ") + std::string(command.Name);
  return list;
}

// The options of zirkatool itself, which come before a command.
bool IsOwnOption(const std::string& arg) { return arg == "--help" || arg == "-h" || arg == "--version"; }

// What the command line says is wrong, in words that name the argument: an
// unknown or misplaced option, a command that is none, an argument too many.
// None when the parser's own message says it (a value that does not fit,
// an option that is required).
std::optional<std::string> NamedUsageError(const std::vector<std::string>& args, const CLI::App* subcommand,
                                           const std::vector<std::string>& unknown) {
  // The order matters: front() needs an argument, and without a subcommand the first argument is
  // the one at fault. With a subcommand, only the first argument the parser left over is named.
  if (args.empty()) return "a command is required: " + CommandList() + " (zirkatool --help tells each)";
  if (!subcommand) {
    const std::string& first = args.front();
    // Tested before the general option case, which would call -q unknown although every command
    // takes it.
    if (first == "-q" || first == "--quiet")
      return first + " is an option of each command, after its name: zirkatool COMMAND " + first + " ...";
    if (first.starts_with('-'))
      return "unknown option " + first + ": zirkatool takes --help and --version, else a command first (" +
             CommandList() + ")";
    return "unknown command " + first + ": the commands are " + CommandList();
  }
  if (unknown.empty()) return std::nullopt;
  const std::string& arg = unknown.front();
  const std::string command = subcommand->get_name();
  if (arg == "--version") return "--version is an option of zirkatool itself, not of its commands: zirkatool --version";
  if (arg.starts_with('-')) return "unknown option " + arg + " (zirkatool " + command + " --help lists its options)";
  return "unexpected argument " + arg + " (zirkatool " + command + " --help tells what it takes)";
}

// "help" and "help COMMAND" as --help and "COMMAND --help" ("help help" as "help").
std::vector<std::string> WithHelpAsOption(std::vector<std::string> args) {
  if (args.empty() || args.front() != "help") return args;
  if (args.size() == 1 || args[1] == "help") return {"--help"};
  std::vector<std::string> asked(args.begin() + 1, args.end());
  // The option goes right after the command's name: "help plot" becomes "plot --help". A name that
  // is no command is kept, and RunCommand then refuses it as unknown.
  asked.insert(asked.begin() + 1, "--help");
  return asked;
}

int RunCommand(std::vector<std::string> args, Streams& s) {
  CLI::App app{"Assessments, aggregations, exports and pictures of geologic plays from the command line.", "zirkatool"};
  app.set_version_flag("--version", "zirkatool " + std::string(VersionText));
  app.require_subcommand(1);
  // Wide enough for an option with its value and what it needs, so that each
  // description stays on its option's line.
  app.get_formatter()->column_width(36);
  app.footer("zirkatool help COMMAND (or zirkatool COMMAND --help) tells a command's options.");
  std::vector<std::pair<CLI::App*, CommandWork>> commands;
  // One flag shared by all subcommands, which hold a reference to it; it has its value only after
  // the parse.
  bool quiet = false;
  for (const ToolCommand& command : ToolCommands) {
    CLI::App* subcommand = app.add_subcommand(command.Name, command.Description);
    subcommand->add_flag("-q,--quiet", quiet,
                         "Quiet: no progress line and no messages about the files; the exit code tells");
    // Adding the options and getting the work happen before the parse; the work itself may run
    // only after it, when the options are filled.
    commands.emplace_back(subcommand, command.Add(*subcommand));
  }
  args = WithHelpAsOption(std::move(args));
  // Done before the parse, so that a mistyped command is answered with the list of commands.
  // NamedUsageError always gives a text here, as there is an argument and no subcommand.
  if (!args.empty() && !IsOwnOption(args.front()) && !CommandNamed(args.front())) {
    s.err << "zirkatool: " << *NamedUsageError(args, nullptr, {}) << '\n';
    return UsageError;
  }
  // A reversed copy, {"plot", "-q"} as {"-q", "plot"}: the parser consumes what it is handed,
  // while args stays whole for the error message.
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // the parser takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // The parser ends a request for help or the version by an exception too, with exit code 0.
    if (e.get_exit_code() == 0) return app.exit(e, s.out, s.err);  // the help or the version
    const CLI::App* parsed = nullptr;
    for (const auto& [subcommand, work] : commands)
      if (subcommand->parsed()) parsed = subcommand;
    const std::vector<std::string> unknown = parsed ? parsed->remaining() : std::vector<std::string>{};
    const std::optional<std::string> named = NamedUsageError(args, parsed, unknown);
    s.err << "zirkatool" << (parsed ? " " + parsed->get_name() : "") << ": " << (named ? *named : e.what()) << '\n';
    return UsageError;
  }
  // Checked after the parse, so that help and the version answer whatever the variable holds, and
  // before any work writes a file.
  if (const std::optional<std::string> epoch = SourceDateEpochRefused()) {
    s.err << "zirkatool: SOURCE_DATE_EPOCH needs a whole number of seconds since 1970-01-01 00:00:00 UTC, from 0 to "
          << LastSourceDateEpoch << ", not \"" << *epoch << "\"\n";
    return UsageError;
  }
  s.quiet = quiet;
  for (const auto& [subcommand, work] : commands) {
    if (!subcommand->parsed()) continue;
    // Only exhausted memory is handled here, where the command's name is known; a run failure
    // passes on to CatchRunFailure in RunZirkatool.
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

int RunZirkatool(int argc, const char* const* argv, const ToolStreams& streams) {
  VisibleLines visibleLines(streams.err);
  std::ostream messages(&visibleLines);
  // Messages go through VisibleLines, which holds a line until it ends; the bare error stream is
  // handed over beside it for output that cannot wait for a line end.
  Streams s{streams.in, streams.out, messages, streams.err, streams.progressLine, streams.progressAfter};
  int code = 0;
  // The program's name is skipped: with argc 3 the arguments are argv[1] and argv[2]. With argc 0
  // the minimum keeps the range empty instead of starting past its end.
  const RunFailure failure =  // standard input that could not be copied for an input named "-"
      CatchRunFailure([&] { code = RunCommand(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), s); });
  if (failure) {
    ReportFailure(s, std::string(StandardStreamName), 0, *failure, AggregationMessageLength);
    // A run-time error ends with its own number, 101 for instance; any other kind of failure
    // counts as a refusal.
    code = failure->kind == EndKind::RuntimeError ? failure->code : Refused;
  }
  RemoveStandardInputCopy();
  // Flushed before visibleLines.Finish, since a failure here adds a message of its own. The test
  // also catches a write that failed earlier in the run, and the failure may replace the command's
  // code.
  if (!streams.out.flush()) code = AfterStandardOutputFailed(messages, code);
  visibleLines.Finish();
  return code;
}

// An input named "-" reads as empty here, and progressAfter keeps its default of 1000 ms.
int RunZirkatool(int argc, const char* const* argv, std::ostream& out, std::ostream& err, bool progressLine) {
  std::istringstream nothing;
  return RunZirkatool(argc, argv, ToolStreams{nothing, out, err, progressLine});
}
