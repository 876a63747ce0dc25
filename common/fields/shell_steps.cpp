#include "common/fields/shell_steps.h"

#include "common/console/screen_helpers.h"
#include "common/constants.h"
#include "common/fields/fields.h"
#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/program_end.h"

namespace {

constexpr int BoxLeft = 16, BoxRight = 63;
constexpr std::string_view MenuIndent = "          ";

void WriteAt(int col, int row, std::string_view text) {
  GotoXY(col, row);
  WriteText(text);
}

bool KeepsNameAsTyped(std::string_view name) {
  return (!name.empty() && (name.front() == '\\' || name.front() == '/')) ||
         name.find(':') != std::string_view::npos;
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
  Window(1, 1, 80, 25);
  WriteAt(36, box.nameRow, box.programName);
  WriteAt(BoxLeft, box.lineRow, std::string(BoxRight - BoxLeft + 1, '\xCD'));
  WriteAt(34, box.versionRow, "Version ");
  WriteText(VersionText);
}

void WriteCentred(int row, std::string_view text) {
  WriteAt((80 - static_cast<int>(text.size())) / 2 + 1, row, text);
}

std::string ReadFileNameAtBar(std::string_view prompt, int promptCol) {
  NormalStyle(10);
  WriteAt(promptCol, 23, prompt);
  BarStyle(10);
  WriteAt(19, 24, std::string(FileNameLength, ' '));
  GotoXY(20, 24);
  std::string line = ReadLine().substr(0, FileNameLength);
  NormalStyle(10);
  return line;
}

std::string CompleteFileName(std::string_view typed) {
  std::string name(typed);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (KeepsNameAsTyped(name)) return name;
  std::string directory = CurrentDosDirectory();
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  return (directory + name).substr(0, FileNameLength);
}

void ShowChosenName(const std::string& name, int row, std::string_view padding) {
  ClrScr();
  BarStyle(10);
  GotoXY(10, row);
  WriteText(padding);
  WriteText(name);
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
