#include "play/engine/search_replay.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "play/engine/count_probabilities.h"
#include "play/engine/geologic_moments.h"

// The bounds. Let T(K, m) be the exact value of BinomProb's formula (its
// Stirling form from 50 trials, with the double 1 - x). BinomProb lies
// within (14K + 4000) u of T (u = 2^-53; the sweep derives it), or within
// an absolute Tiny where its result is near the smallest doubles.
//
// For m >= 1 the Stirling terms of one m, K >= 50 and K > m, have
// log T(K, m) = (K + 1/2) log K - (r + 1/2) log r + r log(1 - x) + c(m) with
// r = K - m; its slope g(K) = log(K / r) + 1/(2K) - 1/(2r) + log(1 - x)
// falls with K (its derivative is -(1/r - 1/K)(1 - (1/r + 1/K)/2) < 0), so
// the terms rise while g > 0 and fall once g < 0. Beyond a window end b
// where g(b) < 0 every term is below T(b, m); before a window end a where
// g(a) > 0 each term is at most exp(-g(a)) times the next, so the terms
// there add up to at most T(a, m) q / (1 - q) with q = exp(-g(a)). g is
// computed within SlopeMargin.
//
// The searches' roundings: a positive term below half a unit in the last
// place of a sum leaves it unchanged (round to nearest), and a sum of k
// positive terms from a start s lies between s and (s + their sum)(1 + u)^k.

