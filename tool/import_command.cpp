// zirkatool import: a table of plays, as `inputs` writes it or a spreadsheet
// saves it, back into play data files, one per row, each value checked by the
// editor's rules. Every row is checked before any file is written, and no file
// is written when one value is refused.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/constants.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "play/record/play_data_file.h"
#include "tool/csv_table.h"
#include "tool/input_files.h"
#include "tool/play_columns.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

struct ImportOptions {
  std::string table;
  std::string folder;
  bool force = false;
};

// A play of the table to be written: its row, its file and its record.
struct ImportedPlay {
  int row;
  std::string dosName;
  PlayRecord record;
};

// What the checks of the table found, each refusal on standard error as
// "zirkatool: TABLE:ROW[:COLUMN]: message".
struct TableRefusals {
  Streams& s;
  const std::string& table;
  bool any = false;

  void Add(int row, std::string_view column, std::string_view message) {
    any = true;
    if (s.quiet) return;
    s.err << "zirkatool: " << table << ':' << row;
    if (!column.empty()) s.err << ':' << column;
    s.err << ": " << message << '\n';
  }
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The header's columns by name, every name known and none missing; the
// number of columns it names (the empty cells at its end are no columns).
bool ReadHeader(const CsvRow& header, TableRefusals& refusals, std::map<std::string, std::size_t>& columns,
                std::size_t& named) {
  named = header.size();
  while (named > 0 && header[named - 1].empty()) --named;
  const std::vector<std::string> known = PlayColumnNames();
  for (std::size_t i = 0; i < named; ++i) {
    const std::string& name = header[i];
    if (std::find(known.begin(), known.end(), name) == known.end())
      refusals.Add(
          1, {}, name.empty() ? "Column " + std::to_string(i + 1) + " has no name" : "Unknown column " + Quoted(name));
    else if (!columns.emplace(name, i).second)
      refusals.Add(1, {}, "Column " + Quoted(name) + " given twice");
  }
  for (const std::string& name : known)
    if (!columns.count(name)) refusals.Add(1, {}, "Missing column " + Quoted(name));
  return !refusals.any;
}

// A row's cells fill the header's columns; the cells after them are empty.
bool RowFitsHeader(const CsvRow& cells, std::size_t named, int row, TableRefusals& refusals) {
  if (cells.size() < named) {
    refusals.Add(row, {},
                 std::to_string(cells.size()) + " cells where the header names " + std::to_string(named) + " columns");
    return false;
  }
  for (std::size_t i = named; i < cells.size(); ++i)
    if (!cells[i].empty()) {
      refusals.Add(row, {}, "Cell " + std::to_string(i + 1) + " lies beyond the header's columns");
      return false;
    }
  return true;
}

// The refusal of a row's file name: a plain name of printable characters,
// no folder, no device.
std::string FileNameRefusal(const std::string& name) {
  if (name.empty()) return "No file name";
  if (!std::all_of(name.begin(), name.end(), [](char c) { return c >= ' ' && c <= '~'; }))
    return "Printable ASCII characters only";
  if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..")
    return "A file name without a folder (-C names the folder)";
  if (IsReservedDosName(name)) return "Conflicts with a reserved DOS name";
  return {};
}

// What tells one file from another: its device and inode when it exists,
// else its host path.
std::string FileIdentity(const std::string& dosName) {
  const FileStamp stamp = StampOf(dosName);
  if (stamp.exists) return std::to_string(stamp.device) + ':' + std::to_string(stamp.inode);
  return HostPath(dosName);
}

// The refusal of the file a row is to be written to: an existing file is
// replaced only with --force and only when it is a play data file; a new
// one must be creatable.
std::string TargetRefusal(const std::string& dosName, bool force) {
  if (FileReadable(dosName)) {
    if (!force) return "The file exists (--force replaces it)";
    if (KindOfFile(dosName) != FileKind::Play) return "The file exists and is no play data file: not replaced";
    return {};
  }
  if (CreationProbe(dosName) == ProbeResult::Illegal) return "The file cannot be created";
  return {};
}

// Checks one row of the table into a play to write.
void CheckRow(const CsvRow& cells, int row, const std::map<std::string, std::size_t>& columns,
              const ImportOptions& options, TableRefusals& refusals, std::map<std::string, int>& rowOfFile,
              std::vector<ImportedPlay>& plays) {
  auto cell = [&](std::string_view column) { return cells[columns.at(std::string(column))]; };
  ImportedPlay play{row, {}, {}};
  for (const CellRefusal& refusal : RecordOfCells(cell, play.record))
    refusals.Add(row, refusal.Column, refusal.Message);
  const std::string name = cell(FileColumn);
  if (const std::string refusal = FileNameRefusal(name); !refusal.empty()) {
    refusals.Add(row, FileColumn, refusal);
    return;
  }
  play.dosName = CompletedDosName(options.folder.empty() ? name : options.folder + "/" + name);
  const auto [earlier, first] = rowOfFile.emplace(FileIdentity(play.dosName), row);
  if (!first)
    refusals.Add(row, FileColumn, "The same file as row " + std::to_string(earlier->second));
  else if (const std::string refusal = TargetRefusal(play.dosName, options.force); !refusal.empty())
    refusals.Add(row, FileColumn, refusal);
  plays.push_back(std::move(play));
}

int Import(Streams& s, const ImportOptions& options) {
  if (!options.folder.empty() && !std::filesystem::is_directory(HostPath(CompletedDosName(options.folder)))) {
    s.err << "zirkatool import: " << options.folder << " is no folder\n";
    return UsageError;
  }
  std::string text;
  ExitCode code;
  const RunFailure failure = CatchRunFailure([&] { text = ReadTableText(InputDosName(s, options.table)); });
  code.Add(failure);
  if (failure) {
    ReportFailure(s, options.table, 0, *failure, AggregationMessageLength);
    return code.Value();
  }
  TableRefusals refusals{s, options.table};
  std::vector<CsvRow> rows;
  int faultRow = 0;
  if (!ParseCsv(text, rows, faultRow)) {
    refusals.Add(faultRow, {}, "A quote out of place, or one not closed");
    return Refused;
  }
  std::map<std::string, std::size_t> columns;
  std::size_t named = 0;
  if (rows.empty()) {
    refusals.Add(1, {}, "No header row");
    return Refused;
  }
  if (!ReadHeader(rows[0], refusals, columns, named)) return Refused;
  std::vector<ImportedPlay> plays;
  std::map<std::string, int> rowOfFile;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& cells = rows[r];
    const int row = static_cast<int>(r) + 1;
    if (std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); })) continue;
    if (RowFitsHeader(cells, named, row, refusals)) CheckRow(cells, row, columns, options, refusals, rowOfFile, plays);
  }
  if (refusals.any) return Refused;
  for (const ImportedPlay& play : plays) {
    const RunFailure saved = CatchRunFailure([&] { WritePlayFile(play.dosName, play.record); });
    code.Add(saved);
    if (saved) {
      ReportFailure(s, options.table + ':' + std::to_string(play.row), 0, *saved, AggregationMessageLength);
      return code.Value();
    }
  }
  return 0;
}

}  // namespace

CommandWork AddImportCommand(CLI::App& command) {
  auto options = std::make_shared<ImportOptions>();
  command
      .add_option("TABLE.CSV", options->table, "A table of plays, one row per play data file (- for standard input)")
      ->required();
  command.add_option("-C,--folder", options->folder, "The folder to write the play data files in (default: here)");
  command.add_flag("--force", options->force, "Replace play data files that exist");
  return [options](Streams& s) { return Import(s, *options); };
}
