#include <cmath>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/numeric/finite_checks.h"
#include "common/numeric/lognormal.h"
#include "play/engine/assessment.h"
#include "play/engine/geologic_moments.h"
#include "play/engine/play_potential.h"

namespace {

// The five reported fractiles F95 .. F05 of a set.
std::span<const double> ReportedFractiles(const FractileSet& fractiles) { return std::span(fractiles).subspan(1, 5); }

// From the commodity's size above the cutoff to its play potential: the
// moments, the lognormal fit shifted by the play potential cutoff, the count
// fractiles on the Y answer, and the fractiles of the (B) and the
// unconditional play potential. Each step's results must be finite numbers;
// the counts of accumulations and the probabilities always are.
void PlayPotentialChain(const PlayInput& play, char choice, std::string_view commodity, CommodityResult& r,
                        AssessmentProgress& progress, CountFractileMemo& memo) {
  const auto finite = [commodity](std::string_view procedure, std::initializer_list<Quantity> quantities) {
    RequireFinite(procedure, commodity, quantities);
  };
  CondBAccumParam(r.SizeMean, r.SizeVar, r.AccumProb, r.CondBAccumMean, r.CondBAccumVar, r.CondBAccumSD);
  finite("CondBAccumParam",
         {{"CondBAccumMean", r.CondBAccumMean}, {"CondBAccumVar", r.CondBAccumVar}, {"CondBAccumSD", r.CondBAccumSD}});
  AccumParam(play.CondAccumMean, play.CondAccumVar, r.AccumProb, play.UnitFactor, r.NumMean, r.NumVar, r.NumSD);
  CondPlayParam(r.SizeMean, r.SizeVar, r.NumMean, r.NumVar, r.CondPlayMean, r.CondPlayVar, r.CondPlaySD);
  finite("CondPlayParam",
         {{"CondPlayMean", r.CondPlayMean}, {"CondPlayVar", r.CondPlayVar}, {"CondPlaySD", r.CondPlaySD}});
  CondBPlayMoments(r.CondPlayMean, r.CondPlayVar, r.CondPlayProb, r.CondBPlayMean, r.CondBPlayVar, r.CondBPlaySD);
  finite("CondBPlayMoments",
         {{"CondBPlayMean", r.CondBPlayMean}, {"CondBPlayVar", r.CondBPlayVar}, {"CondBPlaySD", r.CondBPlaySD}});
  LognormParam(r.CondBPlayMean, r.CondBPlayVar, r.PlayPotentialCutoff, r.LnMu, r.LnSigma);
  finite("LognormParam", {{"LnSigma", r.LnSigma}, {"LnMu", r.LnMu}});
  UncondPlayMoments(r.CondBPlayMean, r.CondBPlayVar, r.UncondPlayProb, r.UncondPlayMean, r.UncondPlayVar,
                    r.UncondPlaySD);
  finite("UncondPlayMoments",
         {{"UncondPlayMean", r.UncondPlayMean}, {"UncondPlayVar", r.UncondPlayVar}, {"UncondPlaySD", r.UncondPlaySD}});
  if (choice == 'Y') NumAccumFractiles(play.NumAccum, r.AccumProb, play.UnitFactor, r.NumFractiles, progress, memo);
  LognormFractiles(r.LnMu, r.LnSigma, 1, r.PlayPotentialCutoff, r.CondBFractiles);
  RequireFinite("LognormFractiles", commodity, "CondBFractiles", ReportedFractiles(r.CondBFractiles));
  LognormFractiles(r.LnMu, r.LnSigma, r.UncondPlayProb, r.PlayPotentialCutoff, r.UncondFractiles);
  RequireFinite("LognormFractiles", commodity, "UncondFractiles", ReportedFractiles(r.UncondFractiles));
}

// One commodity: its label (its name as announced, three blanks on each
// side), then, unless skipped, its size moments (computed by sizeProcedure)
// and the chain, then the end of the commodity.
template <class SizeMoments>
void Estimate(const PlayInput& play, char choice, Commodity commodity, bool skipped, CommodityResult& own,
              AssessmentProgress& progress, CountFractileMemo& memo, std::string_view sizeProcedure,
              SizeMoments sizeMoments) {
  progress.BeginCommodity("   " + std::string(CommodityTable[commodity].Announced) + "   ");
  if (!skipped) {
    sizeMoments();
    const std::string_view name = CommodityNames[commodity];
    RequireFinite(sizeProcedure, name, {{"SizeMean", own.SizeMean}, {"SizeVar", own.SizeVar}, {"SizeSD", own.SizeSD}});
    PlayPotentialChain(play, choice, name, own, progress, memo);
  }
  progress.EndCommodity();
}

}  // namespace

void OilEstimate(PlayInput& play, char choice, CommodityResult& own, AssessmentProgress& progress,
                 CountFractileMemo& memo) {
  Estimate(play, choice, Oil, own.AccumProb == 0, own, progress, memo, "VarMomentCutoff", [&] {
    VarMomentCutoff(play.OilSize, play.OilCutoff, play.OilExceedProb, own.SizeMean, own.SizeVar, own.SizeSD);
  });
}

