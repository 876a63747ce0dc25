#pragma once
// The exit menu both editors show in the edit window: "Do what with this
// file ?", one choice a line at column 24, the up arrow below the choice
// letters on row 16 and "Select one : " on row 17, the cursor behind it.
#include <cstddef>
#include <string_view>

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
