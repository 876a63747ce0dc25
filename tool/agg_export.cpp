/*
 * Turns component data files into CSV or JSON. ReadAggFileTable fills an AggFileTable, and the
 * writers then only read it, working out the conditional figures and the fractile steps afresh
 * from each commodity's block. Nothing here fills the table's Run, so the caller sets it before
 * writing; details left unset come out as empty CSV cells or JSON nulls. Each CSV header is a
 * separate call from its rows, so it has to be written once, before them.
 */
#include "tool/agg_export.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "aggregation/engine/aggregation_input.h"
#include "common/commodity.h"
#include "common/numeric/visible_text.h"
#include "pictures/exceedance_curve.h"
#include "tool/command_support.h"
#include "tool/csv_table.h"
#include "tool/json_fields.h"
#include "tool/standard_input.h"

namespace {

using Json = nlohmann::ordered_json;

std::string_view KindText(AggFileKind kind) {
  if (kind == AggFileKind::Play) return "play";
  if (kind == AggFileKind::Aggregate) return "aggregate";
  return "unknown";
}

// Every number with as many significant digits as the file's numbers have.
std::string NumberText(double value, const AggFileTable& table) { return ShortestFileNumber(value, table.Kind); }

// The file read once, as the aggregation reads a component, keeping the
// texts of its numbers; the first of them tells its kind.
void ReadTable(const std::string& dosName, AggFileTable& table) {
  // Only the units code is kept from this record; it is dropped when the read is done.
  AggregateRecord units;
  ReadComponentAndTexts(dosName, 0, units, table.Data, table.Texts);
  table.UnitsCode = units.UnitsCode;
  table.Name = table.Data.Name.str();
  // Needs the texts filled by the read above. NumberText later picks its digits by this kind, so
  // it must be set before any row is written.
  table.Kind = KindOfNumberText(table.Texts[Oil][0]);
  table.FileOnDisk = InputOnDisk(dosName);
}

// In CSV an absent text and an empty one look the same; OptionalJson keeps them apart as null and
// "".
std::string OptionalText(const std::optional<std::string>& text) { return text.value_or(""); }

Json OptionalJson(const std::optional<std::string>& text) { return text ? Json(Utf8Text(*text)) : Json(); }

// A probability of the long form and the steps' keys: 0.95, "f95"; 1, "f100"; 0.05, "f5".
std::string ProbabilityText(int percent) {
  // Dividing by 100.0 avoids integer division, and %g drops trailing zeros. No int gives more than
  // 12 characters here, so the buffer cannot cut the text short.
  char text[16];
  std::snprintf(text, sizeof text, "%g", percent / 100.0);
  return text;
}

std::string StepKey(int k) { return "f" + std::to_string(StepPercent(k)); }

}  // namespace

// The name is stored before the read, so a table whose read failed still says which file it was
// for. Its other fields may then be only partly filled, so check the returned failure before using
// them.
RunFailure ReadAggFileTable(const std::string& fileName, const std::string& dosName, AggFileTable& table) {
  table.FileName = fileName;
  return CatchRunFailure([&] { ReadTable(dosName, table); });
}

// The test is written as a negation so that a NaN probability also returns the zeros, as zero and
// negative ones do, and nothing below divides by zero.
ConditionalFigures ConditionalOf(const ComponentBlock& block) {
  ConditionalFigures figures;
  if (!(block.Prob > 0)) return figures;
  // E[X^2] = SD^2 + Mean^2 over all; given presence it is that over the probability.
  figures.Mean = block.Mean / block.Prob;
  // With Prob 0.5, Mean 10 and SD 10, the conditional mean is 20 and this is (100 + 100) / 0.5 =
  // 400. The variance is 400 - 20 * 20 = 0: the quantity is exactly 20 whenever it is present.
  const double square = (block.SD * block.SD + block.Mean * block.Mean) / block.Prob;
  // Where the variance is close to zero, rounding can leave the difference slightly negative;
  // without the floor the root would be NaN.
  figures.SD = std::sqrt(std::max(0.0, square - figures.Mean * figures.Mean));
  // Unlike the mean, fractiles can't be had by dividing by the probability, so they are read off
  // the distribution itself.
  figures.Fractiles = Exceedance(block, true).Fractiles();
  return figures;
}

// The columns must stay in the order in which WriteCsvRows pushes its cells. Nothing checks this,
// so a column added here needs its cell at the same place there.
void WriteCsvHeader(std::ostream& out) {
  std::vector<std::string> columns = {"file",       "file_on_disk",
                                      "kind",       "name",
                                      "province",   "province_number",
                                      "evaluator",  "assessment_date",
                                      "project",    "dependency",
                                      "run_number", "units_code",
                                      "commodity",  "units"};
  // BlockLineKey has to name the lines in the order BlockLines returns their values.
  for (int line = 0; line < BlockLineCount; ++line) columns.emplace_back(BlockLineKey(line));
  for (std::string_view column : {"cond_mean", "cond_sd"}) columns.emplace_back(column);
  for (std::string_view f : FiveFractileKeys) columns.push_back("cond_" + std::string(f));
  for (int k = 0; k < FractileStepCount; ++k) columns.push_back("step_" + StepKey(k));
  out << CsvLine(columns);
}

