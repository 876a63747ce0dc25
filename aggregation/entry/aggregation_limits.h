#pragma once
// The aggregation program's limits in the pieces both programs share.
#include "common/fields/program_limits.h"

constexpr ProgramLimits AggregationLimits{60, 255, 255, FatalLineForm::CurrentColoursBeepLast};
