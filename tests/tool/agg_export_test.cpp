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
#include "common/platform/files/dos_names.h"
#include "support/test_support.h"
#include "tool/fractile_steps.h"
#include "tool/run_details.h"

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
  const RunFailure failure = ReadAggFileTable(name, CompletedDosName(name), table);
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

// The cells of a CSV line without its CR LF (no cell of these fixtures is quoted).
std::vector<std::string> Cells(const std::string& row) {
  EXPECT_EQ(row.back(), '\r');
  return Split(row.substr(0, row.size() - 1), ',');
}

// The columns of the wide form, each value as a number in the shortest form
// of the file's digits: the worked example's oil as its file writes it
// (1.17126000000000E+0001 is 11.7126), given presence (the mean 11.7126 /
// 0.422990117953619 = 27.6900085908964 and the standard deviation
// sqrt((17.7793225731466^2 + 11.7126^2) / 0.422990117953619 - 27.6900085908964^2)
// = 17.4612254178821, the report's (B) potential's 27.6900 and 17.4612), and
// what its report beside it tells: no report, no details.
TEST(ExportCsv, OneRowPerCommodityWithTheFilesNumbersGivenPresenceAndTwentySteps) {
  TempFolder folder;
  const AggFileTable table = ReadFixture(folder, "WORKED.AGG", "WORKED.AGG");
  std::ostringstream out;
  WriteCsvHeader(out);
  WriteCsvRows(out, table);
  std::vector<std::string> rows = Split(out.str(), '\n');
  ASSERT_EQ(rows.size(), 9u);  // header, seven rows, nothing after the last line end
  EXPECT_EQ(rows.back(), "");
  const std::vector<std::string> header = Cells(rows[0]);
  ASSERT_EQ(header.size(), 50u);
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 30),
            (std::vector<std::string>{"file",        "file_on_disk",
                                      "kind",        "name",
                                      "province",    "province_number",
                                      "evaluator",   "assessment_date",
                                      "project",     "dependency",
                                      "run_number",  "units_code",
                                      "commodity",   "units",
                                      "mean",        "sd",
                                      "probability", "cutoff",
                                      "f95",         "f75",
                                      "f50",         "f25",
                                      "f05",         "cond_mean",
                                      "cond_sd",     "cond_f95",
                                      "cond_f75",    "cond_f50",
                                      "cond_f25",    "cond_f05"}));
  EXPECT_EQ(header[30], "step_f100");
  EXPECT_EQ(header[49], "step_f5");
  const char* keys[7] = {"oil", "nagas", "adgas", "totalgas", "nglna", "nglad", "totalngl"};
  const char* units[7] = {"10^6 BBL", "10^9 CF", "10^9 CF", "10^9 CF", "10^6 BBL", "10^6 BBL", "10^6 BBL"};
  const std::vector<std::string> lines = Split(FixtureBytes("WORKED.AGG"), '\n');
  const int firstLine[7] = {3, 12, 21, 30, 48, 57, 39};  // the file's block order puts total NGL before its parts
  for (int c = 0; c < 7; ++c) {
    const std::vector<std::string> fields = Cells(rows[1 + c]);
    ASSERT_EQ(fields.size(), 50u) << c;
    EXPECT_EQ(fields[0], "WORKED.AGG");
    EXPECT_EQ(fields[1], folder.HostPath("WORKED.AGG"));
    EXPECT_EQ(fields[2], "play");
    EXPECT_EQ(fields[3], "Sample Play");
    for (int i = 4; i <= 10; ++i) EXPECT_EQ(fields[i], "") << header[i];
    EXPECT_EQ(fields[11], "1");
    EXPECT_EQ(fields[12], keys[c]);
    EXPECT_EQ(fields[13], units[c]);
    for (int v = 0; v < 9; ++v) {  // the same numbers as the file's texts
      const std::string& line = lines[firstLine[c] + v];
      EXPECT_EQ(std::stod(fields[14 + v]), std::stod(line)) << c << " value " << v;
      EXPECT_EQ(fields[14 + v].find('E'), std::string::npos) << fields[14 + v];
    }
  }
  const std::vector<std::string> oil = Cells(rows[1]);
  EXPECT_EQ(std::vector<std::string>(oil.begin() + 14, oil.begin() + 25),
            (std::vector<std::string>{"11.7126", "17.7793225731466", "0.422990117953619", "1.5", "0", "0", "0",
                                      "20.4568033177019", "46.2149846643601", "27.6900085908964", "17.4612254178821"}));
  // Given presence the fractiles come from the file's positive ones, near the
  // report's (B) potential's 9.53577, 15.9754, 23.2909, 34.3036 and 60.5914
  // (from its fitted lognormal): within 0.2 %.
  const double reported[5] = {9.53577, 15.9754, 23.2909, 34.3036, 60.5914};
  for (int j = 0; j < 5; ++j) EXPECT_NEAR(std::stod(oil[25 + j]), reported[j], 0.002 * reported[j]) << j;
  EXPECT_EQ(oil[30], "0");                 // F100 of a play present with probability 0.42
  EXPECT_EQ(oil[49], "46.2149846643601");  // F5 is the file's F05
}

