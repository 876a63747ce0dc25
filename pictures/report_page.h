#pragma once
// One self-contained HTML page (inline CSS and SVG, nothing fetched) for
// plays and aggregations: the identification, a play's inputs, the results
// of the seven commodities as the reports print them, the exceedance panels
// and an aggregation's components. Prints one play or aggregation a page and
// reads at phone width.
#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "montecarlo/check_values.h"

struct PageOptions {
  char NumAccumChoice = 'N';          // 'Y' computes the count fractiles of a play assessed here
  std::optional<std::time_t> MadeAt;  // the date the page names as its making; none printed without it
  // With it, plays and control files are also simulated: the simulated curves
  // drawn beside the analytic ones, the flagged fractiles listed.
  std::optional<CheckOptions> Check;
};

// The time the page names: SOURCE_DATE_EPOCH when it holds a number of
// seconds, else the clock.
std::time_t PageTimeFromEnvironment();

// Each input by its extension: .DAT a play data file, assessed here; .AGG an
// aggregation data file (of a play or an aggregate); .CTL an aggregation
// control file, aggregated here from its components (with PageOptions::Check,
// the play and the control file simulated as well). A failed check ends
// through FatalError, an input or output failure through RuntimeError.
void WriteReportPage(const std::vector<std::string>& inputHostPaths, const PageOptions& options, std::ostream& out);

// The page in its parts, for a caller that tells which input failed: the
// head (up to the page's date), one section per input as above, the end.
void WritePageHead(const PageOptions& options, std::ostream& out);
void WriteReportSection(const std::string& inputHostPath, const PageOptions& options, std::ostream& out);
void WritePageEnd(std::ostream& out);
