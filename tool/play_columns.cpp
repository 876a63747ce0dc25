/*
 * Treats a play as a row of a table: Columns gives each input a name, a rule, a greatest length
 * and a pair of functions that read and set it in a PlayRecord. PlayRow walks the columns to write
 * a row; RecordOfCells walks them to fill a record from cells, judging first each cell, then the
 * rows of fractiles, and returns the refusals. PlayColumnNames follows the same order, so header
 * and values line up. ReadPlayDataFile fills a record from a file instead.
 */
#include "tool/play_columns.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>
#include <utility>

#include "common/commodity.h"
#include "common/constants.h"
#include "common/numeric/conversion.h"
#include "common/platform/files/text_files.h"
#include "play/record/play_data_file.h"
#include "play/record/play_rules.h"
#include "tool/command_support.h"
#include "tool/input_files.h"

namespace {

// A column of one text of the record.
template <auto Member>
constexpr PlayColumn Column(std::string_view name, CellRule rule) {
  using Field = std::remove_cvref_t<decltype(std::declval<PlayRecord&>().*Member)>;
  // Member is a template argument, so the lambdas need no captures and the column can be a
  // compile-time constant.
  return {name, rule, Field::MaxLength, [](const PlayRecord& record) -> std::string_view { return record.*Member; },
          [](PlayRecord& record, std::string_view text) { record.*Member = text; }};
}

// A column of fractile i of a seven-fractile row.
template <auto Row, std::size_t I>
constexpr PlayColumn Fractile(std::string_view name, CellRule rule) {
  return {name, rule, FractileText::MaxLength,
          [](const PlayRecord& record) -> std::string_view { return (record.*Row)[I]; },
          [](PlayRecord& record, std::string_view text) { (record.*Row)[I] = text; }};
}

// The units code is a single char, so the view covers that char within the record. Setting it
// takes front(), which needs a text that is not empty; CellMessage sees to that by accepting only
// one character.
constexpr PlayColumn UnitsColumn = {"units", CellRule::Units, 1,
                                    [](const PlayRecord& record) { return std::string_view(&record.UnitsCode, 1); },
                                    [](PlayRecord& record, std::string_view text) { record.UnitsCode = text.front(); }};

// The NGL ratios are named after the commodities they give.
static_assert(CommodityTable[NglNa].Key == "nglna" && CommodityTable[NglAd].Key == "nglad");

using R = PlayRecord;
constexpr CellRule Real = CellRule::Real, Count = CellRule::Count, Probability = CellRule::Probability;

// The identification as screen 1 shows it, then the numbers in the order of
// the play data file's lines.
constexpr std::array Columns = {
    Column<&R::PlayName>("play", CellRule::Text),
    Column<&R::ProvinceName>("province", CellRule::Text),
    Column<&R::ProvinceNumber>("province_number", CellRule::Text),
    Column<&R::Evaluator>("evaluator", CellRule::Text),
    Column<&R::AssessDate>("assessment_date", CellRule::Text),
    UnitsColumn,
    Column<&R::ProbSource>("prob_hydrocarbon_source", Probability),
    Column<&R::ProbTiming>("prob_timing", Probability),
    Column<&R::ProbMigration>("prob_migration", Probability),
    Column<&R::ProbFacies>("prob_reservoir_facies", Probability),
    Column<&R::ProbCondHC>("prob_accumulation", Probability),
    Column<&R::ProbGas>("prob_gas", Probability),
    Fractile<&R::OilSize, 0>("oil_size_f100", Real),
    Fractile<&R::OilSize, 1>("oil_size_f95", Real),
    Fractile<&R::OilSize, 2>("oil_size_f75", Real),
    Fractile<&R::OilSize, 3>("oil_size_f50", Real),
    Fractile<&R::OilSize, 4>("oil_size_f25", Real),
    Fractile<&R::OilSize, 5>("oil_size_f05", Real),
    Fractile<&R::OilSize, 6>("oil_size_f0", Real),
    Fractile<&R::GasSize, 0>("gas_size_f100", Real),
    Fractile<&R::GasSize, 1>("gas_size_f95", Real),
    Fractile<&R::GasSize, 2>("gas_size_f75", Real),
    Fractile<&R::GasSize, 3>("gas_size_f50", Real),
    Fractile<&R::GasSize, 4>("gas_size_f25", Real),
    Fractile<&R::GasSize, 5>("gas_size_f05", Real),
    Fractile<&R::GasSize, 6>("gas_size_f0", Real),
    Column<&R::OilDepthF100>("oil_depth_f100", Real),
    Column<&R::OilDepthF50>("oil_depth_f50", Real),
    Column<&R::OilDepthF0>("oil_depth_f0", Real),
    Column<&R::GasDepthF100>("gas_depth_f100", Real),
    Column<&R::GasDepthF50>("gas_depth_f50", Real),
    Column<&R::GasDepthF0>("gas_depth_f0", Real),
    Fractile<&R::NumAccum, 0>("count_f100", Count),
    Fractile<&R::NumAccum, 1>("count_f95", Count),
    Fractile<&R::NumAccum, 2>("count_f75", Count),
    Fractile<&R::NumAccum, 3>("count_f50", Count),
    Fractile<&R::NumAccum, 4>("count_f25", Count),
    Fractile<&R::NumAccum, 5>("count_f05", Count),
    Fractile<&R::NumAccum, 6>("count_f0", Count),
    Column<&R::GasOilRatio>("gas_oil_ratio", Real),
    Column<&R::NglNaRatio>("nglna_ratio", Real),
    Column<&R::NglAdRatio>("nglad_ratio", Real),
    Column<&R::SubplayPct>("subplay_percent", CellRule::SubplayPercent),
    Column<&R::OilCutoff>("oil_cutoff", Real),
    Column<&R::GasCutoff>("gas_cutoff", Real),
};

// A row of fractiles: the column of its first cell (the others follow it in
// the table), its cells in the record and its rule.
struct FractileRowRule {
  // The columns of a row must stay side by side in Columns, in the order of its cells: a cell's
  // column is found by adding its place to the index of this one.
  std::string_view FirstColumn;
  RowCells (*Cells)(PlayRecord& record);
  RowRefusal (*Rule)(const RowCells& cells);
};

// These rules turn the cells into numbers, so they are applied only to rows in which no cell was
// refused.
RowRefusal SizeRule(const RowCells& cells) { return SizeRowRefusal(RealValues(cells)); }
RowRefusal DepthRule(const RowCells& cells) { return NonDecreasingRefusal(RealValues(cells)); }
RowRefusal CountRule(const RowCells& cells) { return NonDecreasingRefusal(WholeValues(cells)); }

constexpr FractileRowRule FractileRowRules[] = {
    {"oil_size_f100", OilSizeCells, SizeRule},    {"gas_size_f100", GasSizeCells, SizeRule},
    {"oil_depth_f100", OilDepthCells, DepthRule}, {"gas_depth_f100", GasDepthCells, DepthRule},
    {"count_f100", NumAccumCells, CountRule},
};

std::size_t ColumnIndex(std::string_view name) {
  for (std::size_t i = 0; i < Columns.size(); ++i)
    if (Columns[i].Name == name) return i;
  // The table's size means that no column has the name; each name in FractileRowRules must
  // therefore match one in Columns.
  return Columns.size();
}

std::string TooLong(std::size_t maxLength) { return "More than " + std::to_string(maxLength) + " characters"; }

// The characters the editor's fields take: the printable ones of ASCII.
bool Printable(std::string_view text) {
  // Tabs, line breaks and the bytes of UTF-8 beyond ASCII all fall outside this range, whether
  // char is signed (below the blank) or unsigned (above the tilde). An empty text passes.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// The refusal of a number as the field input routine and the field's further check give it.
std::string_view NumberRefusal(CellRule rule, std::string_view text) {
  // Counts have a check of their own. The other rules ask for a real number first, so the
  // probability and percentage checks see only a text that is one.
  if (rule == CellRule::Count) return WholeNumberRefusal(text, false);
  const std::string_view real = RealNumberRefusal(text);
  if (!real.empty()) return real;
  if (rule == CellRule::Probability) return ProbabilityRefusal(text);
  if (rule == CellRule::SubplayPercent) return SubplayPercentRefusal(text);
  return {};
}

// The message of a refused cell (empty when accepted); text becomes the value
// the record takes: a number trimmed of blanks, as the editor trims it.
std::string CellMessage(const PlayColumn& column, std::string& text) {
  // A units code is not trimmed, so "1" with a blank beside it is refused for its size of 2.
  if (column.Rule == CellRule::Units)
    return text.size() == 1 && IsUnitsCode(text[0]) ? std::string() : "Units code must be 1, 2 or 3";
  // Trimming comes before the length check, so blanks around a number take none of its room, while
  // those of a text are kept and counted.
  if (column.Rule != CellRule::Text) TrimBlanks(text);
  if (text.size() > column.MaxLength) return TooLong(column.MaxLength);
  if (column.Rule != CellRule::Text) return std::string(NumberRefusal(column.Rule, text));
  return Printable(text) ? std::string() : "Printable ASCII characters only";
}

}  // namespace

std::span<const PlayColumn> PlayColumns() { return Columns; }

std::vector<std::string> PlayColumnNames() {
  std::vector<std::string> names = {std::string(FileColumn)};
  for (const PlayColumn& column : Columns) names.emplace_back(column.Name);
  return names;
}

// The texts go out as the record holds them, without reformatting, and the file name comes first
// to match FileColumn in the header.
std::vector<std::string> PlayRow(const std::string& fileName, const PlayRecord& record) {
  std::vector<std::string> row = {fileName};
  for (const PlayColumn& column : Columns) row.emplace_back(column.Value(record));
  return row;
}

std::vector<CellRefusal> RecordOfCells(const std::function<std::string(std::string_view column)>& cell,
                                       PlayRecord& record) {
  std::vector<std::pair<std::size_t, std::string>> refused;  // by column index
  std::vector<bool> cellRefused(Columns.size(), false);
  for (std::size_t i = 0; i < Columns.size(); ++i) {
    // The cell is asked for by column name, so the caller's own columns may stand in another order
    // than the table's.
    std::string text = cell(Columns[i].Name);
    std::string message = CellMessage(Columns[i], text);
    if (message.empty()) {
      // Only an accepted cell is stored; a refused one leaves its field in the record as it was.
      Columns[i].Set(record, text);
    } else {
      refused.emplace_back(i, std::move(message));
      cellRefused[i] = true;
    }
  }
  for (const FractileRowRule& row : FractileRowRules) {
    const RowCells cells = row.Cells(record);
    const std::size_t first = ColumnIndex(row.FirstColumn);
    // A row with a refused cell is not judged: the record still has the earlier value in that
    // place, and comparing it with its neighbours would give a misleading second message.
    if (std::any_of(cellRefused.begin() + static_cast<std::ptrdiff_t>(first),
                    cellRefused.begin() + static_cast<std::ptrdiff_t>(first + cells.size()), [](bool b) { return b; }))
      continue;
    const RowRefusal refusal = row.Rule(cells);
    // Cell is the place within the row: 2 in the row that starts at oil_size_f100 is the column
    // oil_size_f75.
    if (!refusal.Message.empty()) refused.emplace_back(first + refusal.Cell, std::string(refusal.Message));
  }
  // Rows are judged after all the cells, so a refused gas_cutoff is found before a fault among the
  // oil sizes; sorting by column index puts the messages back in the table's order.
  std::stable_sort(refused.begin(), refused.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CellRefusal> refusals;
  for (auto& [index, message] : refused) refusals.push_back({std::string(Columns[index].Name), std::move(message)});
  return refusals;
}

RunFailure ReadPlayDataFile(const std::string& dosName, PlayRecord& record, int& failedLine) {
  failedLine = 0;
  return CatchRunFailure([&] {
    // For a file that cannot be opened RequireKind returns without ending the run, and the opening
    // below then reports the failure.
    RequireKind(dosName, {FileKind::Play});
    TextReader file;
    file.Open(dosName);
    // Set before the record is read and cleared after it, so a failure that leaves the lambda in
    // between keeps 2 for the caller's message, while one from the kind check or the opening keeps
    // 0.
    failedLine = 2;
    if (!ReadPlayRecord(file, record)) EndWith(Refusal("Units code is corrupt - file unusable"));
    failedLine = 0;
  });
}
