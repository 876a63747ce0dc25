/*
 * Carries one assessment through on the console, from the questions to the end of the program.
 * RunAssessment builds the request, lets AskRunOptions fill in the user's answers, and hands it to
 * AssessPlay; FinishRun then shows the output names and offers printed copies.
 */
#include "play/entry/assessment_run.h"

#include <string>
#include <string_view>

#include "common/fields/fields.h"
#include "common/numeric/text.h"
#include "common/platform/console/console.h"
#include "common/platform/end/program_end.h"
#include "common/screen/screen_helpers.h"
#include "play/engine/assess_play.h"
#include "play/entry/console_progress.h"

namespace {

// Row 19 or 21 of the end screen: the label in white, the name on a green bar.
void ShowOutputName(int row, std::string_view label, std::string_view name) {
  GotoXY(1, row);
  NormalStyle(15);
  WriteText(label);
  BarStyle(10);
  WriteText("  ");
  WriteText(ShownName(name, EndScreenNameWidth));
  WriteText("  ");
}

char AskNumAccumChoice() {
  // Repeats until Y or N is pressed, in either case; another key beeps, and the prompt is written
  // again over itself.
  for (;;) {
    GotoXY(18, 20);
    WriteText("Include number-of-accumulations computation? (Y/N) ");
    int key = UpperKey(ReadSingleKey());
    if (key == 'Y') {
      WriteText("YES");
      return 'Y';
    }
    if (key == 'N') {
      WriteText("NO");
      return 'N';
    }
    Beep();
  }
}

}  // namespace

void AskRunOptions(const std::string& fileName, char& numAccumChoice, Text<10>& runNumber) {
  Window(1, 1, 80, 24);
  NormalStyle(10);
  ClrScr();
  Window(10, 10, 70, 14);
  BarStyle(10);
  ClrScr();
  const std::string shown = ShownName(fileName, RunBoxNameWidth);
  // Centres the name in the 61-column box: 12 characters start at column 30 - 6 = 24.
  GotoXY(30 - static_cast<int>(shown.size()) / 2, 2);
  WriteText(shown);
  GotoXY(1, 3);
  WriteText(std::string(61, '\xCD'));
  GotoXY(18, 4);
  WriteText("COMPUTATION OF ESTIMATES");
  NormalStyle(10);
  Window(1, 1, 80, 24);
  numAccumChoice = AskNumAccumChoice();
  GotoXY(44, 22);
  WriteText("This is run number : ");
  runNumber = ReadLine();
}

void FinishRun(const std::string& summaryName, const std::string& aggName) {
  ShowOutputName(19, "  Output summary file : ", summaryName);
  ShowOutputName(21, "Aggregation data file : ", aggName);
  NormalStyle(10);
  GotoXY(1, 23);
  OfferPrintCopies(summaryName);
}

void RunAssessment(const std::string& fileName) {
  AssessmentRequest request = AssessmentRequestFor(fileName);
  AskRunOptions(fileName, request.NumAccumChoice, request.RunNumber);
  // Read after the answers, so waiting at the prompts does not make the time stale.
  request.Clock = ClockNow();
  ConsoleProgress progress;
  const AssessmentOutcome outcome = AssessPlay(request, progress);
  if (outcome.Failure) EndWith(*outcome.Failure);
  FinishRun(request.SummaryName, request.AggName);
  // Comes after FinishRun, which sets text styles of its own.
  SetTextAttr(StartAttr());
  EndProgram(0);
}
