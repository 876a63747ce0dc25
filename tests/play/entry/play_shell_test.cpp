/*
 * Drives the whole play shell against a console held in memory and a temporary folder, then checks
 * screen cells, colours, cursor, beeps and files. A test queues keys, runs the shell until it ends
 * or wants a key that is not queued, and reads the result off the console. Each run starts again
 * at the title screen, so a test that needs one more key makes a new console and types the whole
 * input again. The cases follow the program's path: title, completion of the name, checks of name
 * and file, then the menu that leads to the editor, the assessment run or the end.
 */
#include "play/entry/play_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "common/fields/program_handler.h"
#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"
#include "common/platform/files/dos_names.h"
#include "support/test_console.h"
#include "support/test_support.h"

namespace {

const std::string Blanks80(80, ' ');
// The first line is the tag the shell compares, so this short text is enough to reach the file
// menu.
const std::string ValidPlayFile = "ZIRKA90.10\r\n1\r\n";

// The text may have at most 80 characters: for a longer one the unsigned subtraction wraps round
// to a huge count and the string constructor throws.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The name display of the chosen name on row 9.
std::string NameDisplay(const std::string& name) {
  // Nine blanks put the start of the bar at column 10, and its three-blank margin puts the name at
  // column 13. A name of 64 characters with the margin after it ends at column 79.
  return Padded(
      "         "
      "   " +
      name + "   ");
}

// Counts the direct entries, a subfolder as one. Zero therefore shows that a run left nothing
// behind, including any file made just to try the name.
int FilesIn(const TempFolder& folder) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    (void)entry;
    ++count;
  }
  return count;
}

class PlayShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A colour that the shell's screens do not use. The tests that end the program look for it in
    // TextAttr() to see that the starting colour is back.
    console.startAttr = 0x1E;
    UseConsoleBackend(&console);
  }
  // The result is empty if the shell stopped because it wanted another key, and holds the kind and
  // code of the end if the program finished. Tests of the end must therefore check has_value()
  // first.
  std::optional<ProgramEnd> RunShell() { return RunUntilEndOrKeyWait(RunPlayShell); }
  TempFolder folder;
  TestConsole console;
};

// ---- Title screen ----

TEST_F(PlayShellTest, TitleScreenCellsAndColours) {
  // With no keys queued the run stops at the name input, leaving the finished title screen to be
  // read.
  RunShell();
  EXPECT_EQ(console.RowText(1), Blanks80);
  for (int row = 1; row <= 12; ++row) {
    EXPECT_EQ(console.AttrAt(15, row), 0x0A) << row;
    EXPECT_EQ(console.AttrAt(64, row), 0x0A) << row;
    // The panel is columns 16 to 63 of rows 2 to 11. The ring of cells around it is checked too,
    // so a panel one cell too large fails.
    for (int col = 16; col <= 63; ++col)
      EXPECT_EQ(console.AttrAt(col, row), row >= 2 && row <= 11 ? 0x30 : 0x0A) << col << "," << row;
  }
  // 15 and 20 blanks put the Z at column 36. Later tests read nine characters from there to
  // recognise the title screen.
  EXPECT_EQ(console.RowText(4), Padded(std::string(15, ' ') + std::string(20, ' ') + "Z I R K A"));
  // Character CD is the double horizontal line of code page 437; 48 of them span the panel from
  // edge to edge.
  EXPECT_EQ(console.RowText(8), std::string(15, ' ') + std::string(48, '\xCD') + std::string(17, ' '));
  EXPECT_EQ(console.RowText(10), Padded(std::string(33, ' ') + "Version 91.09"));
  // The full title from column 18, white.
  EXPECT_EQ(console.TextAt(17, 13, 1), " ");
  EXPECT_NE(console.TextAt(18, 13, 1), " ");
  EXPECT_EQ(console.AttrAt(18, 13), 0x0F);
  EXPECT_EQ(console.RowText(14), Padded(std::string(21, ' ') + "(Field Size, Truncated Subplay Model)"));
  EXPECT_EQ(console.AttrAt(22, 14), 0x0F);
  // Five credit lines, each centred on the 80 columns and white.
  for (int row = 17; row <= 21; ++row) {
    const std::string line = console.RowText(row);
    const std::size_t first = line.find_first_not_of(' '), last = line.find_last_not_of(' ');
    ASSERT_NE(first, std::string::npos) << row;
    const std::size_t length = last - first + 1;
    // Rounding down leaves the odd blank on the right: a line of 21 characters has 59 blanks, so
    // it starts at index 29, which is column 30. The index counts from 0 and console columns from
    // 1, hence the + 1 below.
    EXPECT_EQ(first, (80 - length) / 2) << row;
    EXPECT_EQ(console.AttrAt(static_cast<int>(first) + 1, row), 0x0F) << row;
  }
  EXPECT_EQ(console.RowText(15), Blanks80);
  EXPECT_EQ(console.RowText(16), Blanks80);
  EXPECT_EQ(console.RowText(22), Blanks80);
  EXPECT_EQ(console.RowText(23), Padded(std::string(17, ' ') + "Name of data file (either new or old file)"));
  EXPECT_EQ(console.AttrAt(18, 23), 0x0A);
  // The input bar: 40 blanks black on green from column 19, the cursor at column 20.
  EXPECT_EQ(console.RowText(24), Blanks80);
  // The bar consists of blanks, so the row's text cannot show it; only the colours tell where it
  // begins and ends.
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(console.AttrAt(col, 24), col >= 19 && col <= 58 ? 0x20 : 0x0A) << col;
  EXPECT_EQ(console.CursorCol(), 20);
  EXPECT_EQ(console.CursorRow(), 24);
}

