#pragma once
// zirkatool's commands, one file each: each adds its options to its
// subcommand of the command line and gives back its work.
#include "tool/command_support.h"

CommandWork AddAssessCommand(CLI::App& command);
CommandWork AddAggregateCommand(CLI::App& command);
CommandWork AddExportCommand(CLI::App& command);
CommandWork AddCheckCommand(CLI::App& command);
CommandWork AddPlotCommand(CLI::App& command);
CommandWork AddReportCommand(CLI::App& command);
CommandWork AddSummaryCommand(CLI::App& command);
CommandWork AddInputsCommand(CLI::App& command);
CommandWork AddImportCommand(CLI::App& command);
CommandWork AddDiffCommand(CLI::App& command);
CommandWork AddSensitivityCommand(CLI::App& command);
