#pragma once
// "Aggregate the plays": the whole aggregation run on a saved control file.
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "common/numeric/text.h"
#include "common/platform/files/text_files.h"

// What one run keeps for its whole length.
struct AggregationRun {
  std::string ControlFileName;
  TextReader ControlFile;
  std::vector<std::string> ComponentNames;
  std::string ReportName, DataFileName;  // the output summary file (.AGL), the aggregation data file (.AGG)
  TextWriter Report, DataFile;
  Text<20> RunNumber;
  AggregateRecord DepAggregate, IndepAggregate;
  AllCommoditySums Sums{};
};

// Reads the control file and every component, computes the aggregate, writes
// the report and the aggregation data file, offers printing. Never returns.
[[noreturn]] void RunAggregation(const std::string& controlFileName);

// Derives the two output names from the control file name and creates both
// files empty; refuses, before creating anything, an output that is the
// control file or one of the components.
void CreateRunFiles(AggregationRun& run);
// The run's title box with the control file name, and the run number.
void ShowRunScreen(AggregationRun& run);
// Shows the two output names, closes the files and offers to print copies.
void FinishAggregationRun(AggregationRun& run);
