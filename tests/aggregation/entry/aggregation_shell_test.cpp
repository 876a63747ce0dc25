/*
 * Drives the aggregation shell with scripted keys on a fake console, then compares cells, colours,
 * cursor, beeps and the files on disk with what is expected. Keys are queued before the run, which
 * goes on until the program ends or waits for a key that nobody typed, so the last screen drawn
 * stays there to be examined. A message that a later RETURN wipes away is read from the picture
 * kept at the moment of the beep. The menu tests build on the title tests' fixture by adding a
 * valid control file and typing its name.
 */
#include "aggregation/entry/aggregation_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "aggregation/agg_test_files.h"
#include "aggregation/entry/control_test_support.h"
#include "common/fields/program_handler.h"
#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"
#include "common/platform/files/dos_names.h"
#include "support/test_console.h"
#include "support/test_support.h"

namespace {

using namespace control_test;

const std::string Blanks80(80, ' ');
// The editing test looks for this PROJECT and 0.5 on the editor's page, so changing them here
// means changing them there. No component file is listed, which is why the aggregation test writes
// a control file of its own.
const std::string ValidControlFile = "ZIRKSUMSCR.911\r\nPROJECT\r\nAGG\r\n0.5\r\n";

// The name display of the chosen name on row 10: one blank each side, from column 10.
std::string NameDisplay(const std::string& name) {
  // Nine blanks fill columns 1 to 9, the tenth is the bar's left blank in column 10, and the name
  // itself starts in column 11.
  return Padded(
      "         "
      " " +
      name + " ");
}

// Counts the direct entries of the folder, subfolders included but not what is inside them. A
// result of 0 therefore shows that neither a control file nor a leftover probe file remains.
int FilesIn(const TempFolder& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    (void)entry;
    ++count;
  }
  return count;
}

// Gives each test its own folder and a console that also remembers the screen at each beep. Tests
// that loop over several cases build a fresh console per case, which takes over from this one, so
// that beeps, leftover keys and old text do not carry over.
class AggregationShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An attribute unlike the shell's own colours, so that finding it again after the program ends
    // proves it was restored. It is set before the console is installed as the backend.
    console.startAttr = 0x1E;
    UseConsoleBackend(&console);
  }
  // Holds a value when the shell ended by itself and is empty when it stopped at a key wait with
  // no keys left. Tests that expect an end must assert this before reading the kind or code.
  std::optional<ProgramEnd> RunShell() { return RunUntilEndOrKeyWait(RunAggregationShell); }
  TempFolder folder;
  BellWatch console;
};

// ---- Title screen ----

TEST_F(AggregationShellTest, TitleScreenCellsAndColours) {
  RunShell();
  // The cyan band covers columns 16 to 63 of rows 5 to 13. Columns 15 and 64 are checked on their
  // own because they are the first cells outside it and must stay green.
  for (int row = 1; row <= 14; ++row) {
    EXPECT_EQ(console.AttrAt(15, row), Green) << row;
    EXPECT_EQ(console.AttrAt(64, row), Green) << row;
    for (int col = 16; col <= 63; ++col)
      EXPECT_EQ(console.AttrAt(col, row), row >= 5 && row <= 13 ? CyanBar : Green) << col << "," << row;
  }
  for (int row : {1, 2, 3, 4, 14, 15, 17, 22}) EXPECT_EQ(console.RowText(row), Blanks80) << row;
  // 15 + 20 blanks put the name at column 36. The other tests read 7 characters there to tell that
  // the title screen is back.
  EXPECT_EQ(console.RowText(7), Padded(std::string(15, ' ') + std::string(20, ' ') + "ZIRKSUM"));
  // The rule is 48 characters wide, exactly the width of the cyan band, and 15 + 48 + 17 makes the
  // full 80 columns.
  EXPECT_EQ(console.RowText(9), std::string(15, ' ') + std::string(48, '\xCD') + std::string(17, ' '));
  EXPECT_EQ(console.RowText(11), Padded(std::string(33, ' ') + "Version 91.09"));
  EXPECT_EQ(console.RowText(16), Padded(std::string(24, ' ') + "Resource Estimate Aggregation"));
  EXPECT_EQ(console.AttrAt(25, 16), White);
  // Four credit lines, each centred on the 80 columns and white.
  for (int row = 18; row <= 21; ++row) {
    const std::string line = console.RowText(row);
    const std::size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    // A blank row would give npos for both positions and make the centring sum meaningless, so the
    // test stops here first.
    ASSERT_NE(first, std::string::npos) << row;
    // Positions count from 0: a line of 30 characters starts at (80 - 30) / 2 = 25, and one of 31
    // at 24, since the odd blank goes to the right. Screen columns count from 1, hence the + 1 in
    // the colour check.
    EXPECT_EQ(first, (80 - (last - first + 1)) / 2) << row;
    EXPECT_EQ(console.AttrAt(static_cast<int>(first) + 1, row), White) << row;
  }
  EXPECT_EQ(console.RowText(23), Padded(std::string(16, ' ') + "Name of aggregation control file (new or old)"));
  EXPECT_EQ(console.AttrAt(17, 23), Green);
  // The input bar: 40 blanks black on green from column 19, the cursor at column 20.
  EXPECT_EQ(console.RowText(24), Blanks80);
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(console.AttrAt(col, 24), col >= 19 && col <= 58 ? GreenBar : Green);
  EXPECT_EQ(console.CursorCol(), 20);
  EXPECT_EQ(console.CursorRow(), 24);
}

