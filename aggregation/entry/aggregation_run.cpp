#include "aggregation/entry/aggregation_run.h"

#include <string_view>
#include <vector>

#include "aggregation/engine/aggregate_computation.h"
#include "aggregation/engine/aggregation_input.h"
#include "aggregation/engine/aggregation_report.h"
#include "aggregation/entry/console_progress.h"
#include "common/console/screen_helpers.h"
#include "common/fields/fields.h"
#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/program_end.h"

namespace {

constexpr unsigned char DoubleHorizontal = 205;

// A run never writes over its own inputs, nor writes both outputs into one
// file: an output that already exists as the control file or as one of the
// components, or an .AGG that is the .AGL, ends the run untouched.
void RefuseOutputOverInput(const AggregationRun& run) {
  std::vector<std::string> inputs = {run.ControlFileName};
  inputs.insert(inputs.end(), run.ComponentNames.begin(), run.ComponentNames.end());
  const std::string input = OutputThatIsAnInput({run.ReportName, run.DataFileName}, inputs);
  if (!input.empty()) FatalError("Output file \"" + input + "\" is an input of this aggregation");
  if (SameOutputFile(run.ReportName, run.DataFileName))
    FatalError("Output file \"" + run.DataFileName + "\" is the output summary file of this aggregation");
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
  WriteText(name);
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
  RefuseOutputOverInput(run);
  run.Report.Create(run.ReportName);
  run.DataFile.CreateWhole(run.DataFileName);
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
  GotoXY(39 - static_cast<int>(run.ControlFileName.size()) / 2, 13);
  WriteText(run.ControlFileName);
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
