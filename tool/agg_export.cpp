#include "tool/agg_export.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "aggregation/engine/aggregation_input.h"
#include "common/commodity.h"
#include "common/numeric/conversion.h"
#include "common/platform/files/text_files.h"

namespace {

constexpr std::size_t ValueLineLength = 255;
constexpr int PlayDigits = 15, AggregateDigits = 12;
constexpr std::array<std::string_view, 9> ValueColumns = {"mean", "sd",  "probability", "cutoff", "F95",
                                                          "F75",  "F50", "F25",         "F05"};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The digits of a number text's mantissa (before the exponent).
int MantissaDigits(std::string_view text) {
  int digits = 0;
  for (char c : text.substr(0, text.find_first_of("Ee"))) digits += c >= '0' && c <= '9';
  return digits;
}

std::string KindOfDigits(int digits) {
  if (digits == PlayDigits) return "play";
  if (digits == AggregateDigits) return "aggregate";
  return "unknown";
}

// A step printed with as many significant digits as the file's numbers have.
std::string StepText(double value, const AggFileTable& table) {
  const int digits = table.Kind == "aggregate" ? AggregateDigits : PlayDigits;
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", digits, value);
  return text;
}

// The texts of the 63 number lines, read again line by line in the file's block order.
void ReadNumberTexts(const std::string& dosName, AggFileTable& table) {
  TextReader file;
  file.Open(dosName);
  for (int line = 0; line < 3; ++line) file.ReadLine(0);
  for (Commodity c : AggFileBlockOrder)
    for (std::string& text : table.Texts[c]) text = Trimmed(file.ReadLine(ValueLineLength));
  file.Close();
}

void ReadTable(const std::string& dosName, AggFileTable& table) {
  TextReader file;
  file.Open(dosName);
  AggregateRecord units;
  bool ok = true;
  ReadComponentFile(dosName, file, 0, units, table.Data, ok);
  file.Close();
  if (!ok) FatalError("Input file \"" + dosName + "\" is corrupt");
  table.UnitsCode = units.UnitsCode;
  table.Name = table.Data.Name.str();
  ReadNumberTexts(dosName, table);
  table.Kind = KindOfDigits(MantissaDigits(table.Texts[Oil][0]));
}

// The CSV form of a text: quoted when it holds a comma, a quote or a line end.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string CommodityName(int c) { return std::string(Trimmed(CommodityTable[c].ShortLabel)); }

}  // namespace

RunFailure ReadAggFileTable(const std::string& fileName, const std::string& dosName, AggFileTable& table) {
  table.FileName = fileName;
  return CatchRunFailure([&] { ReadTable(dosName, table); });
}

void WriteCsvHeader(std::ostream& out) {
  out << "file,kind,name,commodity,units";
  for (std::string_view column : ValueColumns) out << ',' << column;
  for (int k = 0; k < FractileStepCount; ++k) out << ",F" << StepPercent(k) << " step";
  out << "\r\n";
}

void WriteCsvRows(std::ostream& out, const AggFileTable& table) {
  for (int c = 0; c < CommodityCount; ++c) {
    out << CsvField(table.FileName) << ',' << table.Kind << ',' << CsvField(table.Name) << ',' << CommodityName(c)
        << ',' << QuantityUnits(c, table.UnitsCode);
    for (const std::string& text : table.Texts[c]) out << ',' << text;
    for (double step : FractilesInSteps(table.Data.Blocks[c])) out << ',' << StepText(step, table);
    out << "\r\n";
  }
}

void WriteJsonTables(std::ostream& out, const std::vector<AggFileTable>& tables) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const AggFileTable& table : tables) {
    nlohmann::ordered_json file;
    file["file"] = table.FileName;
    file["kind"] = table.Kind;
    file["name"] = table.Name;
    file["units_code"] = std::string(1, table.UnitsCode);
    nlohmann::ordered_json commodities = nlohmann::ordered_json::array();
    for (int c = 0; c < CommodityCount; ++c) {
      const ComponentBlock& block = table.Data.Blocks[c];
      nlohmann::ordered_json row;
      row["commodity"] = CommodityName(c);
      row["units"] = QuantityUnits(c, table.UnitsCode);
      const double values[9] = {block.Mean,         block.SD,           block.Prob,
                                block.Cutoff,       block.Fractiles[0], block.Fractiles[1],
                                block.Fractiles[2], block.Fractiles[3], block.Fractiles[4]};
      for (int v = 0; v < 9; ++v) row[std::string(ValueColumns[v])] = values[v];
      nlohmann::ordered_json steps;
      const FractileSteps computed = FractilesInSteps(block);
      for (int k = 0; k < FractileStepCount; ++k) steps["F" + std::to_string(StepPercent(k))] = computed[k];
      row["steps"] = steps;
      commodities.push_back(row);
    }
    file["commodities"] = commodities;
    files.push_back(file);
  }
  out << files.dump(2) << '\n';
}
