// zirkatool inputs: play data files as one table, a row per play and a
// column per input, for a spreadsheet; or the table's header with the worked
// example's row, to start one from.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "tool/csv_table.h"
#include "tool/option_values.h"
#include "tool/play_columns.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

struct InputsOptions {
  std::vector<std::string> plays;
  std::string output;
  bool sample = false;  // --template
};

// The sample play of the README, whose play data file the editor saves from
// the answers given there.
PlayRecord WorkedExamplePlay() {
  // The record holds texts, not numbers, so the sample row shows each value just as it is written
  // here.
  PlayRecord play;
  play.UnitsCode = '1';
  play.Evaluator = "A. Geologist";
  play.PlayName = "Sample Play";
  play.AssessDate = "1 Sep 1991";
  play.ProvinceName = "Sample Basin";
  play.ProvinceNumber = "42";
  play.ProbSource = "0.9";
  play.ProbTiming = "0.8";
  play.ProbMigration = "1";
  play.ProbFacies = "1";
  play.ProbCondHC = "0.6";
  play.ProbGas = "0.4";
  // The first of the seven is F100 and the last F0, the order of the table's columns: 1 is the
  // smallest oil size and 64 the largest.
  play.OilSize = {"1", "2", "4", "8", "16", "32", "64"};
  play.GasSize = {"2", "4", "8", "16", "32", "64", "128"};
  play.OilDepthF100 = "0";
  play.OilDepthF50 = "2";
  play.OilDepthF0 = "10";
  play.GasDepthF100 = "0";
  play.GasDepthF50 = "8";
  play.GasDepthF0 = "10";
  play.NumAccum = {"2", "4", "6", "8", "10", "12", "14"};
  play.GasOilRatio = "1000";
  play.NglNaRatio = "20";
  play.NglAdRatio = "40";
  play.SubplayPct = "50";
  play.OilCutoff = "3";
  play.GasCutoff = "5";
  return play;
}

// The file's own name as the folder holds it, the last part of its host path.
std::string FileNameOnDisk(const std::string& dosName) {
  return std::filesystem::path(HostPath(dosName)).filename().string();
}

int Inputs(Streams& s, const InputsOptions& options) {
  // Both sides are booleans that must agree. Files alone give false and false, --template alone
  // true and true; giving both or neither makes them differ and is refused.
  if (options.sample != options.plays.empty()) {
    s.err << "zirkatool inputs: give either play data files or --template\n";
    return UsageError;
  }
  OptionValues values;
  // An empty name is passed on as an option not given, for which OutputOfFormat refuses nothing.
  values.OutputOfFormat("-o", options.output.empty() ? std::nullopt : std::optional(options.output), "CSV");
  if (values.Refused(s, "inputs")) return UsageError;
  if (const std::optional<std::string> refusal = StandardInputRefusal(
          options.plays, false, "each row names its play data file, which standard input has not")) {
    s.err << "zirkatool inputs: " << *refusal << '\n';
    return UsageError;
  }
  std::vector<std::string> dosNames;
  for (const std::string& play : options.plays) dosNames.push_back(CompletedDosName(play));
  // Only an output that names a file is compared with the inputs; an empty name and "-" both stand
  // for standard output.
  if (!options.output.empty() && options.output != StandardStreamName &&
      !OutputThatIsAnInput({options.output}, dosNames).empty()) {
    s.err << "zirkatool inputs: " << options.output << " is one of the play data files\n";
    return UsageError;
  }
  // The table is gathered in memory and written after the last play, so a play that cannot be read
  // leaves no partial table behind.
  std::string table = CsvLine(PlayColumnNames());
  // WORKED.DAT is only the text of the row's file column: no file is opened for the sample.
  if (options.sample) table += CsvLine(PlayRow("WORKED.DAT", WorkedExamplePlay()));
  ExitCode code;
  std::vector<std::pair<std::string, std::string>> named;  // each row's file name and the file as given
  for (std::size_t i = 0; i < options.plays.size(); ++i) {
    PlayRecord record;
    int line = 0;
    const RunFailure failure = ReadPlayDataFile(dosNames[i], record, line);
    code.Add(failure);
    if (failure) {
      ReportFailure(s, options.plays[i], line, *failure, PlayMessageLength);
      // Reading goes on after a failure, so that one run can report several bad files; the failure
      // kept in code withholds the table after the loop.
      continue;
    }
    const std::string name = FileNameOnDisk(dosNames[i]);
    // Only the last part of each path is compared, so a/PLAY.DAT and b/PLAY.DAT clash, and so does
    // one file given twice. Plays that failed to read are not among the names.
    for (const auto& [earlierName, earlier] : named)
      if (earlierName == name) {
        s.err << "zirkatool inputs: " << earlier << " and " << options.plays[i]
              << " have the same file name: a table names each play's file once\n";
        // This return comes ahead of code.Value(), so a clash decides the exit code even when an
        // earlier play failed to read.
        return UsageError;
      }
    named.emplace_back(name, options.plays[i]);
    table += CsvLine(PlayRow(name, record));
  }
  if (code.Value() != 0) return code.Value();
  return WriteOutputText(s, options.output, table);
}

}  // namespace

CommandWork AddInputsCommand(CLI::App& command) {
  // The parser keeps references to these fields and fills them after this function has returned;
  // the copy of the pointer in the returned lambda keeps them alive until the command runs.
  auto options = std::make_shared<InputsOptions>();
  command.add_option("PLAY.DAT", options->plays, "Play data files");
  command.add_option("-o,--output", options->output, "The table to write (default, or -: standard output)");
  command.add_flag("--template", options->sample, "Only the header and the worked example's row");
  return [options](Streams& s) { return Inputs(s, *options); };
}