void WriteCsvRows(std::ostream& out, const AggFileTable& table) {
  const RunDetails& run = table.Run;
  // A dependency of 0 is written as a number; only an absent one leaves the cell empty.
  const std::string dependency = run.Dependency ? NumberText(*run.Dependency, table) : "";
  for (int c = 0; c < CommodityCount; ++c) {
    const ComponentBlock& block = table.Data.Blocks[c];
    std::vector<std::string> cells = {table.FileName,
                                      table.FileOnDisk,
                                      std::string(KindText(table.Kind)),
                                      table.Name,
                                      OptionalText(run.Province),
                                      OptionalText(run.ProvinceNumber),
                                      OptionalText(run.Evaluator),
                                      OptionalText(run.AssessmentDate),
                                      OptionalText(run.Project),
                                      dependency,
                                      OptionalText(run.RunNumber),
                                      std::string(1, table.UnitsCode),
                                      std::string(CommodityTable[c].Key),
                                      std::string(QuantityUnits(c, table.UnitsCode))};
    for (const double* value : BlockLines(block)) cells.push_back(NumberText(*value, table));
    const ConditionalFigures conditional = ConditionalOf(block);
    cells.push_back(NumberText(conditional.Mean, table));
    cells.push_back(NumberText(conditional.SD, table));
    for (double f : conditional.Fractiles) cells.push_back(NumberText(f, table));
    for (double step : FractilesInSteps(block)) cells.push_back(NumberText(step, table));
    out << CsvLine(cells);
  }
}

void WriteLongCsvHeader(std::ostream& out) {
  out << CsvLine({"file", "file_on_disk", "name", "commodity", "units", "quantity", "probability", "value"});
}

// Run details have no place in this form. The probability cell is filled only for fractiles and
// steps and stays empty for the other quantities.
void WriteLongCsvRows(std::ostream& out, const AggFileTable& table) {
  for (int c = 0; c < CommodityCount; ++c) {
    const std::string units(QuantityUnits(c, table.UnitsCode));
    // Every row goes through this one lambda, which keeps the cells in the order of
    // WriteLongCsvHeader.
    auto row = [&](std::string_view quantity, const std::string& probability, double value) {
      out << CsvLine({table.FileName, table.FileOnDisk, table.Name, std::string(CommodityTable[c].Key), units,
                      std::string(quantity), probability, NumberText(value, table)});
    };
    const ComponentBlock& block = table.Data.Blocks[c];
    row("mean", "", block.Mean);
    row("sd", "", block.SD);
    row("probability", "", block.Prob);
    row("cutoff", "", block.Cutoff);
    // Rounded rather than cut to an int, because a fraction times 100 can land just below the
    // whole number: 0.29 * 100 in doubles would be cut to 28.
    for (std::size_t i = 0; i < block.Fractiles.size(); ++i)
      row("fractile", ProbabilityText(static_cast<int>(std::lround(100 * FractileProbs[i]))), block.Fractiles[i]);
    const ConditionalFigures conditional = ConditionalOf(block);
    row("cond_mean", "", conditional.Mean);
    row("cond_sd", "", conditional.SD);
    for (std::size_t i = 0; i < conditional.Fractiles.size(); ++i)
      row("cond_fractile", ProbabilityText(static_cast<int>(std::lround(100 * FractileProbs[i]))),
          conditional.Fractiles[i]);
    // The steps come from the block as it stands, not from the quantity given presence.
    const FractileSteps steps = FractilesInSteps(block);
    for (int k = 0; k < FractileStepCount; ++k) row("step", ProbabilityText(StepPercent(k)), steps[k]);
  }
}

// The whole array is built in memory and written at the end, so no tables gives an empty array.
// Keys appear in the order they are assigned, since Json is the ordered type. Numbers go in as
// doubles, without NumberText.
void WriteJsonTables(std::ostream& out, const std::vector<AggFileTable>& tables) {
  Json files = Json::array();
  for (const AggFileTable& table : tables) {
    const RunDetails& run = table.Run;
    Json file;
    file["file"] = Utf8Text(table.FileName);
    file["file_on_disk"] = Utf8Text(table.FileOnDisk);
    file["kind"] = KindText(table.Kind);
    file["name"] = Utf8Text(table.Name);
    file["province"] = OptionalJson(run.Province);
    file["province_number"] = OptionalJson(run.ProvinceNumber);
    file["evaluator"] = OptionalJson(run.Evaluator);
    file["assessment_date"] = OptionalJson(run.AssessmentDate);
    file["project"] = OptionalJson(run.Project);
    file["dependency"] = run.Dependency ? Json(*run.Dependency) : Json();
    file["run_number"] = OptionalJson(run.RunNumber);
    file["units_code"] = Utf8Text(std::string(1, table.UnitsCode));
    Json commodities = Json::array();
    for (int c = 0; c < CommodityCount; ++c) {
      const ComponentBlock& block = table.Data.Blocks[c];
      // The cast relies on Blocks being indexed in the order of the Commodity values.
      Json row = CommodityJson(static_cast<Commodity>(c), table.UnitsCode);
      const auto values = BlockLines(block);
      // Relies on BlockLines giving the moments first, in the order of their keys; the loop stops
      // there because the fractiles get an object of their own.
      for (std::size_t v = 0; v < BlockMomentKeys.size(); ++v) row[std::string(BlockMomentKeys[v])] = *values[v];
      row["fractiles"] = FiveFractilesJson(block.Fractiles.data());
      const ConditionalFigures conditional = ConditionalOf(block);
      row["conditional"] = {{"mean", conditional.Mean},
                            {"sd", conditional.SD},
                            {"fractiles", FiveFractilesJson(conditional.Fractiles.data())}};
      // Starts as null and becomes an object when the first key is assigned.
      Json steps;
      const FractileSteps computed = FractilesInSteps(block);
      for (int k = 0; k < FractileStepCount; ++k) steps[StepKey(k)] = computed[k];
      row["steps"] = steps;
      commodities.push_back(row);
    }
    file["commodities"] = commodities;
    files.push_back(file);
  }
  // dump throws on text that is not valid UTF-8, which is why the file's and the report's texts
  // pass through Utf8Text above.
  out << files.dump(2) << '\n';
}
