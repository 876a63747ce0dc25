#pragma once
// Assessing many plays at once: each play is one AssessPlay, several run in
// parallel, and a refused play does not hold up the others.
#include <functional>
#include <string>
#include <vector>

#include "play/engine/assess_play.h"

struct PlayRun {
  std::string FileName;  // as given on the command line
  AssessmentRequest Request;
  AssessmentOutcome Outcome;
};

// What the batch tells while it runs: plays finished so far and the
// count-fractile counter of the play that moved last. Called from the
// workers, one call at a time.
using BatchProgress = std::function<void(int playsDone, int playCount, int counter)>;

// Runs every play, at most jobs at a time (at least one), and fills each outcome.
void AssessBatch(std::vector<PlayRun>& runs, int jobs, const BatchProgress& progress);
