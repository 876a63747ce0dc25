#include "montecarlo/play_simulation.h"

#include <algorithm>

#include "play/engine/geologic_moments.h"
#include "play/engine/play_potential.h"

namespace {

// The interval i of a fractile set whose exceedance probabilities hold e
// (ExceedProbs(i + 1) <= e <= ExceedProbs(i)), and e's place in it, from 0 at
// F(i) to 1 at F(i + 1).
int IntervalAtExceedance(double e, double& place) {
  int i = 0;
  while (i < 5 && e < ExceedProbs[i + 1]) ++i;
  place = (ExceedProbs[i] - e) / IntervalProbs[i];
  return i;
}

// What a simulation holds fixed: the switches, with the mean sizes above the
// cutoffs that fixed sizes take.
struct FixedParts {
  SimulationSwitches switches;
  double oilSize = 0, gasSize = 0;
};

// The mean size above the cutoff of a kind that has accumulations above it.
double MeanSizeAboveCutoff(const FractileSet& sizes, double cutoff, double exceedProb) {
  if (exceedProb == 0) return 0;
  double mean = 0, variance = 0, sd = 0;
  VarMomentCutoff(sizes, cutoff, exceedProb, mean, variance, sd);
  return mean;
}

FixedParts FixedPartsOf(const PlayInput& play, const SimulationSwitches& switches) {
  FixedParts fixed{switches};
  if (switches.FixedSizes) {
    fixed.oilSize = MeanSizeAboveCutoff(play.OilSize, play.OilCutoff, play.OilExceedProb);
    fixed.gasSize = MeanSizeAboveCutoff(play.GasSize, play.GasCutoff, play.GasExceedProb);
  }
  return fixed;
}

// One trial, its draws always in this order.
void SimulateTrial(const PlayInput& play, const FixedParts& fixed, Generator& g, PlayTrial& t) {
  // The play is present when each of the four play attributes is and, given
  // them, at least one accumulation is (ProbCondHC: the whole set of
  // accumulations is present or none is, as HCaccumMoments counts it). The
  // five are independent, so the play is present with MarginalPlayProb x
  // ProbCondHC, the factor by which the unconditional play probability
  // exceeds the conditional one.
  t.present = true;
  for (double p : {play.ProbSource, play.ProbTiming, play.ProbMigration, play.ProbFacies, play.ProbCondHC}) {
    const bool attribute = Uniform(g) < p;
    t.present = t.present && attribute;
  }
  // Given the play, the number of accumulations follows the count histogram
  // whose moments CondNumAccumMoments computes.
  const std::int32_t drawn = CountAtExceedance(play.NumAccum, Uniform(g));
  const std::int32_t accumulations = fixed.switches.FixedAccumulations.value_or(drawn);
  // Each accumulation independently: gas with ProbGas, else oil; then above
  // its kind's cutoff with the exceedance probability of the cutoff, its size
  // drawn from the size histogram above the cutoff (Pcutoff and
  // VarMomentCutoff). One uniform e does both: the accumulation is above the
  // cutoff when e < the exceedance probability, and its size is the one
  // exceeded with probability e. So the count of each kind is binomial given
  // the number of accumulations (AccumParam) and the sizes are independent of
  // it and of each other (CondPlayParam's random sum).
  std::int32_t oilCount = 0, gasCount = 0;
  double oilSum = 0, gasSum = 0;
  for (std::int32_t k = 0; k < accumulations; ++k) {
    const bool gas = Uniform(g) < play.ProbGas;
    const double e = Uniform(g);
    const bool fixedSize = fixed.switches.FixedSizes;
    if (gas && e < play.GasExceedProb) {
      ++gasCount;
      gasSum += fixedSize ? fixed.gasSize : SizeAtExceedance(play.GasSize, e);
    } else if (!gas && e < play.OilExceedProb) {
      ++oilCount;
      oilSum += fixedSize ? fixed.oilSize : SizeAtExceedance(play.OilSize, e);
    }
  }
  t.oilCount = static_cast<std::int16_t>(oilCount);
  t.gasCount = static_cast<std::int16_t>(gasCount);
  t.oilSum = oilSum;
  t.gasSum = gasSum;
}

}  // namespace

