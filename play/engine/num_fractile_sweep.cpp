#include "play/engine/num_fractile_sweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "play/engine/count_probabilities.h"
#include "play/engine/geologic_moments.h"
#include "play/engine/search_replay.h"

// What the sweep computes. Let T(K, m) be the exact value of BinomProb's
// formula: C(K, m) x^m (1 - x)^(K - m) below 50 trials; from 50 trials on the
// same at m = 0 and m = K and Stirling's form S(K, m) in between. With c(K)
// the weight of K in the count histogram (IntervalProbs over the width of its
// interval, or the whole IntervalProbs of a single-count interval), the
// probability of count m is P(m) = sum over K of c(K) T(K, m), and the
// searches compare sum(n) = P(0) + ... + P(n) with the thresholds.
//
// The bounds, each against the exact values (u = 2^-53, one rounding):
// - BinomProb itself: every operation of its forms within one rounding, log
//   and exp within one unit in the last place. Below 50 trials the result
//   lies within (3K + 2) u of T, and IntPower's powers within (K + 30) u. In
//   Stirling's form the exponent is
//   0.5 log(K/(n 6.283185307179586 r)) + n log(K x/n) + r log(K (1 - x)/r)
//   with r = K - n; its error is at most u (3.03K + 5 (|n log(K x/n)| +
//   |r log(K (1 - x)/r)|) + 24), the first log being at most 11 in size.
//   As log y <= y - 1, the two large terms add up in size to at most
//   2 |n - K x| plus the size of their sum, and that sum is the logarithm of
//   the term less half the first log: at most -log T + 5.5 in size. So over
//   a row's window, where |n - K x| <= h and every term is at least t, the
//   terms lie within (3.03K + 5 (2h + D) + 40) u of T, D = -log t + 6.5
//   (RowTermError); anywhere they lie within (14K + 4000) u (the sum is
//   below 770 in size wherever the result is not below the smallest double).
//   Underflow adds at most 1e-300 a term.
// - The searches' sums: a rounded addition errs by at most u times its
//   result and at most the term it adds. So each interval's sum of a count's
//   terms errs by at most u times the sum for every term inside a window (no
//   more than the rows whose windows hold the count, its coverage) and the
//   terms outside; then six intervals are divided, weighted and added, and
//   sum(n) adds n + 1 values: relative errors of (coverage + 8) u and
//   (n + 1) u on sums of positive terms.
// - The sweep: terms from BinomProb as above, laid again every RelayRows
//   rows; each step from K to K + 1 multiplies by
//   (1 - x)(K + 1)/e(K) e(K - m)/(K - m + 1) within 15 u (StepError: six
//   roundings and two table values e within 4 u each); weights within 8 u;
//   each count sums one term per row that covers it, and the sums of counts
//   add up as in the searches.
// - The windows: every row of T is log-concave in m (Stirling's form has a
//   concave logarithm for 1 <= m <= K - 1, and the exact end terms keep the
//   ratios of neighbours falling), so beyond a window end of term t whose
//   ratio to its inner neighbour is q < 1 every further ratio is at most q,
//   and the terms there add up to at most t q / (1 - q).
// - The rows after an early end: for m < x (K + 1) the step factor is below 1
//   (e rises with its argument), so later rows hold no more below the window
//   than the row where the sweep ended.
// The sum of the two relative bounds on the sums, with a tenth for the
// roundings of the comparison, plus twice the tails, is the distance from a
// threshold beyond which the decision is certain.