TEST_F(AggregationShellTest, AnEmptyNameEndsTheProgram) {
  console.Type("\r");
  const std::optional<ProgramEnd> end = RunShell();
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(end->kind, EndKind::Normal);
  EXPECT_EQ(end->code, 0);
  // Leaving clears all 25 rows, the title screen included, and the starting attribute comes back.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.RowText(row), Blanks80) << row;
  EXPECT_EQ(TextAttr(), 0x1E);
  EXPECT_EQ(FilesIn(folder), 0);
}

// ---- Name display and checks ----

TEST_F(AggregationShellTest, TheCompletedNameIsShownOnRow10WithOneBlankEachSide) {
  console.Type("abc\r");
  RunShell();
  const std::string name = InFolder("ABC");
  EXPECT_EQ(console.RowText(10), NameDisplay(name));
  EXPECT_EQ(console.AttrAt(9, 10), Green);
  for (int col = 10; col < 10 + 1 + static_cast<int>(name.size()) + 1; ++col)
    EXPECT_EQ(console.AttrAt(col, 10), GreenBar) << col;
  // The bar is the name plus two blanks wide. For a name of 20 characters it fills columns 10 to
  // 31, and column 32 is the first green one again.
  EXPECT_EQ(console.AttrAt(10 + static_cast<int>(name.size()) + 2, 10), Green);
  EXPECT_EQ(console.RowText(9), Blanks80);
}

TEST_F(AggregationShellTest, NamesWithADriveOrFromTheRootStayAsTypedAndLongNamesAreKeptWhole) {
  // The directory need not exist, because only the completed name on row 10 is compared, and that
  // is drawn whether or not the file can be created.
  SetWorkingDirectory("/zk-no-such-dir/work");
  struct Case {
    const char* typed;
    const char* shown;
  };
  const Case cases[] = {
      {"a:basin.ctl", "A:BASIN.CTL"},
      {"\\zk-no-such-dir\\basin.ctl", "\\ZK-NO-SUCH-DIR\\BASIN.CTL"},
      {"data\\x:y", "DATA\\X:Y"},  // a colon anywhere
      {"abc", "C:\\ZK-NO-SUCH-DIR\\WORK\\ABC"},
      // 23 characters of directory and separator and 30 typed: all 53.
      {"abcdefghijklmnopqrstuvwxyz1234", "C:\\ZK-NO-SUCH-DIR\\WORK\\ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"},
  };
  for (const Case& c : cases) {
    BellWatch fresh;
    fresh.Type(std::string(c.typed) + "\r");
    RunShell();
    EXPECT_EQ(fresh.RowText(10), NameDisplay(c.shown)) << c.typed;
  }
}

