/*
 * Turns the records of an assessed play into JSON objects whose keys keep the order they are
 * assigned in. PlayRunJson is the outermost step: it states the names and the status, then either
 * stops at the failure or nests the entered input, the subplay and the commodities built by the
 * other functions. The figures are copied from the records as they are, without rounding. Names
 * and messages pass through Utf8Text first, since the JSON library refuses by default to write out
 * strings that are not UTF-8.
 */
#include "tool/run_json.h"

#include <string>

#include "common/commodity.h"
#include "common/numeric/visible_text.h"
#include "tool/command_support.h"
#include "tool/json_fields.h"

namespace {

using Json = nlohmann::ordered_json;

// The entered depths: F100, F50 and F0.
Json EnteredDepths(double f100, double f50, double f0) { return {{"f100", f100}, {"f50", f50}, {"f0", f0}}; }

// The depths are full rows of seven fractiles here, while PlayInputJson states the three entered
// depths under the same keys. The object of its own keeps the two from overwriting each other.
Json DerivedJson(const PlayInput& p) {
  Json j;
  j["oil_depth"] = SevenFractilesJson(p.OilDepth);
  j["gas_depth"] = SevenFractilesJson(p.GasDepth);
  j["oil_depth_mean"] = p.OilDepthMean;
  j["oil_depth_var"] = p.OilDepthVar;
  j["oil_depth_sd"] = p.OilDepthSD;
  j["gas_depth_mean"] = p.GasDepthMean;
  j["gas_depth_var"] = p.GasDepthVar;
  j["gas_depth_sd"] = p.GasDepthSD;
  j["prob_oil"] = p.ProbOil;
  j["marginal_play_prob"] = p.MarginalPlayProb;
  j["accum_mean"] = p.AccumMean;
  j["accum_var"] = p.AccumVar;
  j["accum_sd"] = p.AccumSD;
  j["oil_exceed_prob"] = p.OilExceedProb;
  j["gas_exceed_prob"] = p.GasExceedProb;
  j["cond_accum_mean"] = p.CondAccumMean;
  j["cond_accum_var"] = p.CondAccumVar;
  j["cond_accum_sd"] = p.CondAccumSD;
  return j;
}

}  // namespace

Json PlayInputJson(const PlayInput& p) {
  Json j;
  j["play"] = Utf8Text(p.PlayName.str());
  j["province"] = Utf8Text(p.ProvinceName.str());
  j["province_number"] = Utf8Text(p.ProvinceNumber.str());
  j["evaluator"] = Utf8Text(p.Evaluator.str());
  j["assessment_date"] = Utf8Text(p.AssessDate.str());
  // The code is a single char, which the JSON library would write as a number, so it is first made
  // a string of one character.
  j["units_code"] = Utf8Text(std::string(1, p.UnitsCode));
  j["units"] = UnitsJson(p.UnitsCode);
  j["prob_hydrocarbon_source"] = p.ProbSource;
  j["prob_timing"] = p.ProbTiming;
  j["prob_migration"] = p.ProbMigration;
  j["prob_reservoir_facies"] = p.ProbFacies;
  j["prob_accumulation"] = p.ProbCondHC;
  j["prob_gas"] = p.ProbGas;
  j["oil_size"] = SevenFractilesJson(p.OilSize);
  j["gas_size"] = SevenFractilesJson(p.GasSize);
  j["oil_depth"] = EnteredDepths(p.OilDepthF100, p.OilDepthF50, p.OilDepthF0);
  j["gas_depth"] = EnteredDepths(p.GasDepthF100, p.GasDepthF50, p.GasDepthF0);
  j["count"] = SevenFractilesJson(p.NumAccum);
  j["gas_oil_ratio"] = p.GasOilRatio;
  j["nglna_ratio"] = p.NglNaRatio;
  j["nglad_ratio"] = p.NglAdRatio;
  j["subplay_percent"] = p.SubplayPct;
  j["oil_cutoff"] = p.OilCutoff;
  j["gas_cutoff"] = p.GasCutoff;
  j["derived"] = DerivedJson(p);
  return j;
}

