#include "pictures/range_chart.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "pictures/exceedance_svg.h"
#include "pictures/svg_text.h"
#include "pictures/text_layout.h"

namespace {

// A chart in its own coordinates: the names right-aligned before the
// plotting area, a row a bar, the ticks and the key under them.
constexpr double ChartWidth = 440, SideMargin = 8;
constexpr double NameRight = 158, PlotLeft = 166, PlotRight = ChartWidth - 14;
constexpr double TitleBaseline = 16, RowsTop = 26, RowHeight = 15, BarHeight = 7;
constexpr double TitleSize = 12, NameSize = 10, TickSize = 9, KeySize = 9;
constexpr double MeanHalf = 4.5, ZeroDepth = 5;

std::string StyleSheet() {
  return ".rg-title{font-size:" + Px(TitleSize) + ";font-weight:bold}.rg-name{font-size:" + Px(NameSize) +
         "}.rg-group{font-size:" + Px(NameSize) +
         ";font-weight:bold;fill:#444}.rg-tick,.rg-key,.rg-none{font-size:" + Px(TickSize) +
         "}.rg-none{fill:#555}.rg-bar{fill:#0072B2}.rg-agg .rg-bar{fill:#7F007F}"
         ".rg-mean{fill:#111;stroke:#fff;stroke-width:.8}.rg-zero{fill:#0072B2}.rg-agg .rg-zero{fill:#7F007F}"
         ".rg-rule{stroke:#777;stroke-width:.6}a .rg-name{fill:#0645AD}";
}

// The marks, each with its middle at y: a bar from x of the width, the
// mean's diamond at x, the mark of a bar from 0 at the axis's left end x.
std::string BarMark(double x, double y, double width) {
  return "<rect class=\"rg-bar\" x=\"" + Num(x) + "\" y=\"" + Num(y - BarHeight / 2) + "\" width=\"" + Num(width) +
         "\" height=\"" + Num(BarHeight) + "\"/>\n";
}
std::string MeanMark(double x, double y) {
  const std::string h = Num(MeanHalf);
  return "<path class=\"rg-mean\" d=\"M" + Num(x) + " " + Num(y - MeanHalf) + "l" + h + " " + h + "-" + h + " " + h +
         "-" + h + "-" + h + "z\"/>\n";
}
std::string ZeroMark(double x, double y) {
  return "<path class=\"rg-zero\" d=\"M" + Num(x) + " " + Num(y) + "l" + Num(ZeroDepth) + " -" +
         Num(BarHeight / 2 + 2) + "v" + Num(BarHeight + 4) + "z\"/>\n";
}

// The rows of one chart: a commodity's figures of the rows with a units code.
struct ChartRow {
  const SummaryRow* Row;
  SummaryFigures Figures;
};

// Ordered by mean, the largest first; equal means keep the rows' order.
std::vector<ChartRow> ByMean(std::vector<ChartRow> rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ChartRow& a, const ChartRow& b) { return a.Figures.Mean > b.Figures.Mean; });
  return rows;
}

// A bar whose F95 is 0 and whose F05 is not: it starts at the axis's left end.
bool FromZero(const SummaryFigures& f) { return !(f.F95 > 0) && f.F05 > 0; }

// The decades of every positive value; the left end lies below the F05 of
// each bar from 0, so that no such bar shrinks to nothing at an F05 that is
// the chart's smallest value and a power of ten.
PanelAxes AxesOf(const std::vector<ChartRow>& rows) {
  PanelAxes axes;
  axes.Left = PlotLeft;
  axes.Width = PlotRight - PlotLeft;
  std::vector<CurvePoint> values;
  for (const ChartRow& r : rows)
    for (double v : {r.Figures.F95, r.Figures.F05, r.Figures.Mean}) values.push_back({v, 0});
  ChooseDecades({values}, axes);
  for (const ChartRow& r : rows)
    if (FromZero(r.Figures))
      axes.LowDecade = std::min(axes.LowDecade, static_cast<int>(std::ceil(std::log10(r.Figures.F05))) - 1);
  return axes;
}

// A row without a bar whose mean is positive (its F05 is 0: present with a
// probability below 0.05): the mean's diamond, and the note on whichever
// side of it has room.
void WriteMeanOnly(const SummaryFigures& f, const PanelAxes& axes, double middle, double baseline, std::ostream& out) {
  const double x = axes.X(f.Mean);
  const std::string note = "F05 is 0, prob. " + ShownProbability(f.Probability);
  const double gap = MeanHalf + 3;
  if (x + gap + TextWidth(note, TickSize) <= PlotRight)
    WriteText(out, "rg-none", x + gap, baseline - 1, note);
  else
    WriteText(out, "rg-none e", x - gap, baseline - 1, note);
  out << MeanMark(x, middle);
}

