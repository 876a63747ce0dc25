#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <sstream>

#include "common/platform/clock/host_clock.h"
#include "pictures/page_tables.h"
#include "pictures/picture_files.h"
#include "pictures/svg_reading.h"
#include "support/test_support.h"
#include "support/text_lines.h"
#include "tool/input_files.h"
#include "tool/report_command.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name; }

// The cells after the label of the row whose label is the given one; a failure without.
std::vector<std::string> CellsOf(const std::vector<std::vector<std::string>>& rows, const std::string& label) {
  for (const auto& row : rows)
    if (!row.empty() && row[0] == label) return {row.begin() + 1, row.end()};
  ADD_FAILURE() << "no row " << label;
  return {};
}

// The first line of a report that holds the text; a failure without.
std::string LineWith(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& line : lines)
    if (line.find(text) != std::string::npos) return line;
  ADD_FAILURE() << "no line with " << text;
  return {};
}

// The line after the first one that holds the text.
std::string LineAfter(const std::vector<std::string>& lines, const std::string& text) {
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return lines[i + 1];
  ADD_FAILURE() << "no line with " << text;
  return {};
}

// The text between the first "(" and the next ")" of a report's label: its unit.
std::string UnitIn(const std::string& text) {
  const std::size_t open = text.find('('), close = text.find(')', open);
  std::string unit = text.substr(open + 1, close - open - 1);
  while (!unit.empty() && unit.back() == ' ') unit.pop_back();
  return unit;
}

struct PlayReportCase {
  char UnitsCode;
  const char* Golden;  // the play report of the worked example in these units
};

class PlayPageAgainstItsReport : public testing::TestWithParam<PlayReportCase> {};

// The inputs of the page as the worked example's report prints them: the
// same digits, the units of each row the report's own (the quantities of
// the sizes and cutoffs, the depths, the gas/oil and NGL ratios), the
// interpolated depths in parentheses, the cutoffs beside the sizes.
TEST_P(PlayPageAgainstItsReport, InputsWithTheirUnitsAndTheInterpolatedDepths) {
  TempFolder folder;
  const std::string page = Page({WorkedPlay(folder, GetParam().UnitsCode)});
  const std::vector<std::string> lis = StrictCrLfLines(FixtureBytes(GetParam().Golden));
  const auto rows = TableRows(page, "inputs");

  // The attributes: the row under the headings' dashes.
  const std::vector<std::string> attributes = Words(LineAfter(lis, "  -----------     --------"));
  ASSERT_EQ(attributes.size(), 5u);
  const char* attributeRows[] = {"Hydrocarbon source", "Timing", "Migration", "Reservoir facies", "Marginal play"};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(CellsOf(rows, attributeRows[i]), std::vector<std::string>{attributes[i]}) << attributeRows[i];

  // The conditional probability, the gas/oil ratio under its unit, the two hydrocarbon probabilities.
  const std::string gorUnit = Words(LineWith(lis, "Least One Accumulation"))[3];
  const std::vector<std::string> ratios = Words(LineAfter(lis, "-----------------------      "));
  ASSERT_EQ(ratios.size(), 4u);
  EXPECT_EQ(CellsOf(rows, "Conditional probability of at least one accumulation")[0], ratios[0]);
  EXPECT_EQ(CellsOf(rows, "Gas/oil ratio (" + gorUnit + ")")[0], ratios[1]);
  EXPECT_EQ(CellsOf(rows, "Hydrocarbon probability, gas")[0], ratios[2]);
  EXPECT_EQ(CellsOf(rows, "Hydrocarbon probability, oil")[0], ratios[3]);

  // The NGL ratios under the unit the report prints two lines below them, and the subplay's share.
  const std::string nglDashes = "----------   ----------      ";
  const std::vector<std::string> ngl = Words(LineAfter(lis, nglDashes));
  ASSERT_EQ(ngl.size(), 3u);
  const std::string nglUnit = UnitIn(LineAfter(lis, LineAfter(lis, nglDashes)));
  EXPECT_EQ(CellsOf(rows, "NGL ratio, nonassociated gas (" + nglUnit + ")")[0], ngl[0]);
  EXPECT_EQ(CellsOf(rows, "NGL ratio, associated-dissolved gas (" + nglUnit + ")")[0], ngl[1]);
  EXPECT_EQ(CellsOf(rows, "Estimated % of resource in subplay")[0], ngl[2]);

  // The sizes with their cutoffs, the depths (the report's parentheses kept), the counts.
  struct Variable {
    const char* Report;  // the start of the report's label
    const char* Page;
    std::size_t Values;  // in the report's row: F100 .. F0, and the cutoff for a size
  };
  for (const Variable& v : {Variable{"Oil Accum. Size (", "Oil accumulation size", 8},
                            Variable{"NA Gas Accum. Size (", "Gas accumulation size", 8},
                            Variable{"Oil Reservoir Depth (", "Oil reservoir depth", 7},
                            Variable{"Gas Reservoir Depth (", "Gas reservoir depth", 7}}) {
    const std::string line = LineWith(lis, v.Report);
    std::vector<std::string> expected = Tail(Words(line.substr(line.find(')') + 1)), v.Values);
    if (v.Values == 7) expected.emplace_back();  // a depth has no cutoff
    EXPECT_EQ(CellsOf(rows, std::string(v.Page) + " (" + UnitIn(line) + ")"), expected) << v.Page;
  }
  std::vector<std::string> counts = Tail(Words(LineWith(lis, "Cond. Number of Accumulations")), 7);
  counts.emplace_back();
  EXPECT_EQ(CellsOf(rows, "Cond. number of accumulations"), counts);
  EXPECT_NE(page.find("In parentheses: depths interpolated between the entered F100, F50 and F0."), std::string::npos);
}

