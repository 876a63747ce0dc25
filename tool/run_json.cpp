#include "tool/run_json.h"

#include <array>
#include <string_view>

#include "common/commodity.h"
#include "common/numeric/visible_text.h"

namespace {

template <std::size_t N, class T>
nlohmann::ordered_json Array(const std::array<T, N>& values) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const T& value : values) array.push_back(value);
  return array;
}

}  // namespace

nlohmann::ordered_json PlayInputJson(const PlayInput& p) {
  nlohmann::ordered_json j;
  j["UnitsCode"] = Utf8Text(std::string(1, p.UnitsCode));
  j["Evaluator"] = Utf8Text(p.Evaluator.str());
  j["PlayName"] = Utf8Text(p.PlayName.str());
  j["AssessDate"] = Utf8Text(p.AssessDate.str());
  j["ProvinceName"] = Utf8Text(p.ProvinceName.str());
  j["ProvinceNumber"] = Utf8Text(p.ProvinceNumber.str());
  j["ProbSource"] = p.ProbSource;
  j["ProbTiming"] = p.ProbTiming;
  j["ProbMigration"] = p.ProbMigration;
  j["ProbFacies"] = p.ProbFacies;
  j["ProbCondHC"] = p.ProbCondHC;
  j["ProbGas"] = p.ProbGas;
  j["OilSize"] = Array(p.OilSize);
  j["GasSize"] = Array(p.GasSize);
  j["OilDepthF100"] = p.OilDepthF100;
  j["OilDepthF50"] = p.OilDepthF50;
  j["OilDepthF0"] = p.OilDepthF0;
  j["GasDepthF100"] = p.GasDepthF100;
  j["GasDepthF50"] = p.GasDepthF50;
  j["GasDepthF0"] = p.GasDepthF0;
  j["NumAccum"] = Array(p.NumAccum);
  j["GasOilRatio"] = p.GasOilRatio;
  j["NglNaRatio"] = p.NglNaRatio;
  j["NglAdRatio"] = p.NglAdRatio;
  j["SubplayPct"] = p.SubplayPct;
  j["OilCutoff"] = p.OilCutoff;
  j["GasCutoff"] = p.GasCutoff;
  j["OilDepth"] = Array(p.OilDepth);
  j["GasDepth"] = Array(p.GasDepth);
  j["OilDepthMean"] = p.OilDepthMean;
  j["OilDepthVar"] = p.OilDepthVar;
  j["OilDepthSD"] = p.OilDepthSD;
  j["GasDepthMean"] = p.GasDepthMean;
  j["GasDepthVar"] = p.GasDepthVar;
  j["GasDepthSD"] = p.GasDepthSD;
  j["ProbOil"] = p.ProbOil;
  j["MarginalPlayProb"] = p.MarginalPlayProb;
  j["AccumMean"] = p.AccumMean;
  j["AccumVar"] = p.AccumVar;
  j["AccumSD"] = p.AccumSD;
  j["UnitFactor"] = p.UnitFactor;
  j["MinAccum"] = p.MinAccum;
  j["OilExceedProb"] = p.OilExceedProb;
  j["GasExceedProb"] = p.GasExceedProb;
  j["CondAccumMean"] = p.CondAccumMean;
  j["CondAccumVar"] = p.CondAccumVar;
  j["CondAccumSD"] = p.CondAccumSD;
  return j;
}

nlohmann::ordered_json CommodityResultsJson(const CommodityResults& results) {
  nlohmann::ordered_json all;
  for (int c = 0; c < CommodityCount; ++c) {
    const CommodityResult& r = results[c];
    nlohmann::ordered_json j;
    j["AccumProb"] = r.AccumProb;
    j["CondPlayProb"] = r.CondPlayProb;
    j["UncondPlayProb"] = r.UncondPlayProb;
    j["SizeMean"] = r.SizeMean;
    j["SizeVar"] = r.SizeVar;
    j["SizeSD"] = r.SizeSD;
    j["CondBAccumMean"] = r.CondBAccumMean;
    j["CondBAccumVar"] = r.CondBAccumVar;
    j["CondBAccumSD"] = r.CondBAccumSD;
    j["NumMean"] = r.NumMean;
    j["NumVar"] = r.NumVar;
    j["NumSD"] = r.NumSD;
    j["CondPlayMean"] = r.CondPlayMean;
    j["CondPlayVar"] = r.CondPlayVar;
    j["CondPlaySD"] = r.CondPlaySD;
    j["CondBPlayMean"] = r.CondBPlayMean;
    j["CondBPlayVar"] = r.CondBPlayVar;
    j["CondBPlaySD"] = r.CondBPlaySD;
    j["LnMu"] = r.LnMu;
    j["LnSigma"] = r.LnSigma;
    j["UncondPlayMean"] = r.UncondPlayMean;
    j["UncondPlayVar"] = r.UncondPlayVar;
    j["UncondPlaySD"] = r.UncondPlaySD;
    j["PlayPotentialCutoff"] = r.PlayPotentialCutoff;
    j["CondBFractiles"] = Array(r.CondBFractiles);
    j["UncondFractiles"] = Array(r.UncondFractiles);
    j["NumFractiles"] = Array(r.NumFractiles);
    all[std::string(CommodityNames[c])] = j;
  }
  return all;
}

nlohmann::ordered_json PlayRunJson(const PlayRun& run) {
  nlohmann::ordered_json j;
  j["file"] = Utf8Text(run.FileName);
  j["play_data_file"] = Utf8Text(run.Request.PlayFileName);
  j["summary_file"] = Utf8Text(run.Request.SummaryName);
  j["aggregation_data_file"] = Utf8Text(run.Request.AggName);
  const RunFailure& failure = run.Outcome.Failure;
  j["status"] = !failure ? "assessed" : failure->kind == EndKind::Fatal ? "refused" : "failed";
  if (failure) {
    j["message"] = Utf8Text(failure->message);
    if (run.Outcome.FailedLine > 0) j["line"] = run.Outcome.FailedLine;
    return j;
  }
  j["input"] = PlayInputJson(run.Outcome.Play);
  j["commodities"] = CommodityResultsJson(run.Outcome.Results);
  return j;
}