namespace {

constexpr double Unit = 0x1p-53;  // u
// Below this K x / n could leave the normal doubles in BinomProb.
constexpr double SmallestX = 1e-250;
// The terms beyond each end of a window add up to at most this.
constexpr double TailLimit = 1e-13;
// Window ends below this would bring subnormal numbers into the sums.
constexpr double TinyLimit = 1e-270;
// Underflow in all the sums of either side, at most 1e-300 for each of fewer
// than 32768 x 32768 terms.
constexpr double UnderflowAllowance = 1e-280;
constexpr double StepError = 15 * Unit;
// The sums that reach this share of the rows' weights may pass the last
// threshold (Stirling's form makes a row's terms add up to a little over 1).
constexpr double LastThresholdWeight = 0.949;
constexpr int RowsPerStopCheck = 16;
// The window's terms are laid again from BinomProb after this many steps, so
// that the steps' roundings stay small.
constexpr int RelayRows = 1024;

// The relative error of a sum of k positive terms, or of k roundings.
double Gamma(double k) { return k * Unit / (1 - k * Unit); }

// The relative error of two steps with relative errors a and b.
double Compound(double a, double b) { return a + b + a * b; }

// e(k) = E(k + 1) / E(k), where E(k) = k! / (sqrt(2 pi k) k^k e^-k) is the
// ratio of k! to its Stirling approximation: e(k) = e (k / (k + 1))^(k + 1/2)
// = exp(-(y^2/3 + y^4/5 + y^6/7 + ...)) with y = 1/(2k + 1), a series of
// positive terms, computed within 4 u.
double StirlingStep(int k) {
  const double y2 = 1 / ((2.0 * k + 1) * (2.0 * k + 1));
  double power = y2, series = 0;
  for (int j = 1;; ++j) {
    const double term = power / (2 * j + 1);
    series += term;
    if (term < 1e-18 * series) break;
    power *= y2;
  }
  return std::exp(-series);
}

// The factors of the step from K to K + 1 trials: e(K), and e(r) / (r + 1)
// for r = K - m, the latter stored backwards so that one row's factors for
// rising counts lie in rising order.
struct StepTables {
  std::vector<double> step;      // step[k] = e(k)
  std::vector<double> restBack;  // restBack[MaxCount - r] = e(r) / (r + 1)
};

const StepTables& Tables() {
  static const StepTables tables = [] {
    StepTables t{std::vector<double>(MaxCount + 1), std::vector<double>(MaxCount + 1)};
    for (int k = 1; k <= MaxCount; ++k) {
      t.step[k] = StirlingStep(k);
      t.restBack[MaxCount - k] = t.step[k] / (k + 1);
    }
    return t;
  }();
  return tables;
}

// The weight of K trials in the count histogram.
double RowWeight(const SevenCounts& n, int k) {
  double c = 0;
  for (int i = 0; i <= 5; ++i) {
    if (n[i] == n[i + 1]) {
      if (k == n[i]) c += IntervalProbs[i];
    } else if (n[i] <= k && k < n[i + 1]) {
      c += IntervalProbs[i] / (n[i + 1] - n[i]);
    }
  }
  return c;
}

// Adds one row's terms, weighted, into the sums of their counts and turns
// them into the next row's. Written four counts at a time, which the compiler
// turns into vector operations, also of the wider kind where the processor
// has it (the same roundings either way).
__attribute__((target_clones("avx2", "default"))) void AddAndStepTerms(double* __restrict sums,
                                                                       double* __restrict terms,
                                                                       const double* __restrict factors, double weight,
                                                                       double common, int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const double t0 = terms[i], t1 = terms[i + 1], t2 = terms[i + 2], t3 = terms[i + 3];
    sums[i] += weight * t0;
    sums[i + 1] += weight * t1;
    sums[i + 2] += weight * t2;
    sums[i + 3] += weight * t3;
    terms[i] = t0 * (common * factors[i]);
    terms[i + 1] = t1 * (common * factors[i + 1]);
    terms[i + 2] = t2 * (common * factors[i + 2]);
    terms[i + 3] = t3 * (common * factors[i + 3]);
  }
  for (; i < count; ++i) {
    const double t = terms[i];
    sums[i] += weight * t;
    terms[i] = t * (common * factors[i]);
  }
}

struct Sweep {
  const SevenCounts& counts;
  double x;
  double miss;               // 1 - x
  int last;                  // the largest K of weight
  std::vector<double> row;   // row[m]: T(K, m) of the current K for lo <= m <= hi
  std::vector<double> prob;  // prob[m]: the rows added so far, weighted, for count m
  int lo = 0, hi = 0;
  int steps = 0;                                           // steps since the window was laid
  double weightDone = 0;                                   // the weights of the rows added
  double tails = 0;                                        // bound on the weighted terms outside the windows
  double skipped = 0;                                      // bound on what the rows not added hold below end
  int end = last + 1;                                      // prob[m] for m < end takes every row
  bool tiny = false;                                       // a window end fell below TinyLimit
  int maxSteps = 0;                                        // the most steps any added row was from its laying
  double termError = 0;                                    // the largest RowTermError of the added rows
  std::vector<int> coverage = std::vector<int>(last + 2);  // + 1 at each row's window start, - 1 after its end
};

// The largest K of weight: N(6) only as a single-count interval.
int LastRow(const SevenCounts& counts) { return counts[5] == counts[6] ? counts[6] : counts[6] - 1; }

Sweep StartSweep(const SevenCounts& counts, double x) {
  const int last = LastRow(counts);
  return Sweep{counts, x, 1 - x, last, std::vector<double>(last + 1), std::vector<double>(last + 1)};
}

// T(k, m) as BinomProb computes it.
double Term(const Sweep& s, int k, int m) {
  return BinomProb(static_cast<std::int16_t>(k), static_cast<std::int16_t>(m), s.x);
}

