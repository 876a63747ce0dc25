/*
 * Loads and saves control files in a temporary folder and checks three results: the fields and
 * slots of the control record, the bytes written back, and the warnings on the console. A test
 * usually writes BASIN.CTL, queues one key for each warning it expects, and runs the load inside
 * RunUntilEnd. The screen is captured whenever the bell sounds, so a warning can still be checked
 * after the run has passed it. SaveControlFile gets no file name of its own, so a load must come
 * first to say where the record goes. Saving also empties the slots, so slot checks belong before
 * it.
 */
#include "aggregation/entry/control_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "aggregation/entry/control_test_support.h"
#include "common/fields/program_handler.h"
#include "common/platform/console/console.h"
#include "support/test_support.h"

namespace {

using namespace control_test;

// Holds what one test shares: the folder with the component files, the console that supplies keys
// and records screens, and the record that load and save work on. GoogleTest builds a new fixture
// for each test, so nothing carries over between tests, but the cases looped over inside one test
// do share the folder and the record.
class ControlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The contents are chosen to differ in one respect each. A and B agree on units code 1, C has
    // the valid but different code 3, and X has a code that is refused. NOUNITS ends after a good
    // tag, PLAY.DAT has another tag above a usable code 1, and NOTE.TXT has neither a known tag
    // nor a second line.
    folder.WriteFile("A.AGG", AggFileWithUnits("1"));
    folder.WriteFile("B.AGG", AggFileWithUnits("1"));
    folder.WriteFile("C.AGG", AggFileWithUnits("3"));
    folder.WriteFile("X.AGG", AggFileWithUnits("X"));
    folder.WriteFile("NOUNITS.AGG", "ZIRKSUM.918\r\n");
    folder.WriteFile("PLAY.DAT", "ZIRKA90.10\r\n1\r\nEVALUATOR\r\n");
    folder.WriteFile("NOTE.TXT", "A NOTE\r\n");
  }
  // Starts the record on BASIN.CTL, answering every warning with a key.
  ProgramEnd Start(std::size_t warnings) {
    // The keys have to be queued before the run, because the load waits for one inside each
    // warning and the test cannot step in meanwhile.
    console.Type(std::string(warnings, 'k'));
    return RunUntilEnd([&] { StartControlFile("BASIN.CTL", control); });
  }
  ProgramEnd StartOn(const std::string& text, std::size_t warnings) {
    folder.WriteFile("BASIN.CTL", text);
    return Start(warnings);
  }
  // The warnings shown, each as row 24 looked when its bell sounded.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> rows;
    for (std::size_t bell = 0; bell < console.Bells(); ++bell) rows.push_back(console.RowAtBell(bell, 24));
    return rows;
  }
  // Messages must have fewer than 50 characters: for longer ones WarningRow returns a fixed
  // sentence that matches no screen row.
  static std::vector<std::string> WarningRows(const std::vector<std::string>& messages) {
    std::vector<std::string> rows;
    for (const std::string& message : messages) rows.push_back(WarningRow(message));
    return rows;
  }
  int FilledSlots() const {
    int filled = 0;
    for (const auto& entry : control.Components) filled += entry.has_value();
    return filled;
  }
  TempFolder folder;
  BellWatch console;
  ControlFile control;
};

// ---- A new control file ----

TEST_F(ControlFileTest, ANewFileStartsEmptyAndSavesAsFourLines) {
  // The leftover name and the entry in slot 5 show that starting on a missing file clears the
  // record instead of keeping what was there.
  control.ProjectName = "left over";
  Slot(control, 5) = ComponentEntry{"OLD.AGG"};
  const ProgramEnd end = Start(0);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(control.ProjectName, "");
  EXPECT_EQ(control.AggregationName, "");
  EXPECT_EQ(control.DependencyText, "0.0");
  EXPECT_EQ(FilledSlots(), 0);
  EXPECT_EQ(console.RowText(12), Padded(""));  // nothing is read, so nothing is shown
  EXPECT_FALSE(folder.Exists("BASIN.CTL"));

  // Empty slots add no lines, so the file is the tag, two empty names and the default dependency
  // 0.0.
  RunUntilEnd([&] { SaveControlFile(control); });
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), "ZIRKSUMSCR.911\r\n\r\n\r\n0.0\r\n");
}

