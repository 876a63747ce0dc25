/*
 * Runs the control file editor on scripted keys and checks the screen, cursor, bells and saved
 * bytes it leaves behind. A test queues its whole key sequence first, then lets EditControlFile
 * run until the program ends or asks for a key when none is left, so the state looked at is the
 * one after the last key. The fixture supplies a temporary folder of small component files and a
 * console; a test that needs several runs builds a new BellWatch, and sometimes a new TempFolder,
 * which takes over from the fixture's for the next run. Messages are read as they stood at a given
 * bell, since later keys may clear them.
 */
#include "aggregation/entry/control_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "aggregation/entry/control_test_support.h"
#include "common/fields/program_handler.h"
#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"
#include "support/test_console.h"
#include "support/test_keys.h"
#include "support/test_support.h"

namespace {

using namespace control_test;

// The first line of a control file. WriteBasin writes it and the editor is expected to write it
// again on saving, so the comparisons of saved files begin with it.
const std::string Tag = "ZIRKSUMSCR.911\r\n";

// Joins a key string to itself; 0 times gives an empty string. Repeated(Down, 8) after PgDn leads
// from slot 1 to slot 9.
std::string Repeated(const std::string& keys, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += keys;
  return all;
}

// The folder is declared before the console, so it is made first and removed last. SetUp writes no
// control file: a test that does not call WriteBasin edits a new one.
class ControlEditorTest : public ::testing::Test {
 protected:
  // A and B share the units code 1 and go together, C has the code 3 and clashes with them, and X
  // has a code that the editor refuses. PLAY.DAT exists but begins with another first line, which
  // gives "Wrong file type".
  void SetUp() override {
    folder.WriteFile("A.AGG", AggFileWithUnits("1"));
    folder.WriteFile("B.AGG", AggFileWithUnits("1"));
    folder.WriteFile("C.AGG", AggFileWithUnits("3"));
    folder.WriteFile("X.AGG", AggFileWithUnits("X"));
    folder.WriteFile("PLAY.DAT", "ZIRKA90.10\r\n1\r\nEVALUATOR\r\n");
  }
  // A control file of two components of the same units.
  void WriteBasin() { folder.WriteFile("BASIN.CTL", Tag + "BASIN STUDY\r\nNORTH\r\n0.5\r\nA.AGG\r\nB.AGG\r\n"); }
  // The keys must be queued before the run starts, because nothing can be typed while the editor
  // is running. A sequence that does not leave through the exit menu stops at the next wait for a
  // key, with the screen as it then stands and nothing saved.
  std::optional<ProgramEnd> Edit(const std::string& keys) {
    console.Type(keys);
    return RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  }
  std::string MessageAtBell(std::size_t bell, std::string_view message) const {
    return MessageLineAtBell(console, bell, message);
  }
  std::pair<int, int> Cursor() const { return {console.CursorCol(), console.CursorRow()}; }
  TempFolder folder;
  BellWatch console;
};

// ---- The project page ----

TEST_F(ControlEditorTest, DrawsTheProjectPageWithTheLoadedTexts) {
  WriteBasin();
  Edit("");
  EXPECT_EQ(console.TextAt(1, 1, 32), "  Editing file :  \xDB\xDB   BASIN.CTL");
  EXPECT_EQ(console.RowText(6), Padded("    Project name   BASIN STUDY"));
  EXPECT_EQ(console.RowText(10), Padded("Aggregation name   NORTH"));
  // The label takes 7 + 20 columns and 3 blanks follow, so the value starts in column 31, where
  // the cursor stands when this field is edited.
  EXPECT_EQ(console.RowText(18),
            Padded(std::string(7, ' ') + "Degree of dependency" + "   0.5" + std::string(10, ' ') + "(0 to 1)"));
  for (int row = 3; row <= 23; ++row)
    for (int col = 1; col <= 80; ++col) {
      // Each bar is one cell wider than its field, for the blank in front: columns 19 to 79 are 1
      // + 60 cells, 19 to 54 are 1 + 35, and 30 to 40 are 1 + 10.
      const bool bar = (row == 6 && col >= 19 && col <= 79) || (row == 10 && col >= 19 && col <= 54) ||
                       (row == 18 && col >= 30 && col <= 40);
      EXPECT_EQ(console.AttrAt(col, row), bar ? GreenBar : White) << col << "," << row;
    }
  EXPECT_EQ(Cursor(), std::make_pair(20, 6));
  EXPECT_EQ(console.beeps, 0);
}

TEST_F(ControlEditorTest, ANewFileShowsEmptyNamesAndDependency00) {
  Edit("");
  EXPECT_EQ(console.RowText(6), Padded("    Project name"));
  EXPECT_EQ(console.RowText(10), Padded("Aggregation name"));
  EXPECT_EQ(console.TextAt(30, 18, 11), " 0.0       ");
}

TEST_F(ControlEditorTest, MovesBetweenTheProjectFields) {
  struct Case {
    std::string keys;
    int col, row;
  };
  // Each row gives the keys and the cell where the cursor must end: column 20 of rows 6 and 10 for
  // the names, column 31 of row 18 for the dependency. Trying to go beyond the first or last field
  // is silent, which the check for 0 beeps confirms.
  const Case cases[] = {
      {"", 20, 6},
      {Down, 20, 10},
      {"\t", 20, 10},
      {"\r", 20, 10},
      {Right, 20, 10},
      {Up, 20, 6},    // the first field stays
      {Left, 20, 6},  // Left moves nowhere
      {Down + Down, 31, 18},
      {Down + "\t", 31, 18},
      {Down + Down + Down, 31, 18},  // the last field stays
      {Down + Down + "\r", 31, 18},
      {Down + Down + Up, 20, 10},
      {Down + Up, 20, 6},
      {Down + Left, 20, 10},
  };
  WriteBasin();
  for (const Case& c : cases) {
    BellWatch fresh;
    fresh.Type(c.keys);
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    // The keys are control characters, so a failure prints the length of the sequence instead of
    // the sequence.
    EXPECT_EQ(fresh.CursorCol(), c.col) << c.keys.size();
    EXPECT_EQ(fresh.CursorRow(), c.row) << c.keys.size();
    EXPECT_EQ(fresh.beeps, 0);
  }
}

TEST_F(ControlEditorTest, TypedNamesAreSaved) {
  // 60 characters fill the project name and move on by themselves.
  const std::string project(60, 'p');
  // No Return stands between the two names: the 60th character has already moved to the second
  // field. Esc then opens the exit menu and "x" saves, with the untouched dependency still at its
  // starting 0.0.
  Edit(project + "North and South\r" + Esc + "x");
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + project + "\r\nNorth and South\r\n0.0\r\n");
}

