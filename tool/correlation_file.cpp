/*
 * Turns the text of a correlation file into a full symmetric matrix in the control file's
 * component order, or into a list of refusals that say where it fails. ParseCorrelationTable
 * splits the text into rows, picks the form by the header row and passes on to ParseGroups or
 * ParseMatrix. Both report through one TableCheck, which looks up components, reads correlations
 * and appends to the caller's list of refusals. A faulty row or cell is skipped and reading goes
 * on, so that one run can report many faults; the matrix is therefore only fit for use when the
 * list is empty.
 */
#include "tool/correlation_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>

#include "common/numeric/conversion.h"
#include "common/platform/files/dos_names.h"
#include "tool/command_support.h"
#include "tool/csv_table.h"

namespace {

// The words that stand for correlations.
struct CorrelationWord {
  std::string_view Word;
  double Correlation;
};
// The words must be in capitals here, because a cell is put in capitals before it is compared; the
// column names below follow the same rule.
constexpr std::array<CorrelationWord, 3> CorrelationWords = {{{"HIGH", 0.9}, {"MEDIUM", 0.6}, {"LOW", 0.3}}};

constexpr std::array<std::string_view, 3> GroupColumns = {"COMPONENT", "GROUP", "CORRELATION"};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string UpperCase(std::string text) {
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold for characters outside ASCII.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The cell of a row, empty beyond its last.
std::string CellOf(const CsvRow& row, std::size_t column) {
  return column < row.size() ? Trimmed(row[column]) : std::string();
}

bool EmptyRow(const CsvRow& row) {
  // A row without cells counts as empty too, since all_of is true for an empty range.
  return std::all_of(row.begin(), row.end(), [](const std::string& cell) { return Trimmed(cell).empty(); });
}

// The number of cells up to the last that is not empty.
std::size_t UsedCells(const CsvRow& row) {
  // Trailing empty cells, such as a spreadsheet may write, do not count: "a,b,," has two used
  // cells. Empty cells before the last filled one do count.
  std::size_t used = row.size();
  while (used > 0 && Trimmed(row[used - 1]).empty()) --used;
  return used;
}

// The check of one table: the refusals so far and the components by the
// name their files complete to.
class TableCheck {
 public:
  // Keeps references to both vectors, which must outlive the check. Each name is filed under its
  // key with every place it has, so a name listed twice is noticed when a cell refers to it and
  // not before.
  TableCheck(const std::vector<std::string>& names, std::vector<CorrelationRefusal>& refusals)
      : names_(names), refusals_(refusals) {
    for (std::size_t i = 0; i < names.size(); ++i) places_[Key(names[i])].push_back(i);
  }

  void Refuse(int row, int column, std::string message) { refusals_.push_back({row, column, std::move(message)}); }

  // The component a cell names, if it names one the correlations can tell
  // from the others.
  std::optional<std::size_t> Component(const std::string& name, int row, int column) {
    if (name.empty()) {
      Refuse(row, column, "No component named");
      return std::nullopt;
    }
    // The lookup goes by key, so a cell may spell the name differently from the control file as
    // long as both lead to the same key.
    const auto found = places_.find(Key(name));
    if (found == places_.end()) {
      Refuse(row, column, Quoted(name) + " is no component of the control file");
      return std::nullopt;
    }
    if (found->second.size() > 1) {
      Refuse(row, column,
             Quoted(name) + " is listed " + std::to_string(found->second.size()) +
                 " times in the control file: its correlations cannot be told apart");
      return std::nullopt;
    }
    return found->second.front();
  }

  // The correlation of a cell, refused unless it is a number from -1 to 1 or a word.
  std::optional<double> Correlation(const std::string& text, int row, int column) {
    // The words are tried before the number, in either case of letters: "Medium" gives 0.6. The
    // limits -1 and 1 themselves are accepted.
    for (const CorrelationWord& w : CorrelationWords)
      if (UpperCase(text) == w.Word) return w.Correlation;
    double value = 0;
    if (!ConvertReal(text, value)) {
      Refuse(row, column, "Not a correlation: " + Quoted(text) + " (a number from -1 to 1, high, medium or low)");
      return std::nullopt;
    }
    if (value < -1 || value > 1) {
      Refuse(row, column, "Correlation " + text + " lies outside -1 to 1");
      return std::nullopt;
    }
    return value;
  }

  const std::string& NameOf(std::size_t component) const { return names_[component]; }
  std::size_t Count() const { return names_.size(); }
  // Looks at the whole shared list, which ParseCorrelationTable clears at its start, so it tells
  // whether this table has had a refusal so far.
  bool Refused() const { return !refusals_.empty(); }

 private:
  // A component's name as the file it names: its DOS name, either slash a separator.
  static std::string Key(const std::string& name) {
    // The same function must make the keys that are stored and those that are looked up; a change
    // to only one side would leave components unfound.
    std::string key = CompletedDosName(name);
    std::replace(key.begin(), key.end(), '/', '\\');
    return key;
  }

  const std::vector<std::string>& names_;
  std::vector<CorrelationRefusal>& refusals_;
  std::map<std::string, std::vector<std::size_t>> places_;
};

// The starting point of both forms: ones on the diagonal and zeros elsewhere, so a pair that no
// group sets stays independent.
CorrelationMatrix Identity(std::size_t n) {
  CorrelationMatrix m(n, std::vector<double>(n, 0));
  for (std::size_t i = 0; i < n; ++i) m[i][i] = 1;
  return m;
}

bool IsGroupHeader(const CsvRow& header) {
  // Asks for exactly these three columns in this order, in any case of letters. Any other header,
  // even one with a column misspelt, is read as a matrix header.
  if (UsedCells(header) != GroupColumns.size()) return false;
  for (std::size_t c = 0; c < GroupColumns.size(); ++c)
    if (UpperCase(CellOf(header, c)) != GroupColumns[c]) return false;
  return true;
}

// Cells count from 0 in the code and from 1 in a refusal.
int ColumnNumber(std::size_t cell) { return static_cast<int>(cell) + 1; }

// The cells after the last the table has columns for must be empty.
bool WithinColumns(const CsvRow& row, std::size_t columns, int rowNumber, TableCheck& check) {
  if (UsedCells(row) <= columns) return true;
  // Points at the last filled cell: a group row "a,b,0.5,x" is refused at column 4.
  check.Refuse(rowNumber, ColumnNumber(UsedCells(row) - 1), "A cell beyond the header's columns");
  return false;
}

void ParseGroups(const std::vector<CsvRow>& rows, TableCheck& check, CorrelationInput& input) {
  input.InGroups = true;
  // Holds the row on which each component was listed; 0 can stand for none because data rows start
  // at 2.
  std::vector<int> listedOn(check.Count(), 0);
  // Runs parallel to input.Groups, so an entry must be added to both together.
  std::vector<int> groupRow;  // the row of each group's first member
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const int rowNumber = static_cast<int>(r) + 1;
    if (EmptyRow(row) || !WithinColumns(row, GroupColumns.size(), rowNumber, check)) continue;
    const std::optional<std::size_t> component = check.Component(CellOf(row, 0), rowNumber, 1);
    if (!component) continue;
    if (listedOn[*component] != 0) {
      check.Refuse(
          rowNumber, 1,
          Quoted(check.NameOf(*component)) + " is listed on row " + std::to_string(listedOn[*component]) + " already");
      continue;
    }
    // Noted before the group and its correlation are looked at, so a second row for the component
    // is refused even if this one names no group or turns out faulty.
    listedOn[*component] = rowNumber;
    const std::string group = CellOf(row, 1), text = CellOf(row, 2);
    // A component with neither group nor correlation is valid and simply stays independent.
    if (group.empty()) {
      if (!text.empty()) check.Refuse(rowNumber, 3, "A correlation without a group");
      continue;
    }
    if (text.empty()) {
      check.Refuse(rowNumber, 3, "No correlation for the group " + Quoted(group));
      continue;
    }
    const std::optional<double> correlation = check.Correlation(text, rowNumber, 3);
    if (!correlation) continue;
    // Group names match in any case of letters; the group keeps the spelling of its first row.
    auto same = std::find_if(input.Groups.begin(), input.Groups.end(),
                             [&](const CorrelationGroup& g) { return UpperCase(g.Name) == UpperCase(group); });
    if (same == input.Groups.end()) {
      input.Groups.push_back({group, *correlation, {}});
      groupRow.push_back(rowNumber);
      // push_back may move the groups in memory and invalidate the iterator, so it is set anew to
      // the group just added.
      same = input.Groups.end() - 1;
    } else if (same->Correlation != *correlation) {
      check.Refuse(rowNumber, 3,
                   "The group " + Quoted(group) + " has the correlation " + text + " here and another on row " +
                       std::to_string(groupRow[static_cast<std::size_t>(same - input.Groups.begin())]));
      continue;
    }
    same->Members.push_back(*component);
  }
  // Done once all rows are read and the member lists are complete. Both orders of a pair are
  // visited, which keeps the matrix symmetric: three members at 0.6 set six entries, and a single
  // member sets none. A component joins at most one group, so no group overwrites another's
  // entries.
  for (const CorrelationGroup& g : input.Groups)
    for (std::size_t a : g.Members)
      for (std::size_t b : g.Members)
        if (a != b) input.Matrix[a][b] = g.Correlation;
}

// Where each entry of a matrix stands in the table (row 0 for none given).
struct EntryPlace {
  int Row = 0, Column = 0;
};

// Makes the matrix symmetric from the cells given, and expects a table without refusals so far. A
// pair given once is copied to its mirror entry; a pair given twice must agree exactly.
void CheckPairs(TableCheck& check, const std::vector<std::vector<EntryPlace>>& places, CorrelationInput& input) {
  CorrelationMatrix& m = input.Matrix;
  for (std::size_t i = 0; i < m.size(); ++i)
    for (std::size_t j = i + 1; j < m.size(); ++j) {
      const EntryPlace& upper = places[i][j];
      const EntryPlace& lower = places[j][i];
      // The places decide here and not the values, because an entry of 0 may have been given as 0
      // or not at all.
      if (upper.Row == 0 && lower.Row == 0) {
        check.Refuse(0, 0,
                     "No correlation of " + Quoted(check.NameOf(i)) + " and " + Quoted(check.NameOf(j)) +
                         " in either of their cells");
      } else if (upper.Row == 0) {
        m[i][j] = m[j][i];
      } else if (lower.Row == 0) {
        m[j][i] = m[i][j];
      } else if (m[i][j] != m[j][i]) {
        // The refusal goes to the cell that comes later in the table. With 0.5 at row 2, column 4
        // and 0.6 at row 4, column 2, it stands at row 4, column 2 and names the other.
        const EntryPlace& later = std::max(upper, lower, [](const EntryPlace& a, const EntryPlace& b) {
          return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
        });
        // Comparing addresses works because std::max returns a reference to one of its two
        // arguments, not a copy.
        const EntryPlace& earlier = &later == &upper ? lower : upper;
        check.Refuse(later.Row, later.Column,
                     "Not symmetric: the correlation of " + Quoted(check.NameOf(i)) + " and " +
                         Quoted(check.NameOf(j)) + " differs from that on row " + std::to_string(earlier.Row) +
                         ", column " + std::to_string(earlier.Column));
      }
    }
}

// The components that a matrix's header names, by column (none for the first).
std::vector<std::optional<std::size_t>> MatrixColumns(const CsvRow& header, TableCheck& check) {
  // The first entry stays empty, as that column holds the row names. An entry is also empty where
  // its heading was refused, and ParseMatrix then passes over the cells below it.
  std::vector<std::optional<std::size_t>> columns(UsedCells(header));
  std::vector<bool> named(check.Count(), false);
  for (std::size_t c = 1; c < columns.size(); ++c) {
    columns[c] = check.Component(CellOf(header, c), 1, ColumnNumber(c));
    if (!columns[c]) continue;
    if (named[*columns[c]]) {
      check.Refuse(1, ColumnNumber(c), Quoted(check.NameOf(*columns[c])) + " heads two columns");
      // Dropping the second column keeps its cells from overwriting those of the first.
      columns[c].reset();
      continue;
    }
    named[*columns[c]] = true;
  }
  for (std::size_t i = 0; i < check.Count(); ++i)
    if (!named[i]) check.Refuse(1, 0, "No column for the component " + Quoted(check.NameOf(i)));
  return columns;
}

void ParseMatrix(const std::vector<CsvRow>& rows, TableCheck& check, CorrelationInput& input) {
  const std::vector<std::optional<std::size_t>> columns = MatrixColumns(rows[0], check);
  // Every place starts at row 0, not given, and is set only for entries off the diagonal that were
  // read without fault.
  std::vector<std::vector<EntryPlace>> places(check.Count(), std::vector<EntryPlace>(check.Count()));
  std::vector<int> rowOf(check.Count(), 0);
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    const int rowNumber = static_cast<int>(r) + 1;
    if (EmptyRow(row) || !WithinColumns(row, columns.size(), rowNumber, check)) continue;
    const std::optional<std::size_t> i = check.Component(CellOf(row, 0), rowNumber, 1);
    if (!i) continue;
    if (rowOf[*i] != 0) {
      check.Refuse(rowNumber, 1, Quoted(check.NameOf(*i)) + " has a row already: row " + std::to_string(rowOf[*i]));
      continue;
    }
    rowOf[*i] = rowNumber;
    for (std::size_t c = 1; c < columns.size(); ++c) {
      const std::string text = CellOf(row, c);
      // An empty cell is no fault yet, since the mirror cell may give the pair; CheckPairs decides
      // that once all rows are in.
      if (!columns[c] || text.empty()) continue;
      const std::size_t j = *columns[c];
      const std::optional<double> correlation = check.Correlation(text, rowNumber, ColumnNumber(c));
      if (!correlation) continue;
      // The diagonal is already 1 from Identity, so a given 1 is only confirmed and nothing is
      // stored.
      if (i == j) {
        if (*correlation != 1) check.Refuse(rowNumber, ColumnNumber(c), "The diagonal holds 1, not " + text);
        continue;
      }
      input.Matrix[*i][j] = *correlation;
      places[*i][j] = {rowNumber, ColumnNumber(c)};
    }
  }
  for (std::size_t i = 0; i < check.Count(); ++i)
    if (rowOf[i] == 0) check.Refuse(0, 0, "No row for the component " + Quoted(check.NameOf(i)));
  // Pairs are checked only in a table without faults so far; otherwise one missing row or
  // unreadable cell could bring a string of further refusals that merely follow from it.
  if (!check.Refused()) CheckPairs(check, places, input);
}

}  // namespace