// ---- Loading ----

TEST_F(ControlFileTest, LoadingShowsWhatItDoes) {
  console.startAttr = 0x1E;
  // The backend is installed again after startAttr is changed, and text is written over the full
  // window, so that both the old text and the old colour would show if the load did not clear the
  // screen.
  UseConsoleBackend(&console);
  Window(1, 1, 80, 25);
  WriteText("old screen");
  StartOn(ControlFileText("P", "A", "0.5", {}), 0);
  EXPECT_EQ(console.RowText(1), Padded(""));
  // The text has 25 characters after 26 blanks, so it covers columns 27 to 51; the colour check
  // below looks at its first letter.
  EXPECT_EQ(console.RowText(12), Padded(std::string(26, ' ') + "Checking control file ..."));
  EXPECT_EQ(console.AttrAt(27, 12), Green);
  EXPECT_EQ(console.AttrAt(1, 1), Green);  // cleared light green on black
}

TEST_F(ControlFileTest, NamesAreReadUpToTheirLengths) {
  // The digits stand behind the 60th character. They would turn up in the name if it were not cut,
  // or in the next field if the rest of the line were read as a line of its own.
  const std::string project70 = std::string(60, 'P') + "0123456789";
  const std::string aggregation65 = std::string(60, 'A') + "01234";
  // The cut to 10 characters comes before the blanks are removed. The other way round, "0.5     1"
  // would have 9 characters, fit the limit and keep its final 1.
  StartOn(ControlFileText(project70, aggregation65, "  0.5     1", {}), 0);
  EXPECT_EQ(control.ProjectName.str(), std::string(60, 'P'));
  EXPECT_EQ(control.AggregationName.str(), std::string(60, 'A'));
  // The first 10 characters, "  0.5     ", without their blanks.
  EXPECT_EQ(control.DependencyText, "0.5");
  EXPECT_EQ(console.beeps, 0);
  RunUntilEnd([&] { SaveControlFile(control); });
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"),
            "ZIRKSUMSCR.911\r\n" + std::string(60, 'P') + "\r\n" + std::string(60, 'A') + "\r\n0.5\r\n");
}

TEST_F(ControlFileTest, TheDependencyIsWarnedAboutButKeptAsRead) {
  // The line as it stands in the file, the text the record should hold afterwards, and the
  // warnings in the order of their bells.
  struct Case {
    const char* line;
    const char* kept;
    std::vector<std::string> warnings;
  };
  // Both limits, 0 and 1, are accepted, and 1.0000001 shows that a value just above is not rounded
  // down to 1. Blanks around the number are dropped without a warning, but a trailing letter as in
  // "0.5x" spoils the whole text.
  const Case cases[] = {
      {" 0.5 ", "0.5", {}},
      {"0", "0", {}},
      {"1", "1", {}},
      {"1e0", "1e0", {}},
      // A text that does not convert counts as 0, which is in range.
      {"abc", "abc", {"Illegal dependency \"abc\""}},
      {"0.5x", "0.5x", {"Illegal dependency \"0.5x\""}},
      {"", "", {"Illegal dependency \"\""}},
      {"1.5", "1.5", {"Dependency \"1.5\" out of range"}},
      {"-0.5", "-0.5", {"Dependency \"-0.5\" out of range"}},
      {"1.0000001", "1.0000001", {"Dependency \"1.0000001\" out of range"}},
  };
  for (const Case& c : cases) {
    // A new console for each case starts the bell count at 0 and leaves no unused keys from the
    // case before.
    BellWatch fresh;
    folder.WriteFile("BASIN.CTL", ControlFileText("P", "A", c.line, {}));
    fresh.Type(std::string(c.warnings.size(), 'k'));
    const ProgramEnd end = RunUntilEnd([&] { StartControlFile("BASIN.CTL", control); });
    EXPECT_EQ(end.kind, EndKind::Normal) << c.line;
    EXPECT_EQ(control.DependencyText, c.kept) << c.line;
    // This has to stop the test on a mismatch, since the loop below looks up one recorded screen
    // for each expected warning.
    ASSERT_EQ(fresh.Bells(), c.warnings.size()) << c.line;
    for (std::size_t i = 0; i < c.warnings.size(); ++i) EXPECT_EQ(fresh.RowAtBell(i, 24), WarningRow(c.warnings[i]));
  }
}

