#pragma once
// What the assessment shows while it runs. The engine does not draw: it tells
// a progress sink what happens, and the run driver connects a sink to the
// console (ConsoleProgress). Tests and benchmarks use their own sinks.
#include <string_view>

class AssessmentProgress {
 public:
  virtual ~AssessmentProgress() = default;
  // The screen is cleared and the play data file's name is announced.
  virtual void BeginAssessment(std::string_view name) = 0;
  // A commodity's label; the count-fractile counter follows right after it.
  virtual void BeginCommodity(std::string_view label) = 0;
  // The count-fractile searches took one more step; counter is the total so far.
  virtual void ShowCounter(int counter) = 0;
  // The commodity's work is over (also when it was skipped).
  virtual void EndCommodity() = 0;
  // All seven commodities are done.
  virtual void EndAssessment() = 0;
};

// A sink that shows nothing.
class SilentProgress : public AssessmentProgress {
 public:
  void BeginAssessment(std::string_view) override {}
  void BeginCommodity(std::string_view) override {}
  void ShowCounter(int) override {}
  void EndCommodity() override {}
  void EndAssessment() override {}
};