namespace {

constexpr double Unit = 0x1p-53;
// An absolute allowance on every term's bounds, for results near or below
// the smallest normal double.
constexpr double Tiny = 0x1p-1020;
constexpr double SlopeMargin = 1e-12;
// The window ends where a skipped term vanishes in the rounding of the
// window's sum with room to spare (after it), and where the terms before it
// are so small against that sum that the two ends of the range meet.
constexpr double SuffixShare = 0x1p-56;
constexpr double PrefixShare = 0x1p-72;
// An interval whose weighted sum is at most this share of the largest
// weighted term, or whose sum is at most TinySum, is not summed term by term.
constexpr double NegligibleShare = 0x1p-66;
constexpr double TinySum = 0x1p-1000;

double TermError(int k) { return Unit * (14.0 * std::max(k, 0) + 4000); }
double Gamma(double k) { return k * Unit / (1 - k * Unit); }

// Bounds between a computed term of K trials and the exact value T.
double ExactAtMost(double term, int k) { return (term + Tiny) * (1 + 3 * TermError(k)); }
double ComputedAtMost(double exact, int k) { return exact * (1 + 2 * TermError(k)) + Tiny; }

// A double above v, with room for the few roundings that formed v.
double Above(double v) { return std::nextafter(v * (1 + 0x1p-40), HUGE_VAL); }

// A positive term below this leaves the sum s unchanged.
double HalfUlp(double s) { return (std::nextafter(s, HUGE_VAL) - s) / 2; }

double Term(int k, int m, double x) { return BinomProb(static_cast<std::int16_t>(k), static_cast<std::int16_t>(m), x); }

struct Row {
  int m;
  double x, logMiss;
};

double Slope(const Row& row, int k) {
  const double r = k - row.m;
  return std::log(k / r) + 0.5 / k - 0.5 / r + row.logMiss;
}

// The terms of a window [lo, hi] of K: below the start (nearest first) and
// from the start up.
struct Window {
  std::vector<double> below, above;
  int lo = 0, hi = 0;
  double sum = 0;
};

// A bound on the terms K = first .. window.lo - 1 together, and on the
// largest of them, where they rise into the window; false where they are
// not yet known to rise.
bool PrefixBound(const Row& row, const Window& w, int first, double& together, double& largest) {
  const double t = w.below.empty() ? w.above.front() : w.below.back();
  const double g = Slope(row, w.lo) - SlopeMargin;
  if (!(g > 0)) return false;
  const double q = std::exp(-g), exact = ExactAtMost(t, w.lo);
  together = ComputedAtMost(exact * q / (1 - q), w.lo) + (w.lo - first) * Tiny;
  largest = ComputedAtMost(exact * q, w.lo);
  return true;
}

// Every term after window.hi up to last, where they fall from the window;
// HUGE_VAL where they are not yet known to fall.
double SuffixLargest(const Row& row, const Window& w, int last) {
  if (!(Slope(row, w.hi) < -SlopeMargin)) return HUGE_VAL;
  return ComputedAtMost(ExactAtMost(w.above.back(), w.hi), last);
}

// One interval's terms for one m: the exact sum of the terms before the
// Stirling ones, the Stirling ones' trials first .. last (none where first >
// last), the term at the window's start and a bound on every Stirling term.
struct IntervalTerms {
  int first = 0, last = -1;
  double special = 0;
  int peak = 0;
  double peakTerm = 0, largest = 0;
};

// The start of the window: the term nearest the largest one, and by the
// tangent of the concave logarithm there, log T(K) <= log T(peak) + g(peak)
// (K - peak), a bound on every term.
void FindPeak(const Row& row, IntervalTerms& part) {
  const double peak =
      std::clamp(std::floor(row.m / row.x), static_cast<double>(part.first), static_cast<double>(part.last));
  part.peak = static_cast<int>(peak);
  part.peakTerm = Term(part.peak, row.m, row.x);
  const double g = Slope(row, part.peak);
  const double rise =
      std::max(g * (part.last - part.peak), g * (part.first - part.peak)) + SlopeMargin * (part.last - part.first);
  part.largest = ComputedAtMost(ExactAtMost(part.peakTerm, part.peak) * std::exp(rise), part.last);
}

IntervalTerms SplitInterval(const Row& row, int first, int last) {
  IntervalTerms part;
  const int start = std::max(first, row.m);
  // All K trials of the commodity, and the exact form below 50 trials.
  const int stirling = std::max({start, row.m + 1, StirlingTrials});
  for (int k = start; k <= std::min(stirling - 1, last); ++k) part.special += Term(k, row.m, row.x);
  part.first = stirling;
  part.last = last;
  if (part.first <= part.last) FindPeak(row, part);
  return part;
}

// A bound on the interval's sum as the searches form it.
double SumAtMost(const IntervalTerms& part) {
  if (part.first > part.last) return part.special;
  const int count = part.last - part.first + 1;
  return Above((part.special + count * part.largest) * (1 + Gamma(count + 1)));
}

// The Stirling terms of one m, from a window grown from the peak until what
// lies beyond it is bounded; the sum continues from the special terms.
SumRange WindowSumRange(const Row& row, const IntervalTerms& part, Window& w) {
  const int first = part.first, last = part.last;
  w.below.clear();
  w.above.clear();
  w.lo = w.hi = part.peak;
  w.above.push_back(part.peakTerm);
  w.sum = part.peakTerm;
  while (w.hi < last) {
    const double t = w.above.back();
    if (ComputedAtMost(ExactAtMost(t, w.hi), last) <= SuffixShare * w.sum && SuffixLargest(row, w, last) != HUGE_VAL)
      break;
    w.above.push_back(Term(++w.hi, row.m, row.x));
    w.sum += w.above.back();
  }
  double together = 0, largest = 0;
  while (w.lo > first) {
    const double t = w.below.empty() ? w.above.front() : w.below.back();
    if (ExactAtMost(t, w.lo) <= SuffixShare * w.sum && PrefixBound(row, w, first, together, largest) &&
        together <= PrefixShare * w.sum)
      break;
    w.below.push_back(Term(--w.lo, row.m, row.x));
    w.sum += w.below.back();
  }
  SumRange s{part.special, part.special};
  if (w.lo > first) {
    PrefixBound(row, w, first, together, largest);
    if (!(part.special > 0 && largest < HalfUlp(part.special)))
      s.hi = Above((part.special + together) * (1 + Gamma(w.lo - first + 1)));
  }
  std::reverse(w.below.begin(), w.below.end());  // now in the searches' order
  for (double t : w.below) {
    s.lo += t;
    s.hi += t;
  }
  for (double t : w.above) {
    s.lo += t;
    s.hi += t;
  }
  if (w.hi < last) {
    const double suffix = SuffixLargest(row, w, last);
    if (!(suffix < HalfUlp(s.lo))) s.hi = Above((s.hi + suffix * (last - w.hi)) * (1 + Gamma(last - w.hi + 1)));
  }
  return s;
}

// The sum of the terms IntPower(1 - x, K), K = first .. last, as
// SumBinomProb forms it for count 0: they fall with K, so the sum is exact
// once the next term vanishes in its rounding.
double NoneSum(const Row& row, int first, int last) {
  double s = 0;
  for (int k = first; k <= last; ++k) {
    const double t = Term(k, 0, row.x);
    s += t;
    if (k > 0 && k < last && ComputedAtMost(ExactAtMost(t, k), last) < HalfUlp(s)) break;
  }
  return s;
}

}  // namespace

// The interval of the largest term decides which others are too small to
// matter: those whose whole sum, weighted, lies far below half a unit in the
// last place of its weighted term enter as a range. For count 0 every
// interval's sum is formed exactly.
SumRange ProbNumEqualsRange(int m, const SevenCounts& counts, double x) {
  const Row row{m, x, std::log(1 - x)};
  Window window;
  std::array<IntervalTerms, 6> parts;
  double largest = 0;  // the largest weighted term, at least
  for (int i = 0; i <= 5; ++i) {
    const double p = IntervalProbs[i];
    if (counts[i] == counts[i + 1]) {
      largest = std::max(largest, p * Term(counts[i], m, x));
    } else if (m > 0) {
      parts[i] = SplitInterval(row, counts[i], counts[i + 1] - 1);
      const double width = counts[i + 1] - counts[i];
      largest = std::max(largest, p * (std::max(parts[i].special, parts[i].peakTerm) / width));
    }
  }
  SumRange s;
  for (int i = 0; i <= 5; ++i) {
    const double p = IntervalProbs[i];
    const double width = counts[i + 1] - counts[i];
    SumRange sum;
    if (counts[i] == counts[i + 1]) {
      const double c = p * Term(counts[i], m, x);
      s.lo += c;
      s.hi += c;
      continue;
    } else if (m == 0) {
      sum.lo = sum.hi = NoneSum(row, counts[i], counts[i + 1] - 1);
    } else if (parts[i].first > parts[i].last) {
      sum.lo = sum.hi = parts[i].special;
    } else {
      const double atMost = SumAtMost(parts[i]);
      if (p * (atMost / width) <= NegligibleShare * largest || atMost <= TinySum) {
        sum.lo = parts[i].special;
        sum.hi = parts[i].special > 0 && parts[i].largest < HalfUlp(parts[i].special) ? parts[i].special : atMost;
      } else {
        sum = WindowSumRange(row, parts[i], window);
      }
    }
    s.lo += p * (sum.lo / width);
    s.hi += p * (sum.hi / width);
  }
  return s;
}

