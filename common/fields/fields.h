#pragma once
// The pieces every edit screen is built from: the key reader, the one-line
// field editor, the message lines and the edit frame.
#include <string>
#include <string_view>

constexpr int KeyEsc = 0;
constexpr int KeyNext = 4;
constexpr int KeyUp = 5;
constexpr int KeyBackSpace = 8;
constexpr int KeyReturn = 13;
constexpr int KeyPgUp = 17;
constexpr int KeyLeft = 19;
constexpr int KeyDown = 24;
constexpr int KeyPgDn = 26;

// Waits for a key of the table above (printable characters 32..126 stand for
// themselves); every other key beeps and is ignored.
int ReadKeyCode();
// One key without echo, for menus and answers: the code of an ordinary key,
// 0 for an extended key (read whole, so its scan code never counts as a key).
int ReadSingleKey();
// The key code with a lower-case letter turned to its capital.
int UpperKey(int code);
// The end of both runs: "Print how many copies of output summary file
// (0..9) ? " at the cursor, then keys until a digit (every other key, an
// extended key as a whole, beeps); 1 to 9 queue that many copies of the report.
void OfferPrintCopies(std::string_view reportName);
// The widest names the run screens of both programs show whole: the name
// centred in the box of columns 10 to 70, and each output name of the end
// screen, after its 24-character label and two blanks, with two blanks behind
// it by column 79. A longer name shows its end.
constexpr std::size_t RunBoxNameWidth = 59;
constexpr std::size_t EndScreenNameWidth = 51;
// Edits text at column x, row y of the current window, at most width
// characters; key gets the code that ended the edit. The text keeps at most
// maxLength characters (the program's ProgramLimits::fieldText).
void EditField(int x, int y, int width, std::string& text, int& key, std::size_t maxLength);
// A blinking message on the message line (row 21 of the edit window), with a beep.
void ShowFieldError(std::string_view message);
// The message line cleared in light green on black.
void ClearMessageLine();
// A message about a file being loaded, on screen row 24, answered by any key;
// at most maxLength of its characters are shown (ProgramLimits::fileMessage).
void ShowFileMessage(std::string_view message, std::size_t maxLength);
// The header and controls bars of an edit screen; sets the edit window (screen
// rows 3 to 23). The header shows a name of more than 56 characters by its end.
void DrawEditFrame(std::string_view fileName);
