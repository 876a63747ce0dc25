/*
 * Lets the user pick one of three unit systems with the arrow keys and stores the choice in the
 * record. The list is drawn once; after that MoveMarker erases the old marker and changes the
 * number, and the top of the loop draws the marker on its new row.
 */
#include "common/fields/fields.h"
#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"
#include "common/screen/screen_helpers.h"
#include "play/entry/play_screens.h"

namespace {

constexpr int MarkerCol = 10;
constexpr int MarkerRowBase = 16;  // the marker of choice n is on row 16 + n

void DrawUnitsChoices() {
  NormalStyle(10);
  GotoXY(10, 15);
  WriteText("Select units for new data file:");
  NormalStyle(15);
  for (int n = 1; n <= 3; ++n) {
    GotoXY(13, MarkerRowBase + n);
    WriteText(UnitsChoices[n - 1]);
  }
  NormalStyle(10);
  GotoXY(10, 21);
  WriteText("Move cursor to desired units, press Return");
}

// Moves the marker from choice n to choice to.
void MoveMarker(int& n, int to) {
  GotoXY(MarkerCol, MarkerRowBase + n);
  WriteChar(' ');
  n = to;
}

}  // namespace

void SelectUnits(PlayRecord& record) {
  DrawUnitsChoices();
  int n = 1;
  for (;;) {
    GotoXY(MarkerCol, MarkerRowBase + n);
    WriteChar(16);
    GotoXY(54, 21);
    const int key = ReadKey();
    if (key == KeyReturn) break;
    // A special key arrives as 0 followed by its scan code, so any other nonzero key is an
    // ordinary character and only beeps.
    if (key != 0) {
      Beep();
      continue;
    }
    const int scan = ReadKey();
    if (scan == ScanUp) {
      if (n > 1) MoveMarker(n, n - 1);
    } else if (scan == ScanDown) {
      if (n < 3) MoveMarker(n, n + 1);
    } else {
      Beep();
    }
  }
  record.UnitsCode = static_cast<char>('0' + n);
}