// The row adds into the counts lo .. hi.
void Cover(Sweep& s, int lo, int hi) {
  ++s.coverage[static_cast<std::size_t>(lo)];
  --s.coverage[static_cast<std::size_t>(hi) + 1];
}

void AddExactRows(Sweep& s) {
  for (int k = s.counts[0]; k <= std::min(s.last, StirlingTrials - 1); ++k) {
    const double c = RowWeight(s.counts, k);
    for (int m = 0; m <= k; ++m) s.prob[m] += c * Term(s, k, m);
    Cover(s, 0, k);
    s.termError = std::max(s.termError, (3.0 * k + 2) * Unit);
    s.weightDone += c;
  }
}

// A bound on the terms beyond a window end of term t whose inner neighbour is
// inner: the ratio q = t / inner bounds every further ratio, so they add up to
// at most t q / (1 - q), here with room for the rounding of both terms; none
// while q is near 1.
double TailBeyond(double t, double inner) {
  const double q = t / inner;
  return q <= 0.999 ? 1.01 * t * q / (1 - q) : HUGE_VAL;
}

double LowTail(const Sweep& s) { return s.lo > 0 ? TailBeyond(s.row[s.lo], s.row[s.lo + 1]) : 0; }
double HighTail(const Sweep& s, int k) { return s.hi < k ? TailBeyond(s.row[s.hi], s.row[s.hi - 1]) : 0; }

// Widens the window of row k until the terms beyond both ends are certainly
// negligible, and narrows it from below where the lowest terms became so.
void FitWindow(Sweep& s, int k) {
  std::vector<double>& t = s.row;
  auto lowEnds = [&](int m) { return m == 0 || (m < s.hi && TailBeyond(t[m], t[m + 1]) <= TailLimit); };
  auto highEnds = [&](int m) { return m == k || (m > s.lo && TailBeyond(t[m], t[m - 1]) <= TailLimit); };
  while (!highEnds(s.hi)) {
    ++s.hi;
    t[s.hi] = Term(s, k, s.hi);
  }
  while (!lowEnds(s.lo)) {
    --s.lo;
    t[s.lo] = Term(s, k, s.lo);
  }
  while (s.lo + 1 < s.hi && lowEnds(s.lo + 1)) ++s.lo;
  if ((s.lo > 0 && t[s.lo] < TinyLimit) || (s.hi < k && t[s.hi] < TinyLimit)) s.tiny = true;
}

// A new window for row k from the term at its mode.
void LayWindow(Sweep& s, int k) {
  s.lo = s.hi = std::min(k, static_cast<int>((k + 1) * s.x));
  s.row[s.lo] = Term(s, k, s.lo);
  s.steps = 0;
  FitWindow(s, k);
}

// Adds row k, weighted by c, and turns the window into that of row k + 1.
void AddAndStepRow(Sweep& s, int k, double c) {
  const StepTables& tables = Tables();
  std::vector<double>& t = s.row;
  int first = s.lo;
  if (first == 0) {
    s.prob[0] += c * t[0];
    t[0] *= s.miss;
    first = 1;
  }
  const int stop = std::min(s.hi, k - 1);
  if (first <= stop)
    AddAndStepTerms(&s.prob[first], &t[first], &tables.restBack[MaxCount - k + first], c,
                    s.miss * (k + 1) / tables.step[k], stop - first + 1);
  if (s.hi == k) {
    s.prob[k] += c * t[k];
    t[k] = Term(s, k + 1, k);  // all k trials: now one of k + 1 missed
  }
  ++s.steps;
  FitWindow(s, k + 1);
}

// After row k: whether the sums below its window already pass the last
// threshold with room to spare, so that no later row can change a decision.
bool PassedLastThreshold(Sweep& s, int k) {
  if (s.weightDone < LastThresholdWeight || k % RowsPerStopCheck != 0) return false;
  if (s.lo > static_cast<int>((k + 1) * s.x)) return false;
  double below = 0;
  for (int m = 0; m < s.lo; ++m) below += s.prob[m];
  if (below < NumCumProbs[4] + 1e-6) return false;
  s.end = s.lo;
  s.skipped = LowTail(s);
  return true;
}

// The bound on BinomProb's error over row k's window (see the top).
double RowTermError(const Sweep& s, int k) {
  const int first = std::max(s.lo, 1), last = std::min(s.hi, k - 1);  // the Stirling terms
  if (first > last) return (k + 30.0) * Unit;
  const double mean = k * s.x;
  const double h = std::max(std::abs(first - mean), std::abs(last - mean)) + 1;
  const double least = std::min(s.row[first], s.row[last]);
  const double d = (least > 1e-300 ? -std::log(least) + 0.01 : 770) + 6.5;
  return Unit * (3.03 * k + 5 * (2 * h + d) + 40);
}

