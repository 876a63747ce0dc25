#pragma once
// The aggregation's component counter on the run screen.
#include "aggregation/engine/progress.h"

class ConsoleComponentCounter : public AggregationProgress {
 public:
  void ShowCounterLabel() override;
  void ShowComponentNumber(int number) override;
};
