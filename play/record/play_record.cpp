/*
 * Gives the play record its defaults and reads its texts as numbers. The cell functions gather a
 * row as pointers into the record, RealValues or WholeValues turn such a row into numbers, and
 * FirstFall and the tests beside it judge those. Text that does not convert counts as 0, so a
 * caller that must tell it from a real 0 has to check the text itself.
 */
#include "play/record/play_record.h"

#include <cstdint>

#include "common/numeric/conversion.h"

namespace {

double WholeOrZero(std::string_view text) {
  std::int16_t value = 0;
  return ConvertInt(text, value) ? value : 0;
}

}  // namespace

double RealOrZero(std::string_view text) {
  double value = 0;
  return ConvertReal(text, value) ? value : 0;
}

// The pointers lead into the caller's row: they are valid only while it lives, and writing through
// one changes it.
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

void SetPlayDefaults(PlayRecord& record) {
  // The assignment below resets the whole record, units code included, so the code is set aside
  // and put back. The names, evaluator, date and province number are not filled in afterwards and
  // keep their initial state.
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

// {0, 2, 5, 4, 7} gives 3, since 4 is below 5. Equal neighbours are no fall, and an empty or
// single-value row gives its size.
std::size_t FirstFall(const std::vector<double>& values) {
  for (std::size_t i = 1; i < values.size(); ++i)
    if (values[i] < values[i - 1]) return i;
  return values.size();
}

bool IsNonDecreasing(const std::vector<double>& values) { return FirstFall(values) == values.size(); }

// Needs at least one value, as front() is undefined on an empty vector. {3, 3, 3} is level; {0, 0,
// 0} is not reported.
bool IsLevelNonZero(const std::vector<double>& values) {
  for (double value : values)
    if (value != values.front()) return false;
  return values.front() != 0;
}