void ParseCorrelationTable(std::string_view text, const std::vector<std::string>& componentNames,
                           CorrelationInput& input, std::vector<CorrelationRefusal>& refusals) {
  // Both outputs are reset first, so the caller may reuse them. The identity matrix must be in
  // place before parsing, because the parsers write only single entries into it.
  refusals.clear();
  input = CorrelationInput{};
  input.Matrix = Identity(componentNames.size());
  std::vector<CsvRow> rows;
  int faultRow = 0;
  if (!ParseCsv(text, rows, faultRow)) {
    refusals.push_back({faultRow, 0, "A quote out of place: not a table of comma-separated values"});
    return;
  }
  while (!rows.empty() && EmptyRow(rows.back())) rows.pop_back();
  if (rows.empty()) {
    refusals.push_back({0, 0, "An empty file: no header row"});
    return;
  }
  // Made only after the refusals above, which need no component; from here on the faults go into
  // the same list through the check.
  TableCheck check(componentNames, refusals);
  if (IsGroupHeader(rows[0]))
    ParseGroups(rows, check, input);
  else
    ParseMatrix(rows, check, input);
}

void ReadCorrelationFile(const std::string& dosName, const std::vector<std::string>& componentNames,
                         CorrelationInput& input, std::vector<CorrelationRefusal>& refusals) {
  ParseCorrelationTable(ReadTableText(dosName), componentNames, input, refusals);
}
