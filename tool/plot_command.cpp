/*
 * Turns aggregation data files into one SVG picture of overlaid exceedance curves. AddPlotCommand
 * binds the command line to a shared options struct, and Plot turns those texts into settings,
 * refusing bad ones before any input is read. Plot then hands WritePicture two callbacks that
 * share one vector: the first appends the curves of an input, the second draws all that was
 * gathered. A control file is admitted only when a correlation file is given, and is then
 * aggregated in memory instead of read as curves.
 */
#include "tool/plot_command.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "aggregation/engine/aggregation_input.h"
#include "common/agg_file_layout.h"
#include "common/constants.h"
#include "common/platform/files/dos_names.h"
#include "pictures/exceedance_svg.h"
#include "pictures/study_summary.h"
#include "tool/check_command.h"
#include "tool/correlated_aggregate.h"
#include "tool/input_files.h"
#include "tool/option_values.h"
#include "tool/picture_output.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

// Reads the file as component 0 into locals and keeps only what the curves need. The role rests on
// a single number text, the first of the oil block: its form tells whether an aggregation wrote
// the file.
AggFileCurves ReadAggFileCurves(const std::string& hostPath) {
  AggregateRecord units;
  ComponentData data;
  ComponentTexts texts;
  ReadComponent(hostPath, 0, units, data, texts);
  const CurveRole role =
      KindOfNumberText(texts[Oil][0]) == AggFileKind::Aggregate ? CurveRole::Aggregate : CurveRole::Play;
  return {hostPath, data.Name.str(), units.UnitsCode, data.Blocks, role};
}

void AddPMarksOption(CLI::App& command, bool& mark) {
  command.add_flag("--p90-p50-p10", mark,
                   "Mark P90 and P10 on the curves too, beside the file's F95 to F05 (F50 is P50)");
}

namespace {

struct PlotCommandOptions {
  std::vector<std::string> files;
  std::optional<std::string> output;
  std::optional<std::string> commodities;
  std::vector<std::string> highlighted;  // as given
  PlotOptions plot;
  CorrelationOptions correlation;
  SimulationTexts simulation;  // with --correlation
};

// A control file's aggregate through the correlation file, drawn as an aggregate.
AggFileCurves CorrelatedCurves(Streams& s, const std::string& dosName, const CorrelationOptions& options) {
  CorrelatedControlFile correlated;
  // CorrelateControlFile must come first: it fills both the prepared correlation and the component
  // names that ReportRepair tells of, and the two aggregates returned below.
  CorrelateControlFile(dosName, options, correlated);
  ReportRepair(s, options.File, correlated.Prepared, correlated.Read.ComponentNames);
  return AggregateResultCurves(dosName, correlated.DepAggregate, correlated.IndepAggregate);
}

int Plot(Streams& s, const PlotCommandOptions& options) {
  PlotOptions plot = options.plot;
  OptionValues values;
  values.OutputOfFormat("-o", options.output, "SVG");
  values.CommodityList("--commodity", options.commodities, plot.Commodities);
  // The simulation texts are read through the same OptionValues as the output and the commodities,
  // so the one test of Refused below covers all of them.
  const CorrelationOptions correlation =
      WithSimulation(options.correlation, ReadSimulationOptions(options.simulation, values));
  if (values.Refused(s, "plot")) return UsageError;
  if (const std::optional<std::string> refusal = StandardInputRefusal(options.files, true)) {
    s.err << "zirkatool plot: " << *refusal << '\n';
    return UsageError;
  }
  // A file to stand out is named as the inputs are, in any case or path that names the same file.
  std::vector<std::string> highlighted;
  for (const std::string& name : options.highlighted) {
    // Both names are completed before they are compared, so a highlight may be typed differently
    // from its input. A name that matches no input ends the command here, with nothing read or
    // written.
    const auto given = std::find_if(options.files.begin(), options.files.end(), [&](const std::string& file) {
      return CompletedDosName(file) == CompletedDosName(name);
    });
    if (given == options.files.end()) {
      s.err << "zirkatool plot: --highlight " << name << " is none of the files plotted\n";
      return UsageError;
    }
    // The completed name is kept, not the one typed, because the callback below compares it with
    // the dosName it is given.
    highlighted.push_back(CompletedDosName(name));
  }
  std::vector<AggFileCurves> files;
  // The output can be dereferenced because AddPlotCommand makes -o required. The vector of files
  // is captured by reference, so the drawing callback sees what the reading callback appended, in
  // the order of the calls.
  return WritePicture(
      s, options.files, *options.output, [](std::ostream&) {},
      [&](const std::string& dosName, std::ostream&, std::vector<std::string>&) {
        // With a correlation file, a control file is aggregated through it.
        const FileKind kind = correlation.File.empty()
                                  ? RequireKind(dosName, {FileKind::AggregationData})
                                  : RequireKind(dosName, {FileKind::AggregationData, FileKind::Control});
        files.push_back(kind == FileKind::Control ? CorrelatedCurves(s, dosName, correlation)
                                                  : ReadAggFileCurves(dosName));
        // The role found from the file's numbers is replaced, so a highlighted file is no longer
        // drawn as a play or an aggregate. It must follow the push_back, since back() is the file
        // just added.
        if (std::find(highlighted.begin(), highlighted.end(), dosName) != highlighted.end())
          files.back().Role = CurveRole::Named;
      },
      [&](std::ostream& out) { WriteExceedanceSvg(files, plot, out); });
}

}  // namespace

CommandWork AddPlotCommand(CLI::App& command) {
  // CLI11 keeps references to these fields and fills them when it parses, after this function has
  // returned. The returned work holds a share of the struct, which keeps it alive until the
  // command runs.
  auto options = std::make_shared<PlotCommandOptions>();
  command
      .add_option("FILE.AGG", options->files,
                  "Aggregation data files, overlaid (with --correlation also control files, aggregated through it)")
      ->required();
  command.add_option("-o,--output", options->output, "The picture to write (- for standard output)")
      ->required()
      ->type_name("SVG");
  command.add_option("--commodity", options->commodities,
                     "Panels to draw, in order: oil, nagas, adgas, totalgas, totalngl, nglna, nglad (gas is totalgas)");
  command.add_flag("--conditional", options->plot.Conditional, "The curves given that each quantity is present");
  command.add_option("--title", options->plot.Title, "A title: the study or the play");
  command.add_option("--run", options->plot.RunNumber, "A run number, in the title");
  command.add_option("--date", options->plot.Date, "A date, in the title as written");
  AddPMarksOption(command, options->plot.MarkP90P50P10);
  command
      .add_option("--highlight", options->highlighted,
                  "A file to stand out: drawn heavier, in a colour no play has, on top (may be repeated)")
      ->expected(1)  // one file each time, so that the inputs after it stay inputs
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  CLI::Option* correlation = AddCorrelationOption(command, options->correlation);
  AddSimulationOptions(command, options->simulation, " with --correlation", correlation);
  return [options](Streams& s) { return Plot(s, *options); };
}