// The identification of the play and its pictures; nothing but the page is
// written: no report or data file beside the play.
TEST(ReportPage, PlayAssessedHereIsIdentifiedAndWritesNothingBesideIt) {
  TempFolder folder;
  const std::string page = Page({WorkedPlay(folder, '1')});
  for (const char* text :
       {"<h2>Sample Play</h2>", "<dt>Evaluator</dt><dd>A. Geologist</dd>", "<dt>Province</dt><dd>Sample Basin 42</dd>",
        "<dt>Assessment date</dt><dd>1 Sep 1991</dd>", "<dt>Units</dt><dd>English (oil BBL; gas CF)</dd>"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  EXPECT_NE(page.find("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"exceedance"), std::string::npos);
  EXPECT_FALSE(folder.Exists("WORKED.LIS"));
  EXPECT_FALSE(folder.Exists("WORKED.AGG"));
}

// The page's titles of the report's commodity blocks, in the report's order.
const std::vector<std::pair<std::string, std::string>> ReportBlocks = {
    {"OIL", "Oil"},
    {"NONASSOCIATED GAS", "Nonassociated gas"},
    {"ASSOCIATED-DISSOLVED GAS", "Associated-dissolved gas"},
    {"TOTAL GAS", "Total gas"},
    {"NGL for NONASSOCIATED GAS", "NGL from nonassociated gas"},
    {"NGL for ASSOC-DISS GAS", "NGL from associated-dissolved gas"},
    {"TOTAL NGL", "Total NGL"}};

// The estimated resources of the page block by block as the report's second
// page prints them, in its order and units: the conditional number of
// accumulations and the accumulation size (mean and standard deviation; the
// page asks for no count fractiles), the (B) and the unconditional play
// potential with the probabilities of the report's first page.
TEST_P(PlayPageAgainstItsReport, ResultsBlockByBlockInTheReportsOrder) {
  TempFolder folder;
  const std::string page = Page({WorkedPlay(folder, GetParam().UnitsCode)});
  const std::vector<std::string> lis = StrictCrLfLines(FixtureBytes(GetParam().Golden));
  const auto rows = TableRows(page, "results");
  ASSERT_EQ(rows.size(), 1u + 7 * 5);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"", "Mean", "Std. Dev.", "Prob.", "F95", "F75", "F50", "F25", "F05"}));
  const std::vector<std::string> condProbs = Tail(Words(LineWith(lis, "Cond. Play Prob.")), 7);
  const std::vector<std::string> uncondProbs = Tail(Words(LineWith(lis, "Uncond. Play Prob.")), 7);
  std::size_t at = 0;  // the report's line of the block's title
  for (std::size_t k = 0; k < ReportBlocks.size(); ++k) {
    while (at < lis.size() && Words(lis[at]) != Words(ReportBlocks[k].first)) ++at;
    ASSERT_LT(at + 6, lis.size()) << ReportBlocks[k].first;
    // The figures of the block's rows after their 26 columns of label.
    auto figures = [&](std::size_t row) { return Words(lis[at + 3 + row].substr(26)); };
    const std::vector<std::string> count = figures(0), size = figures(1), condB = figures(2), uncond = figures(3);
    ASSERT_EQ(condB.size(), 7u);
    ASSERT_EQ(uncond.size(), 7u);
    const std::string unit = lis[at + 1].substr(lis[at + 1].find('('));  // "(10^6 BBL)"
    EXPECT_EQ(rows[1 + 5 * k], std::vector<std::string>{ReportBlocks[k].second + " " + unit});
    EXPECT_EQ(rows[2 + 5 * k],
              (std::vector<std::string>{"Cond. no. of accumulations", count[0], count[1], "", "", "", "", "", ""}));
    EXPECT_EQ(rows[3 + 5 * k],
              (std::vector<std::string>{"Accumulation size", size[0], size[1], "", "", "", "", "", ""}));
    std::vector<std::string> expected = {"Cond. (B) play potential", condB[0], condB[1], condProbs[k]};
    expected.insert(expected.end(), condB.begin() + 2, condB.end());
    EXPECT_EQ(rows[4 + 5 * k], expected);
    expected = {"Uncond. play potential", uncond[0], uncond[1], uncondProbs[k]};
    expected.insert(expected.end(), uncond.begin() + 2, uncond.end());
    EXPECT_EQ(rows[5 + 5 * k], expected);
    ++at;
  }
}

INSTANTIATE_TEST_SUITE_P(Units, PlayPageAgainstItsReport,
                         testing::Values(PlayReportCase{'1', "WORKED.LIS"}, PlayReportCase{'2', "WORKED2.LIS"}),
                         [](const testing::TestParamInfo<PlayReportCase>& param) {
                           return std::string("UnitsCode") + param.param.UnitsCode;
                         });

// The commodities of every table and of the panels in the reports' order:
// oil, the three gases, the NGL of each gas and their total.
struct SectionCase {
  const char* Name;
  std::string (*Write)(const TempFolder& folder);  // writes the input into the folder; its path
};

void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.Name; }

