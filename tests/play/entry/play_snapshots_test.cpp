// The play program's whole screens against their golden pictures: the title
// screen, the three input screens and the exit menu of the worked example,
// and the assessment run's question and end screens.
#include <gtest/gtest.h>

#include <string>

#include "common/fields/program_handler.h"
#include "common/platform/console/keys.h"
#include "play/entry/assessment_run.h"
#include "play/entry/play_editor.h"
#include "play/entry/play_shell.h"
#include "support/screen_snapshot.h"
#include "support/test_console.h"
#include "support/test_keys.h"
#include "support/test_support.h"

namespace {

// Puts the worked example into a temporary folder, where the tests open it by its bare name. Each
// test then plays its keys and compares the screen left when the program wants a key that is not
// there.
class PlaySnapshotTest : public testing::Test {
 protected:
  void SetUp() override { folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT")); }
  TempFolder folder;
  TestConsole console;
};

TEST_F(PlaySnapshotTest, TitleScreenWaitsForTheFileName) {
  RunUntilKeyWait(console, "", RunPlayShell);
  ExpectScreen(console, "zirka_title");
}

TEST_F(PlaySnapshotTest, IdentificationScreenOfTheWorkedExample) {
  RunUntilKeyWait(console, "", [] { EditPlayFile("WORKED.DAT"); });
  ExpectScreen(console, "zirka_identification");
}

TEST_F(PlaySnapshotTest, RatioScreenOfTheWorkedExample) {
  // The editor opens on the identification screen; one PgDn leads to the ratios and a second to
  // the fractiles.
  RunUntilKeyWait(console, PgDn, [] { EditPlayFile("WORKED.DAT"); });
  ExpectScreen(console, "zirka_ratios");
}

TEST_F(PlaySnapshotTest, FractileScreenOfTheWorkedExample) {
  RunUntilKeyWait(console, PgDn + PgDn, [] { EditPlayFile("WORKED.DAT"); });
  ExpectScreen(console, "zirka_fractiles");
}

TEST_F(PlaySnapshotTest, ExitMenuOfThePlayEditor) {
  // Escape, pressed on the first screen, brings up the exit menu.
  RunUntilKeyWait(console, "\x1b", [] { EditPlayFile("WORKED.DAT"); });
  ExpectScreen(console, "zirka_exit_menu");
}

TEST_F(PlaySnapshotTest, RunAsksForTheRunNumberAfterTheCountQuestion) {
  // The y takes effect without RETURN, so the run is already waiting at the next question.
  RunUntilKeyWait(console, "y", [] { RunAssessment("WORKED.DAT"); });
  ExpectScreen(console, "zirka_run_questions");
}

TEST_F(PlaySnapshotTest, RunEndsWithTheOutputNamesAndThePrintQuestion) {
  // Unlike the y, the run number is a typed text and needs RETURN to end it.
  RunUntilKeyWait(console, "yRUN 7\r", [] { RunAssessment("WORKED.DAT"); });
  ExpectScreen(console, "zirka_run_end");
}

}  // namespace
