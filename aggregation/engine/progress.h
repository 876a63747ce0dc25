#pragma once
// How the aggregation engine reports its progress: the run driver connects it
// to the screen, the tests record it.
class AggregationProgress {
 public:
  virtual ~AggregationProgress() = default;
  // Before the first component: the label of the component counter.
  virtual void ShowCounterLabel() = 0;
  // Before component number (from 1) is read.
  virtual void ShowComponentNumber(int number) = 0;
};
