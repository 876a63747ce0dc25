// zirkatool diff: what differs between two runs. Two play data files, input
// by input; two aggregation data files, quantity by quantity; or two folders,
// their play and aggregation data files paired by name. The exit code is 0
// when nothing differs, 1 when something does, 2 for trouble.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/agg_file_layout.h"
#include "common/constants.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "tool/csv_table.h"
#include "tool/file_diff.h"
#include "tool/input_files.h"
#include "tool/play_columns.h"
#include "tool/standard_input.h"
#include "tool/tool_commands.h"

namespace {

constexpr int Differ = 1;
constexpr int Trouble = 2;

struct DiffOptions {
  std::string oldPath, newPath;
  std::string format = "text";
};

// The kinds diff compares, by each file's first line as every command tells
// it; Other for every other file and for one that cannot be read.
enum class ComparedKind { Play, Aggregation, Other };

ComparedKind KindCompared(const std::string& dosName) {
  const std::optional<FileKind> kind = KindOfFile(dosName);
  if (kind == FileKind::Play) return ComparedKind::Play;
  if (kind == FileKind::AggregationData) return ComparedKind::Aggregation;
  return ComparedKind::Other;
}

std::string_view KindName(ComparedKind kind) {
  if (kind == ComparedKind::Play) return "play data file";
  if (kind == ComparedKind::Aggregation) return "aggregation data file";
  return "other file";
}

// Compares two runs and keeps what differs; every file that cannot be read
// or compared is reported on standard error and counts as trouble.
struct RunComparison {
  Streams& s;
  std::vector<Difference> differences;
  bool trouble = false;

  void Report(const std::string& file, int line, const ProgramEnd& failure) {
    ReportFailure(s, file, line, failure, AggregationMessageLength);
    trouble = true;
  }
  void ReportTrouble(const std::string& message) {
    if (!s.quiet) s.err << "zirkatool diff: " << message << '\n';
    trouble = true;
  }

  bool ReadPlay(const std::string& path, PlayRecord& record) {
    int line = 0;
    const RunFailure failure = ReadPlayDataFile(InputDosName(s, path), record, line);
    if (failure) Report(path, line, *failure);
    return !failure;
  }
  bool ReadAgg(const std::string& path, AggFileTable& table) {
    const RunFailure failure = ReadAggFileTable(path, InputDosName(s, path), table);
    if (failure) Report(path, 0, *failure);
    return !failure;
  }

  // A file that cannot be read is reported with the failure of its open.
  bool Readable(const std::string& path) {
    const RunFailure failure = CatchRunFailure([&] {
      TextReader file;
      file.Open(InputDosName(s, path));
    });
    if (failure) Report(path, 0, *failure);
    return !failure;
  }

  // Both read by read (each failure reported), true when both were.
  template <class Record>
  bool ReadBoth(bool (RunComparison::*read)(const std::string&, Record&), const std::string& oldPath, Record& oldRecord,
                const std::string& newPath, Record& newRecord) {
    const bool oldRead = (this->*read)(oldPath, oldRecord);
    const bool newRead = (this->*read)(newPath, newRecord);
    return oldRead && newRead;
  }

  // Two files under the name they are shown by.
  void CompareFiles(const std::string& name, const std::string& oldPath, const std::string& newPath) {
    const bool oldReadable = Readable(oldPath), newReadable = Readable(newPath);
    if (!oldReadable || !newReadable) return;
    const ComparedKind oldKind = KindCompared(InputDosName(s, oldPath)),
                       newKind = KindCompared(InputDosName(s, newPath));
    if (oldKind != newKind) {
      Difference difference;
      difference.File = name;
      difference.Kind = DifferenceKind::Kind;
      difference.OldText = KindName(oldKind);
      difference.NewText = KindName(newKind);
      differences.push_back(difference);
    } else if (oldKind == ComparedKind::Play) {
      PlayRecord oldPlay, newPlay;
      if (ReadBoth(&RunComparison::ReadPlay, oldPath, oldPlay, newPath, newPlay))
        PlayDifferences(name, oldPlay, newPlay, differences);
    } else if (oldKind == ComparedKind::Aggregation) {
      AggFileTable oldTable, newTable;
      if (ReadBoth(&RunComparison::ReadAgg, oldPath, oldTable, newPath, newTable))
        AggDifferences(name, oldTable, newTable, differences);
    } else {
      ReportTrouble(oldPath + " and " + newPath + " are neither play nor aggregation data files");
    }
  }

