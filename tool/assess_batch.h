#pragma once
// Assessing many plays at once: each play is one AssessPlay, several run in
// parallel, and a refused play does not hold up the others.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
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

// The first two plays, in the order given, that would write one host file
// (an output of each: the same path, the same file through links or two names
// of one file): the first play that shares a file with a later one, and the
// first of those later ones. Each output is resolved once, at most jobs at a
// time, each folder listing read once a thread.
std::optional<std::pair<std::size_t, std::size_t>> PlaysWritingOneFile(const std::vector<PlayRun>& runs, int jobs);

// Runs every play, at most jobs at a time (at least one), and fills each
// outcome. A file that is no play data file (its first line is not the tag) is
// refused before anything is created, as the play program's shell refuses it.
void AssessBatch(std::vector<PlayRun>& runs, int jobs, const BatchProgress& progress);