// Lays row k's window again from BinomProb.
void Relay(Sweep& s, int k) {
  for (int m = s.lo; m <= s.hi; ++m) s.row[m] = Term(s, k, m);
  s.steps = 0;
}

void AddStirlingRows(Sweep& s) {
  const int first = std::max<int>(s.counts[0], StirlingTrials);
  if (first > s.last) return;
  LayWindow(s, first);
  for (int k = first;; ++k) {
    if (s.steps >= RelayRows) Relay(s, k);
    const double c = RowWeight(s.counts, k);
    s.tails += c * (LowTail(s) + HighTail(s, k));
    s.weightDone += c;
    if (PassedLastThreshold(s, k)) return;  // row k adds nothing below its window
    s.maxSteps = std::max(s.maxSteps, s.steps);
    s.termError = std::max(s.termError, RowTermError(s, k));
    Cover(s, s.lo, s.hi);
    if (k == s.last) {
      for (int m = s.lo; m <= s.hi; ++m) s.prob[m] += c * s.row[m];
      return;
    }
    AddAndStepRow(s, k, c);
    if (s.tiny) return;
  }
}

// The most rows that add into any count below end.
int MostCoverage(const Sweep& s) {
  int most = 0, covered = 0;
  for (int m = 0; m < s.end; ++m) most = std::max(most, covered += s.coverage[static_cast<std::size_t>(m)]);
  return most;
}

// The sums of the counts below end, and the bound on their distance from the
// searches' sums.
void FinishSums(const Sweep& s, SweptSums& swept) {
  const double coverage = MostCoverage(s);
  const double termError = Compound(s.termError, std::expm1(s.maxSteps * std::log1p(StepError)));
  const double sweepError = Compound(Compound(termError, Gamma(8)), Compound(Gamma(coverage), Gamma(s.end + 1)));
  const double searchError = Compound(Compound(s.termError, Gamma(coverage + 8)), Gamma(s.end + 1));
  const double missing = s.tails + s.skipped;
  swept.relative = 1.1 * (sweepError + searchError);
  swept.absolute = 2 * ((sweepError + searchError + 1) * missing + UnderflowAllowance);
  swept.sums.resize(static_cast<std::size_t>(s.end));
  double sum = 0;
  for (int n = 0; n < s.end; ++n) swept.sums[static_cast<std::size_t>(n)] = sum += s.prob[n];
}

bool Sweepable(const SevenCounts& counts, double x) {
  if (!(x >= SmallestX && x < 1) || counts[0] < 1) return false;
  for (int i = 0; i < 6; ++i)
    if (counts[i + 1] < counts[i]) return false;
  return true;
}

}  // namespace

bool SweepCountSums(const SevenCounts& counts, double x, SweptSums& swept) {
  if (!Sweepable(counts, x)) return false;
  Sweep s = StartSweep(counts, x);
  AddExactRows(s);
  AddStirlingRows(s);
  if (s.tiny) return false;
  FinishSums(s, swept);
  return true;
}

namespace {

// Where each search can stop, by the swept sums and their bound: not before
// the first count whose sum may reach the threshold, not after the first
// whose sum surely does.
std::array<Crossing, 5> SweptCrossings(const SweptSums& swept) {
  auto bound = [&](double sum) { return swept.relative * sum + swept.absolute; };
  std::array<Crossing, 5> crossings{};
  for (std::size_t s = 0; s < crossings.size(); ++s) {
    const double threshold = NumCumProbs[s];
    Crossing& c = crossings[s];
    c.first = static_cast<int>(swept.sums.size());
    for (std::size_t n = 0; n < swept.sums.size(); ++n) {
      const double sum = swept.sums[n];
      if (c.first == static_cast<int>(swept.sums.size()) && sum + bound(sum) >= threshold)
        c.first = static_cast<int>(n);
      if (sum - bound(sum) >= threshold) {
        c.last = static_cast<int>(n);
        break;
      }
    }
  }
  return crossings;
}

}  // namespace

bool SweepNumFractiles(const SevenCounts& counts, double x, SevenCounts& out) {
  SweptSums swept;
  if (!SweepCountSums(counts, x, swept)) return false;
  const std::array<Crossing, 5> crossings = SweptCrossings(swept);
  for (const Crossing& c : crossings)
    if (c.first != c.last) return false;
  for (std::size_t s = 0; s < crossings.size(); ++s) out[s + 1] = static_cast<std::int16_t>(crossings[s].first);
  return true;
}

void FindNumFractiles(const SevenCounts& counts, double x, SevenCounts& out) {
  std::array<Crossing, 5> crossings{};
  SweptSums swept;
  if (SweepCountSums(counts, x, swept)) crossings = SweptCrossings(swept);
  SettleCrossings(counts, x, crossings, out);
}