void WriteRow(const ChartRow& r, const PanelAxes& axes, double top, std::ostream& out) {
  const SummaryFigures& f = r.Figures;
  out << "<g class=\"range-row" << (r.Row->Aggregate ? " rg-agg" : "") << "\" data-name=\"" << EscapedText(r.Row->Name)
      << "\" data-mean=\"" << ValueText(f.Mean) << "\" data-f95=\"" << ValueText(f.F95) << "\" data-f05=\""
      << ValueText(f.F05) << "\">\n<title>"
      << EscapedText(r.Row->Name + ": F95 " + ShownValue(f.F95) + ", mean " + ShownValue(f.Mean) + ", F05 " +
                     ShownValue(f.F05))
      << "</title>\n";
  const double baseline = top + RowHeight / 2 + 0.35 * NameSize, middle = top + RowHeight / 2;
  const std::string name =
      EscapedText(FittedText(r.Row->Name.empty() ? r.Row->File : r.Row->Name, NameRight - SideMargin, NameSize));
  if (!r.Row->Anchor.empty()) out << "<a href=\"#" << EscapedText(r.Row->Anchor) << "\">";
  WriteText(out, "rg-name e", NameRight, baseline, name);
  if (!r.Row->Anchor.empty()) out << "</a>";
  out << "\n";
  if (f.F05 > 0) {
    const double left = axes.X(f.F95), right = axes.X(f.F05);
    out << BarMark(left, middle, std::max(right - left, 1.0));
    if (FromZero(f)) out << ZeroMark(PlotLeft, middle);
    out << MeanMark(axes.X(f.Mean), middle);
  } else if (f.Mean > 0) {
    WriteMeanOnly(f, axes, middle, baseline, out);
  } else {
    WriteText(out, "rg-none", PlotLeft + 2, baseline - 1, "not present");
  }
  out << "</g>\n";
}

// The decades' lines across the rows and their labels under them; the baseline of the labels.
double WriteGrid(const PanelAxes& axes, double top, double bottom, std::ostream& out) {
  out << "<path class=\"gd\" d=\"";
  for (int d = axes.LowDecade; d <= axes.HighDecade; ++d)
    out << "M" << Num(axes.X(std::pow(10.0, d))) << " " << Num(top) << "V" << Num(bottom);
  out << "\"/>\n";
  const double baseline = bottom + TickSize + 3;
  for (int d = axes.LowDecade; d <= axes.HighDecade; d += TickStep(axes, TickSize))
    WriteText(out, "rg-tick m", axes.X(std::pow(10.0, d)), baseline,
              Raised("10^" + std::to_string(d), TickSize).Markup);
  return baseline;
}

// The key of the marks (that of a bar from 0 where one is drawn); its bottom.
double WriteKey(double top, bool fromZero, std::ostream& out) {
  const double baseline = top + KeySize + 4, middle = baseline - 0.3 * KeySize;
  double x = SideMargin;
  out << BarMark(x, middle, 16);
  WriteText(out, "rg-key", x += 20, baseline, "F95 to F05");
  x += TextWidth("F95 to F05", KeySize) + 12;
  out << MeanMark(x + MeanHalf, middle);
  WriteText(out, "rg-key", x += 2 * MeanHalf + 4, baseline, "mean");
  if (fromZero) {
    x += TextWidth("mean", KeySize) + 12;
    out << ZeroMark(x, middle);
    WriteText(out, "rg-key", x + ZeroDepth + 4, baseline, "F95 is 0: the bar starts at the left end");
  }
  return baseline + 5;
}

void WriteChart(Commodity k, char unitsCode, const std::vector<ChartRow>& plays,
                const std::vector<ChartRow>& aggregates, std::ostream& body, double& height) {
  std::vector<ChartRow> all = plays;
  all.insert(all.end(), aggregates.begin(), aggregates.end());
  const PanelAxes axes = AxesOf(all);
  WriteText(body, "rg-title", SideMargin, TitleBaseline, Raised(CommodityWithUnits(k, unitsCode), TitleSize).Markup);
  double top = RowsTop;
  for (const ChartRow& r : plays) WriteRow(r, axes, (top += RowHeight) - RowHeight, body);
  if (!aggregates.empty()) {
    if (!plays.empty())
      body << "<path class=\"rg-rule\" d=\"M" << Num(SideMargin) << " " << Num(top + 3) << "H" << Num(PlotRight)
           << "\"/>\n";
    WriteText(body, "rg-group", SideMargin, top + RowHeight - 2, "Aggregates");
    top += RowHeight;
    for (const ChartRow& r : aggregates) WriteRow(r, axes, (top += RowHeight) - RowHeight, body);
  }
  const bool fromZero = std::any_of(all.begin(), all.end(), [](const ChartRow& r) { return FromZero(r.Figures); });
  height = WriteKey(WriteGrid(axes, RowsTop, top, body) + 2, fromZero, body) + 2;
}

}  // namespace

void WriteRangeCharts(const std::vector<SummaryRow>& rows, std::ostream& out) {
  std::set<char> unitsCodes;
  for (const SummaryRow& row : rows) unitsCodes.insert(row.UnitsCode);
  out << "<div class=\"ranges\">\n";
  for (std::size_t i = 0; i < SummaryCommodities.size(); ++i)
    for (char unitsCode : unitsCodes) {
      std::vector<ChartRow> plays, aggregates;
      for (const SummaryRow& row : rows)
        if (row.UnitsCode == unitsCode) (row.Aggregate ? aggregates : plays).push_back({&row, row.Figures[i]});
      std::ostringstream body;
      double height = 0;
      WriteChart(SummaryCommodities[i], unitsCode, ByMean(plays), ByMean(aggregates), body, height);
      const std::string data = " data-commodity=\"" + std::string(CommodityTable[SummaryCommodities[i]].Key) +
                               "\" data-units=\"" + std::string(1, unitsCode) + "\"";
      OpenSvg("range", data, ChartWidth, height, out);
      out << body.str() << "</svg>\n";
    }
  out << "</div>\n";
}

std::string RangeChartStyleSheet() { return StyleSheet(); }
