#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "common/platform/clock/host_clock.h"
#include "support/test_support.h"
#include "tool/report_command.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name; }

std::string Page(const std::vector<std::string>& inputs, const PageOptions& options = {}) {
  std::ostringstream out;
  WriteReportPage(inputs, options, out);
  return out.str();
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The cells of every row of the page's tables of the given class, row by row.
std::vector<std::vector<std::string>> TableRows(const std::string& page, const std::string& cls) {
  std::vector<std::vector<std::string>> rows;
  const std::regex table("<table class=\"" + cls + "\">([\\s\\S]*?)</table>");
  const std::regex row("<tr>(.*?)</tr>");
  const std::regex cell("<t[hd][^>]*>([^<]*)</t[hd]>");
  for (auto t = std::sregex_iterator(page.begin(), page.end(), table); t != std::sregex_iterator(); ++t) {
    const std::string body = (*t)[1];
    for (auto r = std::sregex_iterator(body.begin(), body.end(), row); r != std::sregex_iterator(); ++r) {
      const std::string cells = (*r)[1];
      std::vector<std::string> texts;
      for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c)
        texts.push_back((*c)[1]);
      rows.push_back(texts);
    }
  }
  return rows;
}

// The mean, standard deviation and five fractiles of the play potential rows
// of the worked example's report, in commodity order: (B) then unconditional.
std::vector<std::vector<std::string>> ReportPotentialRows() {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lis(FixtureBytes("WORKED.LIS"));
  for (std::string line; std::getline(lis, line);) {
    if (line.find("Cond. (B) Play Potential") == std::string::npos &&
        line.find("Uncond Play Potential") == std::string::npos)
      continue;
    std::vector<std::string> words = Words(line);
    rows.emplace_back(words.end() - 7, words.end());
  }
  return rows;
}

// Mean, SD and the fractiles of a page's results row (the probability and
// cutoff columns left out).
std::vector<std::string> Figures(const std::vector<std::string>& row, std::size_t leading) {
  std::vector<std::string> figures = {row[1], row[2]};
  figures.insert(figures.end(), row.begin() + 1 + leading, row.end());
  return figures;
}

