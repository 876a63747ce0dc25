#include "play/engine/play_potential.h"

#include <algorithm>
#include <cmath>

#include "common/platform/end/program_end.h"
#include "play/engine/geologic_moments.h"
#include "play/engine/num_fractile_sweep.h"

void VarMomentCutoff(const FractileSet& f, double& cutoff, double pcutoffValue, double& mean, double& variance,
                     double& sd) {
  if (pcutoffValue == 0) FatalError("Zero divisor \"PcutoffValue\" in VarMomentCutoff");
  if (cutoff < f[0]) cutoff = f[0];
  // With F100 = F95 the first interval is level: its probability sits at F100
  // itself, which no interval's half-open test at a cutoff of F100 takes in.
  // Every size then lies at or above the cutoff, so the moments are those of
  // the whole histogram.
  if (cutoff == f[0] && f[0] == f[1]) {
    VarMoments(f, mean, variance, sd);
    return;
  }
  for (int i = 1; i <= 6; ++i) {
    if (!(f[i - 1] <= cutoff && cutoff < f[i])) continue;
    // The part of interval i above the cutoff, then the whole intervals above it.
    const double w = (f[i] - cutoff) / (f[i] - f[i - 1]) * IntervalProbs[i - 1];
    double s1 = (cutoff + f[i]) * w;
    double s2 = (cutoff * cutoff + cutoff * f[i] + f[i] * f[i]) * w;
    for (int j = i + 1; j <= 6; ++j) {
      s1 += (f[j - 1] + f[j]) * IntervalProbs[j - 1];
      s2 += (f[j - 1] * f[j - 1] + f[j - 1] * f[j] + f[j] * f[j]) * IntervalProbs[j - 1];
    }
    mean = s1 / (2 * pcutoffValue);
    variance = MomentVariance(s2 / (3 * pcutoffValue), mean);
    if (variance < 0) FatalError("SQRT of negative Variance in VarMomentCutoff");
    sd = std::sqrt(variance);
    return;
  }
}

// Moments of a quantity that is present with chance p and otherwise 0: m = 10, v = 4, p = 0.5 give
// mean 5 and variance 2 + 25 = 27.
void CondBAccumParam(double m, double v, double p, double& mean, double& vz, double& sd) {
  mean = p * m;
  vz = p * v + (1 - p) * p * (m * m);
  if (vz < 0) FatalError("SQRT of negative VZ in CondBAccumParam");
  sd = std::sqrt(vz);
}

// Moments of a sum of a random number of independent terms: the first part is the spread of the
// terms, the second that of their number.
void CondPlayParam(double m, double v, double nm, double nv, double& mean, double& vu, double& sd) {
  mean = nm * m;
  vu = nm * v + (m * m) * nv;
  if (vu < 0) FatalError("SQRT of negative VU in CondPlayParam");
  sd = std::sqrt(vu);
}

// Undoes UncondPlayMoments: mean 5, variance 27 and p3 = 0.5 give back mean 10 and variance 54 -
// 50 = 4.
void CondBPlayMoments(double m, double v, double p3, double& mean, double& vv, double& sd) {
  if (p3 == 0) FatalError("Zero divisor P3 in CondBPlayMoments");
  mean = m / p3;
  vv = v / p3 - (1 - p3) * (mean * mean);
  if (vv < 0) FatalError("SQRT of negative VV in CondBPlayMoments");
  sd = std::sqrt(vv);
}

void UncondPlayMoments(double m, double v, double p, double& mean, double& vw, double& sd) {
  mean = p * m;
  vw = p * v + (1 - p) * p * (m * m);
  if (vw < 0) FatalError("SQRT of negative VW in UncondPlayMoments");
  sd = std::sqrt(vw);
}

// Starts again from count 0 for every threshold, but reuses the sums stored by earlier searches
// and appends only new ones.
std::int16_t NumFractileSearch(CountCumulation& cumulation, double threshold, int& counter,
                               AssessmentProgress& progress) {
  std::vector<double>& sums = cumulation.sums;
  if (sums.empty()) sums.push_back(ProbNumEquals(0, *cumulation.counts, cumulation.x));
  std::size_t n = 0;
  while (sums[n] < threshold) {
    ++n;
    ++counter;
    progress.ShowCounter(counter);
    if (n == sums.size())
      sums.push_back(sums[n - 1] + ProbNumEquals(static_cast<std::int16_t>(n), *cumulation.counts, cumulation.x));
  }
  return static_cast<std::int16_t>(n);
}

void StepwiseNumFractiles(const SevenCounts& counts, double x, SevenCounts& out, AssessmentProgress& progress) {
  CountCumulation cumulation{&counts, x, {}};
  int counter = 0;
  for (int s = 1; s <= 5; ++s) out[s] = NumFractileSearch(cumulation, NumCumProbs[s - 1], counter, progress);
}

// FindNumFractiles takes milliseconds where the searches can take a minute;
// it shows the counter once, on the value the searches end on (one step of
// every search for each count passed: the sum of the five fractiles). A
// probability outside 0 .. 1, which no play gives, is left to the searches.
void NumAccumFractiles(const SevenCounts& counts, double x, double scale, SevenCounts& out,
                       AssessmentProgress& progress, CountFractileMemo& memo) {
  if (x == 1) {
    out = counts;
    return;
  }
  if (x > 0 && x < 1) {
    const auto same = [&](const CountFractileMemo::Entry& e) { return e.counts == counts && e.x == x; };
    const auto found = std::find_if(memo.entries.begin(), memo.entries.end(), same);
    if (found != memo.entries.end()) {
      std::copy(found->fractiles.begin() + 1, found->fractiles.begin() + 6, out.begin() + 1);
    } else {
      FindNumFractiles(counts, x, out);
      memo.entries.push_back({counts, x, out});
    }
    const int counter = out[1] + out[2] + out[3] + out[4] + out[5];
    if (counter > 0) progress.ShowCounter(counter);
  } else {
    StepwiseNumFractiles(counts, x, out, progress);
  }
  for (int s = 1; s <= 5; ++s) out[s] = static_cast<std::int16_t>(std::lround(out[s] * scale));
}

double SumPowers(double x, std::int16_t a, std::int16_t b) {
  double s = 0;
  for (int k = a; k <= b; ++k) s += IntPower(1 - x, static_cast<std::int16_t>(k));
  return s;
}

// One minus the chance of no success, weighted over the intervals as in ProbNumEquals for n = 0.
double ProbAtLeastOne(const SevenCounts& counts, double x) {
  if (x == 1 && counts[0] != 0) return 1;
  double s = 0;
  for (int i = 0; i <= 5; ++i) {
    const double p = IntervalProbs[i];
    if (counts[i] == counts[i + 1]) {
      s += p * IntPower(1 - x, counts[i]);
    } else {
      const auto last = static_cast<std::int16_t>(counts[i + 1] - 1);
      const double width = counts[i + 1] - counts[i];
      s += p * (SumPowers(x, counts[i], last) / width);
    }
  }
  return 1 - s;
}
