#pragma once
// What an aggregation data file does not hold but the report written beside
// it by the same run does: the run number, a play's identification and an
// aggregation's project and dependency. A play's .AGG has its .LIS, an
// aggregate's its .AGL, named as the runs name their outputs.
#include <optional>
#include <string>

#include "common/agg_file_layout.h"

struct RunDetails {
  std::optional<std::string> RunNumber;
  // A play's, from its report's input summary.
  std::optional<std::string> Province, ProvinceNumber, Evaluator, AssessmentDate;
  // An aggregate's, from its report's input summary.
  std::optional<std::string> Project;
  std::optional<double> Dependency;
};

// The details of the report beside the aggregation data file, by the file's
// kind; none where there is no such report or it is not one of that kind
// (its first line does not name it so).
RunDetails ReadRunDetails(const std::string& aggDosName, AggFileKind kind);
