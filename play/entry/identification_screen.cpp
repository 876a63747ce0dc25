/*
 * Shows and edits the first input screen from two tables: fixed labels, and fields that are each
 * bound to one member of the play record. Drawing writes the labels and then the current texts;
 * editing draws first and then hands the same field table to EditScreenFields, which stores each
 * entry in the record and sets the screen to go to.
 */
#include "common/fields/fields.h"
#include "common/platform/console/console.h"
#include "common/screen/screen_helpers.h"
#include "play/entry/play_fields.h"
#include "play/entry/play_screens.h"
#include "play/entry/screen_labels.h"

namespace {

// The bracket (codes 218, 179, 192) joins the four attribute labels to the
// group label on row 16.
constexpr ScreenLabel IdentificationLabels[] = {
    {7, 2, "Play name"},
    {3, 4, "Province name"},
    {1, 6, "Province number"},
    {7, 8, "Evaluator"},
    {1, 10, "Assessment date"},
    {1, 16, "Play attribute probabilities for \xB3"},
    {34, 13, "\xDA Hydrocarbon source"},
    {34, 14, "\xB3"},
    {34, 15, "\xB3             Timing"},
    {34, 17, "\xB3          Migration"},
    {34, 18, "\xB3"},
    {34, 19, "\xC0   Reservoir facies"},
};

// The last two numbers of a row count fields from 1, so inserting a row means renumbering them.
// KeyUp on the first field and Return on the last stay where they are. A probability passes two
// tests: 1.5 is accepted by EditRealField as a number and then refused by CheckProbability.
constexpr ScreenField IdentificationFields[] = {
    {19, 2, 40, FieldOf<&PlayRecord::PlayName>(), EditPlayText, nullptr, 1, 2},
    {19, 4, 30, FieldOf<&PlayRecord::ProvinceName>(), EditPlayText, nullptr, 1, 3},
    {19, 6, 10, FieldOf<&PlayRecord::ProvinceNumber>(), EditPlayText, nullptr, 2, 4},
    {19, 8, 20, FieldOf<&PlayRecord::Evaluator>(), EditPlayText, nullptr, 3, 5},
    {19, 10, 15, FieldOf<&PlayRecord::AssessDate>(), EditPlayText, nullptr, 4, 6},
    {58, 13, 10, FieldOf<&PlayRecord::ProbSource>(), EditRealField, CheckProbability, 5, 7},
    {58, 15, 10, FieldOf<&PlayRecord::ProbTiming>(), EditRealField, CheckProbability, 6, 8},
    {58, 17, 10, FieldOf<&PlayRecord::ProbMigration>(), EditRealField, CheckProbability, 7, 9},
    {58, 19, 10, FieldOf<&PlayRecord::ProbFacies>(), EditRealField, CheckProbability, 8, 9},
};

}  // namespace

void DrawIdentificationScreen(const PlayRecord& record) {
  NormalStyle(15);
  ClrScr();
  DrawLabels(IdentificationLabels);
  DrawScreenFields(record, IdentificationFields);
}

void EditIdentificationScreen(PlayRecord& record, int& screen) {
  DrawIdentificationScreen(record);
  // The 0 stands for no earlier screen, so PgUp only shows a message; PgDn goes to screen 2.
  EditScreenFields(record, IdentificationFields, 0, 2, screen);
}
