// The aggregation program's whole screens against their golden pictures: the
// title screen, the project page, the first component page and the exit menu
// of a control file of two plays, and the aggregation run's screens.
#include <gtest/gtest.h>

#include <string>

#include "aggregation/agg_test_files.h"
#include "aggregation/entry/aggregation_run.h"
#include "aggregation/entry/aggregation_shell.h"
#include "aggregation/entry/control_editor.h"
#include "common/fields/program_handler.h"
#include "common/platform/console/keys.h"
#include "support/screen_snapshot.h"
#include "support/test_console.h"
#include "support/test_keys.h"
#include "support/test_support.h"

namespace {

// Each test plays its keys until the program waits for one more, then compares the whole screen.
// The control file names both plays, so all three files must be in the folder before a run starts.
class AggregationSnapshotTest : public testing::Test {
 protected:
  void SetUp() override {
    folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
    folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
    folder.WriteFile("BASIN.CTL",
                     ControlFileText("BASIN STUDY 1991", "NORTH AND SOUTH PLAYS", "0.5", {"NORTH.AGG", "SOUTH.AGG"}));
  }
  TempFolder folder;
  TestConsole console;
};

TEST_F(AggregationSnapshotTest, TitleScreenWaitsForTheFileName) {
  // With no keys typed, the picture is of the very first wait.
  RunUntilKeyWait(console, "", RunAggregationShell);
  ExpectScreen(console, "zirksum_title");
}

TEST_F(AggregationSnapshotTest, ProjectPageOfAControlFile) {
  // The editor is called directly, so the shell's name check and file menu play no part in this
  // picture.
  RunUntilKeyWait(console, "", [] { EditControlFile("BASIN.CTL"); });
  ExpectScreen(console, "zirksum_project_page");
}

TEST_F(AggregationSnapshotTest, FirstComponentPageOfAControlFile) {
  // One PgDn leads from the project page to the first component page.
  RunUntilKeyWait(console, PgDn, [] { EditControlFile("BASIN.CTL"); });
  ExpectScreen(console, "zirksum_component_page");
}

TEST_F(AggregationSnapshotTest, ExitMenuOfTheControlFileEditor) {
  // The key is Esc, which brings up the exit menu without anything having been edited.
  RunUntilKeyWait(console, "\x1b", [] { EditControlFile("BASIN.CTL"); });
  ExpectScreen(console, "zirksum_exit_menu");
}

TEST_F(AggregationSnapshotTest, RunAsksForTheRunNumber) {
  RunUntilKeyWait(console, "", [] { RunAggregation("BASIN.CTL"); });
  ExpectScreen(console, "zirksum_run_number");
}

TEST_F(AggregationSnapshotTest, RunEndsWithTheOutputNamesAndThePrintQuestion) {
  // The run number and its RETURN answer the question pictured in the test above; the run then
  // goes on to the print question, which stays unanswered.
  RunUntilKeyWait(console, "91-7\r", [] { RunAggregation("BASIN.CTL"); });
  ExpectScreen(console, "zirksum_run_end");
}

}  // namespace
