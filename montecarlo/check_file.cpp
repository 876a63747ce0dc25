#include "montecarlo/check_file.h"

#include "common/constants.h"
#include "common/platform/files/text_files.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"

namespace {

// A control file begins with its tag; anything else is read as a play data
// file, whose own checks refuse what is not one.
bool IsControlFile(const std::string& hostPath) {
  TextReader file;
  if (!file.TryOpen(hostPath)) return false;
  const bool control = file.ReadLine(20) == ControlFileTag;  // the first 20 characters, as the aggregation reads it
  file.Close();
  return control;
}

}  // namespace

ProgramEnd RunCheck(const std::string& hostPath, const CheckOptions& options, bool json, std::ostream& out) {
  if (IsControlFile(hostPath)) {
    AggregationCheckReport report;
    const ProgramEnd end = CheckAggregation(hostPath, options, report);
    if (end.kind == EndKind::Normal)
      json ? WriteAggregationCheckJson(out, report) : WriteAggregationCheckText(out, report);
    return end;
  }
  CheckReport report;
  const ProgramEnd end = CheckPlay(hostPath, options, report);
  if (end.kind == EndKind::Normal) json ? WriteCheckJson(out, report) : WriteCheckText(out, report);
  return end;
}