TEST_F(AggregationShellTest, ATypedNameOfMoreThan40CharactersIsRefused) {
  // The first RETURN enters the name and the second answers the message. By the end the title
  // screen has replaced the message, so row 12 is read as it stood at the beep.
  console.Type(std::string(41, 'b') + "\r\r");
  RunShell();
  EXPECT_EQ(console.RowAtBell(0, 12), Padded("         is an illegal file name.  RETURN to continue."));
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.TextAt(36, 7, 7), "ZIRKSUM");  // RETURN went back to the title screen
  EXPECT_EQ(FilesIn(folder), 0);
  // 40 characters are a name like any other.
  BellWatch fresh;
  fresh.Type(std::string(40, 'b') + "\r");
  RunShell();
  EXPECT_EQ(fresh.TextAt(10, 12, 34), " does not exist. OK to create it? ");
  EXPECT_EQ(fresh.beeps, 0);
}

TEST_F(AggregationShellTest, InADeepFolderTheWholeNameIsCheckedAndShownByItsEnd) {
  folder.EnterSubfolder(DeepFolder);
  folder.WriteFile(DeepFolder + "/BASIN.CTL", ValidControlFile);
  const std::string name = InFolder("BASIN.CTL");
  // The bar has 70 columns, 68 of them for the name between its two blanks. Only a longer name is
  // shortened, to "..." and its last 65 characters, so a shorter test folder would prove nothing.
  ASSERT_GT(name.size(), 68u);
  console.Type("basin.ctl\r");
  RunShell();
  EXPECT_EQ(console.TextAt(11, 12, 24), "Do what with this file ?");
  // The bar from column 10 to 79: a blank, the last 65 characters led by "...", a blank.
  EXPECT_EQ(console.RowText(10), Padded("         "
                                        " ..." +
                                        name.substr(name.size() - 65) + " "));
  // The name ends in column 78, so its last 10 characters start in column 69, and column 79 is the
  // closing blank.
  EXPECT_EQ(console.TextAt(69, 10, 10), "\\BASIN.CTL");
  for (int col = 10; col <= 79; ++col) EXPECT_EQ(console.AttrAt(col, 10), GreenBar) << col;
  EXPECT_EQ(console.AttrAt(80, 10), Green);
}

TEST_F(AggregationShellTest, ReservedNamesAreRefusedWithASingleBlank) {
  // The cases cover a bare device name in lower case, one with an extension and one behind a drive
  // and directory: none of these additions makes the name acceptable.
  for (const std::string name : {"con", "PRN.CTL", "C:\\X\\LPT1.TXT", "aux"}) {
    BellWatch fresh;
    fresh.Type(name + "\r\r");
    RunShell();
    EXPECT_EQ(fresh.RowAtBell(0, 12), Padded("         conflicts with a reserved DOS name. RETURN to continue ..."))
        << name;
    EXPECT_EQ(fresh.beeps, 1);
    EXPECT_EQ(fresh.TextAt(36, 7, 7), "ZIRKSUM");  // RETURN went back to the title screen
  }
  EXPECT_EQ(FilesIn(folder), 0);
}

TEST_F(AggregationShellTest, ANameThatCanBeCreatedGetsTheCreationQuestion) {
  console.Type("new.ctl\r");
  RunShell();
  EXPECT_EQ(console.RowText(12), Padded("          does not exist. OK to create it? "));
  EXPECT_EQ(console.CursorCol(), 44);  // 10 + 34 characters of the question
  EXPECT_EQ(console.CursorRow(), 12);
  EXPECT_EQ(console.beeps, 0);
  EXPECT_EQ(FilesIn(folder), 0);  // the probe file is gone before the answer
}

