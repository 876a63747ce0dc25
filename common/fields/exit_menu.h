#pragma once
// The exit menu both editors show in the edit window: "Do what with this
// file ?", one choice a line at column 24, the up arrow below the choice
// letters on row 16 and "Select one : " on row 17, the cursor behind it.
#include <cstddef>
#include <string_view>

#include "common/platform/files/text_files.h"

void WriteExitMenuHeading();
void WriteExitMenuChoice(int y, std::string_view text);
void WriteExitMenuPrompt();

// Choice: a record with the row y and the text of the choice (and whatever
// the caller dispatches on), so that one table both draws and dispatches.
template <typename Choice, std::size_t N>
void DrawExitMenu(const Choice (&choices)[N]) {
  WriteExitMenuHeading();
  for (const Choice& choice : choices) WriteExitMenuChoice(choice.y, choice.text);
  WriteExitMenuPrompt();
}

// Where the editor goes after a choice of the exit menu that did not end it.
enum class AfterChoice { Editing, Menu };

// Before a save from the exit menu: true when the file on disk is still the
// one the editor loaded (its stamp then), or when no file is under the name
// now (nothing of anyone's would be lost). Otherwise the message line says
// that the file was changed and asks whether to overwrite it: "Y" gives
// true; "N" clears the question, puts the cursor back behind "Select one : "
// and gives false; any other key beeps.
bool ConfirmSaveOver(std::string_view fileName, const FileStamp& loaded);
