// The JSON of an assessment: the play's fields as entered and in the
// subplay and the seven results of the worked example, by their keys, with
// the report's numbers, and the object of a play of a batch whatever its end.
#include "tool/run_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "play/engine/play_assessment.h"
#include "play/engine/play_fixture.h"
#include "tool/json_fields.h"
#include "tool/play_columns.h"

namespace {

using Json = nlohmann::ordered_json;

// Equal to the significant digits the report prints (six, or five decimals).
void ExpectReported(const Json& value, double reported, const std::string& what) {
  ASSERT_TRUE(value.is_number()) << what;
  const double tolerance = reported == 0 ? 0 : 5e-6 * std::fabs(reported);
  EXPECT_NEAR(value.get<double>(), reported, tolerance) << what;
}

// Each text of the table under its key.
void ExpectTexts(const Json& object, const std::vector<std::pair<const char*, const char*>>& texts) {
  for (const auto& [key, text] : texts) EXPECT_EQ(object[key], text) << key;
}

// Each figure of the table under its key, to the report's digits.
void ExpectFigures(const Json& object, const std::vector<std::pair<const char*, double>>& figures) {
  for (const auto& [key, figure] : figures) ExpectReported(object[key], figure, key);
}

std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// The worked example as an assessment run leaves it, with the Y answer: the
// play as entered and as the commodity setup left it.
struct WorkedRun {
  PlayInput entered, play;
  CommodityResults results;
  WorkedRun() {
    TempFolder folder;
    ReadPlayLines(folder, WorkedPlayLines(), entered);
    play = entered;
    SilentProgress progress;
    AssessPlayInput(play, "WORKED.DAT", 'Y', results, progress);
  }
};

// Every input of PlayInput by its key, in the record's order, as entered,
// with its units; the values derived from them apart.
TEST(PlayInputJson, TheWorkedExampleAsEntered) {
  const WorkedRun run;
  const Json j = PlayInputJson(run.entered);
  EXPECT_EQ(Keys(j), (std::vector<std::string>{"play",
                                               "province",
                                               "province_number",
                                               "evaluator",
                                               "assessment_date",
                                               "units_code",
                                               "units",
                                               "prob_hydrocarbon_source",
                                               "prob_timing",
                                               "prob_migration",
                                               "prob_reservoir_facies",
                                               "prob_accumulation",
                                               "prob_gas",
                                               "oil_size",
                                               "gas_size",
                                               "oil_depth",
                                               "gas_depth",
                                               "count",
                                               "gas_oil_ratio",
                                               "nglna_ratio",
                                               "nglad_ratio",
                                               "subplay_percent",
                                               "oil_cutoff",
                                               "gas_cutoff",
                                               "derived"}));
  // The names of the table of plays' columns, a row of fractiles one object.
  std::vector<std::string> columns;
  for (const PlayColumn& column : PlayColumns()) {
    const std::string name(column.Name);
    const std::size_t fractile = name.rfind("_f");  // "oil_size_f100": a cell of the row "oil_size"
    const bool cell =
        fractile != std::string::npos && name.find_first_not_of("0123456789", fractile + 2) == std::string::npos;
    const std::string key = name == "units" ? "units_code" : cell ? name.substr(0, fractile) : name;
    if (std::find(columns.begin(), columns.end(), key) == columns.end()) columns.push_back(key);
  }
  for (const std::string& key : columns) EXPECT_TRUE(j.contains(key)) << key;
  // The identification and the probabilities as the report's input summary
  // prints them.
  ExpectTexts(j, {{"units_code", "1"},
                  {"evaluator", "A. Geologist"},
                  {"play", "Sample Play"},
                  {"assessment_date", "1 Sep 1991"},
                  {"province", "Sample Basin"},
                  {"province_number", "42"}});
  // The units of English units, as the report labels its rows.
  EXPECT_EQ(j["units"], (Json{{"oil", "10^6 BBL"},
                              {"gas", "10^9 CF"},
                              {"depth", "10^3 Ft"},
                              {"gas_oil_ratio", "CF/BBL"},
                              {"ngl_ratio", "BBL/10^6 CF"}}));
  // Labelled fractiles, F100 to F0; the depths' three entered ones.
  EXPECT_EQ(j["count"], (Json{{"f100", 2}, {"f95", 4}, {"f75", 6}, {"f50", 8}, {"f25", 10}, {"f05", 12}, {"f0", 14}}));
  EXPECT_EQ(j["oil_size"],
            (Json{{"f100", 1}, {"f95", 2}, {"f75", 4}, {"f50", 8}, {"f25", 16}, {"f05", 32}, {"f0", 64}}));
  EXPECT_EQ(j["gas_size"]["f0"], 128);
  EXPECT_EQ(j["oil_depth"], (Json{{"f100", 0}, {"f50", 2}, {"f0", 10}}));
  EXPECT_EQ(j["gas_depth"], (Json{{"f100", 0}, {"f50", 8}, {"f0", 10}}));
  // The ratios and cutoffs as entered: the gas/oil ratio in CF/BBL, as its units say.
  ExpectFigures(j, {{"prob_hydrocarbon_source", 0.9},
                    {"prob_timing", 0.8},
                    {"prob_accumulation", 0.6},
                    {"prob_gas", 0.4},
                    {"gas_oil_ratio", 1000},
                    {"nglna_ratio", 20},
                    {"nglad_ratio", 40},
                    {"subplay_percent", 50},
                    {"oil_cutoff", 3},
                    {"gas_cutoff", 5}});
  // The geologic table's depths, numbers of accumulations (AccumMean 0.6 x
  // 7.5) and exceedance of the cutoffs; ProbOil 1 - 0.4, MarginalPlayProb
  // 0.9 x 0.8 x 1 x 1.
  const Json& derived = j["derived"];
  const Json& depths = derived["oil_depth"];
  ASSERT_EQ(depths.size(), 7u);
  const std::vector<double> interpolated = {0, 2.0 / 3, 4.0 / 3, 2, 4, 22.0 / 3, 10};
  for (std::size_t i = 0; i < interpolated.size(); ++i)
    ExpectReported(depths[std::string(SevenFractileKeys[i])], interpolated[i], "oil_depth");
  ExpectFigures(derived, {{"prob_oil", 0.6},
                          {"marginal_play_prob", 0.72},
                          {"oil_depth_mean", 2.95},
                          {"oil_depth_sd", 2.22304},
                          {"gas_depth_mean", 7.05},
                          {"cond_accum_mean", 7.5},
                          {"cond_accum_sd", 2.61725},
                          {"accum_mean", 4.5},
                          {"accum_sd", 4.19642},
                          {"oil_exceed_prob", 0.85},
                          {"gas_exceed_prob", 0.9}});
}

// The sizes and cutoffs as the commodity setup scaled them for the subplay
// of 50 % (the report prints 1, 2, ... 64 and 3, 5 as entered).
TEST(SubplayJson, TheSizesAndCutoffsInTheSubplay) {
  const WorkedRun run;
  const Json j = SubplayJson(run.play);
  EXPECT_EQ(Keys(j),
            (std::vector<std::string>{"oil_size", "gas_size", "oil_cutoff", "gas_cutoff", "min_accum", "unit_factor"}));
  const std::vector<double> oil = {0.5, 1, 2, 4, 8, 16, 32}, gas = {1, 2, 4, 8, 16, 32, 64};
  for (std::size_t i = 0; i < oil.size(); ++i) {
    ExpectReported(j["oil_size"][std::string(SevenFractileKeys[i])], oil[i], "oil_size");
    ExpectReported(j["gas_size"][std::string(SevenFractileKeys[i])], gas[i], "gas_size");
  }
  ExpectFigures(j, {{"oil_cutoff", 1.5}, {"gas_cutoff", 2.5}, {"min_accum", 2}, {"unit_factor", 1}});
}

// One object per commodity in the reports' order, its key, label and units,
// every field of its result; the oil and total NGL figures of the report.
TEST(CommodityResultsJson, TheWorkedExamplesResultsByCommodity) {
  const WorkedRun run;
  const Json j = CommodityResultsJson(run.results, '1', true);
  ASSERT_EQ(j.size(), 7u);
  std::vector<std::string> keys;
  for (const Json& c : j) keys.push_back(c["commodity"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"oil", "nagas", "adgas", "totalgas", "nglna", "nglad", "totalngl"}));
  EXPECT_EQ(Keys(j[0]), (std::vector<std::string>{"commodity",
                                                  "label",
                                                  "units",
                                                  "accum_prob",
                                                  "cond_play_prob",
                                                  "uncond_play_prob",
                                                  "size_mean",
                                                  "size_var",
                                                  "size_sd",
                                                  "cond_b_accum_mean",
                                                  "cond_b_accum_var",
                                                  "cond_b_accum_sd",
                                                  "num_mean",
                                                  "num_var",
                                                  "num_sd",
                                                  "cond_play_mean",
                                                  "cond_play_var",
                                                  "cond_play_sd",
                                                  "cond_b_play_mean",
                                                  "cond_b_play_var",
                                                  "cond_b_play_sd",
                                                  "ln_mu",
                                                  "ln_sigma",
                                                  "uncond_play_mean",
                                                  "uncond_play_var",
                                                  "uncond_play_sd",
                                                  "play_potential_cutoff",
                                                  "cond_b_fractiles",
                                                  "uncond_fractiles",
                                                  "num_fractiles"}));
  const Json& oil = j[0];
  ExpectTexts(oil, {{"label", "Oil"}, {"units", "10^6 BBL"}});
  EXPECT_EQ(j[3]["units"], "10^9 CF");
  ExpectFigures(oil, {{"accum_prob", 0.51},  // 0.6 x 0.85
                      {"cond_play_prob", 0.979144},
                      {"uncond_play_prob", 0.42299},
                      {"size_mean", 7.08824},
                      {"size_sd", 5.84120},
                      {"num_mean", 3.825},
                      {"num_sd", 1.91205},
                      {"cond_b_play_mean", 27.69},
                      {"cond_b_play_sd", 17.4612},
                      {"ln_mu", 3.08149},
                      {"ln_sigma", 0.606439},
                      {"uncond_play_mean", 11.7126},
                      {"uncond_play_sd", 17.7793},
                      {"play_potential_cutoff", 1.5}});
  // The five fractiles the results hold, labelled, without the sets' empty slots.
  ExpectFigures(oil["cond_b_fractiles"],
                {{"f95", 9.53577}, {"f75", 15.9754}, {"f50", 23.2909}, {"f25", 34.3036}, {"f05", 60.5914}});
  ExpectFigures(oil["uncond_fractiles"], {{"f95", 0}, {"f75", 0}, {"f50", 0}, {"f25", 20.4568}, {"f05", 46.215}});
  EXPECT_EQ(oil["num_fractiles"], (Json{{"f95", 1}, {"f75", 2}, {"f50", 4}, {"f25", 5}, {"f05", 7}}));
  const Json& totalNgl = j[6];
  ExpectFigures(totalNgl, {{"uncond_play_mean", 0.784404}, {"play_potential_cutoff", 0.1}});
  EXPECT_EQ(totalNgl["num_fractiles"], (Json{{"f95", 3}, {"f75", 5}, {"f50", 6}, {"f25", 8}, {"f05", 11}}));
  // Without the count fractiles (the N answer) they are not computed: null, never zeros.
  for (const Json& c : CommodityResultsJson(run.results, '2', false)) {
    EXPECT_TRUE(c["num_fractiles"].is_null()) << c["commodity"];
    EXPECT_EQ(c["units"], IsGas(CommodityOfName(c["commodity"].get<std::string>())) ? "10^9 Sm^3" : "10^6 ton");
  }
}

