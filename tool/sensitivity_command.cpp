// zirkatool sensitivity: what drives each play, its variance in four parts
// and the tornado of its inputs, as text, CSV or JSON, and drawn as an SVG.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "pictures/exceedance_svg.h"
#include "pictures/tornado_svg.h"
#include "tool/input_files.h"
#include "tool/option_values.h"
#include "tool/picture_output.h"
#include "tool/progress_line.h"
#include "tool/sensitivity_output.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

// The optional members tell an option that was not given from one given with some value.
struct SensitivityOptions {
  std::vector<std::string> plays;
  std::optional<std::string> commodities;
  std::string format = "text";
  std::optional<std::string> output;
};

// The tables name each play by its file, which the sensitivity itself is not asked for, so the two
// travel together.
struct PlayOfFile {
  std::string FileName;  // as given
  PlaySensitivity Sensitivity;
};

// JSON is one array for all the plays, which is still written, as [], when none could be assessed.
// CSV has one header above the rows of all the plays, and text puts a blank line between two plays
// but none before the first.
void WriteTables(Streams& s, const std::string& format, const std::vector<PlayOfFile>& plays,
                 const std::vector<Commodity>& commodities) {
  if (format == "json") {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const PlayOfFile& play : plays) all.push_back(SensitivityJson(play.FileName, play.Sensitivity, commodities));
    s.out << all.dump(2) << '\n';
  } else if (format == "csv") {
    WriteSensitivityCsvHeader(s.out);
    for (const PlayOfFile& play : plays) WriteSensitivityCsvRows(s.out, play.FileName, play.Sensitivity, commodities);
  } else {
    for (std::size_t i = 0; i < plays.size(); ++i) {
      if (i > 0) s.out << '\n';
      WriteSensitivityText(s.out, plays[i].FileName, plays[i].Sensitivity, commodities);
    }
  }
}

// Options are checked before a play is read, so a usage error leaves no partial output. Then each
// play is assessed on its own, the tables are written for those that succeeded, and the picture
// comes last.
int Sensitivity(Streams& s, const SensitivityOptions& options) {
  std::vector<Commodity> commodities;
  OptionValues values;
  values.CommodityList("--commodity", options.commodities, commodities);
  values.OutputOfFormat("-o", options.output, "SVG");
  if (values.Refused(s, "sensitivity")) return UsageError;
  // An output that was not given compares unequal to the name, so this concerns only a stated -o.
  if (options.output == StandardStreamName) {
    s.err << "zirkatool sensitivity: -o - would put the picture among the tables on standard output\n";
    return UsageError;
  }
  // The argument true admits standard input as a play, though not twice.
  if (const std::optional<std::string> refusal = StandardInputRefusal(options.plays, true)) {
    s.err << "zirkatool sensitivity: " << *refusal << '\n';
    return UsageError;
  }
  // The picture never takes the place of a play it draws (a play data file may have any name).
  std::vector<std::string> dosNames;
  // The names are completed as they are for opening the plays, so that the comparison is made
  // between the files really meant.
  for (const std::string& play : options.plays) dosNames.push_back(CompletedDosName(play));
  if (options.output && !OutputThatIsAnInput({*options.output}, dosNames).empty()) {
    s.err << "zirkatool sensitivity: " << *options.output << " is one of the play data files\n";
    return UsageError;
  }
  // An empty list stands for no choice made, and becomes all the commodities in the order of the
  // enumeration.
  if (commodities.empty())
    for (int k = 0; k < CommodityCount; ++k) commodities.push_back(static_cast<Commodity>(k));
  ExitCode code;
  std::vector<PlayOfFile> plays;
  ProgressLine progress(s, "sensitivity");
  for (const std::string& file : options.plays) {
    progress.Show(
        [&] { return std::to_string(plays.size()) + " of " + std::to_string(options.plays.size()) + " plays"; });
    // Declared outside the guarded work so that the result outlives it; the assessed play itself
    // is dropped at the end of each round.
    PlayOfFile play{file, {}};
    const RunFailure failure = CatchRunFailure([&] {
      AssessedPlay assessed;
      // InputDosName stands inside the guarded work because it may have to copy standard input,
      // and a failure there is then reported for this file like one of the assessment.
      AssessPlayFile(InputDosName(s, file), 'N', assessed);
      AssessSensitivity(assessed.Entered, assessed.Play, assessed.Results, play.Sensitivity);
    });
    // A failure is kept for the exit code but does not end the loop, so the remaining plays are
    // still assessed.
    code.Add(failure);
    if (failure)
      ReportFailure(s, file, 0, *failure, PlayMessageLength);
    else
      plays.push_back(std::move(play));
  }
  WriteTables(s, options.format, plays, commodities);
  // One failed play is enough to leave the picture unwritten, while the tables above still show
  // the others.
  if (options.output && code.Value() == 0) {
    std::vector<PlaySensitivity> drawn;
    for (const PlayOfFile& play : plays) drawn.push_back(play.Sensitivity);
    // The picture is drawn in memory first, so the output is handed over only once the whole text
    // exists.
    std::ostringstream svg;
    WriteTornadoSvg(drawn, commodities, svg);
    if (const int written = WriteOutputText(s, *options.output, svg.str()); written != 0) return written;
  }
  return code.Value();
}

}  // namespace

// The parser keeps references to the option members and the returned work runs after parsing, so
// the options must outlive this function. The shared pointer held by the returned lambda sees to
// that.
CommandWork AddSensitivityCommand(CLI::App& command) {
  auto options = std::make_shared<SensitivityOptions>();
  command.add_option("PLAY.DAT", options->plays, "Play data files")->required();
  command.add_option("--commodity", options->commodities,
                     "Commodities to show, in order: oil, nagas, adgas, totalgas, totalngl, nglna, nglad");
  // The check leaves "text" as the only value that can reach the last branch of WriteTables.
  command.add_option("--format", options->format, "text (default), csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));
  command.add_option("-o,--output", options->output,
                     "An SVG picture to write (- for standard output): per commodity the variance's parts and the "
                     "tornado");
  return [options](Streams& s) { return Sensitivity(s, *options); };
}