  // The play and aggregation data files of a folder by name.
  std::set<std::string> FilesToCompare(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(HostPath(InputDosName(s, folder)), error)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && KindCompared(entry.path().string()) != ComparedKind::Other) names.insert(name);
    }
    if (error) ReportTrouble(folder + ": " + error.message());
    return names;
  }

  void OnlyOnOneSide(const std::string& name, DifferenceKind side) {
    Difference difference;
    difference.File = name;
    difference.Kind = side;
    differences.push_back(difference);
  }

  void CompareFolders(const std::string& oldFolder, const std::string& newFolder) {
    const std::set<std::string> oldNames = FilesToCompare(oldFolder), newNames = FilesToCompare(newFolder);
    std::set<std::string> all = oldNames;
    all.insert(newNames.begin(), newNames.end());
    for (const std::string& name : all) {
      if (!newNames.count(name))
        OnlyOnOneSide(name, DifferenceKind::OnlyOld);
      else if (!oldNames.count(name))
        OnlyOnOneSide(name, DifferenceKind::OnlyNew);
      else
        CompareFiles(name, oldFolder + "/" + name, newFolder + "/" + name);
    }
  }
};

// A number with that many significant digits, its sign always shown when signed.
std::string Number(double value, int digits, bool withSign = false) {
  char text[64];
  if (withSign)
    std::snprintf(text, sizeof text, "%+.*g", digits, value);
  else
    std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}
// The most significant digits a file's number holds.
constexpr int FileDigits = AggFileDigits(AggFileKind::Unknown);

int DecimalExponent(double value) { return static_cast<int>(std::floor(std::log10(std::fabs(value)))); }

// A value of a file as its digits give it; the difference of two with the
// digits the subtraction leaves of theirs (0.2874 for 12 less 11.7126, never
// the 0.287399999999999 of the double); a per cent change with six.
std::string ValueText(double value) { return ShortestFileNumber(value, AggFileKind::Unknown); }
std::string DifferenceText(const Difference& d, bool withSign = false) {
  const double difference = d.NewValue - d.OldValue;
  const double larger = std::max(std::fabs(d.OldValue), std::fabs(d.NewValue));
  const int lost = DecimalExponent(larger) - DecimalExponent(difference);
  return Number(difference, std::clamp(FileDigits - lost, 1, FileDigits), withSign);
}
std::string PercentText(double value, bool withSign = false) { return Number(value, 6, withSign); }

std::string_view KindKey(DifferenceKind kind) {
  switch (kind) {
    case DifferenceKind::Input: return "input";
    case DifferenceKind::Result: return "result";
    case DifferenceKind::OnlyOld: return "only_old";
    case DifferenceKind::OnlyNew: return "only_new";
    default: return "kind";
  }
}

// One line a difference: "FILE: field: OLD -> NEW", "FILE: commodity
// quantity: OLD -> NEW (+DIFFERENCE, +PERCENT %)", "only in OLD: FILE".
std::string TextLine(const Difference& d, const DiffOptions& options) {
  switch (d.Kind) {
    case DifferenceKind::OnlyOld: return "only in " + options.oldPath + ": " + d.File;
    case DifferenceKind::OnlyNew: return "only in " + options.newPath + ": " + d.File;
    case DifferenceKind::Result: {
      std::string line = d.File + ": " + d.Commodity + ' ' + d.Quantity + ": " + ValueText(d.OldValue) + " -> " +
                         ValueText(d.NewValue) + " (" + DifferenceText(d, true);
      if (d.PercentChange) line += ", " + PercentText(*d.PercentChange, true) + " %";
      return line + ")";
    }
    case DifferenceKind::Kind: return d.File + ": " + d.OldText + " -> " + d.NewText;
    default: return d.File + ": " + d.Field + ": " + d.OldText + " -> " + d.NewText;
  }
}