TEST_F(ControlEditorTest, TheAggregationNameTakes35Characters) {
  // Esc leaves the dependency without checking it, which is why the "b" reaches the file although
  // it is not a number.
  Edit(Down + std::string(35, 'a') + "b" + Esc + "x");
  // The 35th character ends the field and moves to the dependency; the "b" starts a new dependency.
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + "\r\n" + std::string(35, 'a') + "\r\nb\r\n");
}

TEST_F(ControlEditorTest, PgUpOnTheProjectPageHasNoPreviousPage) {
  WriteBasin();
  Edit(Down + PgUp);
  // "No previous page" has 16 characters: from column 38 - 8 = 30 of the message line.
  EXPECT_EQ(console.RowAtBell(0, 23), Padded(std::string(29, ' ') + "  No previous page  "));
  // The message with two blanks on each side takes 16 + 4 = 20 cells, columns 30 to 49. The
  // attributes come from the live screen, where the message still stands because no key followed
  // PgUp.
  EXPECT_EQ(console.AttrAt(30, 23), Blinking);
  EXPECT_EQ(console.AttrAt(49, 23), Blinking);
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(Cursor(), std::make_pair(20, 10));  // editing goes on in the same field
}

TEST_F(ControlEditorTest, TypingClearsTheMessageLine) {
  WriteBasin();
  Edit(PgUp + "N");
  EXPECT_EQ(console.RowText(23), Padded(""));
  EXPECT_EQ(console.AttrAt(30, 23), Green);
}

TEST_F(ControlEditorTest, PgDnOpensTheComponentPagesAtSlot1) {
  WriteBasin();
  // PgDn must work from each of the three fields. From the dependency it passes the check because
  // the loaded 0.5 is legal.
  for (const std::string& keys : {PgDn, Down + PgDn, Down + Down + PgDn}) {
    BellWatch fresh;
    fresh.Type(keys);
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(fresh.TextAt(18, 3, 29), "COMPONENTS OF THE AGGREGATION");
    EXPECT_EQ(fresh.CursorCol(), 16);
    EXPECT_EQ(fresh.CursorRow(), 7);
  }
}

// ---- The degree of dependency ----

