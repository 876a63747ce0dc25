// The play editor as a whole: the units selection of a new play, opening a
// play, the exit menu, and whole editing sessions from the keys to the file
// on disk.
#include "play/entry/play_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/fields/program_handler.h"
#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"
#include "common/platform/files/dos_names.h"
#include "play/entry/play_file.h"
#include "play/entry/play_screens.h"
#include "play/entry/play_shell.h"
#include "support/test_console.h"
#include "support/test_keys.h"
#include "support/test_support.h"
#include "support/text_lines.h"

namespace {

// The tests type keys into a TestConsole, run the editor until it ends or waits for a key that was
// not typed, and then check the screen, the record or the saved file. Most go through the
// fixture's Edit; the units and opening tests call SelectUnits and OpenPlayForEdit directly, and
// the last one starts from the shell. Screen positions are given as window rows and turned into
// console rows here, two further down: window row 21, the message line, is console row 23.
constexpr int Row(int windowRow) { return windowRow + 2; }

// Strips blanks only, at both ends. An all-blank row has to return early, because substr would
// throw when given npos as its start.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The file of a new play left at its values for a new play, with units code 1.
const std::vector<std::string> NewPlayLines = {"ZIRKA90.10", "1",  "",   "",    "",   "",   "",
                                               "1",          "1",  "1",  "1",   "1",  "1",         //
                                               "0 ",         "0 ", "0 ", "0 ",  "0 ", "0 ", "0 ",  // oil sizes
                                               "0 ",         "0 ", "0 ", "0 ",  "0 ", "0 ", "0 ",  // gas sizes
                                               "0 ",         "0 ", "0 ", "0 ",  "0 ", "0 ",        // depths
                                               "0 ",         "0 ", "0 ", "0 ",  "0 ", "0 ", "0 ",  // accumulations
                                               "0",          "0",  "0",  "100", "0",  "0"};
// Lines are joined with CR LF, so this is compared with the saved file byte for byte. Entry k of
// the list is line k + 1 of the file.
const std::string NewPlayDefaults = CrLfLines(NewPlayLines);

// Gives each test a folder, a console and the full name of PLAY1, which does not exist until a
// test writes it. A test that does not write it therefore meets the units selection first, and its
// keys must begin with a choice such as Ret.
class EditorTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the console is put in use, so that it counts as the start-up attribute. It
    // differs from the frame's 0x30 and the menu's 0x0A, which lets a test recognise a screen
    // reset.
    console.startAttr = 0x1E;
    UseConsoleBackend(&console);  // a fresh console with that start attribute
    name = CurrentDosDirectory() + "\\PLAY1";
  }
  // The result is empty when the editor used up the keys and waits for another, and holds the end
  // when the program finished. Tests that look at a screen in mid-session ignore it; tests of
  // quitting or saving assert it first.
  std::optional<ProgramEnd> Edit(const std::string& keys) {
    console.Type(keys);
    return RunUntilEndOrKeyWait([&] { EditPlayFile(name); });
  }
  std::string MessageLine() const { return Trimmed(console.RowText(Row(21))); }

  TempFolder folder;
  TestConsole console;
  std::string name;
};

// ---------------------------------------------------------------- units selection

using UnitsSelection = EditorTest;

TEST_F(UnitsSelection, DrawsTheChoicesWithTheMarkerOnTheFirst) {
  PlayRecord record;
  // With no keys typed, the selection draws itself and stops at its first read, so the checks see
  // the untouched first picture.
  RunUntilEndOrKeyWait([&] { SelectUnits(record); });
  EXPECT_EQ(console.TextAt(10, 15, 31), "Select units for new data file:");
  EXPECT_EQ(console.AttrAt(10, 15), 0x0A);
  EXPECT_EQ(console.TextAt(13, 17, 31), "English : oil in BBL, gas in CF");
  EXPECT_EQ(console.TextAt(13, 18, 36), "Metric  : oil by weight - tons (ton)");
  EXPECT_EQ(console.TextAt(13, 19, 54), "Metric  : oil by volume - standard cubic meters (Sm^3)");
  EXPECT_EQ(console.AttrAt(13, 19), 0x0F);
  EXPECT_EQ(console.TextAt(10, 21, 42), "Move cursor to desired units, press Return");
  EXPECT_EQ(console.CharAt(10, 17), 16);
  // The 42 characters of the prompt fill columns 10 to 51, and the cursor stands behind two more
  // columns.
  EXPECT_EQ(console.CursorCol(), 54);
  EXPECT_EQ(console.CursorRow(), 21);
}

