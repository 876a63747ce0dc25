#include "play/entry/play_editor.h"

#include "common/fields/exit_menu.h"
#include "common/fields/fields.h"
#include "common/platform/console/console.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/text_files.h"
#include "common/screen/screen_helpers.h"
#include "play/entry/assessment_run.h"
#include "play/entry/play_file.h"
#include "play/entry/play_screens.h"
#include "play/entry/screen_labels.h"

namespace {

// Opens the play data file to load it; false for a new play. A name taken by
// something that cannot be read (a file without read permission, a folder)
// ends the program with the report of the failed open: a new play saved
// under that name would destroy what is there.
bool OpenExistingPlay(const std::string& fileName, TextReader& file) {
  if (file.TryOpen(fileName)) return true;
  if (CreationProbe(fileName) == ProbeResult::Creatable) return false;
  file.Open(fileName);
  return true;
}

}  // namespace

FileStamp OpenPlayForEdit(const std::string& fileName, PlayRecord& record) {
  TextReader file;
  FileStamp loaded;
  if (OpenExistingPlay(fileName, file)) {
    LoadPlayFile(file, record);
    loaded = file.Stamp();
    file.Close();
  } else {
    SelectUnits(record);
    SetPlayDefaults(record);
  }
  // The plain text mode: full screen, the start-up attribute, cleared.
  Window(1, 1, ScreenCols, ScreenRows);
  SetTextAttr(StartAttr());
  ClrScr();
  DrawEditFrame(fileName);
  return loaded;
}

namespace {

// Runs the input screens from screen 1 until the user leaves them with ESC.
void EditScreens(PlayRecord& record) {
  int screen = 1;
  while (screen != 0) {
    if (screen == 1)
      EditIdentificationScreen(record, screen);
    else if (screen == 2)
      EditRatioScreen(record, screen);
    else
      EditFractileScreen(record, screen);
  }
}

// The screen below the edit frame's rows: rows 1 to 24, cleared.
void ClearWholeScreen() {
  Window(1, 1, ScreenCols, 24);
  ClrScr();
}

// What the editor holds for the rest of the program.
struct EditedPlay {
  std::string fileName;
  PlayRecord record;
  FileStamp loaded;  // the play data file as it was loaded
};

AfterChoice ReturnToEditing(const EditedPlay&) { return AfterChoice::Editing; }

AfterChoice AssessPlay(const EditedPlay& play) {
  if (!ConfirmSaveOver(play.fileName, play.loaded)) return AfterChoice::Menu;
  NormalStyle(10);
  ClearWholeScreen();
  WritePlayFile(play.fileName, play.record);
  RunAssessment(play.fileName);
}

AfterChoice SaveAndExit(const EditedPlay& play) {
  if (!ConfirmSaveOver(play.fileName, play.loaded)) return AfterChoice::Menu;
  NormalStyle(10);
  WritePlayFile(play.fileName, play.record);
  ClearWholeScreen();
  EndProgram(0);
}

AfterChoice QuitWithoutSaving(const EditedPlay&) {
  NormalStyle(10);
  ClearWholeScreen();
  EndProgram(0);
}

// The exit menu: each choice's key, its line in the edit window and what it
// does. "E" returns to editing, a save declined stays in the menu, every
// other way ends the editor.
struct ExitChoice {
  int key;
  int y;
  std::string_view text;
  AfterChoice (*action)(const EditedPlay& play);
};
constexpr ExitChoice ExitChoices[] = {
    {'E', 8, "E = Return to editing", ReturnToEditing},
    {'A', 10, "A = Assess the play (and save the file)", AssessPlay},
    {'X', 12, "X = Exit and save file (no assessment)", SaveAndExit},
    {'Q', 14, "Q = Quit without saving", QuitWithoutSaving},
};

// Reads keys until one of the choices and returns it.
const ExitChoice& SelectExitChoice() {
  const int cursorX = WhereX();
  const int cursorY = WhereY();
  for (;;) {
    GotoXY(cursorX, cursorY);
    const int key = UpperKey(ReadSingleKey());
    for (const ExitChoice& choice : ExitChoices)
      if (choice.key == key) return choice;
    ShowFieldError(std::string("Bad key \"") + static_cast<char>(key) + '"');
  }
}

}  // namespace

void EditPlayFile(const std::string& fileName) {
  EditedPlay play{fileName, {}, {}};
  play.loaded = OpenPlayForEdit(fileName, play.record);
  for (;;) {
    EditScreens(play.record);
    DrawExitMenu(ExitChoices);
    while (SelectExitChoice().action(play) == AfterChoice::Menu) {
    }
  }
}