TEST_F(ControlEditorTest, TheDependencyIsTrimmedAndCompleted) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Blanks around the number go, and a point without a digit before or after it gets a 0 on that
  // side: "-." becomes "-0.0". A text without a point, such as "1" or "1e-1", is stored as typed.
  // Both ends of the range, 0 and 1, are accepted.
  const Case cases[] = {
      {".5", "0.5"},
      {"1.", "1.0"},
      {"0.", "0.0"},
      {"+.5", "+0.5"},
      {" .25", "0.25"},
      {"0.5 ", "0.5"},
      {"1", "1"},
      {"0", "0"},
      {"1e-1", "1e-1"},
      {"-0", "-0"},
      {"-.", "-0.0"},                // -0.0 is not below 0
      {".123456789", "0.12345678"},  // 11 characters after the "0" in front: cut to 10
  };
  for (const Case& c : cases) {
    // A new folder for each case means that there is no control file to load, so both names are
    // saved as empty lines and the result does not depend on the case before.
    TempFolder fresh;
    BellWatch screen;
    screen.Type(Down + Down + c.typed + "\r" + Esc + "x");
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(fresh.ReadFile("BASIN.CTL"), Tag + "\r\n\r\n" + c.stored + "\r\n") << c.typed;
    EXPECT_EQ(screen.beeps, 0) << c.typed;
  }
}

TEST_F(ControlEditorTest, TheScreenKeepsWhatWasTypedUntilThePageIsDrawnAgain) {
  Edit(Down + Down + ".5\r" + Up);
  EXPECT_EQ(console.TextAt(31, 18, 3), ".5 ");
  BellWatch again;
  // Going to the component page and back draws the project page anew from the stored value. In the
  // first run Up only moved the cursor, so the typed text was still there.
  again.Type(Down + Down + ".5\r" + PgDn + PgUp);
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  EXPECT_EQ(again.TextAt(31, 18, 3), "0.5");
}

TEST_F(ControlEditorTest, BadDependenciesAreRefusedAndEditedAgain) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // The sign is judged before the upper limit, so "-1" is called negative and not an illegal
  // dependency. A lone "." is refused although "-." is completed to "-0.0". "1.0000001" shows that
  // nothing above 1 is let through by rounding.
  const Case cases[] = {
      {".", "Illegal real number"},   {"abc", "Illegal real number"},  {"1,5", "Illegal real number"},
      {"5\b", "Illegal real number"},  // typed and erased: nothing left
      {"  ", "Illegal real number"},  {"-.5", "Negative not allowed"}, {"-1", "Negative not allowed"},
      {"1.2", "Illegal dependency"},  {"5.", "Illegal dependency"},    {"1.0000001", "Illegal dependency"},
  };
  for (const Case& c : cases) {
    BellWatch screen;
    screen.Type(Down + Down + c.typed + "\r");
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    const std::string message = c.message;
    ASSERT_EQ(screen.Bells(), 1u) << c.typed;
    EXPECT_EQ(MessageLineAtBell(screen, 0, message), "  " + message + "  ") << c.typed;
    // The message starts with its blanks at 38 less half its length, rounded down: "Negative not
    // allowed" has 20 characters and starts in column 28, "Illegal real number" has 19 and starts
    // in column 29.
    EXPECT_EQ(screen.AttrAt(MessageColumn(message), 23), Blinking);
    EXPECT_EQ(screen.CursorCol(), 31) << c.typed;  // the same field again
    EXPECT_EQ(screen.CursorRow(), 18) << c.typed;
  }
}

TEST_F(ControlEditorTest, AValueTypedAfterARefusalIsStored) {
  // The first character typed after a refusal replaces the refused text; if it were added to it,
  // the field would hold "1.20.3".
  Edit(Down + Down + "1.2\r" + "0.3\r" + Esc + "x");
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + "\r\n\r\n0.3\r\n");
  EXPECT_EQ(console.beeps, 1);
}

TEST_F(ControlEditorTest, TheKeyOfARefusedDependencyDoesNotMove) {
  // The refusal uses up the Up key. In the second run the same Up is lost after "1.2", and it is
  // the Up after "0.4" that moves to the aggregation name in row 10.
  Edit(Down + Down + "1.2" + Up);
  EXPECT_EQ(Cursor(), std::make_pair(31, 18));
  BellWatch accepted;
  accepted.Type(Down + Down + "1.2" + Up + "0.4" + Up);
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  EXPECT_EQ(accepted.CursorCol(), 20);
  EXPECT_EQ(accepted.CursorRow(), 10);
}

