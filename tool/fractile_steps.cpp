/*
 * Evaluates the block's distribution at probabilities 1.00, 0.95, down to 0.05, largest first.
 */
#include "tool/fractile_steps.h"

FractileSteps FractilesInSteps(const ComponentBlock& block) {
  const BlockDistribution distribution(block);
  FractileSteps steps{};
  for (int k = 0; k < FractileStepCount; ++k) steps[k] = distribution.Exceeded(StepPercent(k) / 100.0);
  return steps;
}