TEST_F(AggregationShellTest, AnyAnswerButYesLeavesNoFile) {
  // RETURN and a function key count as a refusal just like "n". No keys may be left over, which
  // shows that the answer was really read before the title screen came back.
  for (const std::string& answer : {std::string("n"), std::string("N"), std::string("\r"), TestConsole::Ext(ScanF1)}) {
    BellWatch fresh;
    fresh.Type("new.ctl\r" + answer);
    RunShell();
    EXPECT_EQ(fresh.TextAt(36, 7, 7), "ZIRKSUM");
    EXPECT_EQ(FilesIn(folder), 0);
    EXPECT_EQ(fresh.KeysLeft(), 0u);
  }
}

TEST_F(AggregationShellTest, YesClearsTheScreenAndStartsANewControlFile) {
  console.Type("new.ctl\ry");
  RunShell();
  // No "YES" and no question: the editor's frame and its empty project page.
  for (int row = 2; row <= 23; ++row) EXPECT_EQ(console.RowText(row).find("OK to create"), std::string::npos) << row;
  // The heading takes 18 characters, the two blocks 2 and the blanks after them 3, which gives the
  // 23 before the name.
  EXPECT_EQ(console.TextAt(1, 1, 23 + static_cast<int>(InFolder("NEW.CTL").size())),
            "  Editing file :  \xDB\xDB   " + InFolder("NEW.CTL"));
  EXPECT_EQ(console.TextAt(31, 18, 3), "0.0");  // a new file's dependency
  EXPECT_EQ(FilesIn(folder), 0);                // the file is written only when the editor saves it
}

TEST_F(AggregationShellTest, ANonexistentDirectoryIsAnIllegalFileName) {
  console.Type("nodir\\new.ctl\r\r");
  RunShell();
  // The name is already on row 10 when the beep sounds, completed with the working directory even
  // though NODIR does not exist.
  EXPECT_EQ(console.RowAtBell(0, 10), NameDisplay(InFolder("NODIR\\NEW.CTL")));
  EXPECT_EQ(console.RowAtBell(0, 12), Padded("         is an illegal file name.  RETURN to continue."));
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.TextAt(36, 7, 7), "ZIRKSUM");
  EXPECT_EQ(FilesIn(folder), 0);
}

TEST_F(AggregationShellTest, AFileOfAnotherKindOrVersionIsIncompatible) {
  // The first line alone decides. The first two cases are otherwise complete control files, yet
  // one extra blank after the tag is enough to refuse them.
  const std::string contents[] = {
      "ZIRKSUMSCR.911 \r\nP\r\nA\r\n0.5\r\n",        // a trailing blank
      "ZIRKSUMSCR.911      X\r\nP\r\nA\r\n0.5\r\n",  // more after the tag
      "ZIRKSUMSCR.91\r\n",                           // an older tag
      "ZIRKA90.10\r\n1\r\n",                         // a play data file
      "ZIRKSUM.918\r\n1\r\nNAME\r\n",                // an aggregation data file
      "",                                            // empty
  };
  for (const std::string& content : contents) {
    folder.WriteFile("BASIN.CTL", content);
    BellWatch watch;
    // No second RETURN is typed, so the message is still on the screen for the row checks.
    watch.Type("basin.ctl\r");
    RunShell();
    EXPECT_EQ(watch.RowText(10), NameDisplay(InFolder("BASIN.CTL")));
    EXPECT_EQ(watch.RowText(12), Padded("This file exists, but is not a valid ZIRKSUM control file; or its version"));
    EXPECT_EQ(watch.RowText(13), Padded("number is not compatible with the present release of ZIRKSUM."));
    EXPECT_EQ(watch.RowText(14), Blanks80);
    EXPECT_EQ(watch.RowText(15), Padded("Find the correct control file name and try again."));
    EXPECT_EQ(watch.RowText(16), Padded("Or enter a new control file using this version of ZIRKSUM."));
    EXPECT_EQ(watch.RowText(17), Blanks80);
    EXPECT_EQ(watch.RowText(18), Blanks80);
    EXPECT_EQ(watch.RowText(19), Padded("RETURN to continue..."));
    EXPECT_EQ(watch.AttrAt(1, 12), Green);
    // The prompt is 21 characters long and starts in column 1, so the cursor rests in column 22.
    EXPECT_EQ(watch.CursorCol(), 22);
    EXPECT_EQ(watch.CursorRow(), 19);
    EXPECT_EQ(watch.beeps, 1);
    EXPECT_EQ(folder.ReadFile("BASIN.CTL"), content);
  }
}

