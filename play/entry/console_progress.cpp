#include "play/entry/console_progress.h"

#include <string>

#include "common/numeric/formatting.h"
#include "common/numeric/text.h"
#include "common/platform/console/console.h"
#include "common/screen/screen_helpers.h"

void ConsoleProgress::BeginAssessment(std::string_view name) {
  ClrScr();
  NormalStyle(15);
  WriteText("Assessing  ");
  // Row 1 ends by column 79, so that the two line ends below it leave the
  // first commodity on row 3.
  WriteText(ShownName(name, 63));
  WriteText("  ...");
  WriteLine();
  WriteLine();
  BarStyle(10);
}

void ConsoleProgress::BeginCommodity(std::string_view label) {
  WriteText(label);
  NormalStyle(10);
}

// The counter stays in place: it is written right-aligned in 4 columns (wider
// once it passes 9999) and the cursor goes back over every character written.
void ConsoleProgress::ShowCounter(int counter) {
  const std::string digits = IntegerText(counter, 4);
  WriteText(digits);
  WriteText(std::string(digits.size(), '\b'));
  UpdateScreen();
}

void ConsoleProgress::EndCommodity() {
  WriteLine();
  WriteLine();
  BarStyle(10);
}

void ConsoleProgress::EndAssessment() {
  NormalStyle(15);
  WriteLine("... Done.");
}
