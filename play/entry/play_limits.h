#pragma once
// The play program's limits in the pieces both programs share.
#include "common/fields/program_limits.h"

constexpr ProgramLimits PlayLimits{255, 60, 60, FatalLineForm::WhiteRowBeepFirst};