TEST(ReportPage, PlayAssessedHereShowsTheReportsFigures) {
  TempFolder folder;
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  const std::string page = Page({folder.HostPath("WORKED.DAT")});
  const auto rows = TableRows(page, "results");
  const auto expected = ReportPotentialRows();
  ASSERT_EQ(expected.size(), 14u);
  ASSERT_EQ(rows.size(), 15u);  // the header row first
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Play potential", "Mean", "Std. Dev.", "Prob.", "F95", "F75", "F50",
                                               "F25", "F05"}));
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Figures(rows[i + 1], 3), expected[i]) << i;
  EXPECT_EQ(rows[1][0], "Oil (10^6 BBL), cond. (B)");
  EXPECT_EQ(rows[2][3], "0.4230");  // the unconditional play probability of oil
  // The identification and the inputs as entered (sizes before the subplay's scaling).
  for (const char* text : {"<h2>Sample Play</h2>", "<dt>Evaluator</dt>", "<dt>Province</dt>", "<dt>Units</dt>",
                           "<td class=\"n\">0.7200</td>", "<td class=\"n\">64.0000</td>", "<td class=\"n\">14</td>"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_NE(page.find("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"exceedance\""), std::string::npos);
  // No file is left beside the play: nothing but the page is written.
  EXPECT_FALSE(folder.Exists("WORKED.LIS"));
  EXPECT_FALSE(folder.Exists("WORKED.AGG"));
}

TEST(ReportPage, AggFileShowsItsUnconditionalFigures) {
  const auto rows = TableRows(Page({Fixture("WORKED.AGG")}), "results");
  const auto expected = ReportPotentialRows();
  ASSERT_EQ(rows.size(), 8u);
  // File order: Oil, NaGas, AdGas, TotalGas, TotalNgl, NglNa, NglAd.
  const int reportRow[] = {1, 3, 5, 7, 13, 9, 11};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(Figures(rows[i + 1], 4), expected[reportRow[i]]) << i;
  EXPECT_EQ(rows[1][3], "0.4230");
  EXPECT_EQ(rows[1][4], "1.50000");
}

TEST(ReportPage, AggregationOfAControlFileAsTheAggregationWritesIt) {
  TempFolder folder;
  folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  folder.WriteFile("BASIN.CTL",
                   "ZIRKSUMSCR.911\r\nBASIN STUDY 1991\r\nNORTH AND SOUTH PLAYS\r\n0.5\r\nNORTH.AGG\r\nSOUTH.AGG\r\n");
  const std::string page = Page({folder.HostPath("BASIN.CTL")});
  for (const char* text : {"<dd>BASIN STUDY 1991</dd>", "<dd>NORTH AND SOUTH PLAYS</dd>", "<dd>0.5000</dd>"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  const auto components = TableRows(page, "components");
  ASSERT_EQ(components.size(), 3u);
  EXPECT_EQ(components[1][0], "NORTH SLOPE SANDSTONE");
  EXPECT_EQ(components[2][0], "SOUTHERN REEF TREND");
  EXPECT_EQ(components[2][1], "SOUTH.AGG");
  // The unconditional rows equal the aggregate's own data file, to the report's digits.
  const auto page_rows = TableRows(page, "results");
  const auto file_rows = TableRows(Page({Fixture("aggregation/BASIN.AGG")}), "results");
  ASSERT_EQ(page_rows.size(), 15u);
  for (int i = 0; i < 7; ++i) {
    const auto& uncond = page_rows[2 + 2 * i];
    const auto& file = file_rows[1 + i];
    EXPECT_EQ(Figures(uncond, 3), Figures(file, 4)) << i;
    EXPECT_EQ(uncond[3], file[3]) << i;
  }
}

TEST(ReportPage, SelfContainedDeterministicAndDated) {
  const std::vector<std::string> inputs = {Fixture("WORKED.AGG"), Fixture("aggregation/BASIN.AGG")};
  PageOptions options;
  options.MadeAt = ClockReading{1971, 1, 2, 0, 0, 0};
  const std::string page = Page(inputs, options);
  EXPECT_EQ(page, Page(inputs, options));
  EXPECT_NE(page.find("<p class=\"made\">Made on 1971-01-02.</p>"), std::string::npos);
  EXPECT_EQ(Page(inputs).find("Made on"), std::string::npos);
  for (const char* foreign : {"<script", "<link", "src=", "@import", "url(", "https:"})
    EXPECT_EQ(page.find(foreign), std::string::npos) << foreign;
  EXPECT_NE(page.find("@media print"), std::string::npos);
  EXPECT_NE(page.find("<meta name=\"viewport\""), std::string::npos);
  // The date of the clock's reading: SOURCE_DATE_EPOCH when it holds a number
  // of seconds (1700000000 is 2023-11-14 22:13:20 UTC: 19675 days and 80000
  // seconds after 1970-01-01), else now.
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  options.MadeAt = HostClockNow();
  EXPECT_NE(Page(inputs, options).find("<p class=\"made\">Made on 2023-11-14.</p>"), std::string::npos);
  setenv("SOURCE_DATE_EPOCH", "soon", 1);
  options.MadeAt = HostClockNow();
  EXPECT_EQ(Page(inputs, options).find("Made on 1970-01-01."), std::string::npos);
  EXPECT_NE(Page(inputs, options).find("<p class=\"made\">Made on "), std::string::npos);
  unsetenv("SOURCE_DATE_EPOCH");
}

TEST(ReportPage, RefusedPlayEndsWithItsCheck) {
  TempFolder folder;
  folder.WriteFile("EMPTY.DAT", "");
  const ProgramEnd end = RunUntilEnd([&] { Page({folder.HostPath("EMPTY.DAT")}); });
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_FALSE(end.message.empty());
}

}  // namespace