class EverySection : public testing::TestWithParam<SectionCase> {};

const std::vector<std::string> ReportTitles = {
    "Oil",       "Nonassociated gas",          "Associated-dissolved gas",
    "Total gas", "NGL from nonassociated gas", "NGL from associated-dissolved gas",
    "Total NGL"};

// The commodity titles that the labels of a table's rows start with, in their order.
std::vector<std::string> CommoditiesOf(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::string> titles;
  for (const auto& row : rows)
    for (const std::string& title : ReportTitles)
      if (!row.empty() && row[0].rfind(title + " (", 0) == 0) titles.push_back(title);
  return titles;
}

TEST_P(EverySection, ListsTheCommoditiesInTheReportsOrder) {
  TempFolder folder;
  const std::string page = Page({GetParam().Write(folder)});
  for (const char* table : {"results", "components"}) {
    const std::vector<std::string> titles = CommoditiesOf(TableRows(page, table));
    for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(titles[i], ReportTitles[i % 7]) << table << " " << i;
    EXPECT_EQ(titles.size() % 7, 0u) << table;
  }
  EXPECT_EQ(CommoditiesOf(TableRows(page, "results")).size(), 7u);
  std::vector<std::string> panels;
  for (const std::string& panel : ElementsOfClass(page, "panel")) panels.push_back(Attribute(panel, "data-commodity"));
  EXPECT_EQ(panels, (std::vector<std::string>{"oil", "nagas", "adgas", "totalgas", "nglna", "nglad", "totalngl"}));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EverySection,
    testing::Values(SectionCase{"play", [](const TempFolder& folder) { return WorkedPlay(folder, '1'); }},
                    SectionCase{"agg_file", [](const TempFolder&) { return Fixture("WORKED.AGG"); }},
                    SectionCase{"control_file", WriteBasinControlFile}),
    [](const testing::TestParamInfo<SectionCase>& param) { return std::string(param.param.Name); });

