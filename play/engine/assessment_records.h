#pragma once
// The records of one assessment run: the play's inputs as numbers with the
// play-level values derived from them, and the results of the seven commodities.
#include <array>
#include <cstdint>

#include "common/commodity.h"
#include "common/numeric/lognormal.h"
#include "common/numeric/text.h"

using SevenReals = std::array<double, 7>;         // fractiles F100, F95, F75, F50, F25, F05, F0
using SevenCounts = std::array<std::int16_t, 7>;  // the same for counts of accumulations

struct PlayInput {
  char UnitsCode = '1';
  Text<20> Evaluator;
  Text<40> PlayName;
  Text<15> AssessDate;
  Text<30> ProvinceName;
  Text<10> ProvinceNumber;
  double ProbSource = 0, ProbTiming = 0, ProbMigration = 0, ProbFacies = 0;
  double ProbCondHC = 0, ProbGas = 0;
  SevenReals OilSize{}, GasSize{};
  double OilDepthF100 = 0, OilDepthF50 = 0, OilDepthF0 = 0;
  double GasDepthF100 = 0, GasDepthF50 = 0, GasDepthF0 = 0;
  SevenCounts NumAccum{};
  double GasOilRatio = 0, NglNaRatio = 0, NglAdRatio = 0;
  double SubplayPct = 0, OilCutoff = 0, GasCutoff = 0;
  // Derived.
  SevenReals OilDepth{}, GasDepth{};
  double OilDepthMean = 0, OilDepthVar = 0, OilDepthSD = 0;
  double GasDepthMean = 0, GasDepthVar = 0, GasDepthSD = 0;
  double ProbOil = 0, MarginalPlayProb = 0;
  double AccumMean = 0, AccumVar = 0, AccumSD = 0;
  double UnitFactor = 0, MinAccum = 0;
  double OilExceedProb = 0, GasExceedProb = 0;
  double CondAccumMean = 0, CondAccumVar = 0, CondAccumSD = 0;
};

struct CommodityResult {
  double AccumProb = 0, CondPlayProb = 0, UncondPlayProb = 0;
  double SizeMean = 0, SizeVar = 0, SizeSD = 0;
  double CondBAccumMean = 0, CondBAccumVar = 0, CondBAccumSD = 0;
  double NumMean = 0, NumVar = 0, NumSD = 0;
  double CondPlayMean = 0, CondPlayVar = 0, CondPlaySD = 0;
  double CondBPlayMean = 0, CondBPlayVar = 0, CondBPlaySD = 0;
  double LnMu = 0, LnSigma = 0;
  double UncondPlayMean = 0, UncondPlayVar = 0, UncondPlaySD = 0;
  double PlayPotentialCutoff = 0;
  FractileSet CondBFractiles{};
  FractileSet UncondFractiles{};
  SevenCounts NumFractiles{};
};

using CommodityResults = std::array<CommodityResult, CommodityCount>;
