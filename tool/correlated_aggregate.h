#pragma once
// The aggregate of a control file's components through a correlation file,
// as aggregate, report and plot compute it: the file read for the control
// file's components and checked, a matrix that is not positive
// semi-definite repaired (or, strictly, refused), the components simulated
// through the Gaussian copula, and the aggregate with the lines its report
// says of it beside the control file's own blend by its dependency.
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/engine/aggregation_model.h"
#include "montecarlo/check_values.h"
#include "montecarlo/correlated_aggregation.h"
#include "montecarlo/correlation_matrix.h"
#include "pictures/report_page.h"
#include "tool/command_support.h"
#include "tool/correlation_file.h"
#include "tool/input_files.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

struct CorrelationOptions {
  std::string File;  // the correlation file as given
  std::int64_t Trials = 100000;
  std::uint64_t Seed = 1;
  int Jobs = 0;         // threads, 0 for one per core; the numbers do not depend on it
  bool Strict = false;  // a matrix that is not positive semi-definite is refused, not repaired
};

// Adds --correlation FILE and --strict (which needs it) for the commands
// that aggregate through a correlation file, and gives back the first.
CLI::Option* AddCorrelationOption(CLI::App& command, CorrelationOptions& options);
// The options with the simulation's trials, seed and jobs as read from
// --trials, --seed and --jobs.
CorrelationOptions WithSimulation(CorrelationOptions options, const CheckOptions& simulation);

// The correlation file read for a control file's components and checked.
struct PreparedCorrelation {
  std::string DosName;  // the correlation file
  CorrelationInput Input;
  CheckedCorrelation Checked;
  Dependence Copula;
};

// Reads the file for the components (their names as the control file lists
// them) and checks it; false with the refusals where it is refused, a matrix
// that is not positive semi-definite too when strict. A file that cannot be
// read ends through the run-time error report.
bool PrepareCorrelation(const CorrelationOptions& options, const std::vector<std::string>& componentNames,
                        PreparedCorrelation& prepared, std::vector<CorrelationRefusal>& refusals);

// A refusal as "FILE:ROW:COLUMN: message", the row and column where there are.
std::string RefusalText(const std::string& file, const CorrelationRefusal& refusal);
// Each refusal as "zirkatool: FILE:ROW:COLUMN: message", or the note of a
// repair as "zirkatool: FILE: ..."; nothing with -q.
void ReportRefusals(Streams& s, const std::string& file, const std::vector<CorrelationRefusal>& refusals);
void ReportRepair(Streams& s, const std::string& file, const PreparedCorrelation& prepared,
                  const std::vector<std::string>& componentNames);

// The aggregate through the correlations, for an aggregation run: its model
// in the input summary, its simulated values with their intervals beside the
// blend at the control file's dependency on the report's last page.
class CorrelatedModel : public AggregationModel {
 public:
  CorrelatedModel(const CorrelationOptions& options, const PreparedCorrelation& prepared,
                  const std::vector<std::string>& componentNames);
  std::string SummaryEnd() const override;
  std::vector<std::string> SummaryLines() const override;
  void Aggregate(const std::vector<ComponentData>& components, AggregateRecord& depAggregate,
                 AggregateRecord& indepAggregate) override;
  std::vector<std::string> ResultLines() const override;

  // After Aggregate: the simulation, and the blend at the control file's dependency.
  const CorrelatedAggregate& Simulated() const { return simulated_; }
  const AggregateRecord& BlendDep() const { return blendDep_; }
  const AggregateRecord& BlendIndep() const { return blendIndep_; }

 private:
  const CorrelationOptions& options_;
  const PreparedCorrelation& prepared_;
  const std::vector<std::string>& names_;
  CorrelatedAggregate simulated_;
  AggregateRecord blendDep_, blendIndep_;
};

// A control file's components read and aggregated through the correlation
// file, for the page and the pictures; a refused correlation file ends
// through FatalError with its first refusal (and the number of the others).
struct CorrelatedControlFile {
  AggregatedControlFile Read;  // the control file, its components and their blend at its dependency
  PreparedCorrelation Prepared;
  CorrelatedAggregate Simulated;
  AggregateRecord DepAggregate, IndepAggregate;  // through the correlations
};
void CorrelateControlFile(const std::string& controlFileName, const CorrelationOptions& options,
                          CorrelatedControlFile& correlated);

// The page's account of it.
PageCorrelation PageCorrelationOf(const CorrelatedControlFile& correlated, const CorrelationOptions& options);