TEST_F(PlayShellTest, TheNameIsEchoedInTheBar) {
  console.Type("ab");
  RunShell();
  EXPECT_EQ(console.TextAt(20, 24, 3), "ab ");
  EXPECT_EQ(console.AttrAt(20, 24), 0x20);
  EXPECT_EQ(console.CursorCol(), 22);
}

TEST_F(PlayShellTest, AnEmptyNameEndsTheProgram) {
  console.Type("\r");
  const std::optional<ProgramEnd> end = RunShell();
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(end->kind, EndKind::Normal);
  EXPECT_EQ(end->code, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(console.RowText(row), Blanks80) << row;
  EXPECT_EQ(TextAttr(), 0x1E);
  EXPECT_EQ(FilesIn(folder), 0);
}

// ---- Name completion and display ----

TEST_F(PlayShellTest, ABareNameGetsTheCurrentDirectory) {
  // The directory need not exist, because the name is completed from the text of the path. It also
  // keeps the run from finding or creating a file.
  SetWorkingDirectory("/zk-no-such-dir/work");
  console.Type("play1.dat\r");
  RunShell();
  EXPECT_EQ(console.RowText(9), NameDisplay("C:\\ZK-NO-SUCH-DIR\\WORK\\PLAY1.DAT"));
  EXPECT_EQ(console.AttrAt(9, 9), 0x0A);
  // The completed name has 32 characters, so the bar is 3 + 32 + 3 = 38 cells, columns 10 to 47.
  // The cells on both sides, 9 and 48, keep the screen's colour.
  for (int col = 10; col < 10 + 3 + 32 + 3; ++col) EXPECT_EQ(console.AttrAt(col, 9), 0x20) << col;
  EXPECT_EQ(console.AttrAt(48, 9), 0x0A);
  // The directory does not exist, so the name cannot be created.
  EXPECT_EQ(console.RowText(12), Padded("         is an illegal file name.  RETURN to continue."));
  EXPECT_EQ(console.AttrAt(10, 12), 0x0A);
  EXPECT_EQ(console.beeps, 1);
}

TEST_F(PlayShellTest, InTheRootTheSeparatorIsNotDoubled) {
  // The root already ends in a separator, so the typed text must follow "C:\" directly. A relative
  // name may itself contain a directory and is still completed.
  SetWorkingDirectory("/");
  console.Type("zk-no-such-dir\\play1.dat\r");
  RunShell();
  EXPECT_EQ(console.RowText(9), NameDisplay("C:\\ZK-NO-SUCH-DIR\\PLAY1.DAT"));
}

TEST_F(PlayShellTest, RootedNamesAndNamesWithADriveStayAsTyped) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  // A leading slash of either kind or a colon stops the completion, and only the case of the
  // letters changes. "data:x" shows that the colon need not be the second character.
  const Case cases[] = {{"a:play1.dat", "A:PLAY1.DAT"},
                        {"\\zk-no-such-dir\\play1.dat", "\\ZK-NO-SUCH-DIR\\PLAY1.DAT"},
                        {"/zk-no-such-dir/play1.dat", "/ZK-NO-SUCH-DIR/PLAY1.DAT"},
                        {"data:x", "DATA:X"}};
  for (const Case& c : cases) {
    TestConsole fresh;
    fresh.Type(std::string(c.typed) + "\r");
    RunShell();
    EXPECT_EQ(fresh.RowText(9), NameDisplay(c.kept));
  }
}

