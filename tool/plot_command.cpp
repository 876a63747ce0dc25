#include "tool/plot_command.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "aggregation/engine/aggregation_input.h"
#include "pictures/exceedance_svg.h"
#include "tool/input_files.h"
#include "tool/option_values.h"
#include "tool/picture_output.h"
#include "tool/tool_commands.h"

AggFileCurves ReadAggFileCurves(const std::string& hostPath) {
  AggregateRecord units;
  ComponentData data;
  ReadComponent(hostPath, 0, units, data);
  return {hostPath, data.Name.str(), units.UnitsCode, data.Blocks};
}

namespace {

struct PlotCommandOptions {
  std::vector<std::string> files;
  std::optional<std::string> output;
  std::optional<std::string> commodities;
  bool conditional = false;
};

int Plot(Streams& s, const PlotCommandOptions& options) {
  OptionValues values;
  values.OutputName("-o", options.output, false);
  if (values.Refused(s, "plot")) return UsageError;
  PlotOptions plot;
  if (options.commodities && !ParseCommodityNames(*options.commodities, plot.Commodities)) {
    s.err << "zirkatool plot: --commodity takes a list of oil, nagas, adgas, totalgas, totalngl, nglna, nglad\n";
    return UsageError;
  }
  plot.Conditional = options.conditional;
  std::vector<AggFileCurves> files;
  return WritePicture(
      s, options.files, *options.output, [](std::ostream&) {},
      [&](const std::string& dosName, std::ostream&, std::vector<std::string>&) {
        RequireKind(dosName, {FileKind::AggregationData});
        files.push_back(ReadAggFileCurves(dosName));
      },
      [&](std::ostream& out) { WriteExceedanceSvg(files, plot, out); });
}

}  // namespace

CommandWork AddPlotCommand(CLI::App& command) {
  auto options = std::make_shared<PlotCommandOptions>();
  command.add_option("FILE.AGG", options->files, "Aggregation data files, overlaid")->required();
  command.add_option("-o,--output", options->output, "The picture to write")->required()->type_name("SVG");
  command.add_option("--commodity", options->commodities,
                     "Panels to draw, in order: oil, nagas, adgas, totalgas, totalngl, nglna, nglad");
  command.add_flag("--conditional", options->conditional, "The curves given that each quantity is present");
  return [options](Streams& s) { return Plot(s, *options); };
}
