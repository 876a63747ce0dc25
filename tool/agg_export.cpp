#include "tool/agg_export.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "aggregation/engine/aggregation_input.h"
#include "common/commodity.h"
#include "common/numeric/visible_text.h"
#include "tool/command_support.h"
#include "tool/csv_table.h"

namespace {

constexpr std::array<std::string_view, BlockLineCount> ValueColumns = {"mean", "sd",  "probability", "cutoff", "F95",
                                                                       "F75",  "F50", "F25",         "F05"};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string_view KindText(AggFileKind kind) {
  if (kind == AggFileKind::Play) return "play";
  if (kind == AggFileKind::Aggregate) return "aggregate";
  return "unknown";
}

// A step printed with as many significant digits as the file's numbers have.
std::string StepText(double value, const AggFileTable& table) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", AggFileDigits(table.Kind), value);
  return text;
}

// The file read once, as the aggregation reads a component, keeping the
// texts of its numbers; the first of them tells its kind.
void ReadTable(const std::string& dosName, AggFileTable& table) {
  AggregateRecord units;
  ReadComponentAndTexts(dosName, 0, units, table.Data, table.Texts);
  table.UnitsCode = units.UnitsCode;
  table.Name = table.Data.Name.str();
  table.Kind = KindOfNumberText(table.Texts[Oil][0]);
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
    out << CsvField(table.FileName) << ',' << KindText(table.Kind) << ',' << CsvField(table.Name) << ','
        << CommodityName(c) << ',' << QuantityUnits(c, table.UnitsCode);
    for (const std::string& text : table.Texts[c]) out << ',' << text;
    for (double step : FractilesInSteps(table.Data.Blocks[c])) out << ',' << StepText(step, table);
    out << "\r\n";
  }
}

void WriteJsonTables(std::ostream& out, const std::vector<AggFileTable>& tables) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const AggFileTable& table : tables) {
    nlohmann::ordered_json file;
    file["file"] = Utf8Text(table.FileName);
    file["kind"] = KindText(table.Kind);
    file["name"] = Utf8Text(table.Name);
    file["units_code"] = Utf8Text(std::string(1, table.UnitsCode));
    nlohmann::ordered_json commodities = nlohmann::ordered_json::array();
    for (int c = 0; c < CommodityCount; ++c) {
      const ComponentBlock& block = table.Data.Blocks[c];
      nlohmann::ordered_json row;
      row["commodity"] = CommodityName(c);
      row["units"] = QuantityUnits(c, table.UnitsCode);
      const auto values = BlockLines(block);
      for (std::size_t v = 0; v < values.size(); ++v) row[std::string(ValueColumns[v])] = *values[v];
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