TEST_F(PlayShellTest, ALeadingSlashNamesAFileFromTheRoot) {
  const std::string path = folder.Path() + "/PLAY1.DAT";
  // The input refuses more than 40 typed characters, so with a longer path the run would never get
  // as far as looking for the file.
  if (path.size() > 40) GTEST_SKIP() << "temporary folder path too long";
  folder.WriteFile("PLAY1.DAT", ValidPlayFile);
  // A working directory that does not exist makes sure that the file can be found only from the
  // root.
  SetWorkingDirectory("/zk-no-such-dir");
  console.Type(path + "\r");
  RunShell();
  std::string upper = path;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(console.RowText(9), NameDisplay(upper));
  EXPECT_EQ(console.TextAt(11, 12, 23), "Do what with this file?");
}

TEST_F(PlayShellTest, TheCompletedNameIsKeptWhole) {
  SetWorkingDirectory("/zk-no-such-dir/work");
  // 23 characters of directory and separator and 30 typed: all 53.
  console.Type("abcdefghijklmnopqrstuvwxyz1234\r");
  RunShell();
  // The limit of 40 applies to what is typed, not to the completed name. At 53 characters the name
  // also fits the bar, so it is shown without "...".
  EXPECT_EQ(console.RowText(9), NameDisplay("C:\\ZK-NO-SUCH-DIR\\WORK\\ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"));
}

TEST_F(PlayShellTest, ATypedNameOfMoreThan40CharactersIsRefused) {
  const std::string typed41(41, 'p');
  console.Type(typed41 + "\r");
  RunShell();  // stops at the pause
  EXPECT_EQ(console.RowText(12), Padded("         is an illegal file name.  RETURN to continue."));
  EXPECT_EQ(console.beeps, 1);
  TestConsole again;
  // The first RETURN ends the name and the second answers the pause.
  again.Type(typed41 + "\r\r");
  RunShell();
  EXPECT_EQ(again.TextAt(36, 4, 9), "Z I R K A");  // RETURN went back to the title screen
  EXPECT_EQ(FilesIn(folder), 0);
  // 40 characters are a name like any other.
  TestConsole fresh;
  fresh.Type(std::string(40, 'p') + "\r");
  RunShell();
  EXPECT_EQ(fresh.TextAt(10, 12, 34), "does not exist.  OK to create it? ");
  EXPECT_EQ(fresh.beeps, 0);
}

TEST_F(PlayShellTest, InADeepFolderTheWholeNameIsCheckedAndShownByItsEnd) {
  folder.EnterSubfolder(DeepFolder);
  folder.WriteFile(DeepFolder + "/PLAY1.DAT", ValidPlayFile);
  const std::string name = InFolder("PLAY1.DAT");
  // Guards the premise of the test: a name of up to 64 characters would fit the bar and nothing
  // would be cut.
  ASSERT_GT(name.size(), 64u);
  console.Type("play1.dat\r");
  RunShell();
  // Reaching the menu shows that the file was looked up by its full name, although the display is
  // shortened.
  EXPECT_EQ(console.TextAt(11, 12, 23), "Do what with this file?");
  // The bar from column 10 to 79: three blanks, the last 61 characters led by "...", three blanks.
  EXPECT_EQ(console.RowText(9), Padded("         "
                                       "   ..." +
                                       name.substr(name.size() - 61) + "   "));
  // The shortened name takes 3 + 61 = 64 cells from column 13, so it ends at column 76 and its
  // last ten characters start at column 67.
  EXPECT_EQ(console.TextAt(67, 9, 10), "\\PLAY1.DAT");
  for (int col = 10; col <= 79; ++col) EXPECT_EQ(console.AttrAt(col, 9), 0x20) << col;
  EXPECT_EQ(console.AttrAt(80, 9), 0x0A);
}

// ---- Checks ----