TEST_F(ControlEditorTest, EscKeepsAnUncheckedDependency) {
  struct Case {
    std::string keys;
    const char* stored;
  };
  // Return checks the field and Esc does not, so a saved control file can hold a dependency that
  // the field itself would refuse.
  const Case cases[] = {
      {"abc" + Esc, "abc"},
      {"1.2" + Esc, "1.2"},
      {"1.2\r" + Esc, "1.2"},   // refused, then left with ESC
      {"-.5\r" + Esc, "-0.5"},  // refused after "-.5" was completed to "-0.5"
  };
  for (const Case& c : cases) {
    TempFolder fresh;
    BellWatch screen;
    screen.Type(Down + Down + c.keys + "x");
    const ProgramEnd end = RunUntilEnd([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(end.kind, EndKind::Normal);
    EXPECT_EQ(fresh.ReadFile("BASIN.CTL"), Tag + "\r\n\r\n" + c.stored + "\r\n") << c.stored;
  }
}

// ---- The component pages ----

TEST_F(ControlEditorTest, DrawsTheFirstComponentPage) {
  WriteBasin();
  Edit(PgDn);
  EXPECT_EQ(console.RowText(3), Padded(std::string(17, ' ') + "COMPONENTS OF THE AGGREGATION"));
  EXPECT_EQ(console.AttrAt(18, 3), White);
  EXPECT_EQ(console.RowText(5), Padded(std::string(21, ' ') + "Aggregation File Names"));
  EXPECT_EQ(console.AttrAt(22, 5), Green);
  const char* numbers[] = {"  1 ", "  2 ", "  3 ", "  4 ", "  5 ", "  6 ", "  7 ", "  8 "};
  for (int i = 0; i < 8; ++i) {
    // Slots stand on every second row: slot 1 on row 7, slot 8 on row 7 + 2 x 7 = 21.
    const int row = 7 + 2 * i;
    EXPECT_EQ(console.TextAt(11, row, 4), numbers[i]) << row;
    for (int col = 11; col <= 14; ++col) EXPECT_EQ(console.AttrAt(col, row), White) << col << "," << row;
    // The bar is one blank and the 35 characters of a name, 36 cells. The next line checks that it
    // ends there.
    for (int col = 15; col <= 50; ++col) EXPECT_EQ(console.AttrAt(col, row), GreenBar) << col << "," << row;
    EXPECT_NE(console.AttrAt(51, row), GreenBar) << row;
    EXPECT_EQ(console.RowText(row + 1), Padded("")) << row + 1;
  }
  EXPECT_EQ(console.RowText(7), Padded("            1  A.AGG"));
  EXPECT_EQ(console.RowText(9), Padded("            2  B.AGG"));
  EXPECT_EQ(console.RowText(11), Padded("            3"));
  EXPECT_EQ(Cursor(), std::make_pair(16, 7));
}

TEST_F(ControlEditorTest, MovesBetweenTheSlotsOfAPage) {
  struct Case {
    std::string keys;
    int row;
  };
  // Moving on checks the slot being left: A.AGG and B.AGG pass because their units agree, and
  // empty slots are let through, so seven Downs reach row 21.
  const Case cases[] = {
      {Down, 9}, {"\t", 9},         {"\r", 9},      {Right, 9},
      {Left, 7}, {Down + Down, 11}, {Down + Up, 7}, {Repeated(Down, 7), 21},  // slot 8, the last of the page
  };
  WriteBasin();
  for (const Case& c : cases) {
    BellWatch fresh;
    fresh.Type(PgDn + c.keys);
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(fresh.CursorCol(), 16);
    EXPECT_EQ(fresh.CursorRow(), c.row) << c.keys.size();
    EXPECT_EQ(fresh.TextAt(11, 7, 4), "  1 ");
  }
}

TEST_F(ControlEditorTest, DownFromSlot8ShowsTheNextPageAndUpFromSlot9ThePreviousOne) {
  WriteBasin();
  Edit(PgDn + Repeated(Down, 8));
  EXPECT_EQ(console.TextAt(11, 7, 4), "  9 ");
  EXPECT_EQ(console.TextAt(11, 21, 4), " 16 ");
  EXPECT_EQ(console.RowText(7), Padded("            9"));  // the names of page 1 are gone
  EXPECT_EQ(console.TextAt(18, 3, 29), "COMPONENTS OF THE AGGREGATION");
  EXPECT_EQ(Cursor(), std::make_pair(16, 7));  // slot 9

  BellWatch back;
  back.Type(PgDn + Repeated(Down, 8) + Up);
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  EXPECT_EQ(back.TextAt(11, 7, 4), "  1 ");
  EXPECT_EQ(back.RowText(7), Padded("            1  A.AGG"));
  EXPECT_EQ(back.CursorRow(), 7);  // slot 1, not slot 8
}

TEST_F(ControlEditorTest, PgDnAndPgUpTurnThePages) {
  WriteBasin();
  // The first PgDn opens slot 1 from the project page, the second shows slot 9 and the third slot
  // 17.
  Edit(PgDn + PgDn + PgDn);
  EXPECT_EQ(console.TextAt(11, 7, 4), " 17 ");
  EXPECT_EQ(Cursor(), std::make_pair(16, 7));
  BellWatch back;
  // PgUp goes to the first slot of the page before, whichever slot it is pressed in: from slot 11
  // to slot 1, not to slot 3.
  back.Type(PgDn + PgDn + Down + Down + PgUp);  // from slot 11
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  EXPECT_EQ(back.TextAt(11, 7, 4), "  1 ");
  EXPECT_EQ(back.CursorRow(), 7);
}

TEST_F(ControlEditorTest, TheLastPageHasNoFollowingPage) {
  // 123 pages of 8 from slot 1 lead to slot 985 = 1 + 123 x 8.
  Edit(PgDn + Repeated(PgDn, 123));
  // The number is right-aligned in three cells with a blank after it, so slot 985 fills the cells
  // that slot 1 shows as "  1 ". The last page ends at slot 992 = 124 x 8.
  EXPECT_EQ(console.TextAt(11, 7, 4), "985 ");
  EXPECT_EQ(console.TextAt(11, 21, 4), "992 ");
  EXPECT_EQ(console.beeps, 0);

  BellWatch beyond;
  beyond.Type(PgDn + Repeated(PgDn, 124));
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  // "No following page" has 17 characters: from column 38 - 8 = 30.
  ASSERT_EQ(beyond.Bells(), 1u);
  EXPECT_EQ(beyond.RowAtBell(0, 23), Padded(std::string(29, ' ') + "  No following page  "));
  EXPECT_EQ(beyond.TextAt(11, 7, 4), "985 ");
  EXPECT_EQ(beyond.CursorRow(), 7);

  BellWatch down;
  down.Type(PgDn + Repeated(PgDn, 123) + Repeated(Down, 7));
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  EXPECT_EQ(down.CursorRow(), 21);  // slot 992
  BellWatch pastLast;
  // Down from slot 992 has no page to turn to. It sounds the bell and goes back to the first slot
  // of the same page, while seven Downs reach slot 992 without leaving it.
  pastLast.Type(PgDn + Repeated(PgDn, 123) + Repeated(Down, 8));
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  ASSERT_EQ(pastLast.Bells(), 1u);
  EXPECT_EQ(pastLast.RowAtBell(0, 23), Padded(std::string(29, ' ') + "  No following page  "));
  EXPECT_EQ(pastLast.TextAt(11, 7, 4), "985 ");
  EXPECT_EQ(pastLast.CursorRow(), 7);  // slot 985
}

TEST_F(ControlEditorTest, PgUpOnTheFirstComponentPageGoesBackToTheProjectPage) {
  WriteBasin();
  Edit(PgDn + Down + PgUp);
  EXPECT_EQ(console.RowText(6), Padded("    Project name   BASIN STUDY"));
  EXPECT_EQ(Cursor(), std::make_pair(20, 6));
}

TEST_F(ControlEditorTest, UpOnSlot1DrawsTheFirstPageAgain) {
  // Typing and erasing leaves the bar of slot 1 blank; the name stays in the
  // slot, and drawing the page again shows it.
  WriteBasin();
  Edit(PgDn + "zz\b\b" + Up);
  EXPECT_EQ(console.RowText(7), Padded("            1  A.AGG"));
  EXPECT_EQ(console.TextAt(18, 3, 29), "COMPONENTS OF THE AGGREGATION");
  EXPECT_EQ(Cursor(), std::make_pair(16, 7));
}

TEST_F(ControlEditorTest, BackSpaceToNothingKeepsTheNameAndShowsIt) {
  struct Case {
    std::string keys;  // ending on slot 1, which leaves it for slot 2
    std::string kept;  // the name slot 1 keeps, on screen and in the saved file
  };
  // In the last case the Return is refused and leaves the cursor on slot 1. "z" and backspace then
  // empty the edit, and Down moves on without a second check of "none.agg".
  const Case cases[] = {
      {"z\b\r", "A.AGG"},
      {"zz\b\b" + Down, "A.AGG"},
      // A refused name stays the slot's name; erasing the next edit keeps it, unchecked.
      {"none.agg\rz\b" + Down, "none.agg"},
  };
  for (const Case& c : cases) {
    // The saving run at the end of each case changes the control file, so it is written anew
    // before the next one.
    WriteBasin();
    BellWatch shown;
    shown.Type(PgDn + c.keys);
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    // The 40 cells are the slot number in 4, the blank of the bar and the name filled up to 35.
    EXPECT_EQ(shown.TextAt(11, 7, 40), "  1  " + c.kept + std::string(35 - c.kept.size(), ' ')) << c.kept;
    for (int col = 15; col <= 50; ++col) EXPECT_EQ(shown.AttrAt(col, 7), GreenBar) << c.kept << " " << col;
    EXPECT_EQ(shown.CursorCol(), 16) << c.kept;
    EXPECT_EQ(shown.CursorRow(), 9) << c.kept;
    BellWatch saved;
    saved.Type(PgDn + c.keys + Esc + "x");
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + "BASIN STUDY\r\nNORTH\r\n0.5\r\n" + c.kept + "\r\nB.AGG\r\n");
  }
}

TEST_F(ControlEditorTest, ABlankOverAFilledSlotEmptiesIt) {
  WriteBasin();
  Edit(PgDn + " \r");
  EXPECT_EQ(console.TextAt(15, 7, 36), std::string(36, ' '));
  for (int col = 15; col <= 50; ++col) EXPECT_EQ(console.AttrAt(col, 7), GreenBar) << col;
  EXPECT_EQ(Cursor(), std::make_pair(16, 9));
  BellWatch saved;
  saved.Type(PgDn + " \r" + Esc + "x");
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  // An emptied slot leaves no empty line behind: B.AGG moves up to be the first component of the
  // file.
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + "BASIN STUDY\r\nNORTH\r\n0.5\r\nB.AGG\r\n");
}

