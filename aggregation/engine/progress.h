#pragma once
// How the aggregation engine reports its progress: the run driver connects it
// to the screen, the tests record it.
#include "common/clock_reading.h"
#include "common/numeric/text.h"

class AggregationProgress {
 public:
  virtual ~AggregationProgress() = default;
  // The inputs are known and both outputs exist, still empty; the report's
  // header is written next with this run number and clock reading, which a
  // sink may still set (the console asks for the run number here).
  virtual void BeginReport(Text<20>& /*runNumber*/, ClockReading& /*clock*/) {}
  // Before the first component: the label of the component counter.
  virtual void ShowCounterLabel() = 0;
  // Before component number (from 1) is read.
  virtual void ShowComponentNumber(int number) = 0;
};
