#include "pictures/range_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "pictures/svg_reading.h"
#include "pictures/text_layout.h"

namespace {

// A summary row of the given figures for each of oil, total gas and total NGL.
SummaryRow RowOf(const std::string& name, bool aggregate, char unitsCode, const SummaryFigures& oil,
                 const SummaryFigures& gas, const SummaryFigures& ngl) {
  SummaryRow row;
  row.Name = name;
  row.File = name + ".DAT";
  row.Anchor = "input-" + name;
  row.Aggregate = aggregate;
  row.UnitsCode = unitsCode;
  row.Figures = {oil, gas, ngl};
  return row;
}

// The same figures scaled by a factor (the probability kept).
SummaryFigures Scaled(SummaryFigures f, double factor) {
  f.Mean *= factor;
  f.F95 *= factor;
  f.F50 *= factor;
  f.F05 *= factor;
  return f;
}

std::string Charts(const std::vector<SummaryRow>& rows) {
  std::ostringstream out;
  WriteRangeCharts(rows, out);
  return out.str();
}

// The charts one by one.
std::vector<std::string> ChartsOf(const std::string& markup) {
  std::vector<std::string> charts;
  for (std::size_t at = markup.find("<svg "); at != std::string::npos; at = markup.find("<svg ", at + 1))
    charts.push_back(markup.substr(at, markup.find("</svg>", at) - at));
  return charts;
}

// A chart's row as drawn: its bar's ends, its mean's diamond, the mark of a
// bar from 0, its note, and the height of its middle.
struct DrawnRow {
  std::string Name, Href, Note, NoteClass;
  bool Aggregate = false, Zero = false;
  std::optional<double> Left, Right, Mean;
  double Middle = 0, NoteX = 0;
};

std::vector<DrawnRow> RowsOf(const std::string& chart) {
  std::vector<DrawnRow> rows;
  const std::string start = "<g class=\"range-row";
  for (std::size_t at = chart.find(start); at != std::string::npos; at = chart.find(start, at + 1)) {
    const std::string g = chart.substr(at, chart.find("</g>", at) - at);
    DrawnRow row;
    row.Name = Attribute(g, "data-name");
    row.Aggregate = g.find("rg-agg") < g.find('>');
    row.Href = Attribute(g, "href");
    for (const std::string& bar : ElementsOfClass(g, "rg-bar")) {
      row.Left = NumberAttribute(bar, "x");
      row.Right = *row.Left + NumberAttribute(bar, "width");
      row.Middle = NumberAttribute(bar, "y") + NumberAttribute(bar, "height") / 2;
    }
    for (const std::string& mean : ElementsOfClass(g, "rg-mean")) {
      const auto [x, top] = PathStart(mean);
      row.Mean = x;
      row.Middle = top + 4.5;  // the diamond's top point is its half-height above its middle
    }
    row.Zero = !ElementsOfClass(g, "rg-zero").empty();
    for (const std::string& note : ElementsOfClass(g, "rg-none")) {
      row.Note = ElementText(note);
      row.NoteClass = Attribute(note, "class");
      row.NoteX = NumberAttribute(note, "x");
    }
    rows.push_back(row);
  }
  return rows;
}

// The axis as its tick labels give it: the decades labelled, and the x of a
// value on it from the first and the last labelled decade.
struct TickAxis {
  std::vector<std::string> Labels;
  double FirstX = 0, LastX = 0;
  int FirstDecade = 0, LastDecade = 0;
  double X(double value) const {
    return FirstX + (std::log10(value) - FirstDecade) * (LastX - FirstX) / (LastDecade - FirstDecade);
  }
};

// A tick label is "10" then its exponent, a negative one with the minus sign (U+2212).
const std::string Minus = "\xE2\x88\x92";

int Exponent(const std::string& label) {
  const std::string exponent = label.substr(2);
  return exponent.rfind(Minus, 0) == 0 ? -std::stoi(exponent.substr(Minus.size())) : std::stoi(exponent);
}

TickAxis AxisOf(const std::string& chart) {
  TickAxis axis;
  const std::vector<std::string> ticks = ElementsOfClass(chart, "rg-tick");
  for (const std::string& tick : ticks) axis.Labels.push_back(ElementText(tick));
  if (ticks.size() < 2) return axis;
  axis.FirstX = NumberAttribute(ticks.front(), "x");
  axis.LastX = NumberAttribute(ticks.back(), "x");
  axis.FirstDecade = Exponent(axis.Labels.front());
  axis.LastDecade = Exponent(axis.Labels.back());
  return axis;
}

// Num writes one decimal.
constexpr double Drawn = 0.06;

// Two plays and two aggregates, given in another order than their means'.
// Oil: A F95 2, mean 8, F05 30; B 0.5, 20, 400; aggregates G1 5, 28, 410 and
// G2 10, 50, 300. Total gas is oil times 10, total NGL oil times 0.01, so
// the axes run (from the smallest value 0.5 and the largest 410, a decade
// each side) from 10^-1 to 10^3, from 10^0 to 10^4 and from 10^-3 to 10^1.
TEST(RangeChart, BarsFromF95ToF05OnALogAxisByMeanWithTheAggregatesApart) {
  const SummaryFigures a{0.97, 8, 2, 7, 30}, b{0.99, 20, 0.5, 15, 400}, g1{1, 28, 5, 25, 410}, g2{1, 50, 10, 45, 300};
  std::vector<SummaryRow> rows;
  for (const auto& [name, aggregate, f] :
       std::vector<std::tuple<std::string, bool, SummaryFigures>>{{"A", false, a}, {"B", false, b}})
    rows.push_back(RowOf(name, aggregate, '1', f, Scaled(f, 10), Scaled(f, 0.01)));
  rows.push_back(RowOf("G1", true, '1', g1, Scaled(g1, 10), Scaled(g1, 0.01)));
  rows.push_back(RowOf("G2", true, '1', g2, Scaled(g2, 10), Scaled(g2, 0.01)));
  const std::vector<std::string> charts = ChartsOf(Charts(rows));
  ASSERT_EQ(charts.size(), 3u);

  struct Expected {
    const char* Commodity;
    double Factor;
    std::vector<std::string> Ticks;
    const char* Title;
  };
  const std::vector<Expected> expected = {{"oil", 1, {"10" + Minus + "1", "100", "101", "102", "103"}, "Oil (106 BBL)"},
                                          {"totalgas", 10, {"100", "101", "102", "103", "104"}, "Total gas (109 CF)"},
                                          {"totalngl",
                                           0.01,
                                           {"10" + Minus + "3", "10" + Minus + "2", "10" + Minus + "1", "100", "101"},
                                           "Total NGL (106 BBL)"}};
  for (std::size_t c = 0; c < charts.size(); ++c) {
    const std::string& chart = charts[c];
    SCOPED_TRACE(expected[c].Commodity);
    EXPECT_EQ(Attribute(chart, "data-commodity"), expected[c].Commodity);
    EXPECT_EQ(ElementText(ElementsOfClass(chart, "rg-title").at(0)), expected[c].Title);
    const TickAxis axis = AxisOf(chart);
    EXPECT_EQ(axis.Labels, expected[c].Ticks);
    const std::vector<DrawnRow> drawn = RowsOf(chart);
    ASSERT_EQ(drawn.size(), 4u);
    // By mean, the largest on top: B (20) over A (8); then G2 (50) over G1 (28).
    const std::vector<std::pair<std::string, SummaryFigures>> order = {{"B", b}, {"A", a}, {"G2", g2}, {"G1", g1}};
    for (std::size_t i = 0; i < order.size(); ++i) {
      const DrawnRow& row = drawn[i];
      const SummaryFigures f = Scaled(order[i].second, expected[c].Factor);
      EXPECT_EQ(row.Name, order[i].first);
      EXPECT_EQ(row.Href, "#input-" + order[i].first);
      EXPECT_EQ(row.Aggregate, i >= 2) << row.Name;
      ASSERT_TRUE(row.Left && row.Right && row.Mean) << row.Name;
      EXPECT_NEAR(*row.Left, axis.X(f.F95), Drawn) << row.Name;
      EXPECT_NEAR(*row.Right, axis.X(f.F05), Drawn) << row.Name;
      EXPECT_NEAR(*row.Mean, axis.X(f.Mean), Drawn) << row.Name;
      EXPECT_FALSE(row.Zero) << row.Name;
      if (i > 0) {
        EXPECT_GT(row.Middle, drawn[i - 1].Middle) << row.Name;
      }
    }
    // The aggregates under a rule and their heading, below the last play.
    const std::vector<std::string> rule = ElementsOfClass(chart, "rg-rule");
    const std::vector<std::string> heading = ElementsOfClass(chart, "rg-group");
    ASSERT_EQ(rule.size(), 1u);
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(ElementText(heading[0]), "Aggregates");
    const double ruleY = PathStart(rule[0]).second, headingY = NumberAttribute(heading[0], "y");
    EXPECT_GT(ruleY, drawn[1].Middle);
    EXPECT_GT(headingY, ruleY);
    EXPECT_LT(headingY, drawn[2].Middle);
    // No bar starts at 0: the key has no mark for one.
    EXPECT_EQ(chart.find("F95 is 0"), std::string::npos);
  }
}

// A bar whose F95 is 0 has no place on a log axis: it starts at the axis's
// left end, which is marked, and which lies below its F05 even where that F05
// is the chart's smallest value and a power of ten. Z: F95 0, mean 12, F05
// 10; Y: F95 0, mean 15, F05 40; P: F95 20, mean 50, F05 200. The smallest
// value is Z's F05, 10, so the axis runs from 10^0 (below it) to 10^3 (over
// 200): Z's bar from 10^0 to 10^1, Y's from 10^0 to 40.
TEST(RangeChart, ABarFromZeroStartsAtTheAxisLeftEndBelowItsF05) {
  const SummaryFigures z{0.2, 12, 0, 0, 10}, y{0.5, 15, 0, 0, 40}, p{1, 50, 20, 45, 200};
  std::vector<SummaryRow> rows;
  for (const auto& [name, f] : std::vector<std::pair<std::string, SummaryFigures>>{{"Z", z}, {"Y", y}, {"P", p}})
    rows.push_back(RowOf(name, false, '1', f, f, f));
  const std::string chart = ChartsOf(Charts(rows)).at(0);
  const TickAxis axis = AxisOf(chart);
  EXPECT_EQ(axis.Labels, (std::vector<std::string>{"100", "101", "102", "103"}));
  const std::vector<DrawnRow> drawn = RowsOf(chart);
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].Name, "P");
  EXPECT_EQ(drawn[1].Name, "Y");
  EXPECT_EQ(drawn[2].Name, "Z");
  EXPECT_FALSE(drawn[0].Zero);
  for (std::size_t i : {1u, 2u}) {
    const DrawnRow& row = drawn[i];
    ASSERT_TRUE(row.Left && row.Right && row.Mean) << row.Name;
    EXPECT_TRUE(row.Zero) << row.Name;
    EXPECT_NEAR(*row.Left, axis.FirstX, Drawn) << row.Name;
  }
  EXPECT_NEAR(*drawn[2].Right, axis.X(10), Drawn);
  EXPECT_GT(*drawn[2].Right - *drawn[2].Left, 50);  // a decade of the axis, not a sliver
  EXPECT_NEAR(*drawn[2].Mean, axis.X(12), Drawn);
  EXPECT_NEAR(*drawn[1].Right, axis.X(40), Drawn);
  EXPECT_NEAR(*drawn[1].Mean, axis.X(15), Drawn);
  EXPECT_NE(chart.find("F95 is 0: the bar starts at the left end"), std::string::npos);
}

