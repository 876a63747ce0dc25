// Exports of aggregation data files: the columns, the fractiles in 5 % steps
// and their agreement with the file's own fractiles and with the play's
// lognormal, and JSON that a JSON parser reads.
#include "tool/agg_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/numeric/formatting.h"
#include "support/test_support.h"
#include "tool/fractile_steps.h"

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

AggFileTable ReadFixture(const TempFolder& folder, const std::string& fixture, const std::string& name) {
  folder.WriteFile(name, FixtureBytes(fixture));
  AggFileTable table;
  const RunFailure failure = ReadAggFileTable(name, name, table);
  EXPECT_FALSE(failure.has_value()) << (failure ? failure->message : "");
  return table;
}

// At 95, 75, 50, 25 and 5 % the steps are the file's own fractiles, to the
// digits the file prints: 15 for a play's file, 12 for an aggregate's.
TEST(FractilesInSteps, ReproduceTheFilesFractilesToTheirPrintedDigits) {
  TempFolder folder;
  const struct {
    const char* fixture;
    int digits;
  } cases[] = {{"WORKED.AGG", 15}, {"aggregation/BASIN.AGG", 12}, {"aggregation/NORTH.AGG", 15}};
  for (const auto& c : cases) {
    const AggFileTable table = ReadFixture(folder, c.fixture, "FILE.AGG");
    for (int commodity = 0; commodity < CommodityCount; ++commodity) {
      const FractileSteps steps = FractilesInSteps(table.Data.Blocks[commodity]);
      const int stepOf[5] = {1, 5, 10, 15, 19};  // F95, F75, F50, F25, F5
      for (int j = 0; j < 5; ++j)
        EXPECT_EQ(Trim(ExponentText(steps[stepOf[j]], c.digits)), table.Texts[commodity][4 + j])
            << c.fixture << " commodity " << commodity << " F" << StepPercent(stepOf[j]);
      for (int k = 1; k < FractileStepCount; ++k)
        EXPECT_GE(steps[k], steps[k - 1]) << c.fixture << " commodity " << commodity << " step " << k;
    }
  }
}

// The worked example's oil: zero with probability 1 - 0.42299, above the
// cutoff 1.5 a lognormal of LnMu 3.08149 and LnSigma 0.606439. Between the
// file's fractiles the steps follow that lognormal (to the table
// interpolation by which the file's fractiles were computed, well within 0.2 %);
// the exact values 1.5 + exp(LnMu + LnSigma z) with z the normal score of p / 0.42299.
TEST(FractilesInSteps, FollowThePlaysLognormalBetweenTheFilesFractiles) {
  TempFolder folder;
  const AggFileTable table = ReadFixture(folder, "WORKED.AGG", "WORKED.AGG");
  const FractileSteps steps = FractilesInSteps(table.Data.Blocks[Oil]);
  const struct {
    int percent;
    double value;
  } cases[] = {{40, 9.73777}, {30, 17.0996}, {20, 24.2106}, {15, 28.8200}, {10, 35.1781}};
  for (const auto& c : cases) EXPECT_NEAR(steps[(100 - c.percent) / 5], c.value, c.value * 0.002) << c.percent;
  // F100 to F45 lie at or above the probability of presence: zero.
  for (int k = 0; k <= 11; ++k) EXPECT_EQ(steps[k], 0) << StepPercent(k);
}

// A quantity present for sure starts at its cutoff: F100 is the cutoff.
TEST(FractilesInSteps, ACertainQuantityStartsAtItsCutoff) {
  ComponentBlock block;
  block.Mean = 10;
  block.SD = 4;
  block.Prob = 1;
  block.Cutoff = 2;
  // The closed form of a lognormal of Mu 2, Sigma 0.5 above 2.
  const double z[5] = {-1.645, -0.6745, 0, 0.6745, 1.645};
  for (int j = 0; j < 5; ++j) block.Fractiles[j] = 2 + std::exp(2 + 0.5 * z[j]);
  const FractileSteps steps = FractilesInSteps(block);
  EXPECT_EQ(steps[0], 2);
  // F90: z = -1.28155, halfway in the segment's own lognormal.
  EXPECT_NEAR(steps[2], 2 + std::exp(2 + 0.5 * -1.2815516), 1e-3);
  const ComponentBlock absent;
  for (double step : FractilesInSteps(absent)) EXPECT_EQ(step, 0);
}