TEST_F(ControlFileTest, AWarningIsCentredBlinkingAndAnsweredByAKey) {
  // "Illegal dependency "abc"" has 24 characters: the line starts at column 25 - 12 = 13.
  StartOn(ControlFileText("P", "A", "abc", {}), 1);
  EXPECT_EQ(console.RowAtBell(0, 24),
            Padded(std::string(12, ' ') + "  Illegal dependency \"abc\" - any key to continue ...  "));
  // The whole line is 2 blanks, 24 characters of message and 28 of prompt, 54 in all, so it blinks
  // from column 13 to column 66. Columns 12 and 67 lie just outside it.
  EXPECT_EQ(console.AttrAt(12, 24), Green);
  EXPECT_EQ(console.AttrAt(13, 24), Blinking);
  EXPECT_EQ(console.AttrAt(66, 24), Blinking);
  EXPECT_EQ(console.TextAt(67, 24, 1), "k");  // the key is written behind the message
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(ControlFileTest, AFileThatEndsAfterItsTagLoadsEmpty) {
  StartOn("ZIRKSUMSCR.911\r\n", 1);
  EXPECT_EQ(control.ProjectName, "");
  EXPECT_EQ(control.AggregationName, "");
  // The default 0.0 belongs to a file that does not exist. Here the file exists but lacks the
  // line, so the text stays empty and draws the warning.
  EXPECT_EQ(control.DependencyText, "");
  EXPECT_EQ(Warnings(), WarningRows({"Illegal dependency \"\""}));
  EXPECT_EQ(FilledSlots(), 0);
}

TEST_F(ControlFileTest, ComponentsFillTheSlotsInOrder) {
  // The same component may appear twice, and "a.agg" finds the file A.AGG, so the lookup ignores
  // case while the stored name does not change.
  StartOn(ControlFileText("P", "A", "0.5", {"A.AGG", "B.AGG", "a.agg"}), 0);
  EXPECT_EQ(console.beeps, 0);
  EXPECT_EQ(FilledSlots(), 3);
  EXPECT_EQ(Slot(control, 1)->FileName, "A.AGG");
  EXPECT_EQ(Slot(control, 2)->FileName, "B.AGG");
  EXPECT_EQ(Slot(control, 3)->FileName, "a.agg");  // kept as written
  for (int slot = 1; slot <= 3; ++slot) EXPECT_EQ(Slot(control, slot)->UnitsCode, '1') << slot;
}

TEST_F(ControlFileTest, ComponentFindingsAreWarnedAndTheEntriesStay) {
  struct Case {
    std::vector<std::string> components;
    std::vector<std::string> warnings;
  };
  // A reserved name is recognised behind a directory, before an extension and in lower case. A
  // slot without a valid units code gets no inconsistency warning. In the case A, PLAY.DAT, C, the
  // invalid PLAY.DAT still gives code 1, which agrees with A, so only C with its 3 is reported as
  // inconsistent.
  const Case cases[] = {
      {{"CON"}, {"File \"CON\" is a DOS reserved name"}},
      {{"A.AGG", "C:\\DATA\\aux.agg"}, {"File \"C:\\DATA\\aux.agg\" is a DOS reserved name"}},
      {{"NONE.AGG"}, {"No file \"NONE.AGG\""}},
      {{"A.AGG", "NODIR\\A.AGG"}, {"No file \"NODIR\\A.AGG\""}},
      // A play data file is not an aggregation data file; its line 2 is still read as the units code.
      {{"PLAY.DAT"}, {"Invalid file \"PLAY.DAT\""}},
      {{"A.AGG", "PLAY.DAT", "C.AGG"}, {"Invalid file \"PLAY.DAT\"", "Inconsistent units in \"C.AGG\""}},
      // A file of one line: invalid, and then its missing line 2 is no units code.
      {{"NOTE.TXT"}, {"Invalid file \"NOTE.TXT\"", "Bad units code in file \"NOTE.TXT\""}},
      {{"A.AGG", "C.AGG"}, {"Inconsistent units in \"C.AGG\""}},
      {{"C.AGG", "A.AGG", "B.AGG"}, {"Inconsistent units in \"A.AGG\"", "Inconsistent units in \"B.AGG\""}},
      {{"A.AGG", "X.AGG"}, {"Bad units code in file \"X.AGG\""}},
      {{"NOUNITS.AGG"}, {"Bad units code in file \"NOUNITS.AGG\""}},
      // Without a units code in slot 1, the first slot whose file gave one is the reference.
      {{"NONE.AGG", "C.AGG", "A.AGG"}, {"No file \"NONE.AGG\"", "Inconsistent units in \"A.AGG\""}},
      {{"CON", "A.AGG", "C.AGG"}, {"File \"CON\" is a DOS reserved name", "Inconsistent units in \"C.AGG\""}},
      {{"X.AGG", "A.AGG", "C.AGG"}, {"Bad units code in file \"X.AGG\"", "Inconsistent units in \"C.AGG\""}},
  };
  for (const Case& c : cases) {
    BellWatch fresh;
    folder.WriteFile("BASIN.CTL", ControlFileText("P", "A", "0.5", c.components));
    fresh.Type(std::string(c.warnings.size(), 'k'));
    const ProgramEnd end = RunUntilEnd([&] { StartControlFile("BASIN.CTL", control); });
    // The last component labels a failure, so a case needs at least one: back() on an empty vector
    // is undefined.
    EXPECT_EQ(end.kind, EndKind::Normal) << c.components.back();
    std::vector<std::string> shown;
    // Warnings() would read the fixture's console, whereas this case ran on the local one.
    for (std::size_t bell = 0; bell < fresh.Bells(); ++bell) shown.push_back(fresh.RowAtBell(bell, 24));
    EXPECT_EQ(shown, WarningRows(c.warnings)) << c.components.back();
    // Stops the test before the loop below would dereference a slot that holds no entry.
    ASSERT_EQ(FilledSlots(), static_cast<int>(c.components.size()));
    for (std::size_t i = 0; i < c.components.size(); ++i)
      EXPECT_EQ(Slot(control, static_cast<int>(i) + 1)->FileName.str(), c.components[i]);
  }
}

TEST_F(ControlFileTest, AWarningLongerThan60CharactersIsShownWhole) {
  // 5 + 36 + 23 = 64 characters: too long to be centred (column 25 - 32 lies
  // off the screen), so the text starts at column 1 and runs on into row 25.
  StartOn(ControlFileText("P", "A", "0.5", {"C:\\DIRECTORY\\SUBDIRECTORY\\LPT1.AGG"}), 1);
  // Spelled out by hand because WarningRow covers only the centred form. The text has 2 + 64 + 28
  // = 94 characters, 80 for row 24 and 14 for row 25.
  const std::string whole =
      "  File \"C:\\DIRECTORY\\SUBDIRECTORY\\LPT1.AGG\" is a DOS reserved name - any key to continue ...  ";
  EXPECT_EQ(console.RowAtBell(0, 24), whole.substr(0, 80));
  EXPECT_EQ(console.RowAtBell(0, 25), Padded(whole.substr(80)));
}

TEST_F(ControlFileTest, AWrappedWarningRunsOnLikeConsoleText) {
  // The 94 characters of the warning fill row 24 and columns 1 to 14 of row
  // 25, all blinking; the key is written at column 15, light green. The screen
  // does not scroll: "Checking control file ..." stays on row 12.
  const std::string reserved = "C:\\DIRECTORY\\SUBDIRECTORY\\LPT1.AGG";
  StartOn(ControlFileText("P", "A", "0.5", {reserved}), 1);
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(console.AttrAt(col, 24), Blinking) << col;
  for (int col = 1; col <= 14; ++col) EXPECT_EQ(console.AttrAt(col, 25), Blinking) << col;
  EXPECT_EQ(console.RowText(25), Padded("continue ...  k"));
  EXPECT_EQ(console.AttrAt(15, 25), Green);
  EXPECT_EQ(console.RowText(12), Padded(std::string(26, ' ') + "Checking control file ..."));

  // The next warning clears row 24 only, so the end of the first stays on row 25.
  BellWatch twice;
  twice.Type("kk");
  folder.WriteFile("BASIN.CTL", ControlFileText("P", "A", "0.5", {reserved, "NONE.AGG"}));
  RunUntilEnd([&] { StartControlFile("BASIN.CTL", control); });
  EXPECT_EQ(twice.RowAtBell(1, 24), WarningRow("No file \"NONE.AGG\""));
  // The k is the key that answered the first warning; the second key is not yet on the screen when
  // this bell sounds.
  EXPECT_EQ(twice.RowAtBell(1, 25), Padded("continue ...  k"));
}

TEST_F(ControlFileTest, ComponentNamesAreCutTo35Characters) {
  // The 40 characters lose their last five, ".AGGX", so the file is looked for, reported and saved
  // under the 35 letters alone. The rest of the line does not become an entry: A.AGG is still the
  // second one.
  const std::string name40 = std::string(35, 'N') + ".AGGX";
  StartOn(ControlFileText("P", "A", "0.5", {name40, "A.AGG"}), 1);
  EXPECT_EQ(Slot(control, 1)->FileName.str(), std::string(35, 'N'));
  EXPECT_EQ(Warnings(), WarningRows({"No file \"" + std::string(35, 'N') + "\""}));
  RunUntilEnd([&] { SaveControlFile(control); });
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"),
            "ZIRKSUMSCR.911\r\nP\r\nA\r\n0.5\r\n" + std::string(35, 'N') + "\r\nA.AGG\r\n");
}