// A row whose F05 is 0 (present with a probability below 0.05) has no bar:
// its mean's diamond, with its probability written on the side of it that
// has room, clear of the diamond and within the axis; a row without the
// commodity says "not present" and has no mark. P: F95 1, mean 5, F05 20;
// R: probability 0.03, mean 0.5; S: probability 0.04, mean 18; N: nothing.
// The axis from 10^-1 (0.5) to 10^2 (20). No row holds total NGL.
TEST(RangeChart, RowsWithoutABarSaySoClearOfTheirMarks) {
  const SummaryFigures p{1, 5, 1, 4, 20}, r{0.03, 0.5, 0, 0, 0}, s{0.04, 18, 0, 0, 0}, n{};
  std::vector<SummaryRow> rows;
  for (const auto& [name, f] :
       std::vector<std::pair<std::string, SummaryFigures>>{{"N", n}, {"R", r}, {"S", s}, {"P", p}})
    rows.push_back(RowOf(name, false, '1', f, f, n));
  const std::vector<std::string> charts = ChartsOf(Charts(rows));
  ASSERT_EQ(charts.size(), 3u);
  const TickAxis axis = AxisOf(charts[0]);
  EXPECT_EQ(axis.Labels, (std::vector<std::string>{"10" + Minus + "1", "100", "101", "102"}));
  const std::vector<DrawnRow> drawn = RowsOf(charts[0]);
  ASSERT_EQ(drawn.size(), 4u);
  // By mean: S (18), P (5), R (0.5), N (0).
  EXPECT_EQ(drawn[0].Name, "S");
  EXPECT_EQ(drawn[1].Name, "P");
  EXPECT_EQ(drawn[2].Name, "R");
  EXPECT_EQ(drawn[3].Name, "N");
  ASSERT_TRUE(drawn[1].Left && drawn[1].Mean);
  EXPECT_NEAR(*drawn[1].Left, axis.X(1), Drawn);
  for (std::size_t i : {0u, 2u}) {
    const DrawnRow& row = drawn[i];
    SCOPED_TRACE(row.Name);
    EXPECT_FALSE(row.Left);
    EXPECT_FALSE(row.Zero);
    ASSERT_TRUE(row.Mean);
    EXPECT_NEAR(*row.Mean, axis.X(i == 0 ? 18 : 0.5), Drawn);
    EXPECT_EQ(row.Note, i == 0 ? "F05 is 0, prob. 0.04" : "F05 is 0, prob. 0.03");
    const double width = TextWidth(row.Note, 9);
    const bool before = row.NoteClass.find(" e") != std::string::npos;  // anchored at its end
    const double left = before ? row.NoteX - width : row.NoteX, right = before ? row.NoteX : row.NoteX + width;
    EXPECT_TRUE(right < *row.Mean - 4.5 || left > *row.Mean + 4.5) << left << " " << right;
    EXPECT_GE(left, axis.FirstX);
    EXPECT_LE(right, axis.LastX);
  }
  // R's mean lies near the left end, so its note follows it; S's near the right end, so its note comes before it.
  EXPECT_EQ(drawn[2].NoteClass, "rg-none");
  EXPECT_EQ(drawn[0].NoteClass, "rg-none e");
  EXPECT_EQ(drawn[3].Note, "not present");
  EXPECT_FALSE(drawn[3].Left || drawn[3].Mean || drawn[3].Zero);
  // Total NGL: no row holds it, each says so, on an axis of one decade.
  const std::vector<DrawnRow> none = RowsOf(charts[2]);
  ASSERT_EQ(none.size(), 4u);
  for (const DrawnRow& row : none) {
    EXPECT_EQ(row.Note, "not present") << row.Name;
    EXPECT_FALSE(row.Left || row.Mean) << row.Name;
  }
  EXPECT_EQ(AxisOf(charts[2]).Labels, (std::vector<std::string>{"100", "101"}));
}

