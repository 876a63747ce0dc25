/*
 * Carries one aggregation from a saved control file to the end of the program. RunAggregation
 * hands the engine a progress object, through which the engine calls back to draw the run screen
 * and get the run number and clock reading. A failure ends the program with its message; otherwise
 * the output names are shown and printing is offered.
 */
#include "aggregation/entry/aggregation_run.h"

#include <string>
#include <string_view>
#include <vector>

#include "aggregation/engine/aggregate_plays.h"
#include "aggregation/entry/console_progress.h"
#include "common/fields/fields.h"
#include "common/numeric/text.h"
#include "common/platform/console/console.h"
#include "common/platform/end/program_end.h"
#include "common/screen/screen_helpers.h"

namespace {

constexpr unsigned char DoubleHorizontal = 205;

// Label, then the name highlighted between two blanks each side.
void ShowOutputName(std::string_view label, std::string_view name) {
  WriteLine();
  WriteLine();
  NormalStyle(10);
  WriteText(label);
  BarStyle(10);
  WriteText("  ");
  WriteText(ShownName(name, EndScreenNameWidth));
  WriteText("  ");
  NormalStyle(10);
}

// The run screen and the component counter: the run number is asked once
// the outputs exist, and the report's clock is read after it.
class RunScreenProgress : public ConsoleComponentCounter {
 public:
  explicit RunScreenProgress(const std::string& controlFileName) : controlFileName_(controlFileName) {}
  void BeginReport(Text<20>& runNumber, ClockReading& clock) override {
    ShowRunScreen(controlFileName_, runNumber);
    clock = ClockNow();
  }

 private:
  // Only a reference: the string must outlive this object, as RunAggregation's parameter does.
  const std::string& controlFileName_;
};

}  // namespace

void RunAggregation(const std::string& controlFileName) {
  AggregationRequest request = AggregationRequestFor(controlFileName);
  RunScreenProgress progress(controlFileName);
  const AggregationOutcome outcome = AggregatePlays(request, progress);
  // Has to end the program, since the finish screen presents both outputs as written.
  if (outcome.Failure) EndWith(*outcome.Failure);
  FinishAggregationRun(request.ReportName, request.DataFileName);
  EndProgram(0);
}

void ShowRunScreen(const std::string& controlFileName, Text<20>& runNumber) {
  Window(1, 1, 80, 24);
  ClrScr();
  BarStyle(11);
  Window(10, 10, 70, 14);
  ClrScr();
  // Back to the full window after painting the box, so that the positions below count from the
  // screen's corner. The line of 61 characters then spans the box, columns 10 to 70.
  Window(1, 1, 80, 24);
  GotoXY(33, 11);
  WriteText("AGGREGATING");
  GotoXY(10, 12);
  WriteText(std::string(61, static_cast<char>(DoubleHorizontal)));
  const std::string shown = ShownName(controlFileName, RunBoxNameWidth);
  // Centres the name on column 39: 11 characters start at 34 and end at 44.
  GotoXY(39 - static_cast<int>(shown.size()) / 2, 13);
  WriteText(shown);
  NormalStyle(10);
  GotoXY(20, 16);
  WriteText("This is run number : ");
  runNumber = ReadLine();
}

void FinishAggregationRun(const std::string& reportName, const std::string& dataFileName) {
  // Both labels are 24 characters long, which lines up the names.
  ShowOutputName("  Output summary file : ", reportName);
  ShowOutputName("Aggregation data file : ", dataFileName);
  WriteLine();
  WriteLine();
  OfferPrintCopies(reportName);
}
