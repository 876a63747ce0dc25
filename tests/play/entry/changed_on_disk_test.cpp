// Two editors on one play, or a play changed on disk while it is edited: a
// save from the exit menu first checks that the file on disk is still the one
// that was loaded (device, inode, size, modification time). If not, the
// message line says so and asks whether to overwrite it; "N" goes back to
// the exit menu, "Y" saves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/fields/program_handler.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "play/entry/play_editor.h"
#include "play/entry/play_limits.h"
#include "support/fault_console.h"
#include "support/fault_support.h"
#include "support/test_keys.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace fault_test;

namespace {

const std::string Question = "File changed on disk since it was loaded - overwrite it? (Y/N)";
const std::string OtherEditors = "THE OTHER EDITOR'S PLAY\r\n";

// A play in a fresh folder and a console of its own, edited: a new play name,
// ESC, then the menu keys; the change happens on disk just before the first
// of them is read.
struct EditedWhileChanged {
  TempFolder folder;
  FaultConsole screen;
  std::optional<ProgramEnd> end;  // empty while the editor waits for a key

  EditedWhileChanged(const std::string& play, const std::string& menuKeys,
                     const std::function<void(const TempFolder&)>& change) {
    if (!play.empty()) folder.WriteFile("PLAY1", play);
    const std::string name = CurrentDosDirectory() + "\\PLAY1";
    if (play.empty()) screen.Type("\r");  // the units of a new play
    screen.Type("NEW PLAY NAME" + Esc);
    screen.BeforeKey(screen.TypeCounted(menuKeys), [&] { change(folder); });
    RunsOutOfKeys([&] { end = RunAsProgram(PlayLimits, [&] { EditPlayFile(name); }); });
  }
  // Whether the file now holds this editor's play (the new play name on line 4).
  bool HoldsThisEditorsPlay() const { return SplitCrLf(folder.ReadFile("PLAY1")).at(3) == "NEW PLAY NAME"; }
};

// Another editor saves the play: a new file under the name.
void AnotherEditorSaves(const TempFolder&) { SaveTextFile("PLAY1", {"THE OTHER EDITOR'S PLAY"}); }

const std::string Worked = FixtureBytes("WORKED.DAT");

// The worked play as another writer changed it: "Sample Play" on line 4
// becomes "Their Play!", as long.
std::string TheirPlayOfTheSameSize() {
  std::string play = Worked;
  const std::size_t at = play.find("\r\nSample Play\r\n");
  EXPECT_NE(at, std::string::npos);
  play.replace(at + 2, 11, "Their Play!");
  return play;
}

TEST(ChangedOnDisk, NoReturnsToTheExitMenuAndKeepsTheOtherEditorsSave) {
  for (const char* save : {"xn", "an"}) {
    SCOPED_TRACE(save);
    const EditedWhileChanged edit(Worked, save, AnotherEditorSaves);
    EXPECT_FALSE(edit.end.has_value()) << "back in the exit menu, waiting for a choice";
    ASSERT_EQ(edit.screen.Bells(), 1u);
    EXPECT_EQ(edit.screen.RowAtBell(0, 23), MessageLineRow(Question));
    EXPECT_EQ(edit.screen.RowText(23), ScreenRow(""));  // the question is cleared again
    EXPECT_EQ(edit.screen.RowText(7).substr(19, 24), "Do what with this file ?");
    EXPECT_EQ(edit.screen.RowText(19).substr(19, 13), "Select one : ");
    EXPECT_EQ(edit.screen.CursorCol(), 33);
    EXPECT_EQ(edit.screen.CursorRow(), 19);
    EXPECT_EQ(edit.folder.ReadFile("PLAY1"), OtherEditors);
    EXPECT_EQ(Entries(edit.folder.Path()), std::set<std::string>{"PLAY1"});
  }
}

TEST(ChangedOnDisk, YesSavesOverTheChangedFile) {
  const EditedWhileChanged edit(Worked, "xzy", AnotherEditorSaves);
  ASSERT_TRUE(edit.end.has_value()) << "waits for a key";
  EXPECT_EQ(edit.end->kind, EndKind::Normal);
  EXPECT_EQ(edit.screen.Bells(), 2u);  // the question, then the "z" that is no answer
  EXPECT_EQ(edit.screen.RowAtBell(0, 23), MessageLineRow(Question));
  EXPECT_EQ(edit.screen.RowAtBell(1, 23), MessageLineRow(Question));
  EXPECT_TRUE(edit.HoldsThisEditorsPlay());
}

// What tells the file on disk from the one loaded: another file under the
// name, other contents of another size, the same size written again at
// another time, or other contents of the same size in the same file with its
// time put back (as cp -p, rsync -t or touch -r leave it).
TEST(ChangedOnDisk, AnyChangeOfTheFileIsNoticed) {
  const std::function<void(const TempFolder&)> changes[] = {
      [](const TempFolder& f) {
        fs::rename(f.HostPath("PLAY1"), f.HostPath("OLD"));
        f.WriteFile("PLAY1", Worked);
      },
      [](const TempFolder& f) { f.WriteFile("PLAY1", Worked + "\r\n"); },
      [](const TempFolder& f) {
        struct stat before {};
        stat(f.HostPath("PLAY1").c_str(), &before);
        f.WriteFile("PLAY1", Worked);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {before.st_mtim.tv_sec - 1, before.st_mtim.tv_nsec}};
        utimensat(AT_FDCWD, f.HostPath("PLAY1").c_str(), times, 0);
      },
      [](const TempFolder& f) { f.RewriteKeepingTime("PLAY1", TheirPlayOfTheSameSize()); },
  };
  for (std::size_t i = 0; i < std::size(changes); ++i) {
    SCOPED_TRACE(i);
    const EditedWhileChanged edit(Worked, "xn", changes[i]);
    EXPECT_EQ(edit.screen.RowAtBell(0, 23), MessageLineRow(Question));
  }
}