// The report beside an aggregation data file tells the run: a play's run
// number and identification from its .LIS (WORKED.LIS, run WX-1), an
// aggregate's project, dependency and run number from its .AGL (BASIN.AGL:
// "BASIN STUDY 1991", 0.5000, run 91-7); a report of the other kind, or none, tells nothing.
TEST(ExportCsv, TheReportBesideTellsTheRunAndTheIdentification) {
  TempFolder folder;
  folder.WriteFile("WORKED.LIS", FixtureBytes("WORKED.LIS"));
  folder.WriteFile("BASIN.AGL", FixtureBytes("aggregation/BASIN.AGL"));
  AggFileTable play = ReadFixture(folder, "WORKED.AGG", "WORKED.AGG");
  play.Run = ReadRunDetails(folder.HostPath("WORKED.AGG"), play.Kind);
  AggFileTable aggregate = ReadFixture(folder, "aggregation/BASIN.AGG", "BASIN.AGG");
  aggregate.Run = ReadRunDetails(folder.HostPath("BASIN.AGG"), aggregate.Kind);
  std::ostringstream out;
  WriteCsvRows(out, play);
  WriteCsvRows(out, aggregate);
  const std::vector<std::string> rows = Split(out.str(), '\n');
  const std::vector<std::string> playRow = Cells(rows[0]), aggregateRow = Cells(rows[7]);
  EXPECT_EQ(std::vector<std::string>(playRow.begin() + 2, playRow.begin() + 12),
            (std::vector<std::string>{"play", "Sample Play", "Sample Basin", "42", "A. Geologist", "1 Sep 1991", "", "",
                                      "WX-1", "1"}));
  EXPECT_EQ(std::vector<std::string>(aggregateRow.begin() + 2, aggregateRow.begin() + 12),
            (std::vector<std::string>{"aggregate", "NORTH AND SOUTH PLAYS", "", "", "", "", "BASIN STUDY 1991", "0.5",
                                      "91-7", "1"}));
  // An aggregate's numbers with its 12 digits: the oil mean 37.1126 over the probability 0.88172425.
  EXPECT_EQ(aggregateRow[14], "37.1126");
  EXPECT_EQ(aggregateRow[22], "100.332214522");
  EXPECT_EQ(aggregateRow[23], "42.0909371609");
  // A play's .AGG beside an aggregation's report of its name is told nothing.
  folder.WriteFile("OTHER.AGG", FixtureBytes("WORKED.AGG"));
  folder.WriteFile("OTHER.LIS", FixtureBytes("aggregation/BASIN.AGL"));
  const RunDetails none = ReadRunDetails(folder.HostPath("OTHER.AGG"), AggFileKind::Play);
  EXPECT_FALSE(none.RunNumber || none.Province || none.Evaluator || none.Dependency);
}

// The long form: a row per value, the fractiles and steps with their
// probability, 4 + 5 + 2 + 5 + 20 = 36 a commodity.
TEST(ExportCsv, TheLongFormHasARowPerValueWithItsProbability) {
  TempFolder folder;
  const AggFileTable table = ReadFixture(folder, "WORKED.AGG", "WORKED.AGG");
  std::ostringstream out;
  WriteLongCsvHeader(out);
  WriteLongCsvRows(out, table);
  std::vector<std::string> rows = Split(out.str(), '\n');
  rows.pop_back();
  ASSERT_EQ(rows.size(), 1u + 7 * 36);
  EXPECT_EQ(Cells(rows[0]), (std::vector<std::string>{"file", "file_on_disk", "name", "commodity", "units", "quantity",
                                                      "probability", "value"}));
  auto tail = [&](std::size_t row) {
    const std::vector<std::string> cells = Cells(rows[row]);
    return std::vector<std::string>(cells.begin() + 3, cells.end());
  };
  EXPECT_EQ(tail(1), (std::vector<std::string>{"oil", "10^6 BBL", "mean", "", "11.7126"}));
  EXPECT_EQ(tail(3), (std::vector<std::string>{"oil", "10^6 BBL", "probability", "", "0.422990117953619"}));
  EXPECT_EQ(tail(9), (std::vector<std::string>{"oil", "10^6 BBL", "fractile", "0.05", "46.2149846643601"}));
  EXPECT_EQ(tail(10), (std::vector<std::string>{"oil", "10^6 BBL", "cond_mean", "", "27.6900085908964"}));
  EXPECT_EQ(tail(17), (std::vector<std::string>{"oil", "10^6 BBL", "step", "1", "0"}));
  EXPECT_EQ(tail(36), (std::vector<std::string>{"oil", "10^6 BBL", "step", "0.05", "46.2149846643601"}));
  EXPECT_EQ(tail(37), (std::vector<std::string>{"nagas", "10^9 CF", "mean", "", "15.795"}));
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
  EXPECT_TRUE(parsed[1]["run_number"].is_null());  // no report beside it
  EXPECT_TRUE(parsed[1]["dependency"].is_null());
  ASSERT_EQ(parsed[1]["commodities"].size(), 7u);
  const nlohmann::json& oil = parsed[0]["commodities"][0];
  EXPECT_EQ(oil["commodity"], "oil");
  EXPECT_EQ(oil["label"], "Oil");
  EXPECT_EQ(oil["units"], "10^6 BBL");
  EXPECT_DOUBLE_EQ(oil["mean"].get<double>(), 11.7126);
  EXPECT_DOUBLE_EQ(oil["fractiles"]["f05"].get<double>(), 46.2149846643601);
  EXPECT_NEAR(oil["conditional"]["mean"].get<double>(), 27.6900085908964, 1e-12);
  EXPECT_NEAR(oil["conditional"]["sd"].get<double>(), 17.4612254178821, 1e-12);
  EXPECT_EQ(oil["steps"].size(), 20u);
  EXPECT_DOUBLE_EQ(oil["steps"]["f5"].get<double>(), 46.2149846643601);
  EXPECT_EQ(oil["steps"]["f100"].get<double>(), 0);
}

}  // namespace
