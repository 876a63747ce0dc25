#pragma once
// The inputs that the check and the report page read, each read and computed
// once: a play data file assessed, a control file aggregated. A failed check
// ends through FatalError, a file that cannot be read through the run-time
// error report, as in the console programs' runs.
#include <string>
#include <vector>

#include "aggregation/engine/aggregate_records.h"
#include "play/engine/assessment_records.h"

struct AssessedPlay {
  PlayInput Entered;  // as read, before the commodity setup scaled it
  PlayInput Play;     // as the setup left it: what the check simulates
  CommodityResults Results{};
};

// Reads the play data file and assesses it; numAccumChoice 'Y' computes the count fractiles.
void AssessPlayFile(const std::string& fileName, char numAccumChoice, AssessedPlay& assessed);

struct AggregatedControlFile {
  std::vector<std::string> ComponentNames;  // as the control file names them
  std::vector<ComponentData> Components;
  AggregateRecord DepAggregate, IndepAggregate;
};

// Reads the control file and its components and aggregates them at its dependency.
void AggregateControlFile(const std::string& fileName, AggregatedControlFile& aggregated);
