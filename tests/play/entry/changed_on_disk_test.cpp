// Two editors on one play, or a play changed on disk while it is edited: a
// save from the exit menu first checks that the file on disk is still the one
// that was loaded (device, inode, size, modification time). If not, the
// message line says so and asks whether to overwrite it; "N" goes back to
// the exit menu, "Y" saves.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/fields/program_handler.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "play/entry/play_editor.h"
#include "support/fault_console.h"
#include "support/fault_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace fault_test;

namespace {

const std::string Esc = "\x1B";
const std::string Question = "File changed on disk since it was loaded - overwrite it? (Y/N)";
// The question on the message line (screen row 23), from column 38 - length div 2.
const std::string QuestionRow = ScreenRow(std::string(37 - Question.size() / 2, ' ') + "  " + Question + "  ");
const std::string OtherEditors = "THE OTHER EDITOR'S PLAY\r\n";

class ChangedOnDiskTest : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramKind(ProgramKind::Play);
    worked = FixtureBytes("WORKED.DAT");
    name = CurrentDosDirectory() + "\\PLAY1";
  }
  // Edits the play: a new play name, ESC, then the menu keys; the change
  // happens on disk just before the first of them is read.
  ProgramEnd EditWhileChanged(const std::string& menuKeys, const std::function<void()>& change) {
    console.Type("NEW PLAY NAME" + Esc);
    console.BeforeKey(console.TypeCounted(menuKeys), change);
    return RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(name); });
  }
  // Another editor saves the play: a new file under the name.
  void AnotherEditorSaves() const { SaveTextFile(name, {"THE OTHER EDITOR'S PLAY"}); }
  // Whether the file now holds this editor's play (the new play name on line 4).
  bool HoldsThisEditorsPlay() const { return SplitCrLf(folder.ReadFile("PLAY1")).at(3) == "NEW PLAY NAME"; }

  TempFolder folder;
  FaultConsole console;
  std::string worked, name;
};

TEST_F(ChangedOnDiskTest, NoReturnsToTheExitMenuAndKeepsTheOtherEditorsSave) {
  for (const char* save : {"x", "a"}) {
    SCOPED_TRACE(save);
    TempFolder fresh;
    FaultConsole screen;
    fresh.WriteFile("PLAY1", worked);
    const std::string play = CurrentDosDirectory() + "\\PLAY1";
    screen.Type("NEW PLAY NAME" + Esc);
    screen.BeforeKey(screen.TypeCounted(save), [&] { SaveTextFile(play, {"THE OTHER EDITOR'S PLAY"}); });
    screen.Type("n");
    const ProgramEnd end = RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(play); });
    EXPECT_EQ(end.kind, EndKind::OutOfKeys);  // back in the exit menu, waiting for a choice
    ASSERT_EQ(screen.Bells(), 1u);
    EXPECT_EQ(screen.RowAtBell(0, 23), QuestionRow);
    EXPECT_EQ(screen.RowText(23), ScreenRow(""));  // the question is cleared again
    EXPECT_EQ(screen.RowText(7).substr(19, 24), "Do what with this file ?");
    EXPECT_EQ(screen.RowText(19).substr(19, 13), "Select one : ");
    EXPECT_EQ(screen.CursorCol(), 33);
    EXPECT_EQ(screen.CursorRow(), 19);
    EXPECT_EQ(fresh.ReadFile("PLAY1"), OtherEditors);
    EXPECT_EQ(Entries(fresh.Path()), std::set<std::string>{"PLAY1"});
  }
}

TEST_F(ChangedOnDiskTest, YesSavesOverTheChangedFile) {
  folder.WriteFile("PLAY1", worked);
  const ProgramEnd end = EditWhileChanged("xzy", [&] { AnotherEditorSaves(); });
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.Bells(), 2u);  // the question, then the "z" that is no answer
  EXPECT_EQ(console.RowAtBell(0, 23), QuestionRow);
  EXPECT_EQ(console.RowAtBell(1, 23), QuestionRow);
  EXPECT_TRUE(HoldsThisEditorsPlay());
}

// What tells the file on disk from the one loaded: another file under the
// name, other contents of another size, or the same size written again at
// another time.
TEST_F(ChangedOnDiskTest, AnyChangeOfTheFileIsNoticed) {
  const std::function<void(const TempFolder&)> changes[] = {
      [](const TempFolder& f) {
        fs::rename(f.HostPath("PLAY1"), f.HostPath("OLD"));
        f.WriteFile("PLAY1", FixtureBytes("WORKED.DAT"));
      },
      [](const TempFolder& f) { f.WriteFile("PLAY1", FixtureBytes("WORKED.DAT") + "\r\n"); },
      [](const TempFolder& f) {
        struct stat before {};
        stat(f.HostPath("PLAY1").c_str(), &before);
        f.WriteFile("PLAY1", FixtureBytes("WORKED.DAT"));
        const struct timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec - 1, before.st_mtim.tv_nsec}};
        utimensat(AT_FDCWD, f.HostPath("PLAY1").c_str(), times, 0);
      },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    TempFolder fresh;
    FaultConsole screen;
    fresh.WriteFile("PLAY1", worked);
    const std::string play = CurrentDosDirectory() + "\\PLAY1";
    screen.Type("NEW PLAY NAME" + Esc);
    screen.BeforeKey(screen.TypeCounted("x"), [&] { changes[i](fresh); });
    screen.Type("n");
    RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(play); });
    EXPECT_EQ(screen.RowAtBell(0, 23), QuestionRow);
  }
}

// Nothing of anyone's is lost when the file is as loaded or gone: no question.
TEST_F(ChangedOnDiskTest, AFileAsLoadedOrGoneIsSavedWithoutAQuestion) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone);
    TempFolder fresh;
    FaultConsole screen;
    fresh.WriteFile("PLAY1", worked);
    const std::string play = CurrentDosDirectory() + "\\PLAY1";
    screen.Type("NEW PLAY NAME" + Esc);
    screen.BeforeKey(screen.TypeCounted("x"), [&] {
      if (gone) fs::remove(fresh.HostPath("PLAY1"));
    });
    const ProgramEnd end = RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(play); });
    EXPECT_EQ(end.kind, EndKind::Normal);
    EXPECT_EQ(screen.Bells(), 0u);
    EXPECT_EQ(SplitCrLf(fresh.ReadFile("PLAY1")).at(3), "NEW PLAY NAME");
  }
}

// A new play: a file that appeared under its name meanwhile is not written
// over unasked.
TEST_F(ChangedOnDiskTest, AFileThatAppearedUnderANewPlaysName) {
  console.Type("\r");  // the units of the new play
  const ProgramEnd end = EditWhileChanged("xnq", [&] { AnotherEditorSaves(); });
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 23), QuestionRow);
  EXPECT_EQ(folder.ReadFile("PLAY1"), OtherEditors);
}

}  // namespace
