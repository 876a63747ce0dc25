#pragma once
// The check of a play data file or an aggregation control file, told apart by
// the control file's tag on the first line: what a command line calls.
#include <ostream>
#include <string>

#include "common/platform/end/program_end.h"
#include "montecarlo/check_values.h"

// Checks the file at hostPath and writes the report to out as a text table,
// or as JSON. Returns the end that stopped the check (EndKind::Normal when
// the report was written; nothing is written otherwise).
ProgramEnd RunCheck(const std::string& hostPath, const CheckOptions& options, bool json, std::ostream& out);