TEST(ReportPage, AggFileShowsItsUnconditionalFigures) {
  const auto rows = TableRows(Page({Fixture("WORKED.AGG")}), "results");
  const std::vector<std::string> lis = StrictCrLfLines(FixtureBytes("WORKED.LIS"));
  ASSERT_EQ(rows.size(), 8u);
  // Each commodity's unconditional row of the worked example's report: mean, SD and the fractiles.
  std::vector<std::vector<std::string>> uncond;
  for (const std::string& line : lis)
    if (line.find("Uncond Play Potential") != std::string::npos) uncond.push_back(Words(line.substr(26)));
  ASSERT_EQ(uncond.size(), 7u);
  for (std::size_t k = 0; k < 7; ++k) {
    const std::vector<std::string>& row = rows[k + 1];
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(row[0].rfind(ReportTitles[k] + " (", 0), 0u) << row[0];
    std::vector<std::string> figures = {row[1], row[2]};
    figures.insert(figures.end(), row.begin() + 5, row.end());
    EXPECT_EQ(figures, uncond[k]) << k;
  }
  EXPECT_EQ(rows[1][0], "Oil (10^6 BBL)");
  EXPECT_EQ(rows[1][3], "0.4230");   // the report's unconditional play probability of oil
  EXPECT_EQ(rows[1][4], "1.50000");  // and its play potential cutoff, 1.5000
}

// A control file's components as the aggregation report lists them (the
// same digits: probability, mean, F95, F50, F05 per commodity, headed by the
// component's name and file), and its aggregate's unconditional rows as the
// aggregate's own data file shows them.
TEST(ReportPage, AggregationOfAControlFileAsTheAggregationWritesIt) {
  TempFolder folder;
  const std::string page = Page({WriteBasinControlFile(folder)});
  for (const char* text : {"<dd>BASIN STUDY 1991</dd>", "<dd>NORTH AND SOUTH PLAYS</dd>", "<dd>0.5000</dd>"})
    EXPECT_NE(page.find(text), std::string::npos) << text;
  const auto components = TableRows(page, "components");
  ASSERT_EQ(components.size(), 1u + 2 * 8);
  EXPECT_EQ(components[0], (std::vector<std::string>{"", "Prob.", "Mean", "F95", "F50", "F05"}));
  EXPECT_EQ(components[1], std::vector<std::string>{"NORTH SLOPE SANDSTONE (NORTH.AGG)"});
  EXPECT_EQ(components[9], std::vector<std::string>{"SOUTHERN REEF TREND (SOUTH.AGG)"});
  // The report's component rows: after its 22 columns of prefix the commodity, U.P.P., cutoff, mean, S.D., F95 .. F05.
  std::vector<std::vector<std::string>> agl;
  for (const std::string& line : StrictCrLfLines(FixtureBytes("aggregation/BASIN.AGL")))
    if (line.size() > 40 && line.find("10^") != std::string::npos && agl.size() < 14)
      agl.push_back(Words(line.substr(22)));
  ASSERT_EQ(agl.size(), 14u);
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t k = 0; k < 7; ++k) {
      const std::vector<std::string>& report = agl[7 * c + k];
      const std::vector<std::string>& row = components[2 + 8 * c + k];
      ASSERT_EQ(row.size(), 6u);
      EXPECT_EQ(row[0], ReportTitles[k] + " (" + report[10] + " " + report[11] + ")");
      EXPECT_EQ(std::vector<std::string>(row.begin() + 1, row.end()),
                (std::vector<std::string>{report[1], report[3], report[5], report[7], report[9]}))
          << c << " " << k;
    }
  // The unconditional rows equal the aggregate's own data file, to the report's digits.
  const auto pageRows = TableRows(page, "results");
  const auto fileRows = TableRows(Page({Fixture("aggregation/BASIN.AGG")}), "results");
  ASSERT_EQ(pageRows.size(), 1u + 7 * 3);
  EXPECT_EQ(pageRows[1], std::vector<std::string>{"Oil (10^6 BBL)"});
  for (std::size_t k = 0; k < 7; ++k) {
    const auto& uncond = pageRows[3 + 3 * k];
    const auto& file = fileRows[1 + k];
    EXPECT_EQ(uncond[0], "Uncond. aggregate potential");
    std::vector<std::string> fileFigures = {file[1], file[2], file[3]};
    fileFigures.insert(fileFigures.end(), file.begin() + 5, file.end());
    EXPECT_EQ(std::vector<std::string>(uncond.begin() + 1, uncond.end()), fileFigures) << k;
  }
}