TEST(ExportCsv, OneRowPerCommodityWithTheFileTextsAndTwentySteps) {
  TempFolder folder;
  const AggFileTable table = ReadFixture(folder, "WORKED.AGG", "WORKED.AGG");
  std::ostringstream out;
  WriteCsvHeader(out);
  WriteCsvRows(out, table);
  std::vector<std::string> rows = Split(out.str(), '\n');
  ASSERT_EQ(rows.size(), 9u);  // header, seven rows, nothing after the last line end
  EXPECT_EQ(rows.back(), "");
  const std::vector<std::string> header = Split(rows[0].substr(0, rows[0].size() - 1), ',');
  ASSERT_EQ(header.size(), 34u);
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 14),
            (std::vector<std::string>{"file", "kind", "name", "commodity", "units", "mean", "sd", "probability",
                                      "cutoff", "F95", "F75", "F50", "F25", "F05"}));
  EXPECT_EQ(header[14], "F100 step");
  EXPECT_EQ(header[33], "F5 step");
  const std::vector<std::string> lines = Split(FixtureBytes("WORKED.AGG"), '\n');
  const char* names[7] = {"Oil", "NA-Gas", "AD-Gas", "Gas", "NA-Gas-NGL", "AD-Gas-NGL", "NGL"};
  const char* units[7] = {"10^6 BBL", "10^9 CF", "10^9 CF", "10^9 CF", "10^6 BBL", "10^6 BBL", "10^6 BBL"};
  const int firstLine[7] = {3, 12, 21, 30, 48, 57, 39};  // the file's block order puts total NGL before its parts
  for (int c = 0; c < 7; ++c) {
    const std::string& row = rows[1 + c];
    ASSERT_EQ(row.back(), '\r');
    const std::vector<std::string> fields = Split(row.substr(0, row.size() - 1), ',');
    ASSERT_EQ(fields.size(), 34u) << c;
    EXPECT_EQ(fields[0], "WORKED.AGG");
    EXPECT_EQ(fields[1], "play");
    EXPECT_EQ(fields[2], "Sample Play");
    EXPECT_EQ(fields[3], names[c]);
    EXPECT_EQ(fields[4], units[c]);
    for (int v = 0; v < 9; ++v) {
      const std::string& line = lines[firstLine[c] + v];
      EXPECT_EQ(fields[5 + v], Trim(line.substr(0, line.size() - 1))) << c << " value " << v;
    }
  }
}

TEST(ExportJson, AJsonParserReadsTheFilesKindNameAndSteps) {
  TempFolder folder;
  const std::vector<AggFileTable> tables = {ReadFixture(folder, "WORKED.AGG", "WORKED.AGG"),
                                            ReadFixture(folder, "aggregation/BASIN.AGG", "BASIN.AGG")};
  std::ostringstream out;
  WriteJsonTables(out, tables);
  const nlohmann::json parsed = nlohmann::json::parse(out.str());
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0]["kind"], "play");
  EXPECT_EQ(parsed[0]["name"], "Sample Play");
  EXPECT_EQ(parsed[1]["kind"], "aggregate");
  EXPECT_EQ(parsed[1]["file"], "BASIN.AGG");
  ASSERT_EQ(parsed[1]["commodities"].size(), 7u);
  const nlohmann::json& oil = parsed[0]["commodities"][0];
  EXPECT_EQ(oil["commodity"], "Oil");
  EXPECT_DOUBLE_EQ(oil["mean"].get<double>(), 11.7126);
  EXPECT_DOUBLE_EQ(oil["F05"].get<double>(), 46.2149846643601);
  EXPECT_EQ(oil["steps"].size(), 20u);
  EXPECT_DOUBLE_EQ(oil["steps"]["F5"].get<double>(), 46.2149846643601);
  EXPECT_EQ(oil["steps"]["F100"].get<double>(), 0);
}

}  // namespace
