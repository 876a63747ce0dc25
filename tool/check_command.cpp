#include "tool/check_command.h"

#include "common/constants.h"
#include "common/platform/files/text_files.h"
#include "tool/input_files.h"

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

template <class Body>
ProgramEnd EndOf(Body&& body) {
  return CatchRunFailure(body).value_or(ProgramEnd{});
}

}  // namespace

ProgramEnd CheckPlayFile(const std::string& hostPath, const CheckOptions& options, CheckReport& report) {
  return EndOf([&] {
    AssessedPlay assessed;
    AssessPlayFile(hostPath, 'N', assessed);
    CheckAssessedPlay(hostPath, assessed.Play, assessed.Results, options, report);
  });
}

ProgramEnd CheckControlFile(const std::string& hostPath, const CheckOptions& options, AggregationCheckReport& report) {
  return EndOf([&] {
    AggregatedControlFile aggregated;
    AggregateControlFile(hostPath, aggregated);
    CheckAggregatedComponents(hostPath, aggregated.Components, aggregated.DepAggregate, aggregated.IndepAggregate,
                              options, report);
  });
}

ProgramEnd RunCheck(const std::string& hostPath, const CheckOptions& options, bool json, std::ostream& out) {
  if (IsControlFile(hostPath)) {
    AggregationCheckReport report;
    const ProgramEnd end = CheckControlFile(hostPath, options, report);
    if (end.kind == EndKind::Normal)
      json ? WriteAggregationCheckJson(out, report) : WriteAggregationCheckText(out, report);
    return end;
  }
  CheckReport report;
  const ProgramEnd end = CheckPlayFile(hostPath, options, report);
  if (end.kind == EndKind::Normal) json ? WriteCheckJson(out, report) : WriteCheckText(out, report);
  return end;
}
