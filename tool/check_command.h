#pragma once
// zirkatool check: a play data file or an aggregation control file, told
// apart by the control file's tag on the first line, read, computed and
// simulated beside its analytic results.
#include <ostream>
#include <string>

#include "common/platform/end/program_end.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"

// The check of the play data file at hostPath, assessed as an assessment run
// assesses it (without the count fractiles). Returns the end that stopped it:
// EndKind::Normal when the report is complete, Fatal with the assessment's
// own message when the play is refused by a check or a model guard,
// RuntimeError when the file cannot be read.
ProgramEnd CheckPlayFile(const std::string& hostPath, const CheckOptions& options, CheckReport& report);
// The check of the control file at hostPath and its components (names as
// written, as the aggregation run reads them). Returns the end that stopped
// it, as CheckPlayFile does.
ProgramEnd CheckControlFile(const std::string& hostPath, const CheckOptions& options, AggregationCheckReport& report);

// Checks the file at hostPath and writes the report to out as a text table,
// or as JSON. Returns the end that stopped the check (EndKind::Normal when
// the report was written; nothing is written otherwise).
ProgramEnd RunCheck(const std::string& hostPath, const CheckOptions& options, bool json, std::ostream& out);