TEST_F(PlayShellTest, ReservedNamesAreRefused) {
  // Lower case, an extension and a directory in front make no difference to the check.
  for (const std::string name : {"con", "PRN.DAT", "C:\\X\\NUL.TXT"}) {
    TestConsole fresh;
    fresh.Type(name + "\r");
    RunShell();
    EXPECT_EQ(fresh.RowText(12), Padded("         conflicts with a reserved DOS name.  RETURN to continue ..."))
        << name;
    EXPECT_EQ(fresh.beeps, 1);
    // RETURN goes back to the title screen.
    TestConsole again;
    again.Type(name + "\r\r");
    RunShell();
    EXPECT_EQ(again.TextAt(36, 4, 9), "Z I R K A");
  }
  EXPECT_EQ(FilesIn(folder), 0);
}

TEST_F(PlayShellTest, ANameThatOnlyBeginsLikeADeviceIsNotReserved) {
  console.Type("CONX.DAT\r");
  RunShell();
  EXPECT_EQ(console.RowText(9), NameDisplay(InFolder("CONX.DAT")));
  EXPECT_EQ(console.RowText(12), Padded("         does not exist.  OK to create it? "));
  // The question has 34 characters from column 10 to 43, its last one a blank, so the cursor waits
  // at column 44.
  EXPECT_EQ(console.CursorCol(), 44);
  EXPECT_EQ(console.CursorRow(), 12);
  EXPECT_EQ(console.beeps, 0);
  EXPECT_EQ(FilesIn(folder), 0);  // the probe file is gone before the answer
}

// Remembers rows 16 and 18 when the bell sounds.
class RowWatch : public TestConsole {
 public:
  // The final screen cannot tell in which order it was written, so the rows are copied at the
  // moment of the bell. The call to the base class keeps the beeps counted.
  void Bell() override {
    row16AtBell = RowText(16);
    row18AtBell = RowText(18);
    TestConsole::Bell();
  }
  std::string row16AtBell, row18AtBell;
};

TEST_F(PlayShellTest, AFileOfAnotherKindOrVersionIsIncompatible) {
  // Near misses of the tag: a blank or a letter too many, a digit too few, another tag, and an
  // empty file, which has no first line to match.
  const std::string contents[] = {"ZIRKA90.10 \r\n1\r\n", "ZIRKA90.10X\r\n", "ZIRKA90.1\r\n", "ZIRKSUM.918\r\n", ""};
  for (const std::string& content : contents) {
    folder.WriteFile("PLAY1.DAT", content);
    RowWatch watch;
    watch.Type("play1.dat\r");
    RunShell();
    EXPECT_EQ(watch.RowText(9), NameDisplay(InFolder("PLAY1.DAT")));
    EXPECT_EQ(watch.RowText(12), Padded("This file exists, but is not a valid ZIRKA data file; or its version"));
    EXPECT_EQ(watch.RowText(13), Padded("number is not compatible with the present release of ZIRKA."));
    EXPECT_EQ(watch.RowText(14), Blanks80);
    EXPECT_EQ(watch.RowText(15), Padded("Find the correct data file name and try again."));
    EXPECT_EQ(watch.RowText(16), Padded("Or create a new data file using this version of ZIRKA."));
    EXPECT_EQ(watch.RowText(17), Blanks80);
    EXPECT_EQ(watch.RowText(18), Padded("RETURN to continue..."));
    EXPECT_EQ(watch.AttrAt(1, 12), 0x0A);
    EXPECT_EQ(watch.CursorCol(), 22);
    EXPECT_EQ(watch.CursorRow(), 18);
    // The beep comes after row 16 and before row 18.
    EXPECT_EQ(watch.beeps, 1);
    EXPECT_EQ(watch.row16AtBell, watch.RowText(16));
    EXPECT_EQ(watch.row18AtBell, Blanks80);
    // RETURN goes back to the title screen; the file is untouched.
    TestConsole again;
    again.Type("play1.dat\r\r");
    RunShell();
    EXPECT_EQ(again.TextAt(36, 4, 9), "Z I R K A");
    EXPECT_EQ(folder.ReadFile("PLAY1.DAT"), content);
  }
}

