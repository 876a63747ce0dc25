#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "pictures/page_tables.h"
#include "pictures/svg_reading.h"
#include "support/test_support.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name; }

// Probability, mean, F95, F50 and F05 of oil, total gas and total NGL, as texts.
using Figures = std::array<std::array<std::string, 5>, 3>;

const std::array<std::string, 3> Titles = {"Oil", "Total gas", "Total NGL"};

int TitleIndex(const std::string& label) {
  for (std::size_t i = 0; i < Titles.size(); ++i)
    if (label.rfind(Titles[i] + " (", 0) == 0) return static_cast<int>(i);
  return -1;
}

// The part of the page from the element with the id to the end of its section.
std::string SectionWithId(const std::string& page, const std::string& id) {
  const std::size_t at = page.find("id=\"" + id + "\"");
  if (at == std::string::npos) return {};
  const std::size_t start = page.rfind("<section", at);
  return page.substr(start, page.find("</section>", at) - start);
}

// A section's unconditional figures as its table of results shows them: a
// play's "Uncond. play potential" rows and a control file's "Uncond.
// aggregate potential" rows (Mean, Std. Dev., Prob., F95 .. F05 after the
// label), each under its commodity's heading; an aggregation data file's
// commodity rows (Mean, Std. Dev., Prob., Cutoff, F95 .. F05).
Figures SectionFigures(const std::string& section) {
  Figures figures;  // every text empty
  int commodity = -1;
  for (const auto& row : TableRows(section, "results")) {
    if (row.size() == 1) commodity = TitleIndex(row[0]);
    if (row.size() == 10 && TitleIndex(row[0]) >= 0)
      figures[static_cast<std::size_t>(TitleIndex(row[0]))] = {row[3], row[1], row[5], row[7], row[9]};
    if (commodity >= 0 && row.size() == 9 &&
        (row[0] == "Uncond. play potential" || row[0] == "Uncond. aggregate potential"))
      figures[static_cast<std::size_t>(commodity)] = {row[3], row[1], row[4], row[6], row[8]};
  }
  return figures;
}

// The figures of the fixtures' own reports, read by hand: the worked
// example's play report (WORKED.LIS, "Uncond. Play Prob." and "Uncond Play
// Potential" of oil, total gas and total NGL), and the hand-checked
// aggregation report of BASIN.CTL (aggregation/BASIN.AGL: the input summary's
// rows of SOUTH.AGG and of the aggregate, U.P.P., mean, F95, F50 and F05 of
// Oil, Gas and NGL). The worked example in metric units has the same figures
// (WORKED2.LIS).
const std::map<std::string, std::array<std::array<const char*, 5>, 3>> ReportFigures = {
    {"Sample Play",
     {{{"0.4230", "11.7126", "0.00000", "0.00000", "46.2150"},
       {"0.4318", "27.5076", "0.00000", "0.00000", "101.694"},
       {"0.4318", "0.78440", "0.00000", "0.00000", "2.84798"}}}},
    {"Metric Play",
     {{{"0.4230", "11.7126", "0.00000", "0.00000", "46.2150"},
       {"0.4318", "27.5076", "0.00000", "0.00000", "101.694"},
       {"0.4318", "0.78440", "0.00000", "0.00000", "2.84798"}}}},
    {"SOUTHERN REEF TREND",
     {{{"0.85000", "25.4000", "0.00000", "19.6000", "66.4000"},
       {"0.90000", "52.9000", "0.00000", "38.2000", "148.300"},
       {"0.90000", "1.30000", "0.00000", "0.92000", "3.71000"}}}},
    {"NORTH AND SOUTH PLAYS",
     {{{"0.88172", "37.1126", "0.00000", "25.6193", "100.332"},
       {"0.92158", "80.4076", "0.00000", "51.6691", "224.346"},
       {"0.92158", "2.08440", "0.00000", "1.30578", "5.84391"}}}}};

// One unit of the last place of a number's text: 0.001 for "224.346".
double LastPlace(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 1 : std::pow(10.0, -static_cast<double>(text.size() - point - 1));
}

