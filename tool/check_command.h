#pragma once
// zirkatool check: a play data file or an aggregation control file, told
// apart by the tag on its first line, read, computed and simulated beside
// its analytic results.
#include <optional>
#include <ostream>
#include <string>

#include "common/platform/end/program_end.h"
#include "montecarlo/aggregation_check.h"
#include "montecarlo/play_check.h"
#include "tool/input_files.h"
#include "tool/option_values.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

// The check of a play already read and assessed, and of a control file's
// components already read and aggregated, as the check command and the
// report page make them: a value of the report that is no finite number ends
// the check through FatalError, naming the first such value, its commodity
// and the check ("Non-finite simulated Uncond std. dev. of Oil in the Monte
// Carlo check"), so that every value shown is a number.
void CheckPlay(const std::string& hostPath, const AssessedPlay& assessed, const CheckOptions& options,
               CheckReport& report);
void CheckAggregation(const std::string& hostPath, const AggregatedControlFile& aggregated, const CheckOptions& options,
                      AggregationCheckReport& report);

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

// The texts of the simulation's options as typed: --trials, --seed, --jobs.
struct SimulationTexts {
  std::optional<std::string> trials, seed, jobs;
};

// The simulation's options from their texts (the defaults where none was
// given: 100000 trials, seed 1, every core); a text that does not fit is
// refused in values.
CheckOptions ReadSimulationOptions(const SimulationTexts& texts, OptionValues& values);

// Adds --trials, --seed and --jobs to a command, their help saying with
// what they are taken (" with --check", or empty); with needed, each is
// taken only beside that option.
void AddSimulationOptions(CLI::App& command, SimulationTexts& texts, const std::string& with, CLI::Option* needed);

// What a check found, for its exit code: its flagged fractiles.
struct CheckFindings {
  int FlaggedCount = 0;
};

// Checks the file at hostPath and writes the report to out as a text table,
// or as JSON, naming the file as shownName. Returns the end that stopped the
// check (EndKind::Normal when the report was written; nothing is written
// otherwise).
ProgramEnd RunCheck(const std::string& hostPath, const std::string& shownName, const CheckOptions& options, bool json,
                    std::ostream& out, CheckFindings& findings);
