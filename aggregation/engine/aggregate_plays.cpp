#include "aggregation/engine/aggregate_plays.h"

#include <string>
#include <vector>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregation_input.h"
#include "aggregation/engine/aggregation_report.h"
#include "common/numeric/formatting.h"
#include "common/platform/files/dos_names.h"

namespace {

// A run never writes over its own inputs, nor writes both outputs into one
// file: an output that already exists as the control file, as one of the
// components or as another input, or an .AGG that is the .AGL, ends the run
// untouched.
void RefuseOutputOverInput(const AggregationRun& run) {
  std::vector<std::string> inputs = run.ComponentNames;
  if (!run.ControlFileName.empty()) inputs.push_back(run.ControlFileName);
  inputs.insert(inputs.end(), run.OtherInputNames.begin(), run.OtherInputNames.end());
  const std::string input = OutputThatIsAnInput({run.ReportName, run.DataFileName}, inputs);
  if (!input.empty()) FatalError("Output file \"" + input + "\" is an input of this aggregation");
  if (SameOutputFile(run.ReportName, run.DataFileName))
    FatalError("Output file \"" + run.DataFileName + "\" is the output summary file of this aggregation");
}

// The header and the component list: from the control file, or as requested.
void ReadRunInputs(const AggregationRequest& request, AggregationRun& run) {
  if (run.ControlFileName.empty()) {
    run.DepAggregate.Dependency = request.Dependency;
    run.DepAggregate.ProjectName = request.ProjectName;
    run.DepAggregate.AggregationName = request.AggregationName;
    run.ComponentNames = request.ComponentNames;
    return;
  }
  ReadRunHeader(run.ControlFileName, run.ControlFile, run.DepAggregate);
  ReadComponentList(run.ControlFile, run.ComponentNames);
}

void WriteAggregateOutputs(AggregationRun& run) {
  WriteAggregateRows(run.Report, run.DepAggregate, run.IndepAggregate);
  WriteEstimatedResources(run.Report, run.DepAggregate, run.IndepAggregate);
  if (run.Model) WriteModelResults(run.Report, *run.Model);
  WriteAggDataFile(run.DataFile, run.DepAggregate, run.IndepAggregate);
}

// The run in its order: inputs, outputs created, header, components, the
// aggregate, its rows and files, the files closed.
void RunInOrder(const AggregationRequest& request, AggregationProgress& progress, AggregationRun& run) {
  run.ControlFileName = request.ControlFileName;
  run.ReportName = request.ReportName;
  run.DataFileName = request.DataFileName;
  run.RunNumber = request.RunNumber;
  run.Clock = request.Clock;
  run.OtherInputNames = request.OtherInputNames;
  run.Model = request.Model;
  ReadRunInputs(request, run);
  CreateRunFiles(run);
  progress.BeginReport(run.RunNumber, run.Clock);
  WriteReportHeader(run.Report, run.ReportName, DateText(run.Clock), TimeText(run.Clock), run.RunNumber);
  LoadComponents(run.ComponentNames, run.Report, run.DepAggregate, run.Components, progress, run.Model);
  if (run.Model)
    run.Model->Aggregate(run.Components, run.DepAggregate, run.IndepAggregate);
  else
    AggregateComponents(run.Components, run.DepAggregate.Dependency, run.DepAggregate, run.IndepAggregate);
  WriteAggregateOutputs(run);
  CloseRunFiles(run);
}

}  // namespace

AggregationRequest AggregationRequestFor(const std::string& controlFileName) {
  AggregationRequest request;
  request.ControlFileName = controlFileName;
  request.ReportName = OutputFileName(controlFileName, ".AGL");
  request.DataFileName = OutputFileName(controlFileName, ".AGG");
  return request;
}

AggregationOutcome AggregatePlays(const AggregationRequest& request, AggregationProgress& progress) {
  AggregationRun run;
  AggregationOutcome outcome;
  outcome.Failure = CatchRunFailure([&] { RunInOrder(request, progress, run); });
  WriteOutAfter(outcome.Failure, run.Report);  // what the report got stays on disk, incomplete
  outcome.DepAggregate = run.DepAggregate;
  outcome.IndepAggregate = run.IndepAggregate;
  return outcome;
}

void CreateRunFiles(AggregationRun& run) {
  RefuseOutputOverInput(run);
  run.Report.Create(run.ReportName);
  run.DataFile.CreateWhole(run.DataFileName);
}

void CloseRunFiles(AggregationRun& run) {
  run.ControlFile.Close();
  run.Report.Close();
  run.DataFile.Close();
}