// The page's figure is the report's within what each text holds: the report
// cuts or rounds at its last place, the page rounds at its own.
void ExpectAsTheReport(const std::string& page, const std::string& report, const std::string& where) {
  EXPECT_LE(std::fabs(std::stod(page) - std::stod(report)), LastPlace(report) + LastPlace(page) / 2)
      << where << ": page " << page << ", report " << report;
}

struct SummaryCase {
  const char* Name;
  std::function<std::vector<std::string>(const TempFolder&)> Inputs;
  bool OneUnits;
  // The rows in their order: the name, its section's id, its units.
  std::vector<std::array<std::string, 3>> Plays, Aggregates;
};

void PrintTo(const SummaryCase& c, std::ostream* out) { *out << c.Name; }

const std::string English = "English (oil BBL; gas CF)", Metric = "metric, oil by weight (ton; gas Sm^3)";

const std::vector<SummaryCase> SummaryCases = {
    // A play in each units code, a control file and a play's aggregation data file.
    {"both_units_codes",
     [](const TempFolder& folder) {
       return std::vector<std::string>{WorkedPlay(folder, '1'), WriteBasinControlFile(folder),
                                       WorkedPlay(folder, '2', "METRIC.DAT", "Metric Play"),
                                       folder.HostPath("SOUTH.AGG")};
     },
     false,
     {{"Sample Play", "input-1", English},
      {"Metric Play", "input-3", Metric},
      {"SOUTHERN REEF TREND", "input-4", English}},
     {{"NORTH AND SOUTH PLAYS", "input-2", English}}},
    // The aggregate's own data file first, then the play, the control file that wrote that data file, the
    // play's data file: the aggregates after the plays, each group in the order given.
    {"one_units_code",
     [](const TempFolder& folder) {
       return std::vector<std::string>{Fixture("aggregation/BASIN.AGG"), WorkedPlay(folder, '1'),
                                       WriteBasinControlFile(folder), folder.HostPath("SOUTH.AGG")};
     },
     true,
     {{"Sample Play", "input-2", English}, {"SOUTHERN REEF TREND", "input-4", English}},
     {{"NORTH AND SOUTH PLAYS", "input-1", English}, {"NORTH AND SOUTH PLAYS", "input-3", English}}},
};

class StudySummaryOfAPage : public testing::TestWithParam<SummaryCase> {};

// Each row of the summary shows the probability, mean, F95, F50 and F05 of
// oil, total gas and total NGL that its section's table of results shows,
// text for text, and those of the inputs' own reports.
TEST_P(StudySummaryOfAPage, RowsAreTheFiguresOfTheirSectionsAndOfTheReports) {
  TempFolder folder;
  const SummaryCase& c = GetParam();
  const std::string page = Page(c.Inputs(folder));
  const auto rows = TableRows(page, "summary");
  const std::size_t lead = c.OneUnits ? 1 : 2;  // the name, and the units where they differ
  ASSERT_EQ(rows.size(), 2 + 1 + c.Plays.size() + 1 + c.Aggregates.size());
  // The headings: each commodity over its five columns, with its units where every row shares them.
  const std::vector<std::string> commodities =
      c.OneUnits ? std::vector<std::string>{"Play or aggregate", "Oil (10^6 BBL)", "Total gas (10^9 CF)",
                                            "Total NGL (10^6 BBL)"}
                 : std::vector<std::string>{"Play or aggregate", "Units", "Oil", "Total gas", "Total NGL"};
  EXPECT_EQ(rows[0], commodities);
  std::vector<std::string> columns;
  for (int k = 0; k < 3; ++k) columns.insert(columns.end(), {"Prob.", "Mean", "F95", "F50", "F05"});
  EXPECT_EQ(rows[1], columns);

  std::vector<std::array<std::string, 3>> expected = c.Plays;
  expected.insert(expected.end(), c.Aggregates.begin(), c.Aggregates.end());
  std::size_t r = 2;
  for (std::size_t i = 0; i < expected.size(); ++i, ++r) {
    if (i == 0 || i == c.Plays.size()) {
      EXPECT_EQ(rows[r++], std::vector<std::string>{i == 0 ? "Plays" : "Aggregates"});
    }
    const auto& [name, id, units] = expected[i];
    SCOPED_TRACE(name + " " + id);
    const std::vector<std::string>& row = rows[r];
    ASSERT_EQ(row.size(), lead + 15);
    EXPECT_EQ(row[0], name);
    if (!c.OneUnits) {
      EXPECT_EQ(row[1], units);
    }
    const std::string section = SectionWithId(page, id);
    ASSERT_FALSE(section.empty());
    const Figures shown = SectionFigures(section);
    const auto& report = ReportFigures.at(name);
    for (std::size_t k = 0; k < 3; ++k)
      for (std::size_t j = 0; j < 5; ++j) {
        const std::string& cell = row[lead + 5 * k + j];
        EXPECT_EQ(cell, shown[k][j]) << Titles[k] << " " << columns[j];
        ExpectAsTheReport(cell, report[k][j], Titles[k] + " " + columns[j]);
      }
  }
}

