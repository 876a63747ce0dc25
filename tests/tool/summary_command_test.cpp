// zirkatool summary: the rows of the summary table that a page of several
// inputs opens with, for a script (CSV or JSON); an input that cannot be
// read reported by its number while the others are listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "pictures/page_tables.h"
#include "support/test_support.h"
#include "support/text_lines.h"
#include "tool/csv_table.h"
#include "tool/tool_runs.h"

namespace {

// The columns of a commodity's figures after the five that name the row.
const std::vector<std::string> Commodities = {"oil", "totalgas", "totalngl"};
const std::vector<std::string> Quantities = {"probability", "mean", "f95", "f50", "f05"};

std::vector<std::string> Header() {
  std::vector<std::string> header = {"file", "file_on_disk", "kind", "name", "units_code"};
  for (const std::string& k : Commodities) {
    header.push_back(k + "_units");
    for (const std::string& q : Quantities) header.push_back(k + "_" + q);
  }
  return header;
}

std::vector<CsvRow> CsvRows(const std::string& text) {
  std::vector<CsvRow> rows;
  int faultRow = 0;
  EXPECT_TRUE(ParseCsv(text, rows, faultRow)) << faultRow;
  return rows;
}

// A play in each units code, a control file of two plays and one of them as
// its aggregation data file: the names given, and the folder's files.
class SummaryCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    WorkedPlay(folder, '1');
    WorkedPlay(folder, '2', "METRIC.DAT", "Metric Play");
    WriteBasinControlFile(folder);
  }
  TempFolder folder;
  const std::vector<std::string> inputs = {"WORKED.DAT", "BASIN.CTL", "METRIC.DAT", "SOUTH.AGG"};
};

// The rows: the plays in the order given, then the aggregate; each number
// the page's summary shows is the CSV's, rounded to the page's digits; the
// JSON holds the CSV's numbers.
TEST_F(SummaryCommand, RowsAreThoseOfThePagesTable) {
  const ToolRun run = Zirkatool({"summary", "WORKED.DAT", "BASIN.CTL", "METRIC.DAT", "SOUTH.AGG"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<CsvRow> rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], Header());
  struct Named {
    std::string File, Kind, Name, UnitsCode, OilUnits, GasUnits;
  };
  const std::vector<Named> named = {{"WORKED.DAT", "play", "Sample Play", "1", "10^6 BBL", "10^9 CF"},
                                    {"METRIC.DAT", "play", "Metric Play", "2", "10^6 ton", "10^9 Sm^3"},
                                    {"SOUTH.AGG", "play", "SOUTHERN REEF TREND", "1", "10^6 BBL", "10^9 CF"},
                                    {"BASIN.CTL", "aggregate", "NORTH AND SOUTH PLAYS", "1", "10^6 BBL", "10^9 CF"}};
  const std::string page = Page({folder.HostPath("WORKED.DAT"), folder.HostPath("BASIN.CTL"),
                                 folder.HostPath("METRIC.DAT"), folder.HostPath("SOUTH.AGG")});
  const auto table = TableRows(page, "summary");
  ASSERT_EQ(table.size(), 2u + 1 + 3 + 1 + 1);  // two header rows, "Plays", three, "Aggregates", one
  const std::vector<std::vector<std::string>> shown = {table[3], table[4], table[5], table[7]};
  for (std::size_t i = 0; i < named.size(); ++i) {
    const CsvRow& row = rows[i + 1];
    SCOPED_TRACE(named[i].File);
    ASSERT_EQ(row.size(), Header().size());
    EXPECT_EQ(row[0], named[i].File);
    EXPECT_EQ(row[1], folder.HostPath(named[i].File));
    EXPECT_EQ(row[2], named[i].Kind);
    EXPECT_EQ(row[3], named[i].Name);
    EXPECT_EQ(row[4], named[i].UnitsCode);
    EXPECT_EQ(shown[i][0], named[i].Name);
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(row[5 + 6 * k], k == 1 ? named[i].GasUnits : named[i].OilUnits) << Commodities[k];
      for (std::size_t q = 0; q < 5; ++q) {
        // The page's cell after the name and the units column: its number rounded at its last place.
        const std::string& cell = shown[i][2 + 5 * k + q];
        const std::size_t point = cell.find('.');
        const double half = 0.5 * std::pow(10.0, -static_cast<double>(cell.size() - point - 1));
        EXPECT_NEAR(std::stod(row[6 + 6 * k + q]), std::stod(cell), half * 1.000001)
            << Commodities[k] << "_" << Quantities[q] << ": " << row[6 + 6 * k + q] << " on the page " << cell;
      }
    }
  }

  const ToolRun json = Zirkatool({"summary", "WORKED.DAT", "BASIN.CTL", "METRIC.DAT", "SOUTH.AGG", "--format", "json"});
  ASSERT_EQ(json.code, 0) << json.err;
  const nlohmann::json parsed = nlohmann::json::parse(json.out);
  ASSERT_EQ(parsed.size(), named.size());
  for (std::size_t i = 0; i < named.size(); ++i) {
    const CsvRow& row = rows[i + 1];
    const nlohmann::json& j = parsed[i];
    SCOPED_TRACE(named[i].File);
    EXPECT_EQ(j["file"], row[0]);
    EXPECT_EQ(j["file_on_disk"], row[1]);
    EXPECT_EQ(j["kind"], row[2]);
    EXPECT_EQ(j["name"], row[3]);
    EXPECT_EQ(j["units_code"], row[4]);
    ASSERT_EQ(j["commodities"].size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      const nlohmann::json& c = j["commodities"][k];
      EXPECT_EQ(c["commodity"], Commodities[k]);
      EXPECT_EQ(c["units"], row[5 + 6 * k]);
      for (std::size_t q = 0; q < 5; ++q)
        EXPECT_EQ(c[Quantities[q]].get<double>(), std::stod(row[6 + 6 * k + q])) << Commodities[k] << Quantities[q];
    }
  }
}