// The title of each section's pictures, its lines joined.
std::vector<std::string> FigureTitles(const std::string& page) {
  std::vector<std::string> titles;
  const std::string head = "class=\"exceedance figure-head\"";
  for (std::size_t at = page.find(head); at != std::string::npos; at = page.find(head, at + 1)) {
    std::string title;
    for (const std::string& line : ElementsOfClass(page.substr(at, page.find("</svg>", at) - at), "ttl"))
      title += (title.empty() ? "" : " ") + ElementText(line);
    titles.push_back(title);
  }
  return titles;
}

// The page's title, the run with every section and in its panels' titles,
// P90 and P10 marked when asked; without them the defaults.
TEST(ReportPage, TitleRunAndMarksOfThePage) {
  TempFolder folder;
  PageOptions options;
  options.Page.Title = "North & South";
  options.Page.MadeAt = ClockReading{1991, 9, 30, 0, 0, 0};
  options.Page.RunNumber = "91-7";
  options.Page.MarkP90P50P10 = true;
  const std::string page = Page({WorkedPlay(folder, '1'), Fixture("aggregation/BASIN.AGG")}, options);
  EXPECT_NE(page.find("<title>North &amp; South</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>North &amp; South</h1>"), std::string::npos);
  std::size_t runs = 0;
  for (std::size_t at = page.find("<dt>Run No.</dt><dd>91-7</dd>"); at != std::string::npos;
       at = page.find("<dt>Run No.</dt><dd>91-7</dd>", at + 1))
    ++runs;
  EXPECT_EQ(runs, 2u);
  // Each section's title, on as many lines as the width of a panel takes.
  EXPECT_EQ(FigureTitles(page),
            (std::vector<std::string>{"Sample Play \xC2\xB7 Run 91-7 \xC2\xB7 1991-09-30",
                                      "NORTH AND SOUTH PLAYS \xC2\xB7 Run 91-7 \xC2\xB7 1991-09-30"}));
  // P90 and P10 of the worked example's oil and of the aggregate's: both present with more than 0.1.
  std::vector<std::string> marks;
  for (const std::string& mark : ElementsOfClass(page, "pmark"))
    if (!Attribute(mark, "data-label").empty()) marks.push_back(Attribute(mark, "data-label"));
  EXPECT_GE(std::count(marks.begin(), marks.end(), "P10"), 2);

  const std::string plain = Page({WorkedPlay(folder, '1')});
  EXPECT_NE(plain.find("<h1>Resource assessment</h1>"), std::string::npos);
  EXPECT_EQ(plain.find("Run No."), std::string::npos);
  EXPECT_TRUE(ElementsOfClass(plain, "pmark").empty());
  EXPECT_EQ(FigureTitles(plain), std::vector<std::string>{"Sample Play"});
}

