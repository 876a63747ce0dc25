#pragma once
// The sums of the count-fractile searches in their own double arithmetic, at
// a small part of their cost.
//
// A search adds ProbNumEquals(0), ProbNumEquals(1), ... and stops where the
// sum first reaches its threshold; ProbNumEquals(m) sums BinomProb(K, m, x)
// over every number of accumulations K of every interval of the count
// histogram, weights the six intervals and adds them. Where a sum lies so
// near a threshold that only the searches' rounding decides, the replay
// forms those doubles as the searches do, addition by addition in their
// order, but evaluates only the terms that can change a rounded sum: for a
// given m, the terms of one interval rise and fall once over K (their
// logarithm is concave in K), so beyond a window around the largest ones
// they are bounded, and each either vanishes in the rounding (below half a
// unit in the last place of the sum it joins) or widens a range.
//
// Every value is a range [lo, hi] of doubles that holds the searches' own
// double: every operation of the searches is monotone in its operands, so
// the same operations on the low and on the high ends bound it. Where no
// skipped term can change a value, lo == hi and it is that value. Long
// blocks of counts are shared out to threads; each term depends on its count
// alone, so the results do not depend on their number.
#include <array>
#include <cstdint>
#include <vector>

#include "play/engine/assessment_records.h"

struct SumRange {
  double lo = 0, hi = 0;
  bool Settled() const { return lo == hi; }
};

// ProbNumEquals(m, counts, x) as a range, for 0 < x < 1 and counts that do
// not fall; lo == hi in nearly every case.
SumRange ProbNumEqualsRange(int m, const SevenCounts& counts, double x);

// A source of ProbNumEquals' ranges for one count: ProbNumEqualsRange (tests
// pass wider ones).
using TermRanges = SumRange (*)(int m, const SevenCounts& counts, double x);

// From this size on every replayed sum is settled. Below it a sum may stay a
// range: the ranges that terms near the smallest doubles bring are so narrow
// that they close once the sum grows past it.
constexpr double SettledFrom = 0x1p-900;

// The searches' terms ProbNumEquals(m) and cumulative sums for the counts
// m = 0 .. terms.size() - 1, as ranges.
struct ReplayedSums {
  TermRanges termRanges = ProbNumEqualsRange;
  std::vector<SumRange> terms, sums;
};

// Extends the replay to the count last, each sum settled from SettledFrom
// on: the searches' own double.
void ReplaySums(const SevenCounts& counts, double x, int last, ReplayedSums& r);

// Where the search for one of the five thresholds stops, as far as the sweep
// could tell: between first and last (inclusive), last = -1 where it cannot
// say.
struct Crossing {
  int first = 0, last = -1;
};

// F95 .. F05 into slots 1 to 5 as the searches find them, for 0 < x < 1,
// from the crossings the sweep left open (first == last where it settled
// one). Replays the sums up to the last open crossing, and settles every
// range that leaves a doubt with the searches' own ProbNumEquals, so the
// result is always theirs.
void SettleCrossings(const SevenCounts& counts, double x, const std::array<Crossing, 5>& crossings, SevenCounts& out);