TEST_F(PlayShellTest, OnlyTheFirst15CharactersOfTheTagLineCount) {
  // The line is cut to 15 characters and then compared: "ZIRKA90.10" and five more is not the tag.
  folder.WriteFile("PLAY1.DAT", "ZIRKA90.10     \r\n");
  console.Type("play1.dat\r");
  RunShell();
  EXPECT_EQ(console.TextAt(1, 12, 17), "This file exists,");
  // A bare line feed ends the tag line as well as CR LF does.
  folder.WriteFile("PLAY1.DAT", "ZIRKA90.10\n1\n");
  TestConsole fresh;
  fresh.Type("play1.dat\r");
  RunShell();
  EXPECT_EQ(fresh.TextAt(11, 12, 23), "Do what with this file?");
}

TEST_F(PlayShellTest, AnyAnswerButYesLeavesNoFile) {
  // The question does not insist on y or n: RETURN and a function key count as no, without a beep.
  for (const std::string& answer :
       {std::string("n"), std::string("N"), std::string("x"), std::string("\r"), TestConsole::Ext(ScanF1)}) {
    TestConsole fresh;
    fresh.Type("play1.dat\r" + answer);
    RunShell();
    EXPECT_EQ(fresh.TextAt(36, 4, 9), "Z I R K A");  // back at the title screen
    EXPECT_EQ(fresh.RowText(12), Blanks80);
    EXPECT_EQ(FilesIn(folder), 0);
    EXPECT_EQ(fresh.beeps, 0);
    // Nothing left means that F1, which arrives as two codes, was taken as one key and its second
    // code did not end up in the name input.
    EXPECT_EQ(fresh.KeysLeft(), 0u);
  }
}

TEST_F(PlayShellTest, YesStartsANewPlay) {
  console.Type("play1.dat\ry");
  RunShell();
  // The one key y is shown as the word YES, which makes 34 + 3 = 37 characters.
  EXPECT_EQ(console.TextAt(10, 12, 37), "does not exist.  OK to create it? YES");
  EXPECT_EQ(FilesIn(folder), 0);  // the editor writes the file only when it saves
}

TEST_F(PlayShellTest, ADirectoryOfThatNameIsAnIllegalFileNameAndStays) {
  std::filesystem::create_directory(folder.HostPath("PLAY1.DAT"));
  // A file inside the directory would reveal a probe that deletes or replaces what it finds under
  // the name.
  folder.WriteFile("PLAY1.DAT/inside", "kept");
  console.Type("play1.dat\r");
  RunShell();
  EXPECT_EQ(console.RowText(12), Padded("         is an illegal file name.  RETURN to continue."));
  EXPECT_EQ(console.beeps, 1);
  EXPECT_TRUE(std::filesystem::is_directory(folder.HostPath("PLAY1.DAT")));
  EXPECT_EQ(folder.ReadFile("PLAY1.DAT/inside"), "kept");
}

TEST_F(PlayShellTest, AnUnreadableFileIsNeitherTruncatedNorDeleted) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser from reading";
  folder.WriteFile("PLAY1.DAT", ValidPlayFile);
  chmod(folder.HostPath("PLAY1.DAT").c_str(), 0);
  console.Type("play1.dat\r");
  RunShell();
  EXPECT_EQ(console.RowText(12), Padded("         is an illegal file name.  RETURN to continue."));
  // The permissions must be restored before the contents can be read back and compared.
  chmod(folder.HostPath("PLAY1.DAT").c_str(), 0644);
  EXPECT_EQ(folder.ReadFile("PLAY1.DAT"), ValidPlayFile);
}

TEST_F(PlayShellTest, ANameThatExistsButCannotBeOpenedIsKeptAsItIs) {
  // A link to a missing file cannot be opened, for any user, yet the name is
  // taken: the probe must neither create the file it points to nor remove it.
  std::filesystem::create_symlink("MISSING.DAT", folder.HostPath("PLAY1.DAT"));
  console.Type("play1.dat\r");
  RunShell();
  EXPECT_EQ(console.RowText(12), Padded("         is an illegal file name.  RETURN to continue."));
  EXPECT_EQ(console.beeps, 1);
  // is_symlink looks at the link itself, while exists follows it to the file it names; together
  // they show that neither was touched.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.HostPath("PLAY1.DAT")));
  EXPECT_FALSE(std::filesystem::exists(folder.HostPath("MISSING.DAT")));
}

// ---- File menu ----

class PlayFileMenuTest : public PlayShellTest {
 protected:
  // Leaves the keys that open the menu in the queue, so a test only adds its menu key. A test with
  // its own console must type the name again.
  void SetUp() override {
    PlayShellTest::SetUp();
    folder.WriteFile("PLAY1.DAT", ValidPlayFile);
    console.Type("play1.dat\r");
  }
};

