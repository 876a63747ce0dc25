/*
 * Prepares a checked play for the estimates: it scales the inputs in place, resets the result
 * records, and derives the probabilities and then the cutoffs. Oil and nonassociated gas get their
 * probabilities from the play, and the other five are built from those two. It must run once per
 * play read, since a second run would scale the sizes, cutoffs and gas/oil ratio again.
 */
#include "common/numeric/finite_checks.h"
#include "common/numeric/formatting.h"
#include "play/engine/assessment.h"
#include "play/engine/play_potential.h"

namespace {

void CopyProbabilities(const CommodityResult& from, CommodityResult& to) {
  to.AccumProb = from.AccumProb;
  to.CondPlayProb = from.CondPlayProb;
  to.UncondPlayProb = from.UncondPlayProb;
}

// The probability of at least one accumulation of the commodity, and the
// unconditional play probability, from its accumulation probability.
void SetPlayProbabilities(const PlayInput& play, CommodityResult& r) {
  r.CondPlayProb = ProbAtLeastOne(play.NumAccum, r.AccumProb);
  r.UncondPlayProb = play.MarginalPlayProb * r.CondPlayProb * play.ProbCondHC;
}

void ScaleToSubplay(double pct, double& value) { value = value * pct / 100; }

// The cutoff of oil or nonassociated gas: none without the commodity, the
// accumulation cutoff, or that of the smallest number of accumulations when
// every accumulation holds the commodity.
double SingleCutoff(double p, double cutoff, double minAccum) {
  // The exact tests matter: a cutoff of 2 with at least 3 accumulations gives 6 at p = 1, but 2
  // for a p just below 1.
  if (p == 0) return 0;
  if (p == 1) return cutoff * minAccum;
  return cutoff;
}

}  // namespace

void CommoditySetup(PlayInput& play, CommodityResults& results) {
  // Cutoffs and sizes shrink by the same percentage, so the exceedance probabilities already held
  // in the play stay valid.
  ScaleToSubplay(play.SubplayPct, play.OilCutoff);
  ScaleToSubplay(play.SubplayPct, play.GasCutoff);
  play.MinAccum = play.NumAccum[0];
  for (double& size : play.OilSize) ScaleToSubplay(play.SubplayPct, size);
  for (double& size : play.GasSize) ScaleToSubplay(play.SubplayPct, size);
  play.UnitFactor = 1;
  play.GasOilRatio = play.GasOilRatio / 1000;

  // Starting from zeros matters because a skipped commodity is never filled in later.
  CommodityResult& oil = results[Oil] = CommodityResult{};
  oil.AccumProb = play.ProbOil * play.OilExceedProb;
  SetPlayProbabilities(play, oil);

  CommodityResult& naGas = results[NaGas] = CommodityResult{};
  naGas.AccumProb = play.ProbGas * play.GasExceedProb;
  SetPlayProbabilities(play, naGas);

  CommodityResult& adGas = results[AdGas] = CommodityResult{};
  CopyProbabilities(oil, adGas);

  CommodityResult& totalGas = results[TotalGas] = CommodityResult{};
  // Adding treats oil and nonassociated gas as exclusive: 0.6 * 0.5 + 0.4 * 0.25 gives 0.4.
  totalGas.AccumProb = oil.AccumProb + naGas.AccumProb;
  SetPlayProbabilities(play, totalGas);

  CommodityResult& nglNa = results[NglNa] = CommodityResult{};
  if (play.NglNaRatio != 0) CopyProbabilities(naGas, nglNa);

  CommodityResult& nglAd = results[NglAd] = CommodityResult{};
  if (play.NglAdRatio != 0) CopyProbabilities(adGas, nglAd);

  CommodityResult& totalNgl = results[TotalNgl] = CommodityResult{};
  if (play.NglNaRatio != 0 || play.NglAdRatio != 0) {
    // With both ratios set but no nonassociated gas, the last branch still fits, as the total gas
    // probability then equals oil's.
    if (play.NglNaRatio == 0 || totalGas.AccumProb == 0)
      CopyProbabilities(nglAd, totalNgl);
    else if (play.NglAdRatio == 0 || oil.AccumProb == 0)
      CopyProbabilities(nglNa, totalNgl);
    else
      CopyProbabilities(totalGas, totalNgl);
  }

  // Must follow the probabilities, because the cutoffs are chosen by which of oil and
  // nonassociated gas can occur.
  PlayPotentialCutoffs(play, results);
  for (int k = 0; k < CommodityCount; ++k)
    RequireFinite("CommoditySetup", CommodityNames[k], {{"PlayPotentialCutoff", results[k].PlayPotentialCutoff}});
}

void PlayPotentialCutoffs(const PlayInput& play, CommodityResults& results) {
  const double p0 = results[Oil].AccumProb, p1 = results[NaGas].AccumProb;
  const double cO = play.OilCutoff, cG = play.GasCutoff, n0 = play.MinAccum, g = play.GasOilRatio;
  const double rNA = play.NglNaRatio, rAD = play.NglAdRatio;
  auto cutoff = [&results](Commodity k) -> double& { return results[k].PlayPotentialCutoff; };

  cutoff(Oil) = SingleCutoff(p0, cO, n0);
  cutoff(NaGas) = SingleCutoff(p1, cG, n0);
  cutoff(AdGas) = g * cutoff(Oil);

  // With oil and gas both possible, the smaller of the two total cutoffs.
  if (p0 == 0 && p1 == 0)
    cutoff(TotalGas) = 0;
  else if (p1 == 0)
    cutoff(TotalGas) = cutoff(AdGas);
  else if (p0 == 0)
    cutoff(TotalGas) = cutoff(NaGas);
  else
    cutoff(TotalGas) = MinReal(g * cO * n0, cG * n0);

  cutoff(NglNa) = 0.001 * cutoff(NaGas) * rNA;
  cutoff(NglAd) = 0.001 * cutoff(AdGas) * rAD;

  // With both sources present the minimum is taken after the NGL ratios, so it may pick another
  // side than total gas did. For g 2, cO 1, cG 5, n0 3, rAD 10 and rNA 2, gas takes min(6, 15) = 6
  // from oil, while NGL takes min(0.06, 0.03) = 0.03 from nonassociated gas.
  const bool fromNaGas = p1 != 0 && rNA != 0, fromAdGas = p0 != 0 && rAD != 0;
  if (!fromNaGas && !fromAdGas)
    cutoff(TotalNgl) = 0;
  else if (!fromAdGas)
    cutoff(TotalNgl) = cutoff(NglNa);
  else if (!fromNaGas)
    cutoff(TotalNgl) = cutoff(NglAd);
  else
    cutoff(TotalNgl) = MinReal(0.001 * g * cO * n0 * rAD, 0.001 * cG * n0 * rNA);
}