TEST_F(ControlFileTest, AReadOnlyComponentIsNotMissing) {
  // Component files are only read: one that cannot be opened for writing is still there.
  const std::string name = ReadOnlyFile(folder, "RO.AGG", AggFileWithUnits("1"));
  // More keys are queued than one warning needs, because the name may stand for the running test
  // program, whose bytes decide whether a units warning follows the first one.
  StartOn(ControlFileText("P", "A", "0.5", {name}), 3);
  for (const std::string& row : Warnings()) EXPECT_EQ(row.find("No file"), std::string::npos) << row;
  if (name == "RO.AGG") {
    EXPECT_EQ(console.beeps, 0);
    EXPECT_EQ(Slot(control, 1)->UnitsCode, '1');
  } else {
    // at() throws when no warning was recorded, where an index would read past the end of the
    // vector.
    EXPECT_EQ(Warnings().at(0), WarningRow("Invalid file \"" + name + "\""));
  }
}

TEST_F(ControlFileTest, MoreThan992ComponentsKeepTheFirst992AndWarnOnce) {
  std::vector<std::string> components;
  // Entries 993 to 995 name files that do not exist. Checking them would add "No file" warnings,
  // so the single bell expected below shows that the surplus is passed over unchecked.
  for (int i = 1; i <= 995; ++i) components.push_back(i <= 992 ? "A.AGG" : "NONE" + std::to_string(i));
  StartOn(ControlFileText("P", "A", "0.5", components), 1);
  EXPECT_EQ(FilledSlots(), 992);
  EXPECT_EQ(Slot(control, 992)->FileName, "A.AGG");
  ASSERT_EQ(console.Bells(), 1u);
  EXPECT_NE(console.RowAtBell(0, 24).find("992"), std::string::npos);
  EXPECT_EQ(console.KeysLeft(), 0u);

  // Saving after such a load shortens the file for good: the three surplus names are not written
  // back.
  RunUntilEnd([&] { SaveControlFile(control); });
  std::string expected = "ZIRKSUMSCR.911\r\nP\r\nA\r\n0.5\r\n";
  for (int i = 1; i <= 992; ++i) expected += "A.AGG\r\n";
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), expected);
}