TEST_F(ControlEditorTest, ABlankIntoAnEmptySlotNamesAFileOfOneBlank) {
  // Here the blank is taken as a name, because the slot has nothing to empty. Return looks for
  // such a file and refuses it; Esc in the second run keeps the name unchecked, so a line of one
  // blank is saved without a bell.
  Edit(PgDn + " \r");
  EXPECT_EQ(MessageAtBell(0, "No such file"), "  No such file  ");
  EXPECT_EQ(Cursor(), std::make_pair(16, 7));
  BellWatch escaped;
  escaped.Type(PgDn + " " + Esc + "x");
  RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + "\r\n\r\n0.0\r\n \r\n");
  EXPECT_EQ(escaped.beeps, 0);
}

TEST_F(ControlEditorTest, ComponentNamesAreRefusedInOrder) {
  struct Case {
    const char* typed;
    const char* message;
  };
  // The rows follow the checks: reserved name, which looks past the path and the extension, then
  // existence, first line, units code, and agreement with the slots before. "c.agg" passes the
  // first four and fails the last, its code 3 against the 1 of A.AGG and B.AGG. Lower-case names
  // find the upper-case files.
  const Case cases[] = {
      {"con", "Illegal - DOS reserved name"}, {"c:\\data\\nul.agg", "Illegal - DOS reserved name"},
      {"none.agg", "No such file"},           {"nodir\\a.agg", "No such file"},
      {"play.dat", "Wrong file type"},        {"basin.ctl", "Wrong file type"},
      {"x.agg", "Bad units code in file"},    {"c.agg", "Units inconsistent with previous files"},
  };
  for (const Case& c : cases) {
    // The escaped run below saves the refused name as a third component, so each case needs the
    // two-component file again.
    WriteBasin();
    BellWatch screen;
    screen.Type(PgDn + Down + Down + c.typed + "\r");  // slot 3
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    const std::string message = c.message;
    ASSERT_EQ(screen.Bells(), 1u) << c.typed;
    EXPECT_EQ(MessageLineAtBell(screen, 0, message), "  " + message + "  ") << c.typed;
    EXPECT_EQ(screen.CursorCol(), 16) << c.typed;  // slot 3 again
    EXPECT_EQ(screen.CursorRow(), 11) << c.typed;
    // Left with ESC, the refused name stays in the slot.
    BellWatch escaped;
    escaped.Type(PgDn + Down + Down + c.typed + "\r" + Esc + "x");
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(folder.ReadFile("BASIN.CTL"),
              Tag + "BASIN STUDY\r\nNORTH\r\n0.5\r\nA.AGG\r\nB.AGG\r\n" + c.typed + "\r\n");
  }
}

