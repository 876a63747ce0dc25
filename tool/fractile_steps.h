#pragma once
// The fractiles of one commodity block in 5 % steps, F100 to F5, from the
// block's distribution: at 95, 75, 50, 25 and 5 % the block's own fractiles.
#include <array>

#include "aggregation/engine/block_distribution.h"

constexpr int FractileStepCount = 20;  // F100, F95, ..., F5
using FractileSteps = std::array<double, FractileStepCount>;

// The exceedance probability of step k in percent: 100 - 5 k.
constexpr int StepPercent(int k) { return 100 - 5 * k; }

FractileSteps FractilesInSteps(const ComponentBlock& block);
