/*
 * Draws the component counter on row 18, the label once and the number anew for each component.
 */
#include "aggregation/entry/console_progress.h"

#include <string>

#include "common/platform/console/console.h"

void ConsoleComponentCounter::ShowCounterLabel() {
  GotoXY(25, 18);
  WriteText("Components aggregated =");
}

void ConsoleComponentCounter::ShowComponentNumber(int number) {
  // The label fills columns 25 to 47, so one blank precedes the number.
  GotoXY(49, 18);
  // Clears the old number's digits first.
  ClrEol();
  WriteText(std::to_string(number));
  UpdateScreen();
}
