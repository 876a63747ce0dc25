#pragma once
// The progress line of a long work: on standard error when it is a terminal
// and -q was not given, once the work has taken Streams::progressAfter (a
// second), rewritten at most ten times a second and cleared at the work's
// end, so that a work that is over at once shows none. A message about a
// file clears it first (ReportFailure).
#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "tool/command_support.h"

class ProgressLine {
 public:
  // The work starts now: its lines read "zirkatool COMMAND: text".
  ProgressLine(Streams& s, std::string command);
  ~ProgressLine();  // clears the line if it was shown
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows the text when a line is due (the text made only then); last, the
  // work's last step, is shown whenever a line has been shown before. Safe
  // from several threads.
  void Show(const std::function<std::string()>& text, bool last = false);

 private:
  Streams& s_;
  std::string command_;
  std::chrono::steady_clock::time_point start_, shownAt_;
  bool shown_ = false;
  std::mutex mutex_;
};
