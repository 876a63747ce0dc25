#pragma once
// The edit-time copy of one play's inputs. Every value is held as text,
// exactly as typed or as read from the play data file; numbers are converted
// only to check them.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "common/commodity.h"
#include "common/numeric/text.h"

using FractileText = Text<10>;
using SevenTexts = std::array<FractileText, 7>;  // F100, F95, F75, F50, F25, F05, F0

struct PlayRecord {
  char UnitsCode = '1';
  Text<30> ProvinceName;
  Text<40> PlayName;
  Text<20> Evaluator;
  Text<15> AssessDate;
  FractileText ProbSource, ProbTiming, ProbMigration, ProbFacies;
  FractileText ProbCondHC, ProbGas;
  FractileText GasOilRatio, NglAdRatio, NglNaRatio, SubplayPct;
  FractileText ProvinceNumber;
  FractileText OilCutoff, GasCutoff;
  SevenTexts OilSize, GasSize, NumAccum;
  FractileText OilDepthF100, OilDepthF50, OilDepthF0;
  FractileText GasDepthF100, GasDepthF50, GasDepthF0;
  bool operator==(const PlayRecord&) const = default;
};

// The fractiles of one row of the record, from F100 to F0: seven, or the
// three F100, F50, F0 of a depth row.
using RowCells = std::vector<FractileText*>;
RowCells SevenCells(SevenTexts& row);
RowCells OilSizeCells(PlayRecord& record);
RowCells GasSizeCells(PlayRecord& record);
RowCells OilDepthCells(PlayRecord& record);
RowCells GasDepthCells(PlayRecord& record);
RowCells NumAccumCells(PlayRecord& record);

// Unit labels of the input screens, indexed by UnitsIndex of the units code:
// those of the commodity table's units.
using UnitLabels = std::array<std::string_view, 3>;
constexpr UnitLabels GorUnits = {UnitsTable[0].GasOilRatio, UnitsTable[1].GasOilRatio, UnitsTable[2].GasOilRatio};
constexpr UnitLabels NglRatioUnits = {UnitsTable[0].NglRatio, UnitsTable[1].NglRatio, UnitsTable[2].NglRatio};
// The sizes and cutoffs are quantities of the commodities.
constexpr UnitLabels OilCutoffUnits = {QuantityUnits(Oil, '1'), QuantityUnits(Oil, '2'), QuantityUnits(Oil, '3')};
constexpr UnitLabels OilSizeUnits = OilCutoffUnits;
constexpr UnitLabels GasCutoffUnits = {QuantityUnits(NaGas, '1'), QuantityUnits(NaGas, '2'), QuantityUnits(NaGas, '3')};
constexpr UnitLabels GasSizeUnits = GasCutoffUnits;
constexpr UnitLabels DepthUnits = {UnitsTable[0].Depth, UnitsTable[1].Depth, UnitsTable[2].Depth};
// The texts of the units selection, for codes "1", "2", "3".
constexpr UnitLabels UnitsChoices = {"English : oil in BBL, gas in CF", "Metric  : oil by weight - tons (ton)",
                                     "Metric  : oil by volume - standard cubic meters (Sm^3)"};
constexpr bool IsUnitsCode(char code) { return code >= '1' && code <= '3'; }
constexpr int UnitsIndex(char code) { return code - '1'; }

// Every field but UnitsCode to its value for a new play.
void SetPlayDefaults(PlayRecord& record);

// The value of a text read as a real; 0 when it does not convert.
double RealOrZero(std::string_view text);
// Row rules of the fractiles. The values of a row, a text that does not
// convert counting as 0: reals, or whole numbers for the numbers of accumulations.
std::vector<double> RealValues(const RowCells& row);
std::vector<double> WholeValues(const RowCells& row);
// The index of the first value smaller than the one before it; the number
// of values when there is none.
std::size_t FirstFall(const std::vector<double>& values);
// No value smaller than the one before it.
bool IsNonDecreasing(const std::vector<double>& values);
// All values equal to a first value that is not 0: a level row of sizes.
bool IsLevelNonZero(const std::vector<double>& values);
