/*
 * Draws and edits the input screen for the play's conditional probabilities, ratios, subplay
 * percent and cutoffs. Tables describe it: fixed labels, unit texts picked by the record's units
 * code, and fields that tie a screen position to a PlayRecord member, its editor and its check.
 * EditRatioScreen draws first and then edits from the same field table, so both use the same
 * positions.
 */
#include <string_view>

#include "common/fields/fields.h"
#include "common/platform/console/console.h"
#include "common/screen/screen_helpers.h"
#include "play/entry/play_fields.h"
#include "play/entry/play_screens.h"
#include "play/entry/screen_labels.h"
#include "play/record/play_rules.h"

namespace {

// The corner lines (codes 218, 196, 179, 192) lead from the group labels to
// the labels of their two rows, which end in column 52.
constexpr ScreenLabel RatioLabels[] = {
    {1, 2, "Conditional probability of at least one accumulation"},
    {40, 4, "Gas/oil ratio"},
    {17, 6, "Hydrocarbon type probability for gas"},
    {1, 9, "Average ratio of NGL to \xB3"},
    {25, 8, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4   Nonassociated gas"},
    {25, 10, "\xC0   Associated-dissolved gas"},
    {1, 12, "            Estimated percent of resource in subplay"},
    {66, 12, "%"},
    {3, 17, "Cutoffs for accumulation size \xB3"},
    {33, 16, "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4  Oil"},
    {33, 18, "\xC0  Nonassociated gas"},
};

// Refers to a label table instead of copying it, so the table must outlive the entry; those used
// below are constants at namespace scope.
struct UnitLabel {
  int y;
  const UnitLabels& labels;
};
constexpr int UnitColumn = 66;
const UnitLabel RatioUnitLabels[] = {
    {4, GorUnits}, {8, NglRatioUnits}, {10, NglRatioUnits}, {16, OilCutoffUnits}, {18, GasCutoffUnits},
};

bool CheckSubplayPercent(std::string_view text) { return Accepted(SubplayPercentRefusal(text)); }

// The last two numbers of a row are the rows before and after it, counted from 1 and held at the
// ends: the first row has 1 and 2, the last 7 and 8. Inserting a row means renumbering its
// neighbours and those after it.
constexpr ScreenField RatioFields[] = {
    {55, 2, 10, FieldOf<&PlayRecord::ProbCondHC>(), EditRealField, CheckProbability, 1, 2},
    {55, 4, 10, FieldOf<&PlayRecord::GasOilRatio>(), EditRealField, nullptr, 1, 3},
    {55, 6, 10, FieldOf<&PlayRecord::ProbGas>(), EditRealField, CheckProbability, 2, 4},
    {55, 8, 10, FieldOf<&PlayRecord::NglNaRatio>(), EditRealField, nullptr, 3, 5},
    {55, 10, 10, FieldOf<&PlayRecord::NglAdRatio>(), EditRealField, nullptr, 4, 6},
    {55, 12, 10, FieldOf<&PlayRecord::SubplayPct>(), EditRealField, CheckSubplayPercent, 5, 7},
    {55, 16, 10, FieldOf<&PlayRecord::OilCutoff>(), EditRealField, nullptr, 6, 8},
    {55, 18, 10, FieldOf<&PlayRecord::GasCutoff>(), EditRealField, nullptr, 7, 8},
};

}  // namespace

bool CheckPercent(std::string_view text) { return Accepted(PercentRefusal(text)); }

bool CheckNonZero(std::string_view text) { return Accepted(NonZeroRefusal(text)); }

void DrawRatioScreen(const PlayRecord& record) {
  NormalStyle(15);
  ClrScr();
  DrawLabels(RatioLabels);
  for (const UnitLabel& unit : RatioUnitLabels) {
    GotoXY(UnitColumn, unit.y);
    // UnitsIndex turns '1' to '3' into 0 to 2 without a range check, so the record must hold a
    // valid units code before it is drawn.
    WriteText(unit.labels[UnitsIndex(record.UnitsCode)]);
  }
  DrawScreenFields(record, RatioFields);
}

void EditRatioScreen(PlayRecord& record, int& screen) {
  DrawRatioScreen(record);
  EditScreenFields(record, RatioFields, 1, 3, screen);
}
