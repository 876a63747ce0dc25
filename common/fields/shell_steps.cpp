/*
 * Draws the start screens of a console program and takes a file name from the command line or the
 * keyboard through to a menu choice. A name stored by TypeFileNameAhead waits in a static slot,
 * and the next ReadFileNameAtBar uses it up instead of reading the keyboard. That call also
 * records where the line came from, which RefuseOverlongName consults, so the check belongs right
 * after the read.
 */
#include "common/fields/shell_steps.h"

#include <optional>

#include "common/constants.h"
#include "common/fields/fields.h"
#include "common/numeric/text.h"
#include "common/platform/console/console.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/dos_names.h"
#include "common/screen/screen_helpers.h"

namespace {

constexpr int BoxLeft = 16, BoxRight = 63;
constexpr std::string_view MenuIndent = "          ";
// The chosen name's bar: from column 10 to column 79 at most, so that the
// cursor never moves on to the next row.
constexpr int NameColumn = 10, LastNameColumn = 79;

std::optional<std::string>& TypedAheadName() {
  static std::optional<std::string> name;
  return name;
}

// Whether the last name bar line came from the command line rather than the keyboard.
bool& LastNameFromCommandLine() {
  static bool fromCommandLine = false;
  return fromCommandLine;
}

// The line of the name bar: the name typed ahead, shown in the bar (by its
// end when it is longer than the bar), or a line read now.
std::string NameBarLine() {
  std::optional<std::string>& ahead = TypedAheadName();
  LastNameFromCommandLine() = ahead.has_value();
  if (!ahead) return ReadLine();
  std::string line = std::move(*ahead);
  // Moving the string out leaves the optional engaged; without the reset the next prompt would
  // take a leftover name instead of reading a line.
  ahead.reset();
  WriteText(ShownName(line, FileNameLength));
  return line;
}

void WriteAt(int col, int row, std::string_view text) {
  GotoXY(col, row);
  WriteText(text);
}

}  // namespace

void StartTitleScreen() {
  Window(1, 1, 80, 25);
  NormalStyle(10);
  ClrScr();
}

void DrawTitleBox(const TitleBox& box) {
  BarStyle(11);
  Window(BoxLeft, box.top, BoxRight, box.bottom);
  ClrScr();
  // Positions count from the window's corner, so the full window returns before the texts are
  // placed by screen column.
  Window(1, 1, 80, 25);
  WriteAt(36, box.nameRow, box.programName);
  WriteAt(BoxLeft, box.lineRow, std::string(BoxRight - BoxLeft + 1, '\xCD'));
  WriteAt(34, box.versionRow, "Version ");
  WriteText(VersionText);
}

// A text of 20 characters starts at column (80 - 20) / 2 + 1 = 31 and ends at column 50.
void WriteCentred(int row, std::string_view text) { WriteAt((80 - static_cast<int>(text.size())) / 2 + 1, row, text); }

std::string ReadFileNameAtBar(std::string_view prompt, int promptCol) {
  NormalStyle(10);
  WriteAt(promptCol, 23, prompt);
  BarStyle(10);
  WriteAt(19, 24, std::string(FileNameLength, ' '));
  GotoXY(20, 24);
  std::string line = NameBarLine();
  NormalStyle(10);
  return line;
}

bool RefuseOverlongName(std::string_view typed) {
  // A name from the command line passes at any length.
  if (typed.size() <= FileNameLength || LastNameFromCommandLine()) return false;
  ShowMessageAndWait(IllegalFileNameMessage);
  return true;
}

void TypeFileNameAhead(std::string_view name) { TypedAheadName() = std::string(name); }

std::string CompleteFileName(std::string_view typed) { return CompletedDosName(typed); }

void ShowChosenName(const std::string& name, int row, std::string_view padding) {
  ClrScr();
  BarStyle(10);
  GotoXY(NameColumn, row);
  WriteText(padding);
  // The bar has 79 - 10 + 1 = 70 columns; a padding of two blanks on each side leaves 66 for the
  // name.
  WriteText(ShownName(name, static_cast<std::size_t>(LastNameColumn - NameColumn + 1) - 2 * padding.size()));
  WriteText(padding);
  NormalStyle(10);
  GotoXY(10, 12);
}

void ShowMessageAndWait(std::string_view message) {
  WriteText(message);
  Beep();
  ReadLine();
}

void ShowIncompatibleFile(std::span<const std::string_view> rows) {
  GotoXY(1, 12);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The beep comes before the sixth row, so a shorter message is silent.
    if (12 + static_cast<int>(i) == 17) Beep();
    if (i + 1 < rows.size())
      WriteLine(rows[i]);
    else
      WriteText(rows[i]);
  }
  ReadLine();
}

void RunFileMenu(std::string_view title, std::span<const MenuChoice> choices, const std::string& name) {
  NormalStyle(10);
  GotoXY(1, 12);
  WriteText(MenuIndent);
  WriteLine(title);
  WriteLine();
  for (const MenuChoice& choice : choices) {
    WriteText(MenuIndent);
    WriteChar(static_cast<unsigned char>(choice.key));
    WriteText(" = ");
    WriteLine(choice.label);
  }
  WriteLine();
  WriteText(MenuIndent);
  WriteLine("\x18");
  WriteText(MenuIndent);
  WriteText("Select one : ");
  for (;;) {
    // Typed letters arrive as capitals, so a choice's letter key must be a capital to match.
    const int key = UpperKey(ReadSingleKey());
    for (const MenuChoice& choice : choices)
      if (key == choice.key) {
        choice.action(name);
        return;
      }
    Beep();
  }
}

void EndFromShell() {
  ClrScr();
  SetTextAttr(StartAttr());
  EndProgram(0);
}