TEST_F(UnitsSelection, UpAndDownMoveTheMarkerWithinTheThreeChoices) {
  // The fourth and fifth cases go past the ends: four Downs stop at the third choice, and Up on
  // the first choice stays there instead of wrapping round.
  const struct {
    std::string keys;
    char code;
  } cases[] = {
      {Ret, '1'},
      {Down + Ret, '2'},
      {Down + Down + Ret, '3'},
      {Down + Down + Down + Down + Ret, '3'},
      {Up + Ret, '1'},
      {Down + Down + Up + Ret, '2'},
  };
  for (const auto& c : cases) {
    // Each case needs a console of its own, or the beeps, unread keys and marker of the case
    // before would be counted too.
    TestConsole fresh;
    fresh.Type(c.keys);
    PlayRecord record;
    RunUntilEndOrKeyWait([&] { SelectUnits(record); });
    EXPECT_EQ(record.UnitsCode, c.code) << c.keys.size();
    EXPECT_EQ(fresh.beeps, 0);
    EXPECT_EQ(fresh.KeysLeft(), 0u);
    // Choice n stands in row 16 + n. For code '3' the marker must be in row 19, with rows 17 and
    // 18 blank, so a marker that moved leaves no copy behind.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(fresh.CharAt(10, 16 + n), n == c.code - '0' ? 16 : ' ');
  }
}

TEST_F(UnitsSelection, OtherKeysBeep) {
  // Four keys that mean nothing here, Esc among them, give one beep each and do not move the
  // marker: the single Down after them still reaches choice 2.
  console.Type(F1 + "x" + " " + Esc + Down + Ret);
  PlayRecord record;
  RunUntilEndOrKeyWait([&] { SelectUnits(record); });
  EXPECT_EQ(console.beeps, 4);
  EXPECT_EQ(record.UnitsCode, '2');
}

TEST_F(UnitsSelection, TwoOrdinaryKeysTypedTogetherStayTwoKeys) {
  // "x" with Return already waiting behind it: the x beeps, the Return chooses.
  console.Type("x" + Ret);
  PlayRecord record;
  RunUntilEndOrKeyWait([&] { SelectUnits(record); });
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(record.UnitsCode, '1');
  EXPECT_EQ(console.KeysLeft(), 0u);
}

// ---------------------------------------------------------------- opening

TEST_F(EditorTest, ANewPlayGetsItsUnitsAndDefaultsAndTheFrame) {
  console.Type(Down + Ret);
  PlayRecord record;
  // OpenPlayForEdit has to return by itself after the two keys of the units selection; it reads no
  // field yet.
  const ProgramEnd end = RunUntilEnd([&] { OpenPlayForEdit(name, record); });
  EXPECT_EQ(end.kind, EndKind::Normal);
  PlayRecord expected;
  // The expected record is built with the units code first and the defaults after it, so the
  // values are not listed again here. ExitSavesTheDefaultsOfANewPlay checks them literally.
  expected.UnitsCode = '2';
  SetPlayDefaults(expected);
  EXPECT_TRUE(record == expected);
  // The text before the name is 23 characters long, counting the two block characters and the
  // blanks.
  EXPECT_EQ(console.TextAt(1, 1, 23 + static_cast<int>(name.size())), "  Editing file :  \xDB\xDB   " + name);
  EXPECT_EQ(console.AttrAt(1, 1), 0x30);
  // The screen was reset to the start-up attribute before the frame was drawn.
  EXPECT_EQ(console.RowText(15), std::string(80, ' '));
  EXPECT_EQ(console.AttrAt(1, 25), 0x1E);
  // Opening a new play creates nothing on disk; the file first appears when the play is saved.
  EXPECT_FALSE(folder.Exists("PLAY1"));
}

