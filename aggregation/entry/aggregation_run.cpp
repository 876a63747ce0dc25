#include "aggregation/entry/aggregation_run.h"

#include <string>
#include <string_view>

#include "aggregation/engine/aggregate_computation.h"
#include "aggregation/engine/aggregation_input.h"
#include "aggregation/engine/aggregation_report.h"
#include "aggregation/entry/console_progress.h"
#include "common/console/screen_helpers.h"
#include "common/fields/fields.h"
#include "common/numeric/text.h"
#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/program_end.h"

namespace {

constexpr unsigned char DoubleHorizontal = 205;

// A run never writes over its own inputs: an output that already exists as
// the control file or as one of the components ends the run untouched.
void RefuseOutputOverInput(const AggregationRun& run, const std::string& outputName) {
  bool isInput = SameHostFile(outputName, run.ControlFileName);
  for (const std::string& component : run.ComponentNames) isInput = isInput || SameHostFile(outputName, component);
  if (isInput) FatalError("Output file \"" + outputName + "\" is an input of this aggregation");
}

void WriteAggregateOutputs(AggregationRun& run) {
  WriteAggregateRows(run.Report, run.DepAggregate, run.IndepAggregate);
  WriteEstimatedResources(run.Report, run.DepAggregate, run.IndepAggregate);
  WriteAggDataFile(run.DataFile, run.DepAggregate, run.IndepAggregate);
}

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

}  // namespace

void RunAggregation(const std::string& controlFileName) {
  AggregationRun run;
  run.ControlFileName = controlFileName;
  ReadRunHeader(run.ControlFileName, run.ControlFile, run.DepAggregate);
  ReadComponentList(run.ControlFile, run.ComponentNames);
  CreateRunFiles(run);
  ShowRunScreen(run);
  const ClockReading now = ClockNow();
  WriteReportHeader(run.Report, run.ReportName, DateText(now), TimeText(now), run.RunNumber);
  ConsoleComponentCounter counter;
  LoadComponents(run.ComponentNames, run.Report, run.DepAggregate, run.Sums, counter);
  ComputeAggregate(run.Sums, run.DepAggregate, run.IndepAggregate);
  WriteAggregateOutputs(run);
  FinishAggregationRun(run);
  EndProgram(0);
}

void CreateRunFiles(AggregationRun& run) {
  run.ReportName = OutputFileName(run.ControlFileName, ".AGL");
  run.DataFileName = OutputFileName(run.ControlFileName, ".AGG");
  RefuseOutputOverInput(run, run.ReportName);
  RefuseOutputOverInput(run, run.DataFileName);
  run.Report.Create(run.ReportName);
  run.DataFile.Create(run.DataFileName);
}

void ShowRunScreen(AggregationRun& run) {
  Window(1, 1, 80, 24);
  ClrScr();
  BarStyle(11);
  Window(10, 10, 70, 14);
  ClrScr();
  Window(1, 1, 80, 24);
  GotoXY(33, 11);
  WriteText("AGGREGATING");
  GotoXY(10, 12);
  WriteText(std::string(61, static_cast<char>(DoubleHorizontal)));
  const std::string shown = ShownName(run.ControlFileName, RunBoxNameWidth);
  GotoXY(39 - static_cast<int>(shown.size()) / 2, 13);
  WriteText(shown);
  NormalStyle(10);
  GotoXY(20, 16);
  WriteText("This is run number : ");
  run.RunNumber = ReadLine();
}

void FinishAggregationRun(AggregationRun& run) {
  ShowOutputName("  Output summary file : ", run.ReportName);
  ShowOutputName("Aggregation data file : ", run.DataFileName);
  WriteLine();
  WriteLine();
  run.ControlFile.Close();
  run.Report.Close();
  run.DataFile.Close();
  OfferPrintCopies(run.ReportName);
}