// Each name of the table and of the range charts links to its input's
// section, whose id is on the page once and which is headed by that name.
TEST_P(StudySummaryOfAPage, EachRowLinksToItsSection) {
  TempFolder folder;
  const SummaryCase& c = GetParam();
  const std::string page = Page(c.Inputs(folder));
  const std::string summary = SectionWithId(page, "summary");
  std::vector<std::string> links;
  const std::regex link("<th scope=\"row\"><a href=\"#([^\"]*)\">([^<]*)</a></th>");
  for (auto m = std::sregex_iterator(summary.begin(), summary.end(), link); m != std::sregex_iterator(); ++m)
    links.push_back((*m)[1].str() + " " + (*m)[2].str());
  std::vector<std::string> expected;
  for (const auto& group : {c.Plays, c.Aggregates})
    for (const auto& [name, id, units] : group) {
      expected.push_back(id + " " + name);
      EXPECT_EQ(page.find("id=\"" + id + "\""), page.rfind("id=\"" + id + "\"")) << id;
      EXPECT_NE(SectionWithId(page, id).find("<h2>" + name + "</h2>"), std::string::npos) << id;
    }
  EXPECT_EQ(links, expected);
  // Each range chart names every row once, linked to the same section.
  const std::size_t charts = c.OneUnits ? 3 : 6;
  const std::vector<std::string> chartRows = ElementsOfClass(summary, "range-row");
  EXPECT_EQ(chartRows.size(), 3 * expected.size());
  EXPECT_EQ(ElementsOfClass(summary, "range").size(), charts);
  for (const auto& group : {c.Plays, c.Aggregates})
    for (const auto& [name, id, units] : group) {
      std::size_t count = 0;
      for (std::size_t at = summary.find("<a href=\"#" + id + "\"><text class=\"rg-name"); at != std::string::npos;
           at = summary.find("<a href=\"#" + id + "\"><text class=\"rg-name", at + 1))
        ++count;
      EXPECT_EQ(count, 3u) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, StudySummaryOfAPage, testing::ValuesIn(SummaryCases),
                         [](const testing::TestParamInfo<SummaryCase>& param) {
                           return std::string(param.param.Name);
                         });

// A page of one input, of each kind, has no summary: neither the table nor
// the range charts.
TEST(StudySummary, APageOfOneInputHasNone) {
  TempFolder folder;
  for (const std::string& input : {WorkedPlay(folder, '1'), WriteBasinControlFile(folder), Fixture("WORKED.AGG")}) {
    const std::string page = Page({input});
    EXPECT_EQ(page.find("<section class=\"summary\""), std::string::npos) << input;
    EXPECT_EQ(page.find("<table class=\"summary\""), std::string::npos) << input;
    EXPECT_TRUE(ElementsOfClass(page, "range").empty()) << input;
    EXPECT_NE(page.find("<section class=\"unit"), std::string::npos) << input;
  }
  // Two inputs have one, before the first section.
  const std::string page = Page({WorkedPlay(folder, '1'), Fixture("WORKED.AGG")});
  ASSERT_NE(page.find("<section class=\"summary\""), std::string::npos);
  EXPECT_LT(page.find("<section class=\"summary\""), page.find("<section class=\"unit"));
}

}  // namespace
