/*
 * Starts the aggregation program through RunConsoleProgram, as the play program does, but with its
 * own texts, limits and shell.
 */
#include "aggregation/entry/aggregation_limits.h"
#include "aggregation/entry/aggregation_shell.h"
#include "common/fields/command_line.h"

int main(int argc, char** argv) {
  return RunConsoleProgram(
      {"zirksum", "zirksum: the aggregation of assessed plays, full screen in a terminal of at least 80 x 24.",
       "Aggregation control file to open, as if typed at the title screen", AggregationLimits, RunAggregationShell},
      argc, argv);
}
