/*
 * Draws the parts of the exit menu and guards a save by comparing the file's stamp on disk with
 * the one taken at loading.
 */
#include "common/fields/exit_menu.h"

#include "common/fields/fields.h"
#include "common/platform/console/console.h"
#include "common/screen/screen_helpers.h"

namespace {
constexpr int ChoiceColumn = 24;
constexpr unsigned char UpArrow = 24;
}  // namespace

void WriteExitMenuHeading() {
  NormalStyle(10);
  ClrScr();
  GotoXY(20, 5);
  WriteText("Do what with this file ?");
}

void WriteExitMenuChoice(int y, std::string_view text) {
  GotoXY(ChoiceColumn, y);
  WriteText(text);
}

void WriteExitMenuPrompt() {
  GotoXY(ChoiceColumn, 16);
  WriteChar(UpArrow);
  GotoXY(20, 17);
  WriteText("Select one : ");
}

bool ConfirmSaveOver(std::string_view fileName, const FileStamp& loaded) {
  const FileStamp now = StampOf(fileName);
  if (!now.exists || now == loaded) return true;
  ShowFieldError("File changed on disk since it was loaded - overwrite it? (Y/N)");
  for (;;) {
    // An extended key reads as 0 here, so it only beeps.
    const int key = UpperKey(ReadSingleKey());
    if (key == 'Y') return true;
    if (key == 'N') break;
    Beep();
  }
  // Clearing leaves the cursor on row 21; writing the prompt again brings it back.
  ClearMessageLine();
  WriteExitMenuPrompt();
  return false;
}
