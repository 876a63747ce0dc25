// zirkatool export: aggregation data files as one table, CSV or JSON.
#include <CLI/CLI.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tool/agg_export.h"
#include "tool/input_files.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

struct ExportOptions {
  std::vector<std::string> files;
  std::string format = "csv";
  bool longForm = false;  // --long
};

// Reads the files one after another into tables, then writes them all in the chosen form; a file
// that fails is reported and left out of the table, and its failure goes into the code returned at
// the end.
int Export(Streams& s, const ExportOptions& options) {
  // Each option is valid alone, so the parser's own check of --format lets the pair through.
  // Refused here, it stops before any file is read.
  if (options.longForm && options.format == "json") {
    s.err << "zirkatool export: --long is a form of the CSV table, not of JSON\n";
    return UsageError;
  }
  if (const std::optional<std::string> refusal = StandardInputRefusal(options.files, true)) {
    s.err << "zirkatool export: " << *refusal << '\n';
    return UsageError;
  }
  ExitCode code;
  std::vector<AggFileTable> tables;
  for (const std::string& file : options.files) {
    AggFileTable table;
    std::string dosName;
    // dosName is declared outside the lambda because the two reads below need it too.
    RunFailure failure = CatchRunFailure([&] {
      dosName = InputDosName(s, file);
      RequireKind(dosName, {FileKind::AggregationData});
    });
    if (!failure) failure = ReadAggFileTable(file, dosName, table);
    code.Add(failure);
    if (failure) {
      ReportFailure(s, file, 0, *failure, AggregationMessageLength);
      continue;
    }
    // Needs the table's Kind, so it follows the read.
    table.Run = ReadRunDetails(dosName, table.Kind);
    tables.push_back(std::move(table));
  }
  if (tables.empty()) return code.Value();  // nothing to show: not even a header
  if (options.format == "json") {
    WriteJsonTables(s.out, tables);
  } else if (options.longForm) {
    // The header is written once, ahead of every file's rows, so several files make one table.
    WriteLongCsvHeader(s.out);
    for (const AggFileTable& table : tables) WriteLongCsvRows(s.out, table);
  } else {
    WriteCsvHeader(s.out);
    for (const AggFileTable& table : tables) WriteCsvRows(s.out, table);
  }
  return code.Value();
}

}  // namespace

CommandWork AddExportCommand(CLI::App& command) {
  // The parser fills these fields after this function has returned and the returned work reads
  // them later still, so both share ownership.
  auto options = std::make_shared<ExportOptions>();
  command.add_option("FILE.AGG", options->files, "Aggregation data files")->required();
  command.add_option("--format", options->format, "csv (default) or json")->check(CLI::IsMember({"csv", "json"}));
  command.add_flag("--long", options->longForm,
                   "CSV in the long form, for charting: a row per file, commodity and value (quantity, probability, "
                   "value)");
  return [options](Streams& s) { return Export(s, *options); };
}
