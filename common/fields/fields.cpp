#include "common/fields/fields.h"

#include <string>

#include "common/numeric/text.h"
#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"
#include "common/screen/screen_helpers.h"

namespace {

constexpr int Refused = -1;

// The editing keys among the extended keys; every other scan code is refused.
int TranslateScanCode(int scan) {
  switch (scan) {
    case ScanLeft:
    case ScanShiftTab: return KeyLeft;
    case ScanUp: return KeyUp;
    case ScanDown: return KeyDown;
    case ScanRight: return KeyNext;
    case ScanPgUp: return KeyPgUp;
    case ScanPgDn: return KeyPgDn;
    default: return Refused;
  }
}

// TAB and ESC fold onto their key codes; the control keys of the table and the
// printable characters pass; every other ordinary key is refused.
int FoldOrdinaryKey(int code) {
  switch (code) {
    case 9: return KeyNext;
    case 27: return KeyEsc;
    case KeyNext:
    case KeyUp:
    case KeyBackSpace:
    case KeyReturn:
    case KeyPgUp:
    case KeyLeft:
    case KeyDown:
    case KeyPgDn: return code;
    default: return code >= 32 && code <= 126 ? code : Refused;
  }
}

bool EndsEdit(int key) {
  switch (key) {
    case KeyEsc:
    case KeyNext:
    case KeyUp:
    case KeyReturn:
    case KeyPgUp:
    case KeyLeft:
    case KeyDown:
    case KeyPgDn: return true;
    default: return false;
  }
}

// A message shows every character it names as its picture: a key quoted in
// it (Return, BackSpace) or a control byte of a file's line does not move the
// cursor or sound the bell.
void WriteMessageText(std::string_view text) {
  for (char c : text) WriteGlyph(static_cast<unsigned char>(c));
}

}  // namespace

void ClearMessageLine() {
  GotoXY(1, 21);
  NormalStyle(10);
  ClrEol();
}

int ReadKeyCode() {
  for (;;) {
    const int code = ReadKey();
    const int key = code == 0 ? TranslateScanCode(ReadKey()) : FoldOrdinaryKey(code);
    if (key != Refused) return key;
    Beep();
  }
}

int ReadSingleKey() {
  const int code = ReadKey();
  if (code == 0) ReadKey();
  return code;
}

int UpperKey(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

void OfferPrintCopies(std::string_view reportName) {
  WriteText("Print how many copies of output summary file (0..9) ? ");
  for (;;) {
    const int key = ReadSingleKey();
    if (key >= '0' && key <= '9') {
      if (key != '0') PrintCopies(reportName, static_cast<char>(key));
      return;
    }
    Beep();
  }
}

void EditField(int x, int y, int width, std::string& text, int& key, std::size_t maxLength) {
  GotoXY(x, y);
  int k = ReadKeyCode();
  while (k == KeyBackSpace) k = ReadKeyCode();
  if (EndsEdit(k)) {
    key = k;
    return;
  }
  // A typed character starts a new value in place of the old one.
  ClearMessageLine();
  BarStyle(10);
  GotoXY(x, y);
  WriteText(std::string(static_cast<std::size_t>(width), ' '));
  GotoXY(x, y);
  WriteChar(static_cast<unsigned char>(k));
  text = std::string(1, static_cast<char>(k));
  int n = 1;
  for (;;) {
    k = ReadKeyCode();
    if (k == KeyBackSpace) {
      if (n > 0) {
        WriteText("\b \b");
        --n;
        text = text.substr(0, static_cast<std::size_t>(n));
      }
    } else if (EndsEdit(k)) {
      key = k;
      return;
    } else {
      WriteChar(static_cast<unsigned char>(k));
      ++n;
      if (text.size() < maxLength) text.push_back(static_cast<char>(k));  // a longer value is cut
      if (n >= width) {
        key = KeyNext;
        return;
      }
    }
  }
}

void ShowFieldError(std::string_view message) {
  const std::string_view shown = message.substr(0, 255);
  GotoXY(38 - static_cast<int>(shown.size()) / 2, 21);
  BlinkBarStyle(15);
  WriteText("  ");
  WriteMessageText(shown);
  WriteText("  ");
  Beep();
}

void ShowFileMessage(std::string_view message, std::size_t maxLength) {
  const std::string_view shown = message.substr(0, maxLength);
  GotoXY(1, 24);
  ClrEol();
  BlinkBarStyle(15);
  GotoXY(25 - static_cast<int>(shown.size()) / 2, 24);
  WriteText("  ");
  WriteMessageText(shown);
  WriteText(" - any key to continue ...  ");
  Beep();
  NormalStyle(10);
  const int key = ReadSingleKey();
  if (key != 0) WriteChar(static_cast<unsigned char>(key));
}

void DrawEditFrame(std::string_view fileName) {
  Window(1, 1, 80, 24);
  ClrScr();
  BarStyle(11);
  GotoXY(1, 1);
  WriteText("  Editing file :  \xDB\xDB   ");
  // Columns 24 to 79: the cursor stays on row 1 for the clearing of its rest.
  WriteText(ShownName(fileName, 56));
  ClrEol();
  GotoXY(1, 24);
  // Up, down, left and right arrows, then the triangle and corner that picture the Return key.
  WriteText("  Controls :  \xDB\xDB   \x18   \x19   \x1B   \x1A  \x11\xD9   PgUp   PgDn   TAB   BackSpace   ESC");
  ClrEol();
  NormalStyle(10);
  Window(1, 3, 80, 23);
}