// The figures are those the inputs' aggregation data files hold: the
// worked example's (WORKED.AGG, of the play assessed here) and the
// aggregate's (aggregation/BASIN.AGG, which the hand-checked aggregation of
// BASIN.CTL wrote). A file's blocks are oil, nonassociated, associated and
// total gas, then total NGL and the NGL of each gas; a block's lines are the
// mean, SD, probability, cutoff, then F95, F75, F50, F25, F05: the summary's
// probability, mean, F95, F50 and F05 are its lines 3, 1, 5, 7 and 9.
TEST_F(SummaryCommand, FiguresAreThoseOfTheFilesOwnAggregationDataFiles) {
  const ToolRun run = Zirkatool({"summary", "WORKED.DAT", "BASIN.CTL"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<CsvRow> rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::pair<std::string, std::size_t>> files = {{"WORKED.AGG", 1}, {"aggregation/BASIN.AGG", 2}};
  for (const auto& [fixture, r] : files) {
    SCOPED_TRACE(fixture);
    const std::vector<std::string> lines = StrictCrLfLines(FixtureBytes(fixture));
    const std::vector<std::size_t> blocks = {0, 3, 4};  // oil, total gas, total NGL
    const std::vector<std::size_t> lineOf = {3, 1, 5, 7, 9};
    EXPECT_EQ(rows[r][3], lines[2]);  // the name line
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t q = 0; q < 5; ++q)
        EXPECT_EQ(std::stod(rows[r][6 + 6 * k + q]), std::stod(lines[3 + 9 * blocks[k] + lineOf[q] - 1]))
            << Commodities[k] << "_" << Quantities[q];
  }
}

struct UnreadableCase {
  const char* Name;
  const char* File;  // written into the folder by Write
  void (*Write)(const TempFolder& folder);
  int Code;
  const char* Message;  // what standard error says of it, after "zirkatool: FILE: "
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.Name; }

class SummaryOfAnUnreadableInput : public SummaryCommand, public ::testing::WithParamInterface<UnreadableCase> {};

// An input that cannot be read is reported by the number of its failure (or
// refused by its kind or its checks); the others are still listed, and the
// exit code is that failure's. With no input left, nothing is written, not
// even the header.
TEST_P(SummaryOfAnUnreadableInput, IsReportedWhileTheOthersAreListed) {
  const UnreadableCase& c = GetParam();
  c.Write(folder);
  const ToolRun run = Zirkatool({"summary", "WORKED.DAT", c.File, "SOUTH.AGG"});
  EXPECT_EQ(run.code, c.Code) << run.err;
  EXPECT_EQ(run.err.rfind(std::string("zirkatool: ") + c.File + ": " + c.Message, 0), 0u) << run.err;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  const std::vector<CsvRow> rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], Header());
  EXPECT_EQ(rows[1][0], "WORKED.DAT");
  EXPECT_EQ(rows[2][0], "SOUTH.AGG");
  const ToolRun json = Zirkatool({"summary", c.File, "SOUTH.AGG", "--format", "json"});
  EXPECT_EQ(json.code, c.Code);
  const nlohmann::json parsed = nlohmann::json::parse(json.out);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0]["file"], "SOUTH.AGG");

  const ToolRun alone = Zirkatool({"summary", c.File});
  EXPECT_EQ(alone.code, c.Code);
  EXPECT_EQ(alone.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SummaryOfAnUnreadableInput,
    testing::Values(
        UnreadableCase{"missing", "NOPE.DAT", [](const TempFolder&) {}, 2, "Runtime error 2 at open "},
        UnreadableCase{"folder", "PLAYS",
                       [](const TempFolder& folder) { std::filesystem::create_directory(folder.HostPath("PLAYS")); }, 5,
                       "Runtime error 5 at open "},
        UnreadableCase{"other_kind", "WORKED.LIS",
                       [](const TempFolder& folder) { folder.WriteFile("WORKED.LIS", FixtureBytes("WORKED.LIS")); }, 1,
                       "Not a play data file, control file or aggregation data file"},
        // The timing probability (line 9) 1.5.
        UnreadableCase{"refused_play", "BAD.DAT",
                       [](const TempFolder& folder) {
                         std::string play = FixtureBytes("WORKED.DAT");
                         play.replace(play.find("\r\n0.8\r\n") + 2, 3, "1.5");
                         folder.WriteFile("BAD.DAT", play);
                       },
                       1, "Illegal timing probability \"1.5\""}),
    [](const testing::TestParamInfo<UnreadableCase>& param) { return std::string(param.param.Name); });

// Exit codes: 0 when every input is listed; a usage error (2) for a format
// it does not write or no input, with nothing on standard output.
TEST_F(SummaryCommand, ExitCodes) {
  for (const char* format : {"csv", "json"}) {
    const ToolRun run = Zirkatool({"summary", "WORKED.DAT", "SOUTH.AGG", "--format", format});
    EXPECT_EQ(run.code, 0) << format << run.err;
    EXPECT_EQ(run.err, "") << format;
  }
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"summary", "WORKED.DAT", "--format", "xml"}, std::vector<std::string>{"summary"}}) {
    const ToolRun run = Zirkatool(args);
    EXPECT_EQ(run.code, 2) << args.size();
    EXPECT_EQ(run.out, "") << args.size();
    EXPECT_NE(run.err, "") << args.size();
  }
}

}  // namespace