// The limit itself is still allowed; the warning starts with the 993rd component.
TEST_F(ControlFileTest, Exactly992ComponentsLoadWithoutAWarning) {
  StartOn(ControlFileText("P", "A", "0.5", std::vector<std::string>(992, "A.AGG")), 0);
  EXPECT_EQ(FilledSlots(), 992);
  EXPECT_EQ(console.beeps, 0);
}

// ---- Saving ----

TEST_F(ControlFileTest, SavingWritesTheFilledSlotsInOrderAndEmptiesThem) {
  StartOn(ControlFileText("OLD", "OLD", "0.1", {"A.AGG", "B.AGG", "A.AGG", "B.AGG"}), 0);
  control.ProjectName = "BASIN STUDY";
  control.AggregationName = "NORTH AND SOUTH";
  control.DependencyText = "0.25";
  // Slots are numbered from 1 to ComponentSlots inclusive. Without this step the B.AGG entries
  // loaded into slots 2 and 4 would be saved as well.
  for (int slot = 1; slot <= ComponentSlots; ++slot) Slot(control, slot).reset();
  Slot(control, 1) = ComponentEntry{"A.AGG"};
  Slot(control, 3) = ComponentEntry{"C.AGG"};
  // The gaps at slots 2 and 4 to 6 leave no empty lines in the file, so slot numbers are not
  // preserved: slot 3 comes back as 2, and slot 7 as 3.
  Slot(control, 7) = ComponentEntry{"B.AGG"};
  RunUntilEnd([&] { SaveControlFile(control); });
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"),
            "ZIRKSUMSCR.911\r\nBASIN STUDY\r\nNORTH AND SOUTH\r\n0.25\r\nA.AGG\r\nC.AGG\r\nB.AGG\r\n");
  EXPECT_EQ(FilledSlots(), 0);

  // Loaded again, the three names are slots 1, 2 and 3 (C.AGG has other units).
  Start(1);
  EXPECT_EQ(FilledSlots(), 3);
  EXPECT_EQ(Slot(control, 1)->FileName, "A.AGG");
  EXPECT_EQ(Slot(control, 2)->FileName, "C.AGG");
  EXPECT_EQ(Slot(control, 3)->FileName, "B.AGG");
}

TEST_F(ControlFileTest, SavingAgainWritesWhatWasLoaded) {
  // NONE.AGG is missing and draws the one warning, yet its line must survive the round trip, so a
  // component that cannot be found is not dropped on saving.
  const std::string text = "ZIRKSUMSCR.911\r\nP\r\nA\r\n0.5\r\nA.AGG\r\nNONE.AGG\r\n";
  StartOn(text, 1);
  RunUntilEnd([&] { SaveControlFile(control); });
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), text);
}

}  // namespace
