#pragma once
// The count fractiles in one sweep over the numbers of accumulations of the
// play, with the decisions of the step-by-step searches.
//
// The searches add ProbNumEquals(0), ProbNumEquals(1), ... and stop where the
// sum first reaches a threshold; each step sums BinomProb over every count of
// accumulations of every interval. The sweep turns the double sum round: for
// each number of accumulations K of the play it adds that row's binomial
// probabilities, weighted by its share of the count histogram, into the
// probability of every count of the commodity. Only a window of counts around
// K x carries weight, and one row follows from the one before by a single
// multiplication per count. The sweep carries a rigorous bound on how far its
// sums can lie from those of the searches; where a sum lies within that bound
// of a threshold it leaves the decision to the searches' own sums, replayed
// for the counts that decide (search_replay.h).
#include <vector>

#include "play/engine/assessment_records.h"

// The sums of the searches as the sweep finds them: sums[n] is the
// probability of a count of at most n, as far as the sweep took every row
// into account, and lies within relative * sums[n] + absolute of the sum the
// searches form for n.
struct SweptSums {
  std::vector<double> sums;
  double relative = 0, absolute = 0;
};

// False, with swept untouched, for counts that are not positive and
// non-decreasing, for x outside [1e-250, 1), and where the sweep would meet
// numbers too small for its bounds.
bool SweepCountSums(const SevenCounts& counts, double x, SweptSums& swept);

// F95 .. F05 of the commodity's count into slots 1 to 5 (the other slots
// untouched), exactly as NumFractileSearch finds them, and true. False, with
// out untouched, when the sweep cannot vouch for that: where SweepCountSums
// gives up, or where a sum lies within its bound of a threshold.
bool SweepNumFractiles(const SevenCounts& counts, double x, SevenCounts& out);

// F95 .. F05 of the commodity's count into slots 1 to 5 (the other slots
// untouched), exactly as NumFractileSearch finds them, for 0 < x < 1: from
// the sweep where its bound settles a threshold, from the searches' own
// arithmetic replayed for the counts that decide elsewhere.
void FindNumFractiles(const SevenCounts& counts, double x, SevenCounts& out);