TEST_F(AggregationShellTest, ReturnAfterTheIncompatibilityMessageGoesBackToTheTitle) {
  folder.WriteFile("BASIN.CTL", "ZIRKA90.10\r\n");
  console.Type("basin.ctl\r\r");
  RunShell();
  EXPECT_EQ(console.TextAt(36, 7, 7), "ZIRKSUM");
  EXPECT_EQ(console.CursorRow(), 24);
}

// The explanation is drawn first, then comes the beep, then the RETURN prompt. The final screen
// cannot show that order; only the picture kept at the beep can.
TEST_F(AggregationShellTest, TheIncompatibilityBeepComesBeforeTheLastRows) {
  folder.WriteFile("BASIN.CTL", "ZIRKA90.10\r\n");
  console.Type("basin.ctl\r");
  RunShell();
  EXPECT_EQ(console.RowAtBell(0, 16), Padded("Or enter a new control file using this version of ZIRKSUM."));
  EXPECT_EQ(console.RowAtBell(0, 19), Blanks80);
}

TEST_F(AggregationShellTest, ATagLineOfExactlyTheTagOpensTheMenu) {
  // The file holds nothing but the tag, so the menu opens without the project, title or dependency
  // lines being there.
  folder.WriteFile("BASIN.CTL", "ZIRKSUMSCR.911\n");  // any line end
  console.Type("basin.ctl\r");
  RunShell();
  EXPECT_EQ(console.RowText(12), Padded("          Do what with this file ?"));
}

TEST_F(AggregationShellTest, AControlFileThatCannotBeWrittenIsNotAnExistingOne) {
  // Existence asks for read and write access; a file that exists without it
  // cannot be created either, and it is left as it was.
  const std::string name = ReadOnlyFile(folder, "BASIN.CTL", ValidControlFile);
  console.Type(name + "\r");
  RunShell();
  EXPECT_EQ(console.RowText(12), Padded("         is an illegal file name.  RETURN to continue."));
  // The helper may return a different name from the one asked for, and the contents can be read
  // back through the folder only when the file lies in it.
  if (name == "BASIN.CTL") {
    EXPECT_EQ(folder.ReadFile("BASIN.CTL"), ValidControlFile);
  }
}

TEST_F(AggregationShellTest, ADirectoryOfThatNameIsAnIllegalFileNameAndStays) {
  // The check for whether a name can be created must not remove or replace a directory that
  // already bears it.
  std::filesystem::create_directory(folder.HostPath("BASIN.CTL"));
  console.Type("basin.ctl\r");
  RunShell();
  EXPECT_EQ(console.RowText(12), Padded("         is an illegal file name.  RETURN to continue."));
  EXPECT_TRUE(std::filesystem::is_directory(folder.HostPath("BASIN.CTL")));
}

// ---- File menu ----

class AggregationFileMenuTest : public AggregationShellTest {
 protected:
  // The base set-up comes first because it installs the console. The name is queued here, so a
  // test adds only its menu keys; a test that makes its own console has to type the name again.
  void SetUp() override {
    AggregationShellTest::SetUp();
    folder.WriteFile("BASIN.CTL", ValidControlFile);
    console.Type("basin.ctl\r");
  }
};