double RepeatedPotential(const PlayInput& play, Commodity k, double base) {
  // Associated-dissolved gas is the oil size times the gas/oil ratio; NGL
  // fixed ratios per 10^6 gas units.
  switch (k) {
    case AdGas: return play.GasOilRatio * base;
    case NglNa: return 0.001 * play.NglNaRatio * base;
    case NglAd: return 0.001 * play.NglAdRatio * (play.GasOilRatio * base);
    default: return base;
  }
}

Commodity OrderingOf(const PlayInput& play, Commodity k) {
  const bool oilRatio = play.GasOilRatio > 0;
  if (k == AdGas && oilRatio) return Oil;
  if (k == NglAd && oilRatio && play.NglAdRatio > 0) return Oil;
  if (k == NglNa && play.NglNaRatio > 0) return NaGas;
  return k;
}

CommodityDraw CommodityOfTrial(const PlayInput& play, const PlayTrial& t, Commodity k) {
  // Associated-dissolved gas is in every oil accumulation (also when the
  // ratio is 0: such a play holds accumulations of it, all of size 0, as its
  // probabilities say). Total gas: every accumulation above its cutoff is one
  // of the two kinds, with the associated-dissolved or the nonassociated gas
  // size (the mixture of GasAccumSizeMoments, weighted by the two
  // accumulation probabilities). A kind of gas with an NGL ratio of 0 holds
  // no NGL accumulations at all; total NGL is the mixture of the two.
  const std::int32_t nglNaCount = play.NglNaRatio != 0 ? t.gasCount : 0;
  const std::int32_t nglAdCount = play.NglAdRatio != 0 ? t.oilCount : 0;
  switch (k) {
    case Oil: return {t.oilCount, t.oilSum};
    case NaGas: return {t.gasCount, t.gasSum};
    case AdGas: return {t.oilCount, RepeatedPotential(play, AdGas, t.oilSum)};
    case TotalGas: return {t.oilCount + t.gasCount, RepeatedPotential(play, AdGas, t.oilSum) + t.gasSum};
    case NglNa: return {nglNaCount, RepeatedPotential(play, NglNa, t.gasSum)};
    case NglAd: return {nglAdCount, RepeatedPotential(play, NglAd, t.oilSum)};
    default:
      return {nglNaCount + nglAdCount,
              RepeatedPotential(play, NglNa, t.gasSum) + RepeatedPotential(play, NglAd, t.oilSum)};
  }
}

double SizeAtExceedance(const FractileSet& f, double e) {
  double place = 0;
  const int i = IntervalAtExceedance(e, place);
  return f[i] + place * (f[i + 1] - f[i]);
}

std::int32_t CountAtExceedance(const SevenCounts& n, double e) {
  double place = 0;
  const int i = IntervalAtExceedance(e, place);
  const std::int32_t low = n[i], width = n[i + 1] - n[i];
  if (width == 0) return low;
  return low + std::min(static_cast<std::int32_t>(place * width), width - 1);
}

std::vector<PlayTrial> SimulatePlay(const PlayInput& play, std::int64_t trials, std::uint64_t seed, int jobs,
                                    const SimulationSwitches& switches, const TrialsDone& done) {
  std::vector<PlayTrial> out(static_cast<std::size_t>(std::max<std::int64_t>(trials, 0)));
  const FixedParts fixed = FixedPartsOf(play, switches);
  ForEachBlock(
      trials, seed, jobs,
      [&](Generator& g, std::int64_t first, std::int64_t last) {
        for (std::int64_t i = first; i < last; ++i) SimulateTrial(play, fixed, g, out[static_cast<std::size_t>(i)]);
      },
      done);
  return out;
}
