#pragma once
// zirkatool report: one page of plays and aggregations. Each input is told by
// the tag on its first line, whatever its name: a play data file, assessed
// here; an aggregation control file, aggregated here from its components
// (by its degree of dependency, or through a correlation file); an
// aggregation data file, shown as written. With a check, plays and control
// files are simulated as well. Nothing is written beside the inputs. A page
// of several inputs opens with the study's summary, which zirkatool summary
// gives for scripts.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "montecarlo/check_values.h"
#include "pictures/report_page.h"
#include "tool/correlated_aggregate.h"
#include "tool/input_files.h"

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

// An input of the page or the summary, read and computed once, by its kind:
// a play assessed (without the count fractiles, which the page does not
// show), a control file aggregated (through the correlation file when one
// is given), an aggregation data file read.
struct PageInput {
  FileKind Kind = FileKind::Unknown;
  AssessedPlay Play;
  AggregatedControlFile Aggregation;
  std::optional<CorrelatedControlFile> Correlated;
  AggFileCurves Results;  // what an aggregation data file of it holds, named by its path
};

// A failed check ends through FatalError, an input failure through
// RuntimeError; a file of another kind is refused by its kind.
void ReadPageInput(const std::string& inputHostPath, const std::optional<CorrelationOptions>& correlation,
                   PageInput& input);

// One input's section, its path shown as shownPath; components, when given,
// takes the names of the components a control file's section read, results
// the input's results for the summary. A failed check ends through
// FatalError, an input failure through RuntimeError.
void WriteReportSection(const std::string& inputHostPath, const std::string& shownPath, const PageOptions& options,
                        std::ostream& out, std::vector<std::string>* components = nullptr,
                        AggFileCurves* results = nullptr);
// The whole page of the inputs, with the summary of several.
void WriteReportPage(const std::vector<std::string>& inputHostPaths, const PageOptions& options, std::ostream& out);