TEST_F(ControlEditorTest, AnAcceptedNameMovesOn) {
  WriteBasin();
  // The same file may stand in more than one slot, and the names are saved in the case they were
  // typed in. "b.agg" is checked on Return; "a.agg" is left with Esc and saved unchecked.
  Edit(PgDn + Down + Down + "b.agg\r" + "a.agg" + Esc + "x");
  EXPECT_EQ(console.beeps, 0);
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + "BASIN STUDY\r\nNORTH\r\n0.5\r\nA.AGG\r\nB.AGG\r\nb.agg\r\na.agg\r\n");
}

TEST_F(ControlEditorTest, MovingThroughAFilledSlotChecksItAgain) {
  folder.WriteFile("BASIN.CTL", Tag + "P\r\nA\r\n0.5\r\nA.AGG\r\nGONE.AGG\r\n");
  // The warning about GONE.AGG on loading is bell 0, so the refusal looked at below is bell 1. The
  // first Down leaves slot 1; the second tries to leave slot 2 and is refused, although nothing
  // was typed there.
  Edit("k" + PgDn + Down + Down);  // "k" answers the load warning
  EXPECT_EQ(MessageAtBell(1, "No such file"), "  No such file  ");
  EXPECT_EQ(Cursor(), std::make_pair(16, 9));  // still slot 2
}