// The other writer's play of the same size, its time put back: "N" keeps it
// for both saves, as it keeps another editor's save.
TEST(ChangedOnDisk, NoKeepsASameSizeChangeWithItsTimePutBack) {
  for (const char* save : {"xn", "an"}) {
    SCOPED_TRACE(save);
    const EditedWhileChanged edit(Worked, save,
                                  [](const TempFolder& f) { f.RewriteKeepingTime("PLAY1", TheirPlayOfTheSameSize()); });
    EXPECT_FALSE(edit.end.has_value()) << "back in the exit menu";
    ASSERT_EQ(edit.screen.Bells(), 1u);
    EXPECT_EQ(edit.screen.RowAtBell(0, 23), MessageLineRow(Question));
    EXPECT_EQ(edit.folder.ReadFile("PLAY1"), TheirPlayOfTheSameSize());
    EXPECT_EQ(Entries(edit.folder.Path()), std::set<std::string>{"PLAY1"});  // no run began
  }
}

// Nothing of anyone's is lost when the file is as loaded or gone: no question.
TEST(ChangedOnDisk, AFileAsLoadedOrGoneIsSavedWithoutAQuestion) {
  for (const bool gone : {false, true}) {
    SCOPED_TRACE(gone);
    const EditedWhileChanged edit(Worked, "x", [&](const TempFolder& f) {
      if (gone) fs::remove(f.HostPath("PLAY1"));
    });
    ASSERT_TRUE(edit.end.has_value()) << "waits for a key";
    EXPECT_EQ(edit.end->kind, EndKind::Normal);
    EXPECT_EQ(edit.screen.Bells(), 0u);
    EXPECT_TRUE(edit.HoldsThisEditorsPlay());
  }
}

// A new play: a file that appeared under its name meanwhile is not written
// over unasked.
TEST(ChangedOnDisk, AFileThatAppearedUnderANewPlaysName) {
  const EditedWhileChanged edit("", "xnq", AnotherEditorSaves);
  ASSERT_TRUE(edit.end.has_value()) << "waits for a key";
  EXPECT_EQ(edit.end->kind, EndKind::Normal);
  EXPECT_EQ(edit.screen.RowAtBell(0, 23), MessageLineRow(Question));
  EXPECT_EQ(edit.folder.ReadFile("PLAY1"), OtherEditors);
}

}  // namespace
