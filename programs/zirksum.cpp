#include "aggregation/entry/aggregation_limits.h"
#include "aggregation/entry/aggregation_shell.h"
#include "common/fields/program_handler.h"

int main() { return RunOnTerminal(AggregationLimits, RunAggregationShell); }