TEST_F(ControlEditorTest, WithoutAUnitsCodeInSlot1TheFirstKnownOneIsTheReference) {
  // Slot 1 is left empty, so C.AGG in slot 2 sets the units to 3 and is accepted. A.AGG with units
  // 1 is then the odd one in slot 3.
  Edit(PgDn + Down + "c.agg\r" + "a.agg\r");
  ASSERT_EQ(console.Bells(), 1u);
  EXPECT_EQ(MessageAtBell(0, "Units inconsistent with previous files"), "  Units inconsistent with previous files  ");
  EXPECT_EQ(Cursor(), std::make_pair(16, 11));  // slot 3
}

TEST_F(ControlEditorTest, ANewNameForgetsTheUnitsOfTheFileBefore) {
  // Slot 1 holds an empty name (an empty line of the file), slot 2 C.AGG of
  // units 3. Slot 2 renamed to a file that is not there and left with ESC no
  // longer gives the units that slot 9 is compared with.
  folder.WriteFile("BASIN.CTL", Tag + "P\r\nA\r\n0.5\r\n\r\nC.AGG\r\n");
  // "e" returns from the exit menu to the project page, so the first PgDn after it opens slot 1
  // and the second slot 9. A.AGG has units 1 and would be refused there if the 3 of C.AGG were
  // still remembered for slot 2.
  Edit("k" + PgDn + Down + "none.agg" + Esc + "e" + PgDn + PgDn + "a.agg\r");
  EXPECT_EQ(console.Bells(), 1u);  // only the load warning of the empty name
  EXPECT_EQ(console.TextAt(11, 9, 4), " 10 ");
  EXPECT_EQ(Cursor(), std::make_pair(16, 9));  // slot 10: slot 9 was accepted
}

TEST_F(ControlEditorTest, AReadOnlyComponentIsAccepted) {
  // The name comes back unchanged when the write permission could be taken away; acceptance then
  // shows that the check needs no write access. For the superuser it is another file, which can be
  // expected only to be found and refused for its type.
  const std::string name = ReadOnlyFile(folder, "RO.AGG", AggFileWithUnits("1"));
  Edit(PgDn + name + "\r");
  if (name == "RO.AGG") {
    EXPECT_EQ(console.beeps, 0);
    EXPECT_EQ(Cursor(), std::make_pair(16, 9));
  } else {
    // The running program is there, but it is not an aggregation data file.
    EXPECT_EQ(MessageAtBell(0, "Wrong file type"), "  Wrong file type  ");
  }
}

// ---- The exit menu ----

TEST_F(ControlEditorTest, EscOpensTheExitMenu) {
  WriteBasin();
  for (const std::string& keys : {Esc, Down + Down + Esc, PgDn + Down + Esc}) {
    BellWatch fresh;
    fresh.Type(keys);
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(fresh.TextAt(1, 1, 32), "  Editing file :  \xDB\xDB   BASIN.CTL");
    EXPECT_EQ(fresh.RowText(7), Padded(std::string(19, ' ') + "Do what with this file ?"));
    EXPECT_EQ(fresh.RowText(10), Padded(std::string(23, ' ') + "E = Return to editing"));
    EXPECT_EQ(fresh.RowText(12), Padded(std::string(23, ' ') + "A = Aggregate plays (and save file)"));
    EXPECT_EQ(fresh.RowText(14), Padded(std::string(23, ' ') + "X = Exit and save file (no aggregation)"));
    EXPECT_EQ(fresh.RowText(16), Padded(std::string(23, ' ') + "Q = Quit without saving"));
    EXPECT_EQ(fresh.RowText(18), Padded(std::string(23, ' ') + "\x18"));
    EXPECT_EQ(fresh.RowText(19), Padded(std::string(19, ' ') + "Select one : "));
    // These are the remaining rows of the window, 3 to 23, so nothing of the page that was left
    // may show through. The heading in row 1 stays.
    for (int row : {3, 4, 5, 6, 8, 9, 11, 13, 15, 17, 20, 21, 22, 23}) EXPECT_EQ(fresh.RowText(row), Padded("")) << row;
    EXPECT_EQ(fresh.AttrAt(20, 7), Green);
    EXPECT_EQ(fresh.AttrAt(1, 3), Green);  // the window cleared light green
    // The prompt starts in column 20 and has 13 characters, so the answer is awaited in column 33.
    EXPECT_EQ(fresh.CursorCol(), 33);
    EXPECT_EQ(fresh.CursorRow(), 19);
  }
}

