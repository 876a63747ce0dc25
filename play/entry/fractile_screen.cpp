#include <string>
#include <vector>

#include "common/fields/fields.h"
#include "common/numeric/formatting.h"
#include "common/platform/console/console.h"
#include "common/screen/screen_helpers.h"
#include "play/entry/play_fields.h"
#include "play/entry/play_screens.h"
#include "play/entry/screen_labels.h"
#include "play/record/play_rules.h"

namespace {

constexpr int FirstColumn = 14;  // the F100 cells
// Both kinds of row end here, as 14 + 6 * 9 and 14 + 2 * 27 are both 68, so one test finds the
// last cell of either.
constexpr int LastColumn = 68;   // the F0 cells
constexpr int SevenStep = 9;     // cell i of a seven-fractile row is at column 9i + 5
// Three times SevenStep, which puts the depth cells at columns 14, 41 and 68, under F100, F50 and
// F0.
constexpr int DepthStep = 27;    // cell i of a depth row is at column 27i - 13
constexpr int CellWidth = 8;
constexpr int OilSizeRow = 6, GasSizeRow = 8, NumAccumRow = 14;
constexpr unsigned char Block = 219;

// Gives the integer input the same parameters as EditRealField, so that both fit the input member
// of FractileRow.
void EditCountCell(int x, int y, int width, std::string& text, int& key) {
  EditIntField(x, y, width, false, text, key);
}

// One row of the grid: its row in the edit window, its label, the unit label
// below the label (none for the numbers of accumulations), its cells, the
// cell input and the row rule.
struct FractileRow {
  int y;
  std::string_view label;
  const UnitLabels* units;
  RowCells (*cells)(PlayRecord&);
  FieldInput input;
  bool (*check)(const RowCells&);
};

// The rows must stay 2 apart: the editors move by adding or subtracting 2, and the unit labels use
// the line between. The first, second and last y must also equal OilSizeRow, GasSizeRow and
// NumAccumRow.
const FractileRow FractileRows[] = {
    {6, "Oil AccSize", &OilSizeUnits, OilSizeCells, EditRealField, CheckRealRow},
    {8, "Gas AccSize", &GasSizeUnits, GasSizeCells, EditRealField, CheckRealRow},
    {10, "Oil Depth", &DepthUnits, OilDepthCells, EditRealField, CheckDepthRow},
    {12, "Gas Depth", &DepthUnits, GasDepthCells, EditRealField, CheckDepthRow},
    {14, "Cond #Acc", nullptr, NumAccumCells, EditCountCell, CheckIntRow},
};

const FractileRow& RowAt(int y) {
  for (const FractileRow& row : FractileRows)
    if (row.y == y) return row;
  // Reached only for a y outside the table; the editors keep the row between 6 and 14.
  return FractileRows[0];
}

// The pointer from the note on integers to the last grid row (codes 17, 196,
// 191, 179, 217).
constexpr ScreenLabel NoteLabels[] = {
    {29, 2, "FRACTILES for GEOLOGIC VARIABLES"},
    {10, 16, "Fractiles for Conditional Number of Accumulations must be integers."},
    {10, 17, "All other fractiles may contain decimal fractions."},
    {77, 14, "\x11\xC4\xBF"},
    {79, 15, "\xB3"},
    {77, 16, "\xC4\xC4\xD9"},
};
constexpr ScreenLabel HeadingLabels[] = {
    {16, 4, "F100     F95      F75      F50      F25      F05      F0"},
};

int CellColumn(std::size_t cellCount, std::size_t i) {
  const int step = cellCount == 3 ? DepthStep : SevenStep;
  return FirstColumn + step * static_cast<int>(i);
}

// The bars of a row: its cells, the blocks between them filling the columns
// between the cells.
void DrawRowBars(int y, std::size_t cellCount) {
  // The cursor is placed once, so cells and blocks have to fill the row without a gap: 1 block
  // between seven-fractile cells (9 - 8) and 19 between depth cells (27 - 8).
  GotoXY(FirstColumn, y);
  for (std::size_t i = 0; i < cellCount; ++i) {
    WriteText(std::string(CellWidth, ' '));
    if (i + 1 < cellCount)
      WriteText(std::string(CellColumn(cellCount, i + 1) - CellColumn(cellCount, i) - CellWidth, char(Block)));
  }
}

// Edits the cell at column, row with the row's input; the cell keeps the
// first 8 characters of the result.
int EditCell(const FractileRow& row, FractileText& cell, int column) {
  std::string text = cell.str();
  // If the input leaves the key untouched, the edit counts as Esc.
  int key = KeyEsc;
  row.input(column, row.y, CellWidth, text, key);
  cell = text.substr(0, CellWidth);
  return key;
}

// The depth cell nearest to a column of the seven-fractile rows.
int SnapToDepthCell(int column) {
  // Adding half a step before the integer division rounds to the nearest cell. Column 32 gives (18
  // + 13) / 27 = 1 and so 41, while column 23 gives 0 and so 14.
  return FirstColumn + DepthStep * ((column - FirstColumn + DepthStep / 2) / DepthStep);
}

}  // namespace

bool CheckRealRow(const RowCells& fractiles) { return Accepted(SizeRowRefusal(RealValues(fractiles)).Message); }