void NaGasEstimate(PlayInput& play, char choice, CommodityResult& own, AssessmentProgress& progress,
                   CountFractileMemo& memo) {
  Estimate(play, choice, NaGas, own.AccumProb == 0, own, progress, memo, "VarMomentCutoff", [&] {
    VarMomentCutoff(play.GasSize, play.GasCutoff, play.GasExceedProb, own.SizeMean, own.SizeVar, own.SizeSD);
  });
}

// Associated-dissolved gas: the oil size times the gas/oil ratio.
void AdGasEstimate(const PlayInput& play, char choice, CommodityResult& own, const CommodityResult& oil,
                   AssessmentProgress& progress, CountFractileMemo& memo) {
  const double g = play.GasOilRatio;
  const bool skipped = own.AccumProb == 0 || g == 0;
  Estimate(play, choice, AdGas, skipped, own, progress, memo, "AdGasEstimate", [&] {
    own.SizeMean = g * oil.SizeMean;
    own.SizeVar = (g * g) * oil.SizeVar;
    own.SizeSD = g * oil.SizeSD;
  });
}

// Total gas: the mixture of the associated-dissolved and the nonassociated gas
// sizes, weighted by their accumulation probabilities.
void TotalGasEstimate(const PlayInput& play, char choice, const CommodityResult& naGas, const CommodityResult& adGas,
                      CommodityResult& own, const CommodityResult& oil, AssessmentProgress& progress,
                      CountFractileMemo& memo) {
  Estimate(play, choice, TotalGas, own.AccumProb == 0, own, progress, memo, "GasAccumSizeMoments", [&] {
    GasAccumSizeMoments(oil.AccumProb, naGas.AccumProb, naGas.SizeMean, naGas.SizeVar, adGas.SizeMean, adGas.SizeVar,
                        own.SizeMean, own.SizeVar, own.SizeSD);
  });
}

void NglNaEstimate(const PlayInput& play, char choice, CommodityResult& own, const CommodityResult& naGas,
                   AssessmentProgress& progress, CountFractileMemo& memo) {
  const double rNA = play.NglNaRatio;
  const bool skipped = own.AccumProb == 0 || rNA == 0;
  Estimate(play, choice, NglNa, skipped, own, progress, memo, "NglNaEstimate", [&] {
    own.SizeMean = 0.001 * rNA * naGas.SizeMean;
    own.SizeVar = (rNA * rNA) * 0.000001 * naGas.SizeVar;
    own.SizeSD = std::sqrt(own.SizeVar);
  });
}

// NGL from associated-dissolved gas: scaled from the oil size, like that gas.
void NglAdEstimate(const PlayInput& play, char choice, CommodityResult& own, const CommodityResult& oil,
                   AssessmentProgress& progress, CountFractileMemo& memo) {
  const double rAD = play.NglAdRatio, g = play.GasOilRatio;
  const bool skipped = own.AccumProb == 0 || g == 0 || rAD == 0;
  Estimate(play, choice, NglAd, skipped, own, progress, memo, "NglAdEstimate", [&] {
    own.SizeMean = 0.001 * rAD * oil.SizeMean * g;
    own.SizeVar = (rAD * rAD) * 0.000001 * oil.SizeVar * (g * g);
    own.SizeSD = std::sqrt(own.SizeVar);
  });
}

// Total NGL: the mixture of the two NGL sizes, weighted by their accumulation
// probabilities.
void TotalNglEstimate(const PlayInput& play, char choice, CommodityResult& own, const CommodityResult& nglAd,
                      const CommodityResult& nglNa, AssessmentProgress& progress, CountFractileMemo& memo) {
  Estimate(play, choice, TotalNgl, own.AccumProb == 0, own, progress, memo, "GasAccumSizeMoments", [&] {
    GasAccumSizeMoments(nglAd.AccumProb, nglNa.AccumProb, nglNa.SizeMean, nglNa.SizeVar, nglAd.SizeMean, nglAd.SizeVar,
                        own.SizeMean, own.SizeVar, own.SizeSD);
  });
}

void AssessCommodities(PlayInput& play, std::string_view name, char choice, CommodityResults& results,
                       AssessmentProgress& progress) {
  progress.BeginAssessment(name);
  CountFractileMemo memo;
  OilEstimate(play, choice, results[Oil], progress, memo);
  NaGasEstimate(play, choice, results[NaGas], progress, memo);
  AdGasEstimate(play, choice, results[AdGas], results[Oil], progress, memo);
  TotalGasEstimate(play, choice, results[NaGas], results[AdGas], results[TotalGas], results[Oil], progress, memo);
  NglNaEstimate(play, choice, results[NglNa], results[NaGas], progress, memo);
  NglAdEstimate(play, choice, results[NglAd], results[Oil], progress, memo);
  TotalNglEstimate(play, choice, results[TotalNgl], results[NglAd], results[NglNa], progress, memo);
  progress.EndAssessment();
}