// Rows of two units codes are not put on one axis: a chart per commodity and
// units code, each of its own rows, titled with its units; the aggregates
// apart in each.
TEST(RangeChart, EachUnitsCodeHasChartsOfItsOwn) {
  const SummaryFigures f{0.5, 10, 0, 5, 40};
  const std::vector<SummaryRow> rows = {RowOf("E1", false, '1', f, f, f), RowOf("M1", false, '2', f, f, f),
                                        RowOf("E2", true, '1', f, f, f), RowOf("M2", false, '2', f, f, f)};
  const std::vector<std::string> charts = ChartsOf(Charts(rows));
  ASSERT_EQ(charts.size(), 6u);
  struct Expected {
    const char* Commodity;
    const char* Units;
    const char* Title;
    std::vector<std::string> Names;
  };
  const std::vector<Expected> expected = {{"oil", "1", "Oil (106 BBL)", {"E1", "E2"}},
                                          {"oil", "2", "Oil (106 ton)", {"M1", "M2"}},
                                          {"totalgas", "1", "Total gas (109 CF)", {"E1", "E2"}},
                                          {"totalgas", "2", "Total gas (109 Sm3)", {"M1", "M2"}},
                                          {"totalngl", "1", "Total NGL (106 BBL)", {"E1", "E2"}},
                                          {"totalngl", "2", "Total NGL (106 ton)", {"M1", "M2"}}};
  for (std::size_t c = 0; c < charts.size(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Attribute(charts[c], "data-commodity"), expected[c].Commodity);
    EXPECT_EQ(Attribute(charts[c], "data-units"), expected[c].Units);
    EXPECT_EQ(ElementText(ElementsOfClass(charts[c], "rg-title").at(0)), expected[c].Title);
    std::vector<std::string> names;
    for (const DrawnRow& row : RowsOf(charts[c])) names.push_back(row.Name);
    EXPECT_EQ(names, expected[c].Names);
    EXPECT_EQ(ElementsOfClass(charts[c], "rg-group").size(), c % 2 == 0 ? 1u : 0u);  // E2 is an aggregate
  }
}

}  // namespace
