/*
 * Sets up a new play and gives the rest of the editor its view of fractile rows. SelectUnits must
 * run before SetPlayDefaults, which resets everything except the units code. A row is handed
 * around as pointers to its texts in the record; RealValues and WholeValues turn it into numbers,
 * on which the order tests then work.
 */
#include "play/entry/play_record.h"

#include <cstdint>

#include "common/fields/fields.h"
#include "common/numeric/conversion.h"
#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"
#include "common/screen/screen_helpers.h"

namespace {

// Text that ConvertInt refuses counts as 0, so a row keeps its number of values and their
// positions.
double WholeOrZero(std::string_view text) {
  std::int16_t value = 0;
  return ConvertInt(text, value) ? value : 0;
}

constexpr int MarkerCol = 10;
constexpr int MarkerRowBase = 16;  // the marker of choice n is on row 16 + n

void DrawUnitsChoices() {
  NormalStyle(10);
  GotoXY(10, 15);
  WriteText("Select units for new data file:");
  NormalStyle(15);
  for (int n = 1; n <= 3; ++n) {
    GotoXY(13, MarkerRowBase + n);
    WriteText(UnitsChoices[n - 1]);
  }
  NormalStyle(10);
  GotoXY(10, 21);
  WriteText("Move cursor to desired units, press Return");
}

// Moves the marker from choice n to choice to.
void MoveMarker(int& n, int to) {
  // Only the old marker is erased here; the loop in SelectUnits draws the new one on its next
  // pass.
  GotoXY(MarkerCol, MarkerRowBase + n);
  WriteChar(' ');
  n = to;
}

}  // namespace

double RealOrZero(std::string_view text) {
  double value = 0;
  return ConvertReal(text, value) ? value : 0;
}

// The cells point into the row itself, so writing through them changes the record, and they are
// valid only as long as it exists.
RowCells SevenCells(SevenTexts& row) {
  RowCells cells;
  for (FractileText& text : row) cells.push_back(&text);
  return cells;
}

RowCells OilSizeCells(PlayRecord& record) { return SevenCells(record.OilSize); }
RowCells GasSizeCells(PlayRecord& record) { return SevenCells(record.GasSize); }
RowCells NumAccumCells(PlayRecord& record) { return SevenCells(record.NumAccum); }
RowCells OilDepthCells(PlayRecord& record) { return {&record.OilDepthF100, &record.OilDepthF50, &record.OilDepthF0}; }
RowCells GasDepthCells(PlayRecord& record) { return {&record.GasDepthF100, &record.GasDepthF50, &record.GasDepthF0}; }

void SelectUnits(PlayRecord& record) {
  DrawUnitsChoices();
  int n = 1;
  for (;;) {
    GotoXY(MarkerCol, MarkerRowBase + n);
    WriteChar(16);
    GotoXY(54, 21);
    const int key = ReadKey();
    if (key == KeyReturn) break;
    // A first code of 0 announces a special key whose scan code follows; any other key except
    // Return just beeps.
    if (key != 0) {
      Beep();
      continue;
    }
    // This second read is needed even for keys not used here, or the scan code would be taken for
    // the next key.
    const int scan = ReadKey();
    if (scan == ScanUp) {
      if (n > 1) MoveMarker(n, n - 1);
    } else if (scan == ScanDown) {
      if (n < 3) MoveMarker(n, n + 1);
    } else {
      Beep();
    }
  }
  // The code is stored as a digit character: choice 2 gives '2'.
  record.UnitsCode = static_cast<char>('0' + n);
}

void SetPlayDefaults(PlayRecord& record) {
  // Saved because the assignment below clears the whole record, including the units just selected.
  const char units = record.UnitsCode;
  record = PlayRecord{};
  record.UnitsCode = units;
  for (FractileText* probability : {&record.ProbSource, &record.ProbTiming, &record.ProbMigration, &record.ProbFacies,
                                    &record.ProbCondHC, &record.ProbGas})
    *probability = "1";
  for (FractileText* zero : {&record.GasOilRatio, &record.NglAdRatio, &record.NglNaRatio, &record.OilCutoff,
                             &record.GasCutoff, &record.OilDepthF100, &record.OilDepthF50, &record.OilDepthF0,
                             &record.GasDepthF100, &record.GasDepthF50, &record.GasDepthF0})
    *zero = "0";
  record.SubplayPct = "100";
  for (SevenTexts* row : {&record.OilSize, &record.GasSize, &record.NumAccum}) row->fill("0");
}

std::vector<double> RealValues(const RowCells& row) {
  std::vector<double> values;
  for (const FractileText* text : row) values.push_back(RealOrZero(*text));
  return values;
}

std::vector<double> WholeValues(const RowCells& row) {
  std::vector<double> values;
  for (const FractileText* text : row) values.push_back(WholeOrZero(*text));
  return values;
}

// Equal neighbours pass, so 1, 2, 2, 3 holds and 1, 3, 2 fails at the last value. A row with fewer
// than two values holds.
bool IsNonDecreasing(const std::vector<double>& values) {
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i] < values[i - 1]) return false;
  return true;
}

// Seven values of 5 give true; seven zeros give false, which lets an unfilled row through. The row
// must not be empty, since its first value is read.
bool IsLevelNonZero(const std::vector<double>& values) {
  for (double value : values)
    if (value != values.front()) return false;
  return values.front() != 0;
}
