// The play editor's three input screens on the test console: drawing, field
// checks and their messages, and the moves of the cursor.
#include "play/entry/play_screens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/fields/fields.h"
#include "common/fields/program_handler.h"
#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"
#include "support/test_console.h"
#include "support/test_keys.h"
#include "support/test_support.h"

namespace {

// Keys are strings, so repeats and typed text can be joined with +. A count of 0 gives no keys,
// which the ratio checks use to stay on the first field.
std::string Times(int n, const std::string& keys) {
  std::string all;
  for (int i = 0; i < n; ++i) all += keys;
  return all;
}

// Edit window row r is screen row r + 2.
constexpr int Row(int windowRow) { return windowRow + 2; }

// These are text attribute bytes with the background in the high four bits and the foreground in
// the low four. Bar is thus colour 0 on colour 2; BlinkBar is 0x70, black on light grey, plus the
// top bit for blinking.
constexpr unsigned char White = 0x0F;     // NormalStyle(15)
constexpr unsigned char Green = 0x0A;     // NormalStyle(10)
constexpr unsigned char Bar = 0x20;       // BarStyle(10): black on green
constexpr unsigned char BlinkBar = 0xF0;  // BlinkBarStyle(15): blinking black on light grey

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // A blank text needs its own return, since there is no first character to start the substring
  // at. Otherwise "  ab " has its first character at 2 and its last at 3, which gives a length of
  // 2.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

class ScreenTest : public testing::Test {
 protected:
  // Each test starts as a new play in units code 1. The tests below rely on the defaults:
  // probabilities of 1, fractiles and ratios of 0 and a subplay percent of 100. A test that needs
  // other values changes the record before it calls Run.
  void SetUp() override {
    record.UnitsCode = '1';
    SetPlayDefaults(record);
    DrawEditFrame("C:\\WORK\\PLAY1");
  }
  // Runs one screen until it returns or the keys run out.
  std::optional<ProgramEnd> Run(void (*edit)(PlayRecord&, int&), int startScreen, const std::string& keys) {
    // The screen number is set anew for each run, but the record and the console with its count of
    // beeps carry over. Several runs in one test therefore see the values typed earlier, and their
    // beeps add up.
    screen = startScreen;
    console.Type(keys);
    // The result is empty when the screen is still waiting for a key, and holds a normal end when
    // the edit function returned by itself.
    return RunUntilEndOrKeyWait([&] { edit(record, screen); });
  }
  std::string MessageLine() const { return Trimmed(console.RowText(Row(21))); }
  // The message starts at column 38 - length div 2, behind two blanks.
  void ExpectMessage(const std::string& message) const {
    EXPECT_EQ(MessageLine(), message);
    // A message of 18 characters such as "No previous screen" starts at column 38 - 9 + 2 = 31.
    // One of 15, "Illegal percent", starts at 38 - 7 + 2 = 33, as the division drops the
    // remainder.
    const int col = 38 - static_cast<int>(message.size()) / 2 + 2;
    EXPECT_EQ(console.TextAt(col, Row(21), static_cast<int>(message.size())), message);
    EXPECT_EQ(console.AttrAt(col, Row(21)), BlinkBar);
  }
  // Just the row is converted from the window to the screen; the column is given as a screen
  // column.
  void ExpectCursor(int col, int windowRow) const {
    EXPECT_EQ(console.CursorCol(), col);
    EXPECT_EQ(console.CursorRow(), Row(windowRow));
  }