// A hundred plays make a page of a few megabytes: one style sheet for the
// page and its panels, one small picture per panel, no style inside them.
TEST(ReportPage, AHundredPlaysStaySmall) {
  TempFolder folder;
  AssessedPlay assessed;
  AssessPlayFile(WorkedPlay(folder, '1'), 'N', assessed);
  std::ostringstream out;
  const PageSettings settings;
  WritePageHead(settings, out);
  for (int i = 1; i <= 100; ++i) {
    PlayInput entered = assessed.Entered;
    entered.PlayName = "PLAY " + std::to_string(i);
    WritePlaySection(settings, "PLAY" + std::to_string(i) + ".DAT", entered, assessed.Results, std::nullopt,
                     std::nullopt, out);
  }
  WritePageEnd(out);
  const std::string page = out.str();
  EXPECT_LT(page.size(), 3000000u);
  EXPECT_EQ(page.find("<style"), page.rfind("<style"));
  EXPECT_LT(page.find("</style>"), page.find("<body>"));
  EXPECT_EQ(ElementsOfClass(page, "figure-panel").size(), 700u);
  EXPECT_EQ(ElementsOfClass(page, "figure-head").size(), 100u);
}

// The check's flagged fractiles with how far outside their interval each
// lies, and what a flag means.
TEST(ReportPage, FlaggedFractilesSayHowFarOutside) {
  TempFolder folder;
  AssessedPlay assessed;
  AssessPlayFile(WorkedPlay(folder, '1'), 'N', assessed);
  PageCheck check;
  check.Trials = 100000;
  check.Seed = 1;
  check.TolerancePercent = 5;
  check.FlaggedCount = 2;
  // The worked example's conditional oil F95 beside its simulation: (9.53577 - 4.79947) / 9.53577 = 0.4967 outside.
  FlaggedFractile f95{Oil, true, std::nullopt, 0, 9.53577, 4.70616, 4.61985, 4.79947, 0.49669};
  FlaggedFractile zero{TotalNgl, false, std::nullopt, 2, 0, 0.01, 0.005, 0.02, std::nullopt};
  check.Flagged = {f95, zero};
  std::ostringstream out;
  WritePlaySection({}, "WORKED.DAT", assessed.Entered, assessed.Results, check, std::nullopt, out);
  const auto rows = TableRows(out.str(), "flagged");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Potential", "Fractile", "Analytic", "Simulated", "95 % interval from",
                                               "to", "% outside"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Oil (10^6 BBL), cond. (B)", "F95", "9.53577", "4.70616", "4.61985",
                                               "4.79947", "49.7"}));
  EXPECT_EQ(rows[2], (std::vector<std::string>{"Total NGL (10^6 BBL), uncond.", "F50", "0.00000", "0.01000", "0.00500",
                                               "0.02000", "\xE2\x80\x93"}));
  EXPECT_NE(out.str().find("A flagged fractile is one that the fitted lognormal puts where"), std::string::npos);
}

TEST(ReportPage, SelfContainedDeterministicAndDated) {
  const std::vector<std::string> inputs = {Fixture("WORKED.AGG"), Fixture("aggregation/BASIN.AGG")};
  PageOptions options;
  options.Page.MadeAt = ClockReading{1971, 1, 2, 0, 0, 0};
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
  options.Page.MadeAt = HostClockNow();
  EXPECT_NE(Page(inputs, options).find("<p class=\"made\">Made on 2023-11-14.</p>"), std::string::npos);
  setenv("SOURCE_DATE_EPOCH", "soon", 1);
  options.Page.MadeAt = HostClockNow();
  EXPECT_EQ(Page(inputs, options).find("Made on 1970-01-01."), std::string::npos);
  EXPECT_NE(Page(inputs, options).find("<p class=\"made\">Made on "), std::string::npos);
  unsetenv("SOURCE_DATE_EPOCH");
}

TEST(ReportPage, RefusedPlayEndsWithItsCheck) {
  TempFolder folder;
  folder.WriteFile("EMPTY.DAT", "");
  // The refusal leaves Page as a thrown ProgramEnd, which RunUntilEnd hands back. The wording of
  // the message is left open; it only has to be there.
  const ProgramEnd end = RunUntilEnd([&] { Page({folder.HostPath("EMPTY.DAT")}); });
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_FALSE(end.message.empty());
}

}  // namespace