bool CheckIntRow(const RowCells& fractiles) { return Accepted(NonDecreasingRefusal(WholeValues(fractiles)).Message); }

bool CheckDepthRow(const RowCells& fractiles) { return Accepted(NonDecreasingRefusal(RealValues(fractiles)).Message); }

void DrawFractileScreen(const PlayRecord& record) {
  NormalStyle(15);
  ClrScr();
  DrawLabels(NoteLabels);
  for (const FractileRow& row : FractileRows) {
    if (!row.units) continue;
    GotoXY(3, row.y + 1);
    WriteText((*row.units)[UnitsIndex(record.UnitsCode)]);
  }
  NormalStyle(10);
  DrawLabels(HeadingLabels);
  for (const FractileRow& row : FractileRows) {
    GotoXY(1, row.y);
    WriteText(row.label);
  }
  BarStyle(10);
  PlayRecord shown = record;  // the cells are reached through the record
  for (const FractileRow& row : FractileRows) {
    const RowCells cells = row.cells(shown);
    // The bars go first because they blank the cells that the loop below fills with text.
    DrawRowBars(row.y, cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      GotoXY(CellColumn(cells.size(), i), row.y);
      WriteText(*cells[i]);
    }
  }
}

// Expects column to be on a cell of the row. On return, row is the next row to edit and key tells
// the caller whether to leave the screen.
void EditSevenRow(int& column, int& row, const RowCells& fractiles, int& key) {
  const FractileRow& entry = RowAt(row);
  for (;;) {
    // Turns the column into an index from 0: column 14 gives 19 / 9 - 1 = 0... and 68 gives 63 / 9
    // - 1 = 6. Columns coming from a depth row fit too, as 41 gives 3.
    const int k = EditCell(entry, *fractiles[(column - 5) / SevenStep - 1], column);
    key = k;
    switch (k) {
      case KeyNext:
      case KeyReturn:
        // After F0 the cursor moves down only if the check passes. On the count row the row test
        // fails first, so the cursor returns to F100 without a check.
        if (column < LastColumn) {
          column += SevenStep;
        } else if (row < NumAccumRow && entry.check(fractiles)) {
          column = FirstColumn;
          row += 2;
          key = KeyDown;
          return;
        } else {
          column = FirstColumn;
        }
        break;
      case KeyLeft: column = MaxInt(column - SevenStep, FirstColumn); break;
      case KeyUp:
        // This break leaves only the switch, so at the top row the same cell is edited again.
        if (row == OilSizeRow) break;
        if (row == GasSizeRow) {
          if (entry.check(fractiles)) row = OilSizeRow;
          return;  // a broken gas size row edits the same cell again
        }
        if (entry.check(fractiles)) {
          row -= 2;
          return;
        }
        column = FirstColumn;
        break;
      case KeyDown:
        if (row == NumAccumRow) break;
        if (entry.check(fractiles)) {
          row += 2;
          return;
        }
        column = FirstColumn;
        break;
      case KeyPgUp:
      case KeyPgDn:
        if (entry.check(fractiles)) return;
        column = FirstColumn;
        break;
      // Esc skips the check, and what was typed stays in the record.
      case KeyEsc: return;
    }
  }
}

void EditDepthRow(int& column, int& row, const RowCells& fractiles, int& key) {
  const FractileRow& entry = RowAt(row);
  // A seven-fractile row can hand over a column between depth cells, which would give a wrong
  // index below. Once snapped, 14, 41 and 68 give 0, 1 and 2.
  column = SnapToDepthCell(column);
  for (;;) {
    const int k = EditCell(entry, *fractiles[(column + 13) / DepthStep - 1], column);
    key = k;
    switch (k) {
      case KeyNext:
      case KeyReturn:
        if (column < LastColumn) {
          column += DepthStep;
        } else if (entry.check(fractiles)) {
          column = FirstColumn;
          row += 2;
          key = KeyDown;
          return;
        } else {
          column = FirstColumn;
        }
        break;
      case KeyLeft: column = MaxInt(column - DepthStep, FirstColumn); break;
      case KeyUp:
      case KeyDown:
        if (entry.check(fractiles)) {
          // Depth rows have a row above and below them, so neither direction needs an edge test.
          row += k == KeyUp ? -2 : 2;
          return;
        }
        column = FirstColumn;
        break;
      case KeyPgUp:
      case KeyPgDn:
        if (entry.check(fractiles)) return;
        column = FirstColumn;
        break;
      case KeyEsc: return;
    }
  }
}

void EditFractileScreen(PlayRecord& record, int& screen) {
  DrawFractileScreen(record);
  int column = FirstColumn;
  int row = OilSizeRow;
  // Up and Down only change row, and the next pass looks it up again. PgDn shows a message and
  // leaves screen at 3, so editing resumes in the same cell.
  while (screen == 3) {
    const FractileRow& entry = RowAt(row);
    const RowCells cells = entry.cells(record);
    int key = KeyEsc;
    if (cells.size() == 3)
      EditDepthRow(column, row, cells, key);
    else
      EditSevenRow(column, row, cells, key);
    if (key == KeyEsc)
      screen = 0;
    else if (key == KeyPgUp)
      screen = 2;
    else if (key == KeyPgDn)
      ShowFieldError("No following screen");
  }
}
