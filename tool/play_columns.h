#pragma once
// A table of plays: one row per play data file, one column per input, named
// plainly, and the file's own name. The values are the texts the play record
// holds; a row imported is checked by the editor's rules of each field and
// of each row of fractiles.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/end/program_end.h"
#include "play/record/play_record.h"

// How a column's value is checked when a row is imported.
enum class CellRule {
  Text,            // as typed into a text field: printable characters, at most the field's length
  Units,           // the units code: 1, 2 or 3
  Real,            // a real number not below 0
  Probability,     // a real number from 0 to 1
  SubplayPercent,  // a real number above 0 up to 100
  Count,           // a whole number above 0
};

struct PlayColumn {
  std::string_view Name;
  CellRule Rule;
  std::size_t MaxLength;  // the characters the record holds
  std::string_view (*Value)(const PlayRecord& record);
  void (*Set)(PlayRecord& record, std::string_view text);
};

// The column of the file's name, first in the table.
constexpr std::string_view FileColumn = "file";
// The input columns in the table's order.
std::span<const PlayColumn> PlayColumns();
// Every column's name: the file column, then the inputs.
std::vector<std::string> PlayColumnNames();
// A table row: the file's name, then the record's values.
std::vector<std::string> PlayRow(const std::string& fileName, const PlayRecord& record);

// A value refused: the column's name and the editor's message.
struct CellRefusal {
  std::string Column;
  std::string Message;
};
// Fills the record from each input column's cell (cell gives the text of a
// column by its name) and gives back every value refused, in the order of the
// columns, each row of fractiles checked by its rule once all its cells passed.
std::vector<CellRefusal> RecordOfCells(const std::function<std::string(std::string_view column)>& cell,
                                       PlayRecord& record);

// Reads a play data file into the record as the editor loads it, without a
// check of its values. A file that does not begin with the play file tag is
// refused on line 1, one whose units code is corrupt on line 2 (failedLine).
RunFailure ReadPlayDataFile(const std::string& dosName, PlayRecord& record, int& failedLine);
