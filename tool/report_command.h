#pragma once
// zirkatool report: one page of plays and aggregations. Each input is told by
// the tag on its first line, whatever its name: a play data file, assessed
// here; an aggregation control file, aggregated here from its components
// (by its degree of dependency, or through a correlation file); an
// aggregation data file, shown as written. With a check, plays and control
// files are simulated as well. Nothing is written beside the inputs.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "montecarlo/check_values.h"
#include "pictures/report_page.h"
#include "tool/correlated_aggregate.h"

struct PageOptions {
  PageSettings Page;  // the title, the date of making, the run number and the marks
  // With it, plays and control files are also simulated: the simulated curves
  // drawn beside the analytic ones, the flagged fractiles listed.
  std::optional<CheckOptions> Check;
  // With it, each play's section ends with what drives the play.
  bool Sensitivity = false;
  // With it, control files are aggregated through the correlation file
  // instead of by their degree of dependency (and not checked).
  std::optional<CorrelationOptions> Correlation;
};

// One input's section; components, when given, takes the names of the
// components a control file's section read. A failed check ends through
// FatalError, an input failure through RuntimeError.
void WriteReportSection(const std::string& inputHostPath, const PageOptions& options, std::ostream& out,
                        std::vector<std::string>* components = nullptr);
// The whole page of the inputs.
void WriteReportPage(const std::vector<std::string>& inputHostPaths, const PageOptions& options, std::ostream& out);
