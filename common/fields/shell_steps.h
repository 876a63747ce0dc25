#pragma once
// The steps both programs' shells are made of: the title box, the file name
// bar and its completion, the chosen name, the messages that send the user
// back to the title screen, the file menu and the end from the shell.
#include <span>
#include <string>
#include <string_view>

// A typed file name holds at most the 40 characters of the input bar.
constexpr std::size_t FileNameLength = 40;
// The answer of both shells to a name they cannot use.
constexpr std::string_view IllegalFileNameMessage = "is an illegal file name.  RETURN to continue.";

// Full-screen window, light green on black, the screen cleared.
void StartTitleScreen();
// The black-on-cyan box of columns 16 to 63 with the program's name at column
// 36, a double line across the box and "Version " and the version at column 34.
struct TitleBox {
  int top, bottom, nameRow, lineRow, versionRow;
  std::string_view programName;
};
void DrawTitleBox(const TitleBox& box);
// Text centred on the 80 columns of a screen row, in the current colours.
void WriteCentred(int row, std::string_view text);
// The prompt at column promptCol of row 23, the input bar of 40 blanks from
// column 19 of row 24 and the line read there, whole.
std::string ReadFileNameAtBar(std::string_view prompt, int promptCol);
// A typed line longer than the input bar is refused, not cut (a cut name
// names another file): the illegal-name message at the cursor, then a line is
// read (RETURN to continue). True when it was refused. A name given on the
// command line was not typed into the bar and is never refused for its length.
bool RefuseOverlongName(std::string_view typed);
// A name given on the program's command line: the next ReadFileNameAtBar
// takes it as if it had been typed there (shown in the bar, by its end when longer).
void TypeFileNameAhead(std::string_view name);
// The typed name upper-cased; unless it is rooted ("\" or "/" first) or holds
// ":", the current directory goes in front with one "\" between. Never cut:
// the whole name is the one checked, edited, assessed and aggregated.
std::string CompleteFileName(std::string_view typed);
// Clears the screen and shows the name at column 10 of the row, between the
// padding blanks, black on green; the cursor waits at column 10, row 12. The
// bar ends by column 79, so a longer name shows its end led by "...".
void ShowChosenName(const std::string& name, int row, std::string_view padding);
// The message at the cursor, a beep, then a line is read (RETURN to continue).
void ShowMessageAndWait(std::string_view message);
// Rows from column 1 of row 12 telling that the file is of another kind or
// version; the beep sounds before row 17; the last row waits for a line.
void ShowIncompatibleFile(std::span<const std::string_view> rows);

// One choice of the file menu: its key, its label and what it does with the name.
struct MenuChoice {
  char key;
  std::string_view label;
  void (*action)(const std::string& name);
};
// The file menu from row 12 (title, the choices, the arrow under their
// letters, "Select one : "), then keys until one of the choices; other keys beep.
void RunFileMenu(std::string_view title, std::span<const MenuChoice> choices, const std::string& name);
// The end of the program from its shell: screen cleared, start attribute, exit code 0.
[[noreturn]] void EndFromShell();
