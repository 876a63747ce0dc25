// The JSON of an assessment: the play's fields and the seven results of the
// worked example, by their names, with the report's numbers, and the object
// of a play of a batch whatever its end.
#include "tool/run_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "play/engine/play_assessment.h"
#include "play/engine/play_fixture.h"

namespace {

using Json = nlohmann::ordered_json;

// Equal to the significant digits the report prints (six, or five decimals).
void ExpectReported(const Json& value, double reported, const std::string& what) {
  ASSERT_TRUE(value.is_number()) << what;
  const double tolerance = reported == 0 ? 0 : 5e-6 * std::fabs(reported);
  EXPECT_NEAR(value.get<double>(), reported, tolerance) << what;
}

void ExpectArray(const Json& value, const std::vector<double>& reported, const std::string& what) {
  ASSERT_TRUE(value.is_array()) << what;
  ASSERT_EQ(value.size(), reported.size()) << what;
  for (std::size_t i = 0; i < reported.size(); ++i)
    ExpectReported(value[i], reported[i], what + "[" + std::to_string(i) + "]");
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

// The worked example as an assessment run leaves it, with the Y answer.
struct WorkedRun {
  PlayInput play;
  CommodityResults results;
  WorkedRun() {
    TempFolder folder;
    ReadPlayLines(folder, WorkedPlayLines(), play);
    SilentProgress progress;
    AssessPlayInput(play, "WORKED.DAT", 'Y', results, progress);
  }
};

// Every field of PlayInput by its name, in the record's order.
TEST(PlayInputJson, TheWorkedExampleAsTheAssessmentUsedIt) {
  const WorkedRun run;
  const Json j = PlayInputJson(run.play);
  EXPECT_EQ(Keys(j),
            (std::vector<std::string>{
                "UnitsCode",        "Evaluator",     "PlayName",      "AssessDate",   "ProvinceName", "ProvinceNumber",
                "ProbSource",       "ProbTiming",    "ProbMigration", "ProbFacies",   "ProbCondHC",   "ProbGas",
                "OilSize",          "GasSize",       "OilDepthF100",  "OilDepthF50",  "OilDepthF0",   "GasDepthF100",
                "GasDepthF50",      "GasDepthF0",    "NumAccum",      "GasOilRatio",  "NglNaRatio",   "NglAdRatio",
                "SubplayPct",       "OilCutoff",     "GasCutoff",     "OilDepth",     "GasDepth",     "OilDepthMean",
                "OilDepthVar",      "OilDepthSD",    "GasDepthMean",  "GasDepthVar",  "GasDepthSD",   "ProbOil",
                "MarginalPlayProb", "AccumMean",     "AccumVar",      "AccumSD",      "UnitFactor",   "MinAccum",
                "OilExceedProb",    "GasExceedProb", "CondAccumMean", "CondAccumVar", "CondAccumSD"}));
  // The identification and the probabilities as the report's input summary
  // prints them (ProbOil 1 - 0.4, MarginalPlayProb 0.9 x 0.8 x 1 x 1).
  ExpectTexts(j, {{"UnitsCode", "1"},
                  {"Evaluator", "A. Geologist"},
                  {"PlayName", "Sample Play"},
                  {"AssessDate", "1 Sep 1991"},
                  {"ProvinceName", "Sample Basin"},
                  {"ProvinceNumber", "42"}});
  EXPECT_EQ(j["NumAccum"], (Json{2, 4, 6, 8, 10, 12, 14}));
  // The sizes, cutoffs and gas/oil ratio as the commodity setup scaled them
  // for the subplay of 50 % (the report prints 1, 2, ... 64 and 3, 5 as
  // entered) and converted (1000 CF/BBL / 1000); the geologic table's depths,
  // numbers of accumulations (AccumMean 0.6 x 7.5) and exceedance of the cutoffs.
  ExpectArray(j["OilSize"], {0.5, 1, 2, 4, 8, 16, 32}, "OilSize");
  ExpectArray(j["GasSize"], {1, 2, 4, 8, 16, 32, 64}, "GasSize");
  ExpectArray(j["OilDepth"], {0, 2.0 / 3, 4.0 / 3, 2, 4, 22.0 / 3, 10}, "OilDepth");
  ExpectFigures(j,
                {{"ProbSource", 0.9},     {"ProbTiming", 0.8},        {"ProbCondHC", 0.6},     {"ProbGas", 0.4},
                 {"ProbOil", 0.6},        {"MarginalPlayProb", 0.72}, {"OilCutoff", 1.5},      {"GasCutoff", 2.5},
                 {"GasOilRatio", 1},      {"NglNaRatio", 20},         {"NglAdRatio", 40},      {"MinAccum", 2},
                 {"UnitFactor", 1},       {"OilDepthMean", 2.95},     {"OilDepthSD", 2.22304}, {"GasDepthMean", 7.05},
                 {"CondAccumMean", 7.5},  {"CondAccumSD", 2.61725},   {"AccumMean", 4.5},      {"AccumSD", 4.19642},
                 {"OilExceedProb", 0.85}, {"GasExceedProb", 0.9}});
}

// One object per commodity under its name, every field of its result;
// the oil and total NGL figures of the report.
TEST(CommodityResultsJson, TheWorkedExamplesResultsByCommodity) {
  const WorkedRun run;
  const Json j = CommodityResultsJson(run.results);
  EXPECT_EQ(Keys(j), (std::vector<std::string>{"Oil", "NaGas", "AdGas", "TotalGas", "NglNa", "NglAd", "TotalNgl"}));
  EXPECT_EQ(
      Keys(j["Oil"]),
      (std::vector<std::string>{
          "AccumProb",      "CondPlayProb",    "UncondPlayProb", "SizeMean",      "SizeVar",      "SizeSD",
          "CondBAccumMean", "CondBAccumVar",   "CondBAccumSD",   "NumMean",       "NumVar",       "NumSD",
          "CondPlayMean",   "CondPlayVar",     "CondPlaySD",     "CondBPlayMean", "CondBPlayVar", "CondBPlaySD",
          "LnMu",           "LnSigma",         "UncondPlayMean", "UncondPlayVar", "UncondPlaySD", "PlayPotentialCutoff",
          "CondBFractiles", "UncondFractiles", "NumFractiles"}));
  const Json& oil = j["Oil"];
  ExpectFigures(oil, {{"AccumProb", 0.51},  // 0.6 x 0.85
                      {"CondPlayProb", 0.979144},
                      {"UncondPlayProb", 0.42299},
                      {"SizeMean", 7.08824},
                      {"SizeSD", 5.84120},
                      {"NumMean", 3.825},
                      {"NumSD", 1.91205},
                      {"CondBPlayMean", 27.69},
                      {"CondBPlaySD", 17.4612},
                      {"LnMu", 3.08149},
                      {"LnSigma", 0.606439},
                      {"UncondPlayMean", 11.7126},
                      {"UncondPlaySD", 17.7793},
                      {"PlayPotentialCutoff", 1.5}});
  // The seven slots of each set: the results fill F95 .. F05, slots 0 and 6 stay 0.
  ExpectArray(oil["CondBFractiles"], {0, 9.53577, 15.9754, 23.2909, 34.3036, 60.5914, 0}, "CondBFractiles");
  ExpectArray(oil["UncondFractiles"], {0, 0, 0, 0, 20.4568, 46.215, 0}, "UncondFractiles");
  EXPECT_EQ(oil["NumFractiles"], (Json{0, 1, 2, 4, 5, 7, 0}));
  const Json& totalNgl = j["TotalNgl"];
  ExpectFigures(totalNgl, {{"UncondPlayMean", 0.784404}, {"PlayPotentialCutoff", 0.1}});
  EXPECT_EQ(totalNgl["NumFractiles"], (Json{0, 3, 5, 6, 8, 11, 0}));
}

// The status and the failure's message and line, or the play and its
// results; the file as given and the names of the outputs always.
TEST(PlayRunJson, StatusMessageAndLineOrThePlay) {
  PlayRun run{"plays/b.dat", AssessmentRequestFor("C:\\PLAYS\\B.DAT"), {}};
  run.Outcome.Failure = ProgramEnd{0, EndKind::Fatal, "Illegal source probability \"1.5\""};
  run.Outcome.FailedLine = 8;
  const Json refused = PlayRunJson(run);
  EXPECT_EQ(Keys(refused), (std::vector<std::string>{"file", "play_data_file", "summary_file", "aggregation_data_file",
                                                     "status", "message", "line"}));
  ExpectTexts(refused, {{"file", "plays/b.dat"},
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
  EXPECT_FALSE(failed.contains("line"));
  EXPECT_FALSE(failed.contains("input"));

  const WorkedRun worked;
  run.Outcome = AssessmentOutcome{};
  run.Outcome.Play = worked.play;
  run.Outcome.Results = worked.results;
  const Json assessed = PlayRunJson(run);
  EXPECT_EQ(Keys(assessed), (std::vector<std::string>{"file", "play_data_file", "summary_file", "aggregation_data_file",
                                                      "status", "input", "commodities"}));
  EXPECT_EQ(assessed["status"], "assessed");
  EXPECT_EQ(assessed["input"]["PlayName"], "Sample Play");
  ExpectReported(assessed["commodities"]["NaGas"]["UncondPlayMean"], 15.795, "NaGas UncondPlayMean");
}

}  // namespace
