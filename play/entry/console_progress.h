#pragma once
// The assessment's progress lines on the console: "Assessing  <name>  ...",
// each commodity's label in black on green with the count-fractile counter
// after it in light green, and "... Done." at the end.
#include "play/engine/progress.h"

class ConsoleProgress : public AssessmentProgress {
 public:
  void BeginAssessment(std::string_view name) override;
  void BeginCommodity(std::string_view label) override;
  void ShowCounter(int counter) override;
  void EndCommodity() override;
  void EndAssessment() override;
};