TEST_F(PlayFileMenuTest, DrawsTheMenuBelowTheName) {
  RunShell();
  EXPECT_EQ(console.RowText(9), NameDisplay(InFolder("PLAY1.DAT")));
  EXPECT_EQ(console.RowText(12), Padded("          Do what with this file?"));
  EXPECT_EQ(console.RowText(13), Blanks80);
  EXPECT_EQ(console.RowText(14), Padded("          E = Edit the file"));
  EXPECT_EQ(console.RowText(15), Padded("          A = Assess the play"));
  EXPECT_EQ(console.RowText(16), Padded("          Q = Quit"));
  EXPECT_EQ(console.RowText(17), Blanks80);
  EXPECT_EQ(console.RowText(18), Padded("          \x18"));
  EXPECT_EQ(console.RowText(19), Padded("          Select one : "));
  for (int row = 12; row <= 19; ++row) EXPECT_EQ(console.AttrAt(11, row), 0x0A) << row;
  // Ten blanks and the 13 characters of the prompt fill columns 1 to 23.
  EXPECT_EQ(console.CursorCol(), 24);
  EXPECT_EQ(console.CursorRow(), 19);
  EXPECT_EQ(console.beeps, 0);
}

TEST_F(PlayFileMenuTest, QuitEndsTheProgramInUpperOrLowerCase) {
  for (const char* key : {"q", "Q"}) {
    TestConsole fresh;
    fresh.startAttr = 0x1E;
    UseConsoleBackend(&fresh);
    fresh.Type(std::string("play1.dat\r") + key);
    const std::optional<ProgramEnd> end = RunShell();
    ASSERT_TRUE(end.has_value()) << "waits for a key";
    EXPECT_EQ(end->kind, EndKind::Normal) << key;
    EXPECT_EQ(end->code, 0);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(fresh.RowText(row), Blanks80) << row;
    EXPECT_EQ(TextAttr(), 0x1E);
  }
  EXPECT_EQ(folder.ReadFile("PLAY1.DAT"), ValidPlayFile);
}

TEST_F(PlayFileMenuTest, OtherKeysBeepAndTheNextKeyIsRead) {
  // PgDn arrives as 0 and scan code 81, the code of "Q": it is one key and does not quit.
  console.Type("x5\r" + TestConsole::Ext(ScanPgDn) + "q");
  const std::optional<ProgramEnd> end = RunShell();
  ASSERT_TRUE(end.has_value()) << "waits for a key";
  EXPECT_EQ(console.beeps, 4);
  EXPECT_EQ(end->kind, EndKind::Normal);
  // The beep count alone would not prove the point. Read as two keys, PgDn would beep for the 0,
  // making four as well, and then quit on 81 with the "q" still in the queue.
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(PlayFileMenuTest, NothingIsRedrawnBetweenKeys) {
  console.Type("xz");
  RunShell();
  EXPECT_EQ(console.beeps, 2);
  EXPECT_EQ(console.RowText(19), Padded("          Select one : "));
  // A refused key is not echoed, so the cursor still stands right after the prompt.
  EXPECT_EQ(console.CursorCol(), 24);
}

TEST_F(PlayFileMenuTest, EditOpensThePlayEditor) {
  for (const char* key : {"e", "E"}) {
    TestConsole fresh;
    UseConsoleBackend(&fresh);
    // No key follows the menu choice, so what the editor first shows is still on the screen when
    // the run stops.
    fresh.Type(std::string("play1.dat\r") + key);
    RunShell();
    // The editor starts by loading the file.
    EXPECT_EQ(fresh.TextAt(29, 12, 22), "Reading input file ...") << key;
  }
}

TEST_F(PlayFileMenuTest, AssessStartsTheAssessmentRun) {
  for (const char* key : {"a", "A"}) {
    TestConsole fresh;
    UseConsoleBackend(&fresh);
    fresh.Type(std::string("play1.dat\r") + key);
    RunShell();
    // The run starts by asking its questions.
    EXPECT_EQ(fresh.TextAt(18, 20, 44), "Include number-of-accumulations computation?") << key;
    EXPECT_EQ(fresh.beeps, 0) << key;
  }
}

}  // namespace
