/*
 * Compares two runs already read into memory and appends one Difference for each value that
 * differs. Play records are walked column by column, each pair judged by SameInput; aggregation
 * tables give their name and units first, then their numbers block by block. Both functions only
 * append, so a caller can gather many pairs of files in one list.
 */
#include "tool/file_diff.h"

#include <array>
#include <cmath>
#include <string_view>

#include "common/commodity.h"
#include "common/numeric/conversion.h"
#include "tool/json_fields.h"
#include "tool/play_columns.h"

namespace {

// Columns under the Text or Units rule compare character by character, so 1 and 1.0 differ there.
// In the others a text that does not convert sends the pair back to the comparison of texts.
bool SameInput(const PlayColumn& column, std::string_view oldText, std::string_view newText) {
  double oldValue = 0, newValue = 0;
  if (column.Rule != CellRule::Text && column.Rule != CellRule::Units && ConvertReal(oldText, oldValue) &&
      ConvertReal(newText, newValue))
    return oldValue == newValue;
  return oldText == newText;
}

Difference InputDifference(const std::string& file, std::string_view field, std::string oldText, std::string newText) {
  Difference difference;
  difference.File = file;
  difference.Kind = DifferenceKind::Input;
  difference.Field = field;
  difference.OldText = std::move(oldText);
  difference.NewText = std::move(newText);
  return difference;
}

}  // namespace

void PlayDifferences(const std::string& file, const PlayRecord& oldPlay, const PlayRecord& newPlay,
                     std::vector<Difference>& differences) {
  for (const PlayColumn& column : PlayColumns()) {
    const std::string_view oldText = column.Value(oldPlay), newText = column.Value(newPlay);
    if (!SameInput(column, oldText, newText))
      differences.push_back(InputDifference(file, column.Name, std::string(oldText), std::string(newText)));
  }
}

void AggDifferences(const std::string& file, const AggFileTable& oldTable, const AggFileTable& newTable,
                    std::vector<Difference>& differences) {
  if (oldTable.Name != newTable.Name)
    differences.push_back(InputDifference(file, "name", oldTable.Name, newTable.Name));
  if (oldTable.UnitsCode != newTable.UnitsCode)
    differences.push_back(
        InputDifference(file, "units", std::string(1, oldTable.UnitsCode), std::string(1, newTable.UnitsCode)));
  for (int c = 0; c < CommodityCount; ++c) {
    // Both lists are walked with one index, which relies on BlockLines giving the same quantities
    // in the same order for either block.
    const auto oldValues = BlockLines(oldTable.Data.Blocks[c]), newValues = BlockLines(newTable.Data.Blocks[c]);
    for (std::size_t q = 0; q < oldValues.size(); ++q) {
      const double oldValue = *oldValues[q], newValue = *newValues[q];
      // Exact, without a tolerance: the smallest change counts.
      if (oldValue == newValue) continue;
      Difference difference;
      difference.File = file;
      difference.Kind = DifferenceKind::Result;
      difference.Commodity = CommodityTable[c].Key;
      difference.Quantity = BlockLineKey(q);
      difference.OldValue = oldValue;
      difference.NewValue = newValue;
      // Dividing by the magnitude keeps the sign that of the change: from -50 to -40 is 10 / 50 *
      // 100 = +20, not -20.
      if (oldValue != 0) difference.PercentChange = (newValue - oldValue) / std::fabs(oldValue) * 100;
      differences.push_back(difference);
    }
  }
}
