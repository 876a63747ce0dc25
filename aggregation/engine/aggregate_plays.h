#pragma once
// One whole aggregation run, without a screen: the components are read and
// checked, the aggregate is computed, and the report and the aggregate's own
// aggregation data file are written and closed. Every front end runs an
// aggregation through AggregatePlays.
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "aggregation/engine/aggregation_model.h"
#include "aggregation/engine/progress.h"
#include "common/clock_reading.h"
#include "common/numeric/text.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/text_files.h"

struct AggregationRequest {
  // The control file (a DOS name) gives the header and the components; when
  // it is empty, the four fields after it do.
  std::string ControlFileName;
  double Dependency = 0;
  Text<60> ProjectName;
  Text<35> AggregationName;
  std::vector<std::string> ComponentNames;  // DOS names
  std::string ReportName, DataFileName;     // the output summary file (.AGL), the aggregation data file (.AGG)
  Text<20> RunNumber;                       // printed in the report's header only
  ClockReading Clock;                       // the report's date and time
  // Other inputs of the run (a file that the model reads): no output may be one.
  std::vector<std::string> OtherInputNames;
  // When given, the aggregate of the model and its lines in the report, in
  // place of the blend by the dependency; the run keeps the dependency read.
  AggregationModel* Model = nullptr;
};

// A request for the control file with both outputs beside it, named after it.
AggregationRequest AggregationRequestFor(const std::string& controlFileName);

// What a run ends with: the failure that stopped it, if any, and both
// aggregate records (complete only without a failure).
struct AggregationOutcome {
  RunFailure Failure;
  AggregateRecord DepAggregate, IndepAggregate;
};

AggregationOutcome AggregatePlays(const AggregationRequest& request, AggregationProgress& progress);

// What one run keeps for its whole length.
struct AggregationRun {
  std::string ControlFileName;
  TextReader ControlFile;
  std::vector<std::string> ComponentNames, OtherInputNames;
  AggregationModel* Model = nullptr;
  std::string ReportName, DataFileName;
  TextWriter Report, DataFile;
  Text<20> RunNumber;
  ClockReading Clock;
  AggregateRecord DepAggregate, IndepAggregate;
  std::vector<ComponentData> Components;
};

// Creates both outputs empty; refuses, before creating anything, an output
// that is the control file, one of the components or another input.
void CreateRunFiles(AggregationRun& run);
// Closes the control file, the output summary file and the aggregation data file, in this order.
void CloseRunFiles(AggregationRun& run);