  TempFolder folder;
  TestConsole console;
  PlayRecord record;
  // The edit functions report through this number where to go next: 1 to 3 for a screen, 0 after
  // ESC. It stays unchanged while a screen keeps the cursor.
  int screen = 0;
};

// ---------------------------------------------------------------- screen 1

using IdentificationScreen = ScreenTest;

TEST_F(IdentificationScreen, DrawsLabelsBarsAndTexts) {
  record.PlayName = "Deep reef";
  record.ProbTiming = "0.25";
  // With no keys the screen draws itself and stops at its first wait, so everything checked below
  // is the untouched first picture.
  Run(EditIdentificationScreen, 1, "");
  EXPECT_EQ(console.TextAt(7, Row(2), 9), "Play name");
  EXPECT_EQ(console.TextAt(3, Row(4), 13), "Province name");
  EXPECT_EQ(console.TextAt(1, Row(6), 15), "Province number");
  EXPECT_EQ(console.TextAt(7, Row(8), 9), "Evaluator");
  EXPECT_EQ(console.TextAt(1, Row(10), 15), "Assessment date");
  EXPECT_EQ(console.TextAt(1, Row(16), 34), "Play attribute probabilities for \xB3");
  EXPECT_EQ(console.TextAt(34, Row(13), 20), "\xDA Hydrocarbon source");
  EXPECT_EQ(console.TextAt(34, Row(14), 2), "\xB3 ");
  EXPECT_EQ(console.TextAt(34, Row(15), 20), "\xB3             Timing");
  EXPECT_EQ(console.TextAt(34, Row(17), 20), "\xB3          Migration");
  EXPECT_EQ(console.TextAt(34, Row(18), 2), "\xB3 ");
  EXPECT_EQ(console.TextAt(34, Row(19), 20), "\xC0   Reservoir facies");
  EXPECT_EQ(console.AttrAt(7, Row(2)), White);
  // Bars of 41, 31, 11, 21, 16 columns from column 18; of 11 from column 57.
  const struct {
    // Each bar is one column wider than its field, because the text starts one column inside it.
    // The play name takes 40 characters from column 19 to 58 in a bar from column 18 to 58.
    int col, row, width;
  } bars[] = {{18, 2, 41},  {18, 4, 31},  {18, 6, 11},  {18, 8, 21}, {18, 10, 16},
              {57, 13, 11}, {57, 15, 11}, {57, 17, 11}, {57, 19, 11}};
  // Four columns fix both edges of a bar: the one before it, its first, its last and the one after
  // it.
  for (const auto& bar : bars) {
    EXPECT_EQ(console.AttrAt(bar.col - 1, Row(bar.row)), White) << bar.row;
    EXPECT_EQ(console.AttrAt(bar.col, Row(bar.row)), Bar) << bar.row;
    EXPECT_EQ(console.AttrAt(bar.col + bar.width - 1, Row(bar.row)), Bar) << bar.row;
    EXPECT_NE(console.AttrAt(bar.col + bar.width, Row(bar.row)), Bar) << bar.row;
  }
  EXPECT_EQ(console.TextAt(18, Row(2), 11), " Deep reef ");
  EXPECT_EQ(console.TextAt(57, Row(13), 3), " 1 ");
  EXPECT_EQ(console.TextAt(57, Row(15), 6), " 0.25 ");
  ExpectCursor(19, 2);  // the first field waits
}

// The screen has nine fields, so eight returns lead from the play name to the reservoir facies.
// The second run begins at the play name again and shows that three further returns change
// nothing.
TEST_F(IdentificationScreen, EightReturnsWalkToTheLastProbabilityAndStayThere) {
  Run(EditIdentificationScreen, 1, Times(8, Ret));
  ExpectCursor(58, 19);
  EXPECT_EQ(console.beeps, 0);
  EXPECT_EQ(MessageLine(), "");

  Run(EditIdentificationScreen, 1, Times(8 + 3, Ret));
  ExpectCursor(58, 19);
  EXPECT_EQ(console.beeps, 0);
}

// The fields stand in window rows 2, 4, 6, 8, 10, 13, 15, 17 and 19. Two returns and Up go from 2
// to 6 and back to 4; eight returns and two Ups go to 19 and back to 15.
TEST_F(IdentificationScreen, FieldMovesFollowTheKeys) {
  const struct {
    std::string keys;
    int col, row;
  } cases[] = {
      {Up, 19, 2},                        // the first field stays
      {Ret + Ret + Up, 19, 4},            // back to the province name
      {Ret + Left, 19, 4},                // Left stays
      {Right + Down + "\t", 19, 8},       // KeyNext, KeyDown, TAB all go on
      {Times(5, Ret) + Up, 19, 10},       // from the first probability back to the date
      {Times(8, Ret) + Up + Up, 58, 15},  // probabilities move up
  };
  for (const auto& c : cases) {
    Run(EditIdentificationScreen, 1, c.keys);
    ExpectCursor(c.col, c.row);
    EXPECT_EQ(screen, 1);
  }
}

TEST_F(IdentificationScreen, TypedTextsGoIntoTheRecord) {
  Run(EditIdentificationScreen, 1, "Reef" + Ret + "Basin" + Ret + "123" + Ret + "Smith" + Ret + "Mar 91" + Ret);
  EXPECT_EQ(record.PlayName.str(), "Reef");
  EXPECT_EQ(record.ProvinceName.str(), "Basin");
  EXPECT_EQ(record.ProvinceNumber.str(), "123");
  EXPECT_EQ(record.Evaluator.str(), "Smith");
  EXPECT_EQ(record.AssessDate.str(), "Mar 91");
  // Five returns have led past the five texts to the first probability, whose text starts in
  // column 58 instead of 19.
  ExpectCursor(58, 13);
}

TEST_F(IdentificationScreen, AFullFieldMovesOnByItself) {
  // The province number takes 10 characters; the eleventh goes to the evaluator.
  Run(EditIdentificationScreen, 1, Ret + Ret + "0123456789" + "E");
  EXPECT_EQ(record.ProvinceNumber.str(), "0123456789");
  // The evaluator field is still being edited when the keys run out, so its character is looked
  // for on the screen and not in the record.
  EXPECT_EQ(console.CharAt(19, Row(8)), 'E');
}

struct ProbabilityCase {
  std::string typed;
  std::string message;
};

// ScreenTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class ProbabilityMessages : public ScreenTest, public testing::WithParamInterface<ProbabilityCase> {};

TEST_P(ProbabilityMessages, KeepTheCursorOnTheField) {
  // Five returns pass the identification texts and stop on the hydrocarbon source. The typed text
  // replaces the default "1" there instead of being added to it.
  Run(EditIdentificationScreen, 1, Times(5, Ret) + GetParam().typed + Ret);
  ExpectMessage(GetParam().message);
  ExpectCursor(58, 13);
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(screen, 1);
}

// The sign is judged before the range, so -1 gets the message about negative numbers and not the
// one about probabilities. Typing x and deleting it leaves an empty field, which is refused as no
// number; the old value doesn't come back.
INSTANTIATE_TEST_SUITE_P(Cases, ProbabilityMessages,
                         testing::Values(ProbabilityCase{"1.5", "Illegal probability"},
                                         ProbabilityCase{"-1", "No negative numbers"},
                                         ProbabilityCase{"abc", "Illegal real number"},
                                         ProbabilityCase{"x" + Bs, "Illegal real number"}));

TEST_F(IdentificationScreen, ARefusedProbabilityIsEditedUntilItIsRight) {
  // Six returns reach the timing probability in row 15. After the refusal the new text replaces
  // "1.5", and the last return goes on to row 17.
  Run(EditIdentificationScreen, 1, Times(6, Ret) + "1.5" + Ret + "0.5" + Ret);
  EXPECT_EQ(record.ProbTiming.str(), "0.5");
  ExpectCursor(58, 17);
  // Typing into the field cleared the message line.
  EXPECT_EQ(MessageLine(), "");
  EXPECT_EQ(console.beeps, 1);
}

TEST_F(IdentificationScreen, ProbabilityKeepsItsTrimmedText) {
  Run(EditIdentificationScreen, 1, Times(5, Ret) + " .5 " + Ret);
  // The blanks are taken off in the record, but the number isn't rewritten, so ".5" doesn't become
  // "0.5".
  EXPECT_EQ(record.ProbSource.str(), ".5");
  ExpectCursor(58, 15);
  EXPECT_EQ(console.TextAt(58, Row(13), 4), " .5 ");  // the screen still shows what was typed
}

// A field is checked when the cursor leaves it. PgDn on the play name therefore doesn't look at
// the probabilities, and bad ones loaded from a file don't hold the user on this screen.
TEST_F(IdentificationScreen, PgDnOnThePlayNameGoesToScreenTwoDespiteBadProbabilities) {
  record.ProbSource = "abc";
  record.ProbFacies = "7";
  const std::optional<ProgramEnd> end = Run(EditIdentificationScreen, 1, PgDn);
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(end->kind, EndKind::Normal);  // the screen returned
  EXPECT_EQ(screen, 2);
  EXPECT_EQ(console.beeps, 0);
}

TEST_F(IdentificationScreen, PgUpHasNoPreviousScreen) {
  Run(EditIdentificationScreen, 1, Ret + PgUp);
  ExpectMessage("No previous screen");
  ExpectCursor(19, 4);
  EXPECT_EQ(screen, 1);
}

// The 7 would be refused as a probability if the field were left with Return. ESC stores the typed
// text and ends the editing without that check.
TEST_F(IdentificationScreen, EscAfterTypingSevenKeepsItUnchecked) {
  const std::optional<ProgramEnd> end = Run(EditIdentificationScreen, 1, Times(5, Ret) + "7" + Esc);
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(end->kind, EndKind::Normal);
  EXPECT_EQ(screen, 0);
  EXPECT_EQ(record.ProbSource.str(), "7");
  EXPECT_EQ(console.beeps, 0);
}

// ---------------------------------------------------------------- screen 2

using RatioScreen = ScreenTest;

TEST_F(RatioScreen, DrawsLabelsBarsAndTexts) {
  Run(EditRatioScreen, 2, "");
  EXPECT_EQ(console.TextAt(1, Row(2), 52), "Conditional probability of at least one accumulation");
  EXPECT_EQ(console.TextAt(40, Row(4), 13), "Gas/oil ratio");
  EXPECT_EQ(console.TextAt(17, Row(6), 36), "Hydrocarbon type probability for gas");
  EXPECT_EQ(console.TextAt(1, Row(9), 25), "Average ratio of NGL to \xB3");
  EXPECT_EQ(console.TextAt(25, Row(8), 28), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4   Nonassociated gas");
  EXPECT_EQ(console.TextAt(25, Row(10), 28), "\xC0   Associated-dissolved gas");
  // Right-aligned in 52 columns: 40 characters from column 13.
  EXPECT_EQ(console.TextAt(1, Row(12), 53), std::string(12, ' ') + "Estimated percent of resource in subplay ");
  EXPECT_EQ(console.TextAt(66, Row(12), 1), "%");
  EXPECT_EQ(console.TextAt(3, Row(17), 31), "Cutoffs for accumulation size \xB3");
  EXPECT_EQ(console.TextAt(33, Row(16), 20), "\xDA" + std::string(14, '\xC4') + "  Oil");
  EXPECT_EQ(console.TextAt(33, Row(18), 20), "\xC0  Nonassociated gas");
  // English units.
  EXPECT_EQ(console.TextAt(66, Row(4), 7), "CF/BBL ");
  // The blank that ends each expected label shows that the label stops there; a longer label with
  // the same beginning would not pass.
  EXPECT_EQ(console.TextAt(66, Row(8), 12), "BBL/10^6 CF ");
  EXPECT_EQ(console.TextAt(66, Row(10), 12), "BBL/10^6 CF ");
  EXPECT_EQ(console.TextAt(66, Row(16), 9), "10^6 BBL ");
  EXPECT_EQ(console.TextAt(66, Row(18), 8), "10^9 CF ");
  EXPECT_EQ(console.AttrAt(66, Row(4)), White);
  // Bars of 11 from column 54, the texts from column 55.
  for (int row : {2, 4, 6, 8, 10, 12, 16, 18}) {
    EXPECT_EQ(console.AttrAt(53, Row(row)), White) << row;
    EXPECT_EQ(console.AttrAt(54, Row(row)), Bar) << row;
    EXPECT_EQ(console.AttrAt(64, Row(row)), Bar) << row;
    EXPECT_EQ(console.AttrAt(65, Row(row)), White) << row;
  }
  // These are the defaults from SetPlayDefaults, each drawn one column inside its bar.
  EXPECT_EQ(console.TextAt(54, Row(2), 3), " 1 ");
  EXPECT_EQ(console.TextAt(54, Row(4), 3), " 0 ");
  EXPECT_EQ(console.TextAt(54, Row(12), 5), " 100 ");
  ExpectCursor(55, 2);
}

TEST_F(RatioScreen, ShowsTheLabelsOfMetricUnitsByWeight) {
  // The units code must be in the record before the run, because the labels are drawn from it when
  // the screen opens.
  record.UnitsCode = '2';
  Run(EditRatioScreen, 2, "");
  EXPECT_EQ(console.TextAt(66, Row(4), 9), "Sm^3/ton ");
  EXPECT_EQ(console.TextAt(66, Row(8), 14), "ton/10^6 Sm^3 ");
  EXPECT_EQ(console.TextAt(66, Row(10), 14), "ton/10^6 Sm^3 ");
  EXPECT_EQ(console.TextAt(66, Row(16), 9), "10^6 ton ");
  EXPECT_EQ(console.TextAt(66, Row(18), 10), "10^9 Sm^3 ");
}

TEST_F(RatioScreen, ShowsTheLabelsOfMetricUnitsByVolume) {
  // With code 3 the liquids are measured by volume like the gas, so the gas/oil ratio has the same
  // unit above and below the line.
  record.UnitsCode = '3';
  Run(EditRatioScreen, 2, "");
  EXPECT_EQ(console.TextAt(66, Row(4), 10), "Sm^3/Sm^3 ");
  EXPECT_EQ(console.TextAt(66, Row(8), 15), "Sm^3/10^6 Sm^3 ");
  EXPECT_EQ(console.TextAt(66, Row(16), 10), "10^6 Sm^3 ");
  EXPECT_EQ(console.TextAt(66, Row(18), 10), "10^9 Sm^3 ");
}

struct RatioCase {
  int field;  // 1 to 8
  std::string typed;
  std::string message;  // empty: accepted
};

class RatioChecks : public ScreenTest, public testing::WithParamInterface<RatioCase> {};

TEST_P(RatioChecks, RefuseOrAcceptTheValue) {
  const RatioCase& c = GetParam();
  // Field n stands in rows[n - 1], so a refused value leaves the cursor there and an accepted one
  // moves it to rows[n]. For field 6 these are rows 12 and 16. An accepted value can't be listed
  // for field 8, since rows[8] lies outside the array.
  const int rows[] = {2, 4, 6, 8, 10, 12, 16, 18};
  Run(EditRatioScreen, 2, Times(c.field - 1, Ret) + c.typed + Ret);
  if (c.message.empty()) {
    EXPECT_EQ(MessageLine(), "");
    ExpectCursor(55, rows[c.field]);  // on to the next field
  } else {
    ExpectMessage(c.message);
    ExpectCursor(55, rows[c.field - 1]);
  }
}

// The limits of a probability, 0 and 1, are both accepted, while a percent must be above 0 and may
// reach 100. The sign is judged first here too, so -5 isn't reported as an illegal percent. Ratios
// and cutoffs may exceed 100, and a number may be written with an exponent.
INSTANTIATE_TEST_SUITE_P(Cases, RatioChecks,
                         testing::Values(RatioCase{6, "0", "Must be non-zero"}, RatioCase{6, "150", "Illegal percent"},
                                         RatioCase{6, "-5", "No negative numbers"}, RatioCase{6, "100", ""},
                                         RatioCase{6, "0.5", ""}, RatioCase{3, "1.2", "Illegal probability"},
                                         RatioCase{3, "0", ""}, RatioCase{3, "1", ""},
                                         RatioCase{1, "1.01", "Illegal probability"}, RatioCase{2, "2500", ""},
                                         RatioCase{2, "-1", "No negative numbers"},
                                         RatioCase{4, "x", "Illegal real number"}, RatioCase{7, "1e3", ""}));

// Seven Downs go through all eight fields, from row 2 to row 18, and an eighth has no effect. From
// there Up goes back to row 16.
TEST_F(RatioScreen, FieldMovesFollowTheTable) {
  const struct {
    std::string keys;
    int row;
  } cases[] = {
      {Up, 2},                      // the first field stays
      {Times(7, Down), 18},         // down to the gas cutoff
      {Times(7, Down) + Down, 18},  // the last field stays
      {Times(7, Down) + Up, 16},
      {Times(5, Ret) + Left, 12},  // Left stays
  };
  for (const auto& c : cases) {
    Run(EditRatioScreen, 2, c.keys);
    ExpectCursor(55, c.row);
    EXPECT_EQ(screen, 2);
  }
}

TEST_F(RatioScreen, PgUpPgDnAndEscLeaveTheScreen) {
  Run(EditRatioScreen, 2, Ret + PgUp);
  EXPECT_EQ(screen, 1);
  Run(EditRatioScreen, 2, Ret + PgDn);
  EXPECT_EQ(screen, 3);
  // Five returns reach the subplay percent, where a 0 would be refused on any checked way out. It
  // is stored as typed, and the count of beeps below covers all three runs.
  Run(EditRatioScreen, 2, Times(5, Ret) + "0" + Esc);  // ESC skips the check
  EXPECT_EQ(screen, 0);
  EXPECT_EQ(record.SubplayPct.str(), "0");
  EXPECT_EQ(console.beeps, 0);
}

TEST_F(RatioScreen, ABadValueIsCheckedBeforeLeavingWithPgDn) {
  // Unlike ESC, PgDn checks the field it leaves. The 3 in the third field is no probability, so
  // the screen number stays 2.
  Run(EditRatioScreen, 2, Times(2, Ret) + "3" + PgDn);
  ExpectMessage("Illegal probability");
  EXPECT_EQ(screen, 2);
  ExpectCursor(55, 6);
}

// ---------------------------------------------------------------- screen 3

using FractileScreen = ScreenTest;

// Index 0 is a filler, so that cells count from 1. The columns are 9 apart, 8 for the box and 1
// for the block after it, which puts the seventh at 14 + 6 * 9 = 68.
constexpr int Col[] = {0, 14, 23, 32, 41, 50, 59, 68};  // the cells F100 .. F0 of a seven-fractile row

TEST_F(FractileScreen, DrawsLabelsBarsAndTexts) {
  record.OilSize = {"1", "2", "3", "4", "5", "6", "123456789"};
  record.GasDepthF50 = "2.5";
  record.NumAccum[0] = "7";
  Run(EditFractileScreen, 3, "");
  EXPECT_EQ(console.TextAt(29, Row(2), 32), "FRACTILES for GEOLOGIC VARIABLES");
  EXPECT_EQ(console.AttrAt(29, Row(2)), White);
  EXPECT_EQ(console.TextAt(16, Row(4), 56), "F100     F95      F75      F50      F25      F05      F0");
  EXPECT_EQ(console.AttrAt(16, Row(4)), Green);
  const struct {
    int row;
    const char* label;
  } labels[] = {{6, "Oil AccSize"}, {8, "Gas AccSize"}, {10, "Oil Depth"}, {12, "Gas Depth"}, {14, "Cond #Acc"}};
  for (const auto& l : labels) {
    // The label is padded with blanks to 11 characters, so that the check also covers the columns
    // after a short one such as "Oil Depth".
    EXPECT_EQ(console.TextAt(1, Row(l.row), 11), (l.label + std::string(11, ' ')).substr(0, 11));
    EXPECT_EQ(console.AttrAt(1, Row(l.row)), Green);
  }
  EXPECT_EQ(console.TextAt(3, Row(7), 9), "10^6 BBL ");
  EXPECT_EQ(console.TextAt(3, Row(9), 8), "10^9 CF ");
  EXPECT_EQ(console.TextAt(3, Row(11), 8), "10^3 Ft ");
  EXPECT_EQ(console.TextAt(3, Row(13), 8), "10^3 Ft ");
  EXPECT_EQ(console.TextAt(3, Row(15), 8), std::string(8, ' '));
  EXPECT_EQ(console.AttrAt(3, Row(7)), White);
  EXPECT_EQ(console.TextAt(10, Row(16), 67), "Fractiles for Conditional Number of Accumulations must be integers.");
  EXPECT_EQ(console.TextAt(10, Row(17), 50), "All other fractiles may contain decimal fractions.");
  EXPECT_EQ(console.TextAt(77, Row(14), 3), "\x11\xC4\xBF");
  EXPECT_EQ(console.TextAt(79, Row(15), 1), "\xB3");
  EXPECT_EQ(console.TextAt(77, Row(16), 3), "\xC4\xC4\xD9");
  EXPECT_EQ(console.AttrAt(77, Row(14)), White);
  // Seven-fractile rows: boxes of 8 from columns 14, 23, ... 68, a block between each two.
  for (int row : {6, 8, 14}) {
    EXPECT_EQ(console.AttrAt(13, Row(row)), White) << row;
    for (int i = 1; i <= 7; ++i) {
      EXPECT_EQ(console.AttrAt(Col[i], Row(row)), Bar);
      EXPECT_EQ(console.AttrAt(Col[i] + 7, Row(row)), Bar);
      // There are six blocks for seven boxes; the F0 box has none after it.
      if (i < 7) {
        EXPECT_EQ(console.CharAt(Col[i] + 8, Row(row)), 219) << row << " " << i;
      }
    }
    // The bars end in column 75; the loaded F0 text of the oil row runs one column further.
    EXPECT_EQ(console.AttrAt(row == 6 ? 77 : 76, Row(row)), White) << row;
  }
  // Depth rows: a box, 19 blocks, a box, 19 blocks, a box.
  for (int row : {10, 12}) {
    // The first depth box covers columns 14 to 21, the blocks 22 to 40, the middle box 41 to 48
    // and the next blocks 49 to 67. The depth cells thus stand exactly under F100, F50 and F0 of
    // the rows with seven.
    EXPECT_EQ(console.TextAt(22, Row(row), 19), std::string(19, '\xDB'));
    EXPECT_EQ(console.TextAt(49, Row(row), 19), std::string(19, '\xDB'));
    EXPECT_EQ(console.AttrAt(22, Row(row)), Bar);
    EXPECT_EQ(console.AttrAt(75, Row(row)), Bar);
    EXPECT_EQ(console.AttrAt(76, Row(row)), White);
  }
  EXPECT_EQ(console.TextAt(14, Row(6), 9), "1       \xDB");
  EXPECT_EQ(console.TextAt(59, Row(6), 9), "6       \xDB");
  EXPECT_EQ(console.TextAt(68, Row(6), 9), "123456789");  // drawn as held
  EXPECT_EQ(console.TextAt(41, Row(12), 9), "2.5     \xDB");
  EXPECT_EQ(console.TextAt(14, Row(14), 2), "7 ");
  ExpectCursor(14, 6);
}

TEST_F(FractileScreen, ShowsMetricUnitLabels) {
  record.UnitsCode = '3';
  Run(EditFractileScreen, 3, "");
  EXPECT_EQ(console.TextAt(3, Row(7), 10), "10^6 Sm^3 ");
  EXPECT_EQ(console.TextAt(3, Row(9), 10), "10^9 Sm^3 ");
  EXPECT_EQ(console.TextAt(3, Row(11), 7), "10^3 m ");
  EXPECT_EQ(console.TextAt(3, Row(13), 7), "10^3 m ");
}

TEST_F(FractileScreen, ANewPlayLeavesTheZeroRowsButRefusesZeroAccumulations) {
  // Down leaves the oil sizes, seven returns go through the gas sizes to the oil depths, and two
  // Downs pass both depth rows. The single beep comes from the last return, on the first
  // accumulation count, so the rows of zeros were all let through.
  Run(EditFractileScreen, 3, Down + Times(7, Ret) + Down + Down + Ret);
  EXPECT_EQ(console.beeps, 1);
  ExpectMessage("Zero not allowed");
  ExpectCursor(14, 14);
}

TEST_F(FractileScreen, EachZeroAccumulationCellIsRefusedUntilAPositiveNumberIsTyped) {
  // F100 refused, 2 typed and taken; then the F95 cell, still "0", is refused in its turn.
  Run(EditFractileScreen, 3, Times(4, Down) + Ret + "2" + Ret + Ret);
  EXPECT_EQ(console.beeps, 2);
  ExpectMessage("Zero not allowed");
  ExpectCursor(23, 14);
  EXPECT_EQ(record.NumAccum[0].str(), "2");
  EXPECT_EQ(record.NumAccum[1].str(), "0");
}

TEST_F(FractileScreen, IncreasingOilSizesLeaveTheRowOnReturnAtF0) {
  // The first six returns move within the row. The seventh, on F0, applies the row rule and goes
  // on to the F100 cell of the gas sizes.
  Run(EditFractileScreen, 3, "1" + Ret + "2" + Ret + "4" + Ret + "8" + Ret + "16" + Ret + "32" + Ret + "64" + Ret);
  ExpectCursor(14, 8);
  EXPECT_EQ(console.beeps, 0);
  const SevenTexts expected = {"1", "2", "4", "8", "16", "32", "64"};
  EXPECT_TRUE(record.OilSize == expected);
}

TEST_F(FractileScreen, LevelOilSizesAreRefused) {
  // Each 5 is fine by itself, so the refusal comes with the seventh return, when the row as a
  // whole is judged. The cursor goes back to F100.
  Run(EditFractileScreen, 3, Times(7, "5" + Ret));
  ExpectMessage("Fractiles can't be level (unless all 0)");
  ExpectCursor(14, 6);
}

TEST_F(FractileScreen, DecreasingGasSizesAreRefusedOnDown) {
  // The row falls from 3 at F95 to 2 at F75, but the cells are accepted one by one. The fall is
  // found when Down leaves the row from F0.
  Run(EditFractileScreen, 3, Down + "1" + Ret + "3" + Ret + "2" + Ret + "4" + Ret + "5" + Ret + "6" + Ret + "7" + Down);
  ExpectMessage("Fractiles must be non-decreasing");
  ExpectCursor(14, 8);
}

// The key decides where a refused size row is taken up again: Up stays on the cell it was pressed
// in, here F75 in column 32, while Down goes to F100.
TEST_F(FractileScreen, UpOnABrokenGasSizeRowEditsTheSameCellAgain) {
  record.GasSize = {"1", "3", "2", "4", "5", "6", "7"};
  Run(EditFractileScreen, 3, Down + Ret + Ret + Up);
  ExpectMessage("Fractiles must be non-decreasing");
  ExpectCursor(32, 8);
  // Down on the same broken row goes back to its F100 cell.
  Run(EditFractileScreen, 3, Down + Ret + Ret + Down);
  ExpectCursor(14, 8);
}

TEST_F(FractileScreen, UpFromAGoodGasSizeRowKeepsTheColumn) {
  // The gas sizes are still all 0 here, which the row rule accepts, so Up reaches the F75 cell of
  // the oil sizes.
  Run(EditFractileScreen, 3, Down + Ret + Ret + Up);
  ExpectCursor(32, 6);
}

TEST_F(FractileScreen, BrokenRowsKeepTheCursorInTheRow) {
  record.GasSize = {"1", "3", "2", "4", "5", "6", "7"};
  const struct {
    std::string keys;
    int col;
  } cases[] = {
      {Down + Times(6, Ret) + Ret, 14},  // Return on F0
      {Down + Ret + PgUp, 14},
      {Down + Ret + PgDn, 14},
  };
  for (const auto& c : cases) {
    Run(EditFractileScreen, 3, c.keys);
    ExpectMessage("Fractiles must be non-decreasing");
    ExpectCursor(c.col, 8);
    EXPECT_EQ(screen, 3);
  }
}

struct CountCase {
  std::string typed;
  std::string message;
};

class CountChecks : public ScreenTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CountChecks, RefuseTheCell) {
  Run(EditFractileScreen, 3, Times(4, Down) + GetParam().typed + Ret);
  ExpectMessage(GetParam().message);
  ExpectCursor(14, 14);
}

// A text must first convert to a whole number, and 99999 fails at that step just like 2.5 and x.
// The sign and the zero are judged afterwards, which is why -1 and 0 have messages of their own.
INSTANTIATE_TEST_SUITE_P(Cases, CountChecks,
                         testing::Values(CountCase{"2.5", "Illegal integer"}, CountCase{"-1", "No negative numbers"},
                                         CountCase{"0", "Zero not allowed"}, CountCase{"x", "Illegal integer"},
                                         CountCase{"99999", "Illegal integer"}));

// Counts may be level, where sizes may not. As there is no row below, Return on F0 goes back to
// F100 of the same row.
TEST_F(FractileScreen, LevelAccumulationCountsAreAcceptedAndReturnOnF0Wraps) {
  Run(EditFractileScreen, 3, Times(4, Down) + Times(7, "3" + Ret));
  EXPECT_EQ(console.beeps, 0);
  ExpectCursor(14, 14);
  const SevenTexts expected = {"3", "3", "3", "3", "3", "3", "3"};
  EXPECT_TRUE(record.NumAccum == expected);
}

TEST_F(FractileScreen, DecreasingAccumulationCountsAreRefusedOnUp) {
  // The row is now 5, 4 and five zeros. The remaining zeros don't stop the user, since just the
  // cell being left is checked for zero; it is the fall that is refused. Here Up leads back to
  // F100, not to the same cell as in the gas sizes.
  Run(EditFractileScreen, 3, Times(4, Down) + "5" + Ret + "4" + Up);
  ExpectMessage("Fractiles must be non-decreasing");
  ExpectCursor(14, 14);
}

// The seven columns fall to three depth cells: F100 and F95 go to column 14, F75, F50 and F25 to
// 41, and F05 and F0 to 68. F95 in column 23 is 9 columns from 14 but 18 from 41.
TEST_F(FractileScreen, DownLandsOnTheNearestDepthCell) {
  const struct {
    int returns;  // cells moved right on the gas size row
    int col;      // the depth cell reached
  } cases[] = {{0, 14}, {1, 14}, {2, 41}, {3, 41}, {4, 41}, {5, 68}, {6, 68}};
  for (const auto& c : cases) {
    Run(EditFractileScreen, 3, Down + Times(c.returns, Ret) + Down);
    ExpectCursor(c.col, 10);
  }
}

TEST_F(FractileScreen, UpFromTheAccumulationRowSnapsToTheGasDepthRow) {
  // The counts must be positive before Return can move along the row, as a default 0 would hold
  // the cursor on its first cell.
  for (int i = 1; i <= 7; ++i) record.NumAccum[i - 1] = "1";
  Run(EditFractileScreen, 3, Times(4, Down) + Ret + Ret + Up);
  ExpectCursor(41, 12);
}

// A depth row has three cells, so the third return leaves it. Its columns 14, 41 and 68 also exist
// in the rows with seven cells, so a move from a depth row to one of those keeps the column.
TEST_F(FractileScreen, DepthRowMoves) {
  const struct {
    std::string keys;
    int col, row;
  } cases[] = {
      {Times(2, Down) + Ret, 41, 10},
      {Times(2, Down) + Ret + Ret, 68, 10},
      {Times(2, Down) + Times(3, Ret), 14, 12},  // Return on F0 leaves down
      {Times(2, Down) + Ret + Left, 14, 10},
      {Times(2, Down) + Left, 14, 10},     // Left on F100 stays
      {Times(2, Down) + Ret + Up, 41, 8},  // up keeps the column
      {Times(2, Down) + Ret + Ret + Down, 68, 12},
      {Times(3, Down) + Ret + Down, 41, 14},  // from F50 of gas depth to F50 of the counts
  };
  for (const auto& c : cases) {
    Run(EditFractileScreen, 3, c.keys);
    ExpectCursor(c.col, c.row);
    EXPECT_EQ(console.beeps, 0);
  }
}

TEST_F(FractileScreen, DecreasingDepthsAreRefused) {
  record.OilDepthF100 = "5";
  record.OilDepthF50 = "1";
  // Each way out starts from F50, so a cursor in column 14 shows that the refusal moved it to
  // F100. Ret + Ret goes over F0 and leaves the row from there. The row read is 5, 1, 0.
  for (const std::string& leave : {Down, Up, PgUp, Ret + Ret}) {
    Run(EditFractileScreen, 3, Times(2, Down) + Ret + leave);
    ExpectMessage("Fractiles must be non-decreasing");
    ExpectCursor(14, 10);
  }
}

TEST_F(FractileScreen, StayingMoves) {
  // Positive counts let the returns below walk along the accumulation row, so that the cursor
  // shows the moves alone and no refusal.
  for (int i = 1; i <= 7; ++i) record.NumAccum[i - 1] = "1";
  const struct {
    std::string keys;
    int col, row;
  } cases[] = {
      {Left, 14, 6},  // Left on F100
      {Ret + Left, 14, 6},
      {Up, 14, 6},  // Up on the oil size row
      {Ret + Ret + Up, 32, 6},
      {Times(4, Down) + Down, 14, 14},  // Down on the accumulation row
      {Times(4, Down) + Times(6, Ret), 68, 14},
      {Times(4, Down) + Times(7, Ret), 14, 14},  // Return on its F0 wraps
  };
  for (const auto& c : cases) {
    Run(EditFractileScreen, 3, c.keys);
    ExpectCursor(c.col, c.row);
    EXPECT_EQ(console.beeps, 0);
  }
}

TEST_F(FractileScreen, PgDnHasNoFollowingScreenAndPgUpGoesToScreenTwo) {
  Run(EditFractileScreen, 3, Ret + PgDn);
  ExpectMessage("No following screen");
  // The row is in order, so the cursor stays on the F95 cell where PgDn was pressed. A broken row
  // would have sent it back to F100 with another message.
  ExpectCursor(23, 6);
  EXPECT_EQ(screen, 3);
  Run(EditFractileScreen, 3, Down + PgUp);
  EXPECT_EQ(screen, 2);
}

TEST_F(FractileScreen, EscLeavesWithoutTheRowRule) {
  Run(EditFractileScreen, 3, Times(7, "5" + Ret) + "5" + Esc);
  // The row rule refused the level row once; ESC on the next cell leaves without it.
  EXPECT_EQ(screen, 0);
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(record.OilSize[0].str(), "5");
}

TEST_F(FractileScreen, ALongLoadedCellIsCutToEightWhenEdited) {
  record.OilSize[0] = "0.00000001";  // 10 characters; its first 8 still convert
  // Return without typing is enough to cut the text, as the cell is read back at its width of 8.
  // The number changes with it: "0.00000001" becomes "0.000000", which is zero.
  Run(EditFractileScreen, 3, Ret);
  EXPECT_EQ(record.OilSize[0].str(), "0.000000");
  EXPECT_EQ(record.OilSize[1].str(), "0");  // cells not edited keep their texts
}

TEST_F(FractileScreen, ACellTakesEightCharacters) {
  // The two literals are joined into one run of nine digits with no Return between them. The
  // eighth fills the cell, and the ninth becomes the first character of the F95 cell.
  Run(EditFractileScreen, 3,
      "12345678"
      "9" +
          Ret);
  EXPECT_EQ(record.OilSize[0].str(), "12345678");
  EXPECT_EQ(record.OilSize[1].str(), "9");
}

}  // namespace
