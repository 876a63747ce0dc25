// Two editors on one control file, or a control file changed on disk while it
// is edited: a save from the exit menu first checks that the file on disk is
// still the one that was loaded. If not, the message line says so and asks
// whether to overwrite it; "N" goes back to the exit menu, "Y" saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "aggregation/entry/aggregation_limits.h"
#include "aggregation/entry/control_editor.h"
#include "common/fields/program_handler.h"
#include "common/platform/files/text_files.h"
#include "support/fault_console.h"
#include "support/fault_support.h"
#include "support/test_keys.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace fault_test;

namespace {

const std::string Question = "File changed on disk since it was loaded - overwrite it? (Y/N)";
const std::string Basin = CrLfLines({"ZIRKSUMSCR.911", "BASIN STUDY", "NORTH", "0.5", "NORTH.AGG"});
const std::string OtherEditors = CrLfLines({"ZIRKSUMSCR.911", "THE OTHER EDITOR'S STUDY", "NORTH", "0.5"});

class ControlChangedOnDiskTest : public testing::Test {
 protected:
  void SetUp() override { folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG")); }
  // Edits the control file: a new project name, ESC, then the menu keys; the
  // other editor saves just before the first of them is read.
  ProgramEnd EditWhileAnotherSaves(const std::string& menuKeys) {
    console.Type("NEW PROJECT" + Esc);
    console.BeforeKey(console.TypeCounted(menuKeys), [] {
      SaveTextFile("BASIN.CTL", {"ZIRKSUMSCR.911", "THE OTHER EDITOR'S STUDY", "NORTH", "0.5"});
    });
    return RunAsProgram(AggregationLimits, [] { EditControlFile("BASIN.CTL"); });
  }

  TempFolder folder;
  FaultConsole console;
};

TEST_F(ControlChangedOnDiskTest, NoReturnsToTheExitMenuForBothSaves) {
  for (const char* save : {"x", "a"}) {
    SCOPED_TRACE(save);
    FaultConsole screen;
    folder.WriteFile("BASIN.CTL", Basin);
    screen.Type("NEW PROJECT" + Esc);
    screen.BeforeKey(screen.TypeCounted(save), [] {
      SaveTextFile("BASIN.CTL", {"ZIRKSUMSCR.911", "THE OTHER EDITOR'S STUDY", "NORTH", "0.5"});
    });
    screen.Type("n");
    EXPECT_TRUE(RunsOutOfKeys([] { RunAsProgram(AggregationLimits, [] { EditControlFile("BASIN.CTL"); }); }))
        << "back in the exit menu";
    ASSERT_EQ(screen.Bells(), 1u);
    EXPECT_EQ(screen.RowAtBell(0, 23), MessageLineRow(Question));
    EXPECT_EQ(screen.RowText(23), ScreenRow(""));
    EXPECT_EQ(screen.RowText(19).substr(19, 13), "Select one : ");
    EXPECT_EQ(screen.CursorCol(), 33);
    EXPECT_EQ(screen.CursorRow(), 19);
    EXPECT_EQ(folder.ReadFile("BASIN.CTL"), OtherEditors);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"BASIN.CTL", "NORTH.AGG"}));  // no run began
  }
}

TEST_F(ControlChangedOnDiskTest, YesSavesAndAfterNoEditingGoesOn) {
  folder.WriteFile("BASIN.CTL", Basin);
  const ProgramEnd end = EditWhileAnotherSaves("xneMINE" + Esc + "xy");
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 23), MessageLineRow(Question));
  EXPECT_EQ(console.RowAtBell(1, 23), MessageLineRow(Question));  // the file is still not the one loaded
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), CrLfLines({"ZIRKSUMSCR.911", "MINE", "NORTH", "0.5", "NORTH.AGG"}));
}

TEST_F(ControlChangedOnDiskTest, AFileThatAppearedUnderANewControlFilesName) {
  const ProgramEnd end = EditWhileAnotherSaves("xnq");
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 23), MessageLineRow(Question));
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), OtherEditors);
}

// Another writer changes the project name in the file itself, to a name as
// long, and puts its time back (as cp -p, rsync -t or touch -r do): both
// saves ask, and "N" keeps their change.
TEST_F(ControlChangedOnDiskTest, ASameSizeChangeWithItsTimePutBackIsNoticed) {
  const std::string theirs = CrLfLines({"ZIRKSUMSCR.911", "THEIR STUDY", "NORTH", "0.5", "NORTH.AGG"});
  ASSERT_EQ(theirs.size(), Basin.size());
  for (const char* save : {"x", "a"}) {
    SCOPED_TRACE(save);
    FaultConsole screen;
    folder.WriteFile("BASIN.CTL", Basin);
    screen.Type("NEW PROJECT" + Esc);
    screen.BeforeKey(screen.TypeCounted(save), [&] { folder.RewriteKeepingTime("BASIN.CTL", theirs); });
    screen.Type("n");
    EXPECT_TRUE(RunsOutOfKeys([] { RunAsProgram(AggregationLimits, [] { EditControlFile("BASIN.CTL"); }); }))
        << "back in the exit menu";
    ASSERT_EQ(screen.Bells(), 1u);
    EXPECT_EQ(screen.RowAtBell(0, 23), MessageLineRow(Question));
    EXPECT_EQ(folder.ReadFile("BASIN.CTL"), theirs);
    EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"BASIN.CTL", "NORTH.AGG"}));  // no run began
  }
}

TEST_F(ControlChangedOnDiskTest, AFileAsLoadedIsSavedWithoutAQuestion) {
  folder.WriteFile("BASIN.CTL", Basin);
  console.Type("NEW PROJECT" + Esc + "x");
  const ProgramEnd end = RunAsProgram(AggregationLimits, [] { EditControlFile("BASIN.CTL"); });
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.Bells(), 0u);
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), CrLfLines({"ZIRKSUMSCR.911", "NEW PROJECT", "NORTH", "0.5", "NORTH.AGG"}));
}

}  // namespace
