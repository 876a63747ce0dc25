// The variance of the unconditional play potential in four parts.
//
// With a = UncondPlayProb / CondPlayProb (MarginalPlayProb x ProbCondHC, the
// probability that the play is there at all), C = CondPlayMean and VU =
// CondPlayVar, the chain's last two steps give
//   CondBPlayMean = C / CondPlayProb,
//   CondBPlayVar = VU / CondPlayProb - (1 - CondPlayProb) CondBPlayMean^2,
//   UncondPlayVar = UncondPlayProb CondBPlayVar + (1 - UncondPlayProb) UncondPlayProb CondBPlayMean^2
//                 = a VU + a (1 - a) C^2,
// CondPlayProb cancelling. CondPlayParam gives VU = NumMean V + M^2 NumVar
// (M, V the size moments above the cutoff) and AccumParam NumVar =
// Scale^2 (P (1 - P) MeanN + P^2 VarN) (P the accumulation probability,
// MeanN and VarN the conditional number of accumulations). So
//   UncondPlayVar = a NumMean V                    the accumulation sizes
//                 + a M^2 Scale^2 P^2 VarN          the number of accumulations
//                 + a M^2 Scale^2 P (1 - P) MeanN   which accumulations are of the commodity
//                 + a (1 - a) C^2                   the play risk.
// Associated-dissolved gas and the NGL are fixed multiples of oil or
// nonassociated gas: the same formula on their own records gives their
// parts. The totals' size is a mixture of two sizes, whose variance V is the
// variance within the two (their own, weighted) plus that between them (from
// their means differing): the part between comes from which kind each
// accumulation is, so it joins the third part, and the size part keeps the
// part within.
#include "play/engine/variance_shares.h"

#include "play/engine/geologic_moments.h"

namespace {

VarianceShares SharesOf(const PlayInput& play, const CommodityResult& r, double sizeWithin, double sizeBetween) {
  const double a = play.MarginalPlayProb * play.ProbCondHC;
  const double p = r.AccumProb, scale = play.UnitFactor;
  const double mm = (r.SizeMean * r.SizeMean) * (scale * scale);
  VarianceShares shares;
  shares.AccumSize = a * r.NumMean * sizeWithin;
  shares.AccumNumber = a * mm * (p * p) * play.CondAccumVar;
  shares.AccumKind = a * (mm * (p * (1 - p)) * play.CondAccumMean + r.NumMean * sizeBetween);
  shares.PlayRisk = a * (1 - a) * (r.CondPlayMean * r.CondPlayMean);
  return shares;
}

// A total's parts: its size a mixture of part A's and part B's, weighted as
// the estimate weights them.
VarianceShares MixtureSharesOf(const PlayInput& play, const CommodityResult& total, const CommodityResult& a,
                               const CommodityResult& b) {
  double within = 0, between = 0;
  MixtureVarianceParts(a.AccumProb, b.AccumProb, b.SizeMean, b.SizeVar, a.SizeMean, a.SizeVar, within, between);
  return SharesOf(play, total, within, between);
}

}  // namespace

void PlayVarianceShares(const PlayInput& play, const CommodityResults& results, CommodityShares& shares) {
  for (Commodity k : {Oil, NaGas, AdGas, NglNa, NglAd}) shares[k] = SharesOf(play, results[k], results[k].SizeVar, 0);
  shares[TotalGas] = MixtureSharesOf(play, results[TotalGas], results[AdGas], results[NaGas]);
  shares[TotalNgl] = MixtureSharesOf(play, results[TotalNgl], results[NglAd], results[NglNa]);
}

double VarianceOf(const VarianceShares& shares) {
  double sum = 0;
  for (double part : PartsOf(shares)) sum += part;
  return sum;
}
