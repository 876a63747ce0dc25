#pragma once
// The fractiles of one commodity block in 5 % steps, F100 to F5. The block
// describes a quantity that is zero with probability 1 - Prob and otherwise
// lies above Cutoff: a shifted lognormal. Between two neighbouring fractiles
// of the block the lognormal through those two is used (ln(F - Cutoff) is
// linear in the standard normal score of the exceedance probability given
// presence), beyond the outermost ones the nearest such lognormal, so every
// fractile of the block comes back exactly. With
// fewer than two fractiles above the cutoff the spread comes from the block's
// mean and standard deviation, as the lognormal fit of the moments gives it.
// Where an aggregate's positive fractiles show it present more often than its
// probability says, the probability they show is used.
#include <array>

#include "aggregation/engine/aggregate_records.h"

constexpr int FractileStepCount = 20;  // F100, F95, ..., F5
using FractileSteps = std::array<double, FractileStepCount>;

// The exceedance probability of step k in percent: 100 - 5 k.
constexpr int StepPercent(int k) { return 100 - 5 * k; }

FractileSteps FractilesInSteps(const ComponentBlock& block);

// The standard normal z that is exceeded with probability g (0 < g < 1).
double UpperNormalScore(double g);