TEST_F(AggregationFileMenuTest, DrawsTheMenuBelowTheName) {
  RunShell();
  EXPECT_EQ(console.RowText(10), NameDisplay(InFolder("BASIN.CTL")));
  EXPECT_EQ(console.RowText(11), Blanks80);
  EXPECT_EQ(console.RowText(12), Padded("          Do what with this file ?"));
  EXPECT_EQ(console.RowText(13), Blanks80);
  EXPECT_EQ(console.RowText(14), Padded("          E = Edit the file"));
  EXPECT_EQ(console.RowText(15), Padded("          A = Aggregate the plays"));
  EXPECT_EQ(console.RowText(16), Padded("          Q = Quit"));
  EXPECT_EQ(console.RowText(17), Blanks80);
  EXPECT_EQ(console.RowText(18), Padded("          \x18"));
  EXPECT_EQ(console.RowText(19), Padded("          Select one : "));
  for (int row = 12; row <= 19; ++row) EXPECT_EQ(console.AttrAt(11, row), Green) << row;
  // Ten blanks and the 13 characters of the prompt fill columns 1 to 23, leaving the cursor in
  // column 24.
  EXPECT_EQ(console.CursorCol(), 24);
  EXPECT_EQ(console.CursorRow(), 19);
  EXPECT_EQ(console.beeps, 0);
}

TEST_F(AggregationFileMenuTest, QuitEndsTheProgramInUpperOrLowerCase) {
  for (const char* key : {"q", "Q"}) {
    TestConsole fresh;
    fresh.startAttr = 0x1E;
    // The console is installed again after its starting attribute is changed, in the same order as
    // in the fixture's set-up.
    UseConsoleBackend(&fresh);
    fresh.Type(std::string("basin.ctl\r") + key);
    const std::optional<ProgramEnd> end = RunShell();
    ASSERT_TRUE(end.has_value()) << "waits for a key";
    EXPECT_EQ(end->kind, EndKind::Normal) << key;
    EXPECT_EQ(end->code, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(fresh.RowText(row), Blanks80) << row;
    EXPECT_EQ(TextAttr(), 0x1E);
  }
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), ValidControlFile);
}

TEST_F(AggregationFileMenuTest, DigitsAndOtherKeysOnlyBeep) {
  // Four keys are refused with one beep each: "1", "x", RETURN and PgDn, the extended key counting
  // once. The "q" then ends the program without a beep.
  console.Type("1x\r" + TestConsole::Ext(ScanPgDn) + "q");
  const std::optional<ProgramEnd> end = RunShell();
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(console.beeps, 4);
  EXPECT_EQ(end->kind, EndKind::Normal);
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(AggregationFileMenuTest, NothingIsRedrawnBetweenKeys) {
  console.Type("x7");
  RunShell();
  EXPECT_EQ(console.beeps, 2);
  // A refused key is not echoed after the prompt, and the cursor stays where it was.
  EXPECT_EQ(console.RowText(19), Padded("          Select one : "));
  EXPECT_EQ(console.CursorCol(), 24);
}

TEST_F(AggregationFileMenuTest, EditLoadsTheFileIntoTheEditor) {
  for (const char* key : {"e", "E"}) {
    TestConsole fresh;
    fresh.Type(std::string("basin.ctl\r") + key);
    RunShell();
    EXPECT_EQ(fresh.TextAt(1, 1, 18), "  Editing file :  ") << key;
    EXPECT_EQ(fresh.TextAt(20, 6, 7), "PROJECT") << key;
    EXPECT_EQ(fresh.TextAt(31, 18, 3), "0.5") << key;
  }
}

TEST_F(AggregationFileMenuTest, AggregateStartsTheRunOnTheFile) {
  for (const char* key : {"a", "A"}) {
    // Both files are written anew for each key. The control file replaces the fixture's, which
    // names no component to aggregate.
    folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
    folder.WriteFile("BASIN.CTL", ControlFileText("P", "A", "0.5", {"NORTH.AGG"}));
    TestConsole fresh;
    fresh.Type(std::string("basin.ctl\r") + key);
    RunShell();
    EXPECT_EQ(fresh.TextAt(33, 11, 11), "AGGREGATING") << key;
    EXPECT_EQ(fresh.TextAt(20, 16, 21), "This is run number : ") << key;
    EXPECT_TRUE(folder.Exists("BASIN.AGL"));
    // The outputs are removed so that the second pass starts from the same folder as the first.
    // Removing a file that is not there does no harm here: the call just returns false.
    std::filesystem::remove(folder.HostPath("BASIN.AGL"));
    std::filesystem::remove(folder.HostPath("BASIN.AGG"));
  }
}

}  // namespace