TEST_F(EditorTest, AnExistingPlayIsLoaded) {
  folder.WriteFile("PLAY1", FixtureBytes("NEWPLAY.DAT"));
  PlayRecord record;
  const ProgramEnd end = RunUntilEnd([&] { OpenPlayForEdit(name, record); });
  EXPECT_EQ(end.kind, EndKind::Normal);  // no units selection, no message
  EXPECT_EQ(record.UnitsCode, '2');
  EXPECT_EQ(record.PlayName.str(), "Jurassic sandstone");
  EXPECT_EQ(record.NglNaRatio.str(), "25");
  EXPECT_EQ(record.NglAdRatio.str(), "40");
}

// ---------------------------------------------------------------- exit menu

TEST_F(EditorTest, EscOpensTheExitMenu) {
  // Return takes the first units choice, and Esc is then pressed in the first field of screen one.
  Edit(Ret + Esc);
  EXPECT_EQ(console.TextAt(20, Row(5), 24), "Do what with this file ?");
  EXPECT_EQ(console.TextAt(24, Row(8), 21), "E = Return to editing");
  EXPECT_EQ(console.TextAt(24, Row(10), 39), "A = Assess the play (and save the file)");
  EXPECT_EQ(console.TextAt(24, Row(12), 38), "X = Exit and save file (no assessment)");
  EXPECT_EQ(console.TextAt(24, Row(14), 23), "Q = Quit without saving");
  EXPECT_EQ(console.CharAt(24, Row(16)), 24);
  EXPECT_EQ(console.TextAt(20, Row(17), 13), "Select one : ");
  EXPECT_EQ(console.AttrAt(20, Row(5)), 0x0A);
  // The prompt's 13 characters fill columns 20 to 32, so the answer is typed in column 33.
  EXPECT_EQ(console.CursorCol(), 33);
  EXPECT_EQ(console.CursorRow(), Row(17));
  // The frame bars stay, the screen's labels are gone.
  EXPECT_EQ(console.AttrAt(1, 24), 0x30);
  EXPECT_EQ(console.RowText(Row(2)).find("Play name"), std::string::npos);
}

TEST_F(EditorTest, ABadKeyIsNamedOnTheMessageLine) {
  Edit(Ret + Esc + "z");
  // The key was typed as a small z but is named as a capital: the menu works on the upper-case
  // letter, which is why small and capital choices both work in these tests.
  EXPECT_EQ(MessageLine(), "Bad key \"Z\"");
  // 11 characters: the message starts at column 38 - 5 = 33, behind two blanks.
  EXPECT_EQ(console.TextAt(35, Row(21), 11), "Bad key \"Z\"");
  EXPECT_EQ(console.AttrAt(35, Row(21)), 0xF0);
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.CursorCol(), 33);  // back behind "Select one : "
  EXPECT_EQ(console.CursorRow(), Row(17));
}

// Return and BackSpace are named by their pictures (codes 13 and 8) between
// the double quotes: the cursor does not jump, so nothing lands elsewhere on
// the message line and the closing quote is not written over the opening one.
TEST_F(EditorTest, AControlKeyInTheMenuIsNamedByItsPicture) {
  for (const std::string& key : {std::string("\r"), std::string("\b")}) {
    SCOPED_TRACE(static_cast<int>(key[0]));
    TestConsole fresh;
    fresh.Type(Ret + Esc + key);
    // Called directly because Edit would type into the fixture's console and not into this one.
    RunUntilEndOrKeyWait([&] { EditPlayFile(name); });
    EXPECT_EQ(fresh.TextAt(33, Row(21), 15), "  Bad key \"" + key + "\"  ");
    EXPECT_EQ(fresh.TextAt(1, Row(21), 32), std::string(32, ' '));
    EXPECT_EQ(fresh.AttrAt(1, Row(21)), 0x0A);  // the line as the exit menu cleared it
    // Together with the two checks above, this covers the whole row: 32 blanks, 15 cells of
    // message from column 33 to 47, and 33 blanks up to column 80.
    EXPECT_EQ(fresh.TextAt(48, Row(21), 33), std::string(33, ' '));
    EXPECT_EQ(fresh.beeps, 1);
  }
}