namespace {

// The term ranges of a block of at least this many counts are shared out to
// threads, BlockCounts counts at a time; each is a function of its count
// alone, so the result is the same on any number of threads.
constexpr int ThreadedBlock = 512;
constexpr int BlockCounts = 16;
constexpr unsigned MostThreads = 8;

std::vector<SumRange> BlockTermRanges(TermRanges ranges, const SevenCounts& counts, double x, int first, int last) {
  std::vector<SumRange> block(static_cast<std::size_t>(std::max(last - first + 1, 0)));
  std::atomic<int> next{first};
  auto work = [&] {
    for (int from; (from = next.fetch_add(BlockCounts)) <= last;)
      for (int m = from; m <= std::min(last, from + BlockCounts - 1); ++m)
        block[static_cast<std::size_t>(m - first)] = ranges(m, counts, x);
  };
  const unsigned threads =
      block.size() >= ThreadedBlock ? std::clamp(std::thread::hardware_concurrency(), 1u, MostThreads) : 1;
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  return block;
}

void AddTerm(ReplayedSums& r, SumRange term) {
  const SumRange before = r.sums.empty() ? SumRange{} : r.sums.back();
  r.terms.push_back(term);
  r.sums.push_back({before.lo + term.lo, before.hi + term.hi});
}

SumRange ExactTerm(const SevenCounts& counts, double x, std::size_t m) {
  const double term = ProbNumEquals(static_cast<std::int16_t>(m), counts, x);
  return {term, term};
}

// Settles the last sum: with the searches' own ProbNumEquals for every
// unsettled term after the last settled sum.
void SettleLastSum(const SevenCounts& counts, double x, ReplayedSums& r) {
  std::size_t from = r.sums.size() - 1;
  while (from > 0 && !r.sums[from - 1].Settled()) --from;
  const std::vector<SumRange> terms(r.terms.begin() + static_cast<std::ptrdiff_t>(from), r.terms.end());
  r.terms.resize(from);
  r.sums.resize(from);
  for (std::size_t j = 0; j < terms.size(); ++j)
    AddTerm(r, terms[j].Settled() ? terms[j] : ExactTerm(counts, x, from + j));
}

}  // namespace

// Where the two ends of a term's range round to different sums, the
// searches' own ProbNumEquals settles the term (and, where that is not
// enough, those before it).
void ReplaySums(const SevenCounts& counts, double x, int last, ReplayedSums& r) {
  const int first = static_cast<int>(r.terms.size());
  const std::vector<SumRange> block = BlockTermRanges(r.termRanges, counts, x, first, last);
  for (std::size_t m = r.terms.size(); static_cast<int>(m) <= last; ++m) {
    const SumRange term = block[m - static_cast<std::size_t>(first)];
    AddTerm(r, term);
    if (r.sums.back().Settled() || r.sums.back().hi < SettledFrom) continue;
    if (!term.Settled()) {
      r.terms.pop_back();
      r.sums.pop_back();
      AddTerm(r, ExactTerm(counts, x, m));
    }
    if (!r.sums.back().Settled()) SettleLastSum(counts, x, r);
  }
}

void SettleCrossings(const SevenCounts& counts, double x, const std::array<Crossing, 5>& crossings, SevenCounts& out) {
  ReplayedSums r;
  std::size_t n = 0;
  for (std::size_t s = 0; s < crossings.size(); ++s) {
    const Crossing& crossing = crossings[s];
    if (crossing.first == crossing.last) {
      out[s + 1] = static_cast<std::int16_t>(crossing.first);
      continue;
    }
    // The first count whose sum is not below the threshold, as the search
    // stops (every sum that can reach a threshold is settled), from where
    // the search before it stopped; the sweep found that the sum of
    // crossing.last surely reaches it.
    const double threshold = NumCumProbs[s];
    const int limit = crossing.last >= 0 ? crossing.last : MaxCount;
    // The sums below crossing.first surely stay below the threshold: they
    // are replayed in one block with the first candidates.
    for (;; ++n) {
      if (n >= r.sums.size())
        ReplaySums(counts, x, std::min(limit, std::max(static_cast<int>(n), crossing.first) + 63), r);
      if (static_cast<int>(n) >= limit || !(r.sums[n].lo < threshold)) break;
    }
    out[s + 1] = static_cast<std::int16_t>(n);
  }
}