const std::vector<std::string> CsvColumns = {"file", "kind", "field",      "commodity",     "quantity",
                                             "old",  "new",  "difference", "percent_change"};

std::vector<std::string> CsvCells(const Difference& d) {
  std::vector<std::string> cells = {d.File, std::string(KindKey(d.Kind)), d.Field, d.Commodity, d.Quantity};
  if (d.Kind == DifferenceKind::Result) {
    cells.insert(cells.end(), {ValueText(d.OldValue), ValueText(d.NewValue), DifferenceText(d),
                               d.PercentChange ? PercentText(*d.PercentChange) : std::string()});
  } else {
    cells.insert(cells.end(), {d.OldText, d.NewText, {}, {}});
  }
  return cells;
}

nlohmann::ordered_json JsonOf(const Difference& d) {
  nlohmann::ordered_json json;
  json["file"] = d.File;
  json["kind"] = KindKey(d.Kind);
  if (d.Kind == DifferenceKind::Result) {
    json["commodity"] = d.Commodity;
    json["quantity"] = d.Quantity;
    json["old"] = d.OldValue;
    json["new"] = d.NewValue;
    json["difference"] = d.NewValue - d.OldValue;
    json["percent_change"] = d.PercentChange ? nlohmann::ordered_json(*d.PercentChange) : nlohmann::ordered_json();
  } else if (d.Kind == DifferenceKind::Input || d.Kind == DifferenceKind::Kind) {
    if (d.Kind == DifferenceKind::Input) json["field"] = d.Field;
    json["old"] = d.OldText;
    json["new"] = d.NewText;
  }
  return json;
}

std::string Written(const std::vector<Difference>& differences, const DiffOptions& options) {
  std::ostringstream out;
  if (options.format == "json") {
    nlohmann::ordered_json all = nlohmann::ordered_json::array();
    for (const Difference& d : differences) all.push_back(JsonOf(d));
    out << all.dump(2) << '\n';
  } else if (options.format == "csv") {
    out << CsvLine(CsvColumns);
    for (const Difference& d : differences) out << CsvLine(CsvCells(d));
  } else {
    for (const Difference& d : differences) out << TextLine(d, options) << '\n';
  }
  return out.str();
}

// The name a pair of files given as files is shown by: the new file's own
// name, the old one's where the new one is standard input.
std::string PairName(const std::string& oldPath, const std::string& newPath) {
  return std::filesystem::path(newPath == StandardStreamName ? oldPath : newPath).filename().string();
}

int Diff(Streams& s, const DiffOptions& options) {
  RunComparison comparison{s, {}};
  if (const std::optional<std::string> refusal = StandardInputRefusal({options.oldPath, options.newPath}, true)) {
    comparison.ReportTrouble(*refusal);
    return Trouble;
  }
  const bool oldFolder = std::filesystem::is_directory(HostPath(InputDosName(s, options.oldPath)));
  const bool newFolder = std::filesystem::is_directory(HostPath(InputDosName(s, options.newPath)));
  if (oldFolder != newFolder) {
    comparison.ReportTrouble("compares two files or two folders, not a file with a folder");
    return Trouble;
  }
  if (oldFolder)
    comparison.CompareFolders(options.oldPath, options.newPath);
  else
    comparison.CompareFiles(PairName(options.oldPath, options.newPath), options.oldPath, options.newPath);
  s.out << Written(comparison.differences, options);
  if (comparison.trouble) return Trouble;
  return comparison.differences.empty() ? 0 : Differ;
}

}  // namespace

CommandWork AddDiffCommand(CLI::App& command) {
  auto options = std::make_shared<DiffOptions>();
  command.add_option("OLD", options->oldPath, "The old run: a play or aggregation data file, or a folder")->required();
  command.add_option("NEW", options->newPath, "The new run: a file of the same kind, or a folder")->required();
  command.add_option("--format", options->format, "text (default), csv or json")
      ->check(CLI::IsMember({"text", "csv", "json"}));
  return [options](Streams& s) { return Diff(s, *options); };
}