TEST_F(EditorTest, AnExtendedKeyInTheMenuIsOneBadKey) {
  Edit(Ret + Esc + Down);
  // One beep and no key left show that Down was taken whole. A part left over would be read as a
  // further choice.
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(EditorTest, LowerCaseEReturnsToScreenOne) {
  // Esc is pressed without Return after "Reef", so the name also has to survive leaving the field
  // unfinished.
  Edit(Ret + "Reef" + Esc + "e");
  EXPECT_EQ(console.TextAt(7, Row(2), 9), "Play name");
  EXPECT_EQ(console.TextAt(19, Row(2), 4), "Reef");
  EXPECT_EQ(console.CursorCol(), 19);
  EXPECT_EQ(console.CursorRow(), Row(2));
  EXPECT_EQ(MessageLine(), "");
}

TEST_F(EditorTest, QuitLeavesNoFileForANewPlay) {
  // Quits from screen three with a value already entered on screen one, so neither changing
  // screens nor leaving the editor may have written the file.
  const std::optional<ProgramEnd> end = Edit(Ret + "Reef" + Ret + PgDn + PgDn + Esc + "q");
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(end->kind, EndKind::Normal);
  EXPECT_EQ(end->code, 0);
  EXPECT_FALSE(folder.Exists("PLAY1"));
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(console.RowText(row), std::string(80, ' ')) << row;
  // The attribute shows that the bottom frame bar was cleared as well: it was 0x30 while the menu
  // was open.
  EXPECT_EQ(console.AttrAt(1, 24), 0x0A);
}

TEST_F(EditorTest, QuitLeavesAnExistingFileUntouched) {
  const std::string old = FixtureBytes("NEWPLAY.DAT");
  folder.WriteFile("PLAY1", old);
  // No Return comes first, as an existing file skips the units selection and the text goes
  // straight into the play name.
  const std::optional<ProgramEnd> end = Edit("Changed" + Ret + Esc + "Q");
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(end->kind, EndKind::Normal);
  EXPECT_EQ(folder.ReadFile("PLAY1"), old);
}

TEST_F(EditorTest, ExitSavesTheDefaultsOfANewPlay) {
  const std::optional<ProgramEnd> end = Edit(Ret + Esc + "x");
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(end->kind, EndKind::Normal);
  EXPECT_EQ(end->code, 0);
  EXPECT_EQ(folder.ReadFile("PLAY1"), NewPlayDefaults);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(console.RowText(row), std::string(80, ' ')) << row;
}

TEST_F(EditorTest, EscKeepsAnUncheckedValueForTheFile) {
  // 7 typed into the source probability, then ESC: the file gets it as typed.
  Edit(Ret + std::string(5, '\r') + "7" + Esc + "X");
  std::vector<std::string> expected = NewPlayLines;
  expected[7] = "7";  // line 8
  EXPECT_EQ(folder.ReadFile("PLAY1"), CrLfLines(expected));
}

TEST_F(EditorTest, PgUpFromScreenTwoShowsScreenOneAtItsFirstField) {
  // The number goes into the second field of screen two and PgUp follows without Return. Screen
  // one then opens at its first field, not at the one last used.
  Edit(Ret + PgDn + Ret + "2500" + PgUp);
  EXPECT_EQ(console.TextAt(7, Row(2), 9), "Play name");
  EXPECT_EQ(console.TextAt(34, Row(13), 20), "\xDA Hydrocarbon source");
  EXPECT_EQ(console.RowText(Row(4)).find("Gas/oil ratio"), std::string::npos);
  EXPECT_EQ(console.CursorCol(), 19);
  EXPECT_EQ(console.CursorRow(), Row(2));
}

TEST_F(EditorTest, ValuesTypedOnOneScreenShowWhenComingBack) {
  Edit(Ret + PgDn + Ret + "2500" + PgUp + PgDn);
  // The value was never confirmed with Return, yet it has outlasted two screen changes and is
  // drawn again from what the editor kept.
  EXPECT_EQ(console.TextAt(55, Row(4), 5), "2500 ");
  EXPECT_EQ(console.CursorCol(), 55);  // screen 2 starts at its first field
  EXPECT_EQ(console.CursorRow(), Row(2));
}

// ---------------------------------------------------------------- whole sessions

TEST_F(EditorTest, ANewPlayTypedOnAllThreeScreensIsSavedByteForByte) {
  // PgDn stands in for Return after the last field, so it both ends that field and turns to the
  // next screen. The same holds for screen two.
  const std::string screen1 = "Jurassic sandstone" + Ret + "North Sea" + Ret + "17" + Ret + "J. Doe" + Ret +
                              "5 Mar 2026" + Ret + "0.9" + Ret + "0.8" + Ret + "1" + Ret + "0.7" + PgDn;
  const std::string screen2 =
      "0.5" + Ret + "180" + Ret + "0.3" + Ret + "25" + Ret + "40" + Ret + "75" + Ret + "0.5" + Ret + "2" + PgDn;
  std::string screen3;
  // These 27 values follow 9 on screen one and 8 on screen two. With the first line and the units
  // code that makes 46, the number of lines in NewPlayLines, so each field is typed once.
  for (const char* value : {"0.1", "0.5", "1",   "2",   "4",   "10", "50",   // oil sizes
                            "0.5", "1",   "3",   "6",   "12",  "30", "100",  // gas sizes
                            "1",   "2",   "3.5", "1.5", "2.5", "4",          // oil and gas depths
                            "1",   "2",   "4",   "6",   "9",   "15", "30"})  // accumulations
    screen3 += value + Ret;
  const std::optional<ProgramEnd> end = Edit(Down + Ret + screen1 + screen2 + screen3 + Esc + "x");
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(end->kind, EndKind::Normal);
  EXPECT_EQ(end->code, 0);
  // A refused value would beep and could send the keys after it into the wrong fields, so silence
  // helps to explain a mismatch in the file.
  EXPECT_EQ(console.beeps, 0);
  EXPECT_EQ(folder.ReadFile("PLAY1"), FixtureBytes("NEWPLAY.DAT"));
}

TEST_F(EditorTest, EditingAnExistingPlayAndAssessingItSavesAndWritesTheOutputs) {
  std::string worked = FixtureBytes("WORKED.DAT");
  folder.WriteFile("WORKED.DAT", worked);
  console.Type("worked.dat" + Ret + "e");            // the shell's file menu
  console.Type("Changed play" + Ret + Esc + "a");    // a new play name, then assess
  console.Type("n" + std::string("7") + Ret + "0");  // the run's questions, no copies
  // All the keys are queued beforehand and serve one run, from the shell's menu through the editor
  // to the assessment. The run has to end by itself, so the questions must use no more keys than
  // were typed.
  const ProgramEnd end = RunUntilEnd(RunPlayShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(end.code, 0);
  // The old name has 11 characters and the new one 12, so the file grows by one byte and
  // everything else must stay as it was. If the old name were not in the fixture, replace would
  // throw.
  worked.replace(worked.find("Sample Play"), 11, "Changed play");
  EXPECT_EQ(folder.ReadFile("WORKED.DAT"), worked);
  // Both outputs take the play's name with another extension. Only their being written is checked
  // here, not what they contain.
  EXPECT_FALSE(folder.ReadFile("WORKED.LIS").empty());
  EXPECT_FALSE(folder.ReadFile("WORKED.AGG").empty());
}

}  // namespace
