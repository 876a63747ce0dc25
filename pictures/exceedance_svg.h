#pragma once
// Exceedance curves as a print-ready SVG picture: a title, a legend of the
// files' names, then one panel per commodity in the aggregation data file's
// order, the quantity on a logarithmic axis in the files' units, the
// probability of at least that quantity from 0 to 1. Each curve's marked
// fractiles carry their values, written at the marks where there is room for
// them all without overlap, else in a table under each panel.
#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/commodity.h"
#include "pictures/exceedance_curve.h"
#include "pictures/svg_text.h"

// A curve drawn beside a file's own in each panel, dashed in its colour: a
// simulation of the same quantities.
struct SimulatedOverlay {
  std::string Label;                                           // its legend entry
  std::array<std::vector<CurvePoint>, CommodityCount> Curves;  // by Commodity, by decreasing P; empty for none
};

struct PlotOptions {
  std::vector<Commodity> Commodities;  // the panels to draw; empty for all seven
  bool Conditional = false;            // the curves given that each quantity is present
  // By file: the overlay drawn beside its curves, none for a file without one or beyond the list.
  std::vector<std::optional<SimulatedOverlay>> Simulated;
  // The title's parts, each left out when empty: the study or the play, the
  // run number and the date, as the caller writes them.
  std::string Title;
  std::string RunNumber;
  std::string Date;
  // P90 and P10 marked beside the file's fractiles F95 to F05 (F50 is P50).
  bool MarkP90P50P10 = false;
};

// The pixel geometry of one panel's plotting area.
struct PanelAxes {
  double Left = 0, Top = 0, Width = 0, Height = 0;
  int LowDecade = 0, HighDecade = 1;  // the x axis runs from 10^Low to 10^High
  double X(double quantity) const;    // at the left edge for zero and below 10^Low
  double Y(double probability) const;
};
// The decades that hold every point of the curves (at least one decade).
void ChooseDecades(const std::vector<std::vector<CurvePoint>>& curves, PanelAxes& axes);
// The decades whose ticks are labelled: every one, or every second, third
// ... where their labels "10^d" at the font size would touch.
int TickStep(const PanelAxes& axes, double tickSize);

// A stand-alone SVG file of the files' curves: the title, the legend and the
// panels in two columns, with its style sheet. Up to 24 plays are told apart
// by colour and line style, each with its marks; beyond that the plays are
// drawn light and unmarked under the aggregates and named files.
void WriteExceedanceSvg(const std::vector<AggFileCurves>& files, const PlotOptions& options, std::ostream& out);
// The same curves for a page, as a <div class="figures"> of one <svg> for
// the title and the legend and one <svg> per panel, all one panel wide, so
// that the page lays them out for its width; none holds a style sheet: the
// page holds ExceedanceStyleSheet() once.
void WriteExceedanceFigures(const std::vector<AggFileCurves>& files, const PlotOptions& options, std::ostream& out);
// The CSS of the pictures' classes.
std::string ExceedanceStyleSheet();

// The unit of a commodity's quantities, "10^6 BBL" or "10^9 CF" and so on.
std::string QuantityUnit(char unitsCode, Commodity commodity);
// The commodity's name as a panel's title ("Total gas").
std::string_view CommodityTitle(Commodity commodity);