// The size and cutoff keys are those of PlayInputJson, but the values come from the scaled record,
// so the two objects must stay apart.
Json SubplayJson(const PlayInput& p) {
  Json j;
  j["oil_size"] = SevenFractilesJson(p.OilSize);
  j["gas_size"] = SevenFractilesJson(p.GasSize);
  j["oil_cutoff"] = p.OilCutoff;
  j["gas_cutoff"] = p.GasCutoff;
  j["min_accum"] = p.MinAccum;
  j["unit_factor"] = p.UnitFactor;
  return j;
}

// The index c picks both the result's slot and the Commodity, so the slots of the results must
// follow the order of the enumeration.
Json CommodityResultsJson(const CommodityResults& results, char unitsCode, bool countFractiles) {
  Json all = Json::array();
  for (int c = 0; c < CommodityCount; ++c) {
    const CommodityResult& r = results[c];
    // CommodityJson starts the object, so what identifies the commodity stands before its figures.
    Json j = CommodityJson(static_cast<Commodity>(c), unitsCode);
    j["accum_prob"] = r.AccumProb;
    j["cond_play_prob"] = r.CondPlayProb;
    j["uncond_play_prob"] = r.UncondPlayProb;
    j["size_mean"] = r.SizeMean;
    j["size_var"] = r.SizeVar;
    j["size_sd"] = r.SizeSD;
    j["cond_b_accum_mean"] = r.CondBAccumMean;
    j["cond_b_accum_var"] = r.CondBAccumVar;
    j["cond_b_accum_sd"] = r.CondBAccumSD;
    j["num_mean"] = r.NumMean;
    j["num_var"] = r.NumVar;
    j["num_sd"] = r.NumSD;
    j["cond_play_mean"] = r.CondPlayMean;
    j["cond_play_var"] = r.CondPlayVar;
    j["cond_play_sd"] = r.CondPlaySD;
    j["cond_b_play_mean"] = r.CondBPlayMean;
    j["cond_b_play_var"] = r.CondBPlayVar;
    j["cond_b_play_sd"] = r.CondBPlaySD;
    j["ln_mu"] = r.LnMu;
    j["ln_sigma"] = r.LnSigma;
    j["uncond_play_mean"] = r.UncondPlayMean;
    j["uncond_play_var"] = r.UncondPlayVar;
    j["uncond_play_sd"] = r.UncondPlaySD;
    j["play_potential_cutoff"] = r.PlayPotentialCutoff;
    // The sets' slots 1 to 5 hold F95 .. F05.
    j["cond_b_fractiles"] = FiveFractilesJson(&r.CondBFractiles[1]);
    j["uncond_fractiles"] = FiveFractilesJson(&r.UncondFractiles[1]);
    // An empty Json is null: the key stays in the object, so a reader finds the same keys with or
    // without count fractiles.
    j["num_fractiles"] = countFractiles ? FiveFractilesJson(&r.NumFractiles[1]) : Json();
    all.push_back(j);
  }
  return all;
}

Json PlayRunJson(const PlayRun& run) {
  Json j;
  j["file"] = Utf8Text(run.FileName);
  j["file_on_disk"] = Utf8Text(HostPath(run.Request.PlayFileName));
  j["play_data_file"] = Utf8Text(run.Request.PlayFileName);
  j["summary_file"] = Utf8Text(run.Request.SummaryName);
  j["aggregation_data_file"] = Utf8Text(run.Request.AggName);
  const RunFailure& failure = run.Outcome.Failure;
  // Tested in this order: no failure is "assessed", a Fatal end is "refused", and a failure of
  // another kind is "failed".
  j["status"] = !failure ? "assessed" : failure->kind == EndKind::Fatal ? "refused" : "failed";
  if (failure) {
    j["message"] = Utf8Text(failure->message);
    // Only a positive number names a line: 12 is written as 12, while 0 becomes null.
    j["line"] = run.Outcome.FailedLine > 0 ? Json(run.Outcome.FailedLine) : Json();
    return j;
  }
  const bool countFractiles = run.Request.NumAccumChoice == 'Y';
  j["count_fractiles"] = countFractiles;
  // The input is taken from Entered and the subplay from Play; swapping them would present scaled
  // sizes as the entered ones.
  j["input"] = PlayInputJson(run.Outcome.Entered);
  j["subplay"] = SubplayJson(run.Outcome.Play);
  j["commodities"] = CommodityResultsJson(run.Outcome.Results, run.Outcome.Play.UnitsCode, countFractiles);
  return j;
}
