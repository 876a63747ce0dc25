#pragma once
// "Aggregate the plays": the whole aggregation run on a saved control file.
#include <string>

#include "common/numeric/text.h"

// Reads the control file and every component, computes the aggregate, writes
// the report and the aggregation data file, offers printing. Never returns.
[[noreturn]] void RunAggregation(const std::string& controlFileName);

// The run's title box with the control file name, and the run number.
void ShowRunScreen(const std::string& controlFileName, Text<20>& runNumber);
// Shows the names of the two outputs (written and closed) and offers to print copies.
void FinishAggregationRun(const std::string& reportName, const std::string& dataFileName);