TEST_F(ControlEditorTest, ABadKeyIsNamedAndTheMenuWaitsAgain) {
  WriteBasin();
  // The menu takes letters in either case, and the message names the key in upper case.
  Edit(Esc + "z");
  // "Bad key "Z"" has 11 characters: from column 38 - 5 = 33.
  EXPECT_EQ(console.RowAtBell(0, 23), Padded(std::string(32, ' ') + "  Bad key \"Z\"  "));
  EXPECT_EQ(console.AttrAt(33, 23), Blinking);
  EXPECT_EQ(Cursor(), std::make_pair(33, 19));
  // The message is drawn blinking, but the writing attribute must be back to light green
  // afterwards.
  EXPECT_EQ(TextAttr(), Green);
  BellWatch digit;
  digit.Type(Esc + "5" + "q");
  const ProgramEnd end = RunUntilEnd([] { EditControlFile("BASIN.CTL"); });
  EXPECT_EQ(digit.RowAtBell(0, 23), Padded(std::string(32, ' ') + "  Bad key \"5\"  "));
  EXPECT_EQ(end.kind, EndKind::Normal);
}

TEST_F(ControlEditorTest, ReturnToEditingOpensTheProjectPage) {
  WriteBasin();
  // The last sequence leaves from slot 2 and still comes back to the first field of the project
  // page, not to the slot.
  for (const std::string& keys : {Esc + "e", Esc + "E", PgDn + Down + Esc + "e"}) {
    BellWatch fresh;
    fresh.Type(keys);
    RunUntilEndOrKeyWait([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(fresh.RowText(6), Padded("    Project name   BASIN STUDY"));
    EXPECT_EQ(fresh.CursorCol(), 20);
    EXPECT_EQ(fresh.CursorRow(), 6);
  }
}

TEST_F(ControlEditorTest, ExitSavesAndEndsInLightGreen) {
  WriteBasin();
  for (const char* key : {"x", "X"}) {
    BellWatch fresh;
    // The start attribute differs from light green, so the final check cannot pass merely because
    // the attribute was left as it began.
    fresh.startAttr = 0x1E;
    UseConsoleBackend(&fresh);
    fresh.Type("Basin 2" + Esc + key);
    const ProgramEnd end = RunUntilEnd([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(end.kind, EndKind::Normal);
    EXPECT_EQ(end.code, 0);
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(fresh.RowText(row), Padded("")) << row;
    EXPECT_EQ(fresh.AttrAt(1, 1), Green);
    EXPECT_EQ(TextAttr(), Green);  // the start attribute is not restored
    EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + "Basin 2\r\nNORTH\r\n0.5\r\nA.AGG\r\nB.AGG\r\n");
  }
}

TEST_F(ControlEditorTest, QuitEndsWithoutSaving) {
  WriteBasin();
  const std::string before = folder.ReadFile("BASIN.CTL");
  for (const char* key : {"q", "Q"}) {
    BellWatch fresh;
    fresh.startAttr = 0x1E;
    UseConsoleBackend(&fresh);
    // Changes both pages, the project name and slot 1, so that a save of either would show in the
    // comparison with the bytes read before.
    fresh.Type("Changed" + PgDn + " \r" + Esc + key);
    const ProgramEnd end = RunUntilEnd([] { EditControlFile("BASIN.CTL"); });
    EXPECT_EQ(end.kind, EndKind::Normal);
    EXPECT_EQ(end.code, 0);
    for (int row = 1; row <= 24; ++row) EXPECT_EQ(fresh.RowText(row), Padded("")) << row;
    EXPECT_EQ(TextAttr(), Green);
    EXPECT_EQ(folder.ReadFile("BASIN.CTL"), before);
  }
}

TEST_F(ControlEditorTest, QuitOnANewFileLeavesNoFile) {
  // The control file is not created when editing starts, only by the choices that save.
  Edit("New project" + Esc + "q");
  EXPECT_FALSE(folder.Exists("BASIN.CTL"));
}

TEST_F(ControlEditorTest, AggregateSavesAndStartsTheRun) {
  folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  // The Return after ".5" checks and completes the dependency but stays in this last field, so
  // PgDn follows to reach slot 1. Esc is pressed in slot 3, which is still empty and adds no line
  // to the file.
  Edit("Basin study\rNorth and South\r.5\r" + PgDn + "north.agg\rsouth.agg\r" + Esc + "a");
  EXPECT_EQ(console.beeps, 0);
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), Tag + "Basin study\r\nNorth and South\r\n0.5\r\nnorth.agg\r\nsouth.agg\r\n");
  // The run reads the saved file and waits for its run number.
  EXPECT_EQ(console.TextAt(33, 11, 11), "AGGREGATING");
  // The keys end with "a", so the run stops at this question. Both output files, named after the
  // control file, must exist by then.
  EXPECT_EQ(console.TextAt(20, 16, 21), "This is run number : ");
  EXPECT_TRUE(folder.Exists("BASIN.AGL"));
  EXPECT_TRUE(folder.Exists("BASIN.AGG"));
}

}  // namespace
