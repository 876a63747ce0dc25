/*
 * Starts the aggregation program through RunConsoleProgram, which gets its name, texts, limits and
 * shell and supplies the exit status.
 */
#include "aggregation/entry/aggregation_limits.h"
#include "aggregation/entry/aggregation_shell.h"
#include "common/fields/command_line.h"

int main(int argc, char** argv) {
  return RunConsoleProgram(
      {"zirksum", "zirksum: the aggregation of assessed plays on an 80 x 25 console screen.",
       "Aggregation control file to open, as if typed at the title screen", AggregationLimits, RunAggregationShell},
      argc, argv);
}
