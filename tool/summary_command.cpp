// zirkatool summary: the study's summary of the page that zirkatool report
// opens with, for a script: a row per play and aggregate with the
// probability, mean, F95, F50 and F05 of oil, total gas and total NGL.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "common/agg_file_layout.h"
#include "common/numeric/visible_text.h"
#include "pictures/study_summary.h"
#include "tool/csv_table.h"
#include "tool/json_fields.h"
#include "tool/progress_line.h"
#include "tool/report_command.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

struct SummaryOptions {
  std::vector<std::string> files;
  std::string format = "csv";
};

// What the table says of each row's input beside the summary's rows: where it was found.
struct SummaryTable {
  // Each row's Input indexes FilesOnDisk, so both must count the same inputs.
  std::vector<SummaryRow> Rows;
  std::vector<std::string> FilesOnDisk;  // by input
};

std::string_view KindOf(const SummaryRow& row) { return row.Aggregate ? "aggregate" : "play"; }

// A figure as the aggregation data file of the row's input holds it: with 15
// significant digits for a play, 12 for an aggregate, in the shortest form.
std::string FigureText(const SummaryRow& row, double value) {
  return ShortestFileNumber(value, row.Aggregate ? AggFileKind::Aggregate : AggFileKind::Play);
}
// The figure goes through its text and back, so that the JSON number is the rounded one the CSV
// shows, not the full double.
double Figure(const SummaryRow& row, double value) { return std::strtod(FigureText(row, value).c_str(), nullptr); }

// The header and the rows are built apart and must keep the same order: 5 leading columns, then 6
// for each commodity (units and five figures). Three commodities give 5 + 3 * 6 = 23 cells a line.
void WriteCsv(const SummaryTable& table, std::ostream& out) {
  std::vector<std::string> header = {"file", "file_on_disk", "kind", "name", "units_code"};
  for (Commodity k : SummaryCommodities)
    for (const char* column : {"units", "probability", "mean", "f95", "f50", "f05"})
      header.push_back(std::string(CommodityTable[k].Key) + "_" + column);
  out << CsvLine(header);
  for (const SummaryRow& row : table.Rows) {
    std::vector<std::string> cells = {row.File, table.FilesOnDisk[row.Input], std::string(KindOf(row)), row.Name,
                                      std::string(1, row.UnitsCode)};
    // Figures runs parallel to SummaryCommodities: the same i picks the figures, their units and,
    // in the header, their columns.
    for (std::size_t i = 0; i < SummaryCommodities.size(); ++i) {
      const SummaryFigures& f = row.Figures[i];
      cells.push_back(std::string(QuantityUnits(SummaryCommodities[i], row.UnitsCode)));
      for (double value : {f.Probability, f.Mean, f.F95, f.F50, f.F05}) cells.push_back(FigureText(row, value));
    }
    out << CsvLine(cells);
  }
}

void WriteJson(const SummaryTable& table, std::ostream& out) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (const SummaryRow& row : table.Rows) {
    nlohmann::ordered_json j;
    // dump throws on a string that is not valid UTF-8, so the texts that come from files and paths
    // pass through Utf8Text first.
    j["file"] = Utf8Text(row.File);
    j["file_on_disk"] = Utf8Text(table.FilesOnDisk[row.Input]);
    j["kind"] = KindOf(row);
    j["name"] = Utf8Text(row.Name);
    // A bare char would be stored as a number; the string of one character keeps the code a letter
    // in the JSON.
    j["units_code"] = std::string(1, row.UnitsCode);
    nlohmann::ordered_json commodities = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < SummaryCommodities.size(); ++i) {
      const SummaryFigures& f = row.Figures[i];
      nlohmann::ordered_json c = CommodityJson(SummaryCommodities[i], row.UnitsCode);
      c["probability"] = Figure(row, f.Probability);
      c["mean"] = Figure(row, f.Mean);
      c["f95"] = Figure(row, f.F95);
      c["f50"] = Figure(row, f.F50);
      c["f05"] = Figure(row, f.F05);
      commodities.push_back(c);
    }
    j["commodities"] = commodities;
    rows.push_back(j);
  }
  out << rows.dump(2) << '\n';
}

int Summary(Streams& s, const SummaryOptions& options) {
  if (const std::optional<std::string> refusal = StandardInputRefusal(options.files, true)) {
    s.err << "zirkatool summary: " << *refusal << '\n';
    return UsageError;
  }
  // Collects the outcome of every input. A refused file does not stop the others: the table is
  // still written for those that were read, and the exit code tells of the failure.
  ExitCode code;
  std::vector<SummaryInput> inputs;
  SummaryTable table;
  ProgressLine progress(s, "summary");
  for (std::size_t i = 0; i < options.files.size(); ++i) {
    progress.Show([&] { return std::to_string(i) + " of " + std::to_string(options.files.size()) + " inputs"; });
    const std::string& file = options.files[i];
    std::string dosName;
    PageInput input;
    // InputDosName stands inside the catch because copying standard input can fail too; that is
    // then reported under the name as given, like a file that cannot be read. dosName is declared
    // outside since its place on disk is looked up afterwards.
    const RunFailure failure = CatchRunFailure([&] {
      dosName = InputDosName(s, file);
      ReadPageInput(dosName, std::nullopt, input);
    });
    code.Add(failure);
    if (failure) {
      ReportFailure(s, file, 0, *failure, AggregationMessageLength);
      continue;
    }
    // Both lists grow together and only for an input that was read. If the second of three files
    // fails, the third has index 1 in both, not 2.
    inputs.push_back({file, "", std::move(input.Results)});
    table.FilesOnDisk.push_back(InputOnDisk(dosName));
  }
  if (inputs.empty()) return code.Value();  // nothing to show: not even a header
  table.Rows = StudySummary(inputs);
  if (options.format == "json")
    WriteJson(table, s.out);
  else
    WriteCsv(table, s.out);
  return code.Value();
}

}  // namespace

// The parser fills the options after this function has returned, and the work reads them later
// still. The shared pointer held by the returned lambda keeps them alive until then.
CommandWork AddSummaryCommand(CLI::App& command) {
  auto options = std::make_shared<SummaryOptions>();
  command.add_option("INPUT", options->files, "Play data, control or aggregation data files (- for standard input)")
      ->required();
  // Any other value is refused while parsing, so Summary need only tell json from the rest.
  command.add_option("--format", options->format, "csv (default) or json")->check(CLI::IsMember({"csv", "json"}));
  return [options](Streams& s) { return Summary(s, *options); };
}
