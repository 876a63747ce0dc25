#include "common/fields/exit_menu.h"

#include "common/console/screen_helpers.h"
#include "common/platform/console/console.h"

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