// The status and the failure's message and line, or the play and its
// results; the file as given and as found on disk and the names of the
// outputs always.
TEST(PlayRunJson, StatusMessageAndLineOrThePlay) {
  PlayRun run{"plays/b.dat", AssessmentRequestFor("C:\\PLAYS\\B.DAT"), {}};
  run.Outcome.Failure = ProgramEnd{0, EndKind::Fatal, "Illegal source probability \"1.5\""};
  run.Outcome.FailedLine = 8;
  const Json refused = PlayRunJson(run);
  EXPECT_EQ(Keys(refused), (std::vector<std::string>{"file", "file_on_disk", "play_data_file", "summary_file",
                                                     "aggregation_data_file", "status", "message", "line"}));
  ExpectTexts(refused, {{"file", "plays/b.dat"},
                        {"file_on_disk", "/PLAYS/B.DAT"},  // C:\PLAYS names no folder that exists: its case kept
                        {"play_data_file", "C:\\PLAYS\\B.DAT"},
                        {"summary_file", "C:\\PLAYS\\B.LIS"},
                        {"aggregation_data_file", "C:\\PLAYS\\B.AGG"},
                        {"status", "refused"},
                        {"message", "Illegal source probability \"1.5\""}});
  EXPECT_EQ(refused["line"], 8);

  run.Outcome.Failure = ProgramEnd{2, EndKind::RuntimeError, "Runtime error 2 at open C:\\PLAYS\\B.DAT."};
  run.Outcome.FailedLine = 0;
  const Json failed = PlayRunJson(run);
  EXPECT_EQ(failed["status"], "failed");
  EXPECT_EQ(failed["message"], "Runtime error 2 at open C:\\PLAYS\\B.DAT.");
  EXPECT_TRUE(failed["line"].is_null());  // no line of the file refused
  EXPECT_FALSE(failed.contains("input"));

  const WorkedRun worked;
  run.Outcome = AssessmentOutcome{};
  run.Outcome.Entered = worked.entered;
  run.Outcome.Play = worked.play;
  run.Outcome.Results = worked.results;
  const Json assessed = PlayRunJson(run);
  EXPECT_EQ(Keys(assessed),
            (std::vector<std::string>{"file", "file_on_disk", "play_data_file", "summary_file", "aggregation_data_file",
                                      "status", "count_fractiles", "input", "subplay", "commodities"}));
  EXPECT_EQ(assessed["status"], "assessed");
  EXPECT_EQ(assessed["count_fractiles"], false);  // the request's N answer
  EXPECT_EQ(assessed["input"]["play"], "Sample Play");
  ExpectReported(assessed["input"]["oil_cutoff"], 3, "the cutoff as entered");
  ExpectReported(assessed["subplay"]["oil_cutoff"], 1.5, "the cutoff in the subplay");
  ExpectReported(assessed["commodities"][1]["uncond_play_mean"], 15.795, "nagas uncond_play_mean");
  EXPECT_TRUE(assessed["commodities"][1]["num_fractiles"].is_null());
}

}  // namespace
