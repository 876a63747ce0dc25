#include "pictures/exceedance_svg.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr double PanelWidth = 380, PanelHeight = 250;
constexpr int Columns = 2;
constexpr double MarginLeft = 58, MarginRight = 16, MarginTop = 30, MarginBottom = 42;
constexpr double LegendRow = 18, LegendTop = 12;
constexpr double MeanTickLength = 10;

// Colours that stay apart in print and for colour-blind readers.
constexpr std::array<std::string_view, 8> Palette = {"#0072B2", "#D55E00", "#009E73", "#CC79A7",
                                                     "#E69F00", "#56B4E9", "#000000", "#8C6D1F"};

constexpr std::array<std::string_view, 5> FractileLabels = {"F95", "F75", "F50", "F25", "F05"};

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// A tick's value: plain from 0.0001 to 100000, else 1e-5, 1e6 and so on.
std::string DecadeText(int decade) {
  if (decade < -4 || decade > 5) return "1e" + std::to_string(decade);
  if (decade >= 0) return "1" + std::string(decade, '0');
  return "0." + std::string(-decade - 1, '0') + "1";
}

// The figure of a fractile label: six significant digits.
std::string ValueText(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

std::string DisplayName(const AggFileCurves& file) {
  if (!file.Name.empty()) return file.Name;
  const std::size_t cut = file.HostPath.find_last_of('/');
  return cut == std::string::npos ? file.HostPath : file.HostPath.substr(cut + 1);
}

// One file's quantity in one panel, as drawn.
struct Drawn {
  Exceedance quantity;
  std::vector<CurvePoint> curve;
  FiveFractiles fractiles{};
};

Drawn DrawnOf(const ComponentBlock& block, bool conditional) {
  const Exceedance quantity(block, conditional);
  return {quantity, ExceedanceCurve(quantity), quantity.Fractiles()};
}

const SimulatedOverlay* OverlayOf(const PlotOptions& options, std::size_t file) {
  if (file >= options.Simulated.size() || !options.Simulated[file]) return nullptr;
  return &*options.Simulated[file];
}

void WritePoints(const std::vector<CurvePoint>& curve, const PanelAxes& axes, std::ostream& out) {
  for (std::size_t i = 0; i < curve.size(); ++i)
    out << (i ? " " : "") << Num(axes.X(curve[i].X)) << "," << Num(axes.Y(curve[i].P));
}

void WriteAxes(const PanelAxes& axes, std::string_view unit, bool conditional, std::ostream& out) {
  const double bottom = axes.Top + axes.Height, right = axes.Left + axes.Width;
  out << "<g class=\"axes\" stroke=\"#bbbbbb\" stroke-width=\"0.5\">\n";
  for (int d = axes.LowDecade; d <= axes.HighDecade; ++d) {
    const double x = axes.X(std::pow(10.0, d));
    out << "<line x1=\"" << Num(x) << "\" y1=\"" << Num(axes.Top) << "\" x2=\"" << Num(x) << "\" y2=\"" << Num(bottom)
        << "\"/>\n";
    for (int m = 2; m <= 9 && d < axes.HighDecade; ++m) {
      const double xm = axes.X(m * std::pow(10.0, d));
      out << "<line x1=\"" << Num(xm) << "\" y1=\"" << Num(bottom - 4) << "\" x2=\"" << Num(xm) << "\" y2=\""
          << Num(bottom) << "\"/>\n";
    }
  }
  for (int i = 0; i <= 5; ++i) {
    const double y = axes.Y(i / 5.0);
    out << "<line x1=\"" << Num(axes.Left) << "\" y1=\"" << Num(y) << "\" x2=\"" << Num(right) << "\" y2=\"" << Num(y)
        << "\"/>\n";
  }
  out << "</g>\n<rect x=\"" << Num(axes.Left) << "\" y=\"" << Num(axes.Top) << "\" width=\"" << Num(axes.Width)
      << "\" height=\"" << Num(axes.Height) << "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"0.8\"/>\n";
  for (int d = axes.LowDecade; d <= axes.HighDecade; ++d)
    out << "<text class=\"xtick\" x=\"" << Num(axes.X(std::pow(10.0, d))) << "\" y=\"" << Num(bottom + 13)
        << "\" text-anchor=\"middle\">" << DecadeText(d) << "</text>\n";
  for (int i = 0; i <= 5; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, "%.1f", i / 5.0);
    out << "<text class=\"ytick\" x=\"" << Num(axes.Left - 4) << "\" y=\"" << Num(axes.Y(i / 5.0) + 4)
        << "\" text-anchor=\"end\">" << label << "</text>\n";
  }
  out << "<text x=\"" << Num(axes.Left + axes.Width / 2) << "\" y=\"" << Num(bottom + 30)
      << "\" text-anchor=\"middle\">" << EscapedText(unit) << "</text>\n";
  const double cy = axes.Top + axes.Height / 2, cx = axes.Left - 40;
  out << "<text x=\"" << Num(cx) << "\" y=\"" << Num(cy) << "\" text-anchor=\"middle\" transform=\"rotate(-90 "
      << Num(cx) << " " << Num(cy) << ")\">" << (conditional ? "P(X \xE2\x89\xA5 x | present)" : "P(X \xE2\x89\xA5 x)")
      << "</text>\n";
}

void WriteCurve(const Drawn& d, const PanelAxes& axes, int index, std::ostream& out) {
  const std::string_view colour = Palette[index % Palette.size()];
  out << "<polyline class=\"curve\" data-file=\"" << index << "\" fill=\"none\" stroke=\"" << colour
      << "\" stroke-width=\"1.6\" points=\"";
  WritePoints(d.curve, axes, out);
  out << "\"/>\n";
  for (std::size_t i = 0; i < FractileProbs.size(); ++i) {
    const double cx = axes.X(d.fractiles[i]), cy = axes.Y(FractileProbs[i]);
    out << "<circle class=\"fractile\" data-file=\"" << index << "\" data-label=\"" << FractileLabels[i]
        << "\" data-value=\"" << ValueText(d.fractiles[i]) << "\" cx=\"" << Num(cx) << "\" cy=\"" << Num(cy)
        << "\" r=\"3\" fill=\"" << colour << "\"/>\n";
    out << "<text class=\"fractile-label\" x=\"" << Num(cx + 5) << "\" y=\"" << Num(cy - 4) << "\" fill=\"" << colour
        << "\" font-size=\"9\">" << FractileLabels[i] << "</text>\n";
  }
  const double mx = axes.X(d.quantity.Mean()), bottom = axes.Top + axes.Height;
  out << "<line class=\"mean\" data-file=\"" << index << "\" data-value=\"" << ValueText(d.quantity.Mean())
      << "\" x1=\"" << Num(mx) << "\" y1=\"" << Num(bottom) << "\" x2=\"" << Num(mx) << "\" y2=\""
      << Num(bottom - MeanTickLength) << "\" stroke=\"" << colour << "\" stroke-width=\"2.5\"/>\n";
}

constexpr const char* SimulatedDashes = "6,3";

void WriteSimulatedCurve(const std::vector<CurvePoint>& curve, const PanelAxes& axes, int index, std::ostream& out) {
  out << "<polyline class=\"simulated\" data-file=\"" << index << "\" fill=\"none\" stroke=\""
      << Palette[index % Palette.size()] << "\" stroke-width=\"1.4\" stroke-dasharray=\"" << SimulatedDashes
      << "\" points=\"";
  WritePoints(curve, axes, out);
  out << "\"/>\n";
}

void WritePanel(const std::vector<AggFileCurves>& files, Commodity k, const PlotOptions& options, double left,
                double top, std::ostream& out) {
  const bool conditional = options.Conditional;
  std::vector<Drawn> drawn;
  std::vector<std::vector<CurvePoint>> curves;
  for (std::size_t i = 0; i < files.size(); ++i) {
    drawn.push_back(DrawnOf(files[i].Blocks[k], conditional));
    curves.push_back(drawn.back().curve);
    if (const SimulatedOverlay* overlay = OverlayOf(options, i)) curves.push_back(overlay->Curves[k]);
  }
  PanelAxes axes{left + MarginLeft, top + MarginTop, PanelWidth - MarginLeft - MarginRight,
                 PanelHeight - MarginTop - MarginBottom};
  ChooseDecades(curves, axes);
  out << "<g class=\"panel\" data-commodity=\"" << CommodityTable[k].Option << "\" data-decades=\"" << axes.LowDecade
      << "," << axes.HighDecade << "\">\n";
  out << "<text class=\"title\" x=\"" << Num(left + MarginLeft) << "\" y=\"" << Num(top + 18)
      << "\" font-size=\"13\" font-weight=\"bold\">" << CommodityTable[k].Title << "</text>\n";
  WriteAxes(axes, QuantityUnit(files.empty() ? '1' : files[0].UnitsCode, k), conditional, out);
  double noteY = axes.Top + 16;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    const SimulatedOverlay* overlay = OverlayOf(options, i);
    if (overlay && !overlay->Curves[k].empty()) WriteSimulatedCurve(overlay->Curves[k], axes, static_cast<int>(i), out);
    if (d.quantity.Present()) {
      WriteCurve(d, axes, static_cast<int>(i), out);
      continue;
    }
    out << "<text class=\"absent\" data-file=\"" << i << "\" x=\"" << Num(axes.Left + axes.Width / 2) << "\" y=\""
        << Num(noteY) << "\" text-anchor=\"middle\" fill=\"" << Palette[i % Palette.size()] << "\">"
        << EscapedText(DisplayName(files[i])) << ": not present</text>\n";
    noteY += 14;
  }
  out << "</g>\n";
}

// The legend's entries: a file's name, and after it its overlay's label.
std::size_t LegendEntries(const std::vector<AggFileCurves>& files, const PlotOptions& options) {
  std::size_t entries = files.size();
  for (std::size_t i = 0; i < files.size(); ++i) entries += OverlayOf(options, i) != nullptr;
  return entries;
}

double LegendHeight(std::size_t entries) { return LegendTop + LegendRow * static_cast<double>(entries + 1); }

void WriteLegendEntry(std::size_t file, std::size_t row, std::string_view cls, std::string_view dashes,
                      const std::string& text, std::ostream& out) {
  const double y = LegendTop + LegendRow * static_cast<double>(row);
  out << "<line x1=\"" << Num(MarginLeft) << "\" y1=\"" << Num(y + 8) << "\" x2=\"" << Num(MarginLeft + 24)
      << "\" y2=\"" << Num(y + 8) << "\" stroke=\"" << Palette[file % Palette.size()] << "\" stroke-width=\"2.5\"";
  if (!dashes.empty()) out << " stroke-dasharray=\"" << dashes << "\"";
  out << "/>\n<text class=\"" << cls << "\" data-file=\"" << file << "\" x=\"" << Num(MarginLeft + 30) << "\" y=\""
      << Num(y + 12) << "\">" << EscapedText(text) << "</text>\n";
}

void WriteLegend(const std::vector<AggFileCurves>& files, const PlotOptions& options, std::ostream& out) {
  out << "<g class=\"legend\">\n";
  std::size_t row = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    WriteLegendEntry(i, row++, "legend-name", "", DisplayName(files[i]), out);
    if (const SimulatedOverlay* overlay = OverlayOf(options, i))
      WriteLegendEntry(i, row++, "legend-simulated", SimulatedDashes, overlay->Label, out);
  }
  out << "<text x=\"" << Num(MarginLeft) << "\" y=\"" << Num(LegendTop + LegendRow * static_cast<double>(row) + 12)
      << "\" fill=\"#555555\">Points: the fractiles F95 to F05; bar on the axis: the mean.</text>\n";
  out << "</g>\n";
}

}  // namespace

bool ParseCommodityNames(std::string_view list, std::vector<Commodity>& commodities) {
  std::vector<Commodity> parsed;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    std::string name(list.substr(start, end - start));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto found = std::find_if(CommodityTable.begin(), CommodityTable.end(),
                                    [&](const CommodityNaming& n) { return n.Option == name; });
    if (found == CommodityTable.end()) return false;
    parsed.push_back(static_cast<Commodity>(found - CommodityTable.begin()));
    if (end == list.size()) break;
    start = end + 1;
  }
  commodities = parsed;
  return true;
}

double PanelAxes::X(double quantity) const {
  if (quantity <= 0) return Left;
  const double at = (std::log10(quantity) - LowDecade) / (HighDecade - LowDecade);
  return Left + Width * std::clamp(at, 0.0, 1.0);
}

double PanelAxes::Y(double probability) const { return Top + Height * (1 - probability); }

void ChooseDecades(const std::vector<std::vector<CurvePoint>>& curves, PanelAxes& axes) {
  double low = 0, high = 0;
  for (const auto& curve : curves)
    for (const CurvePoint& point : curve) {
      if (point.X <= 0) continue;
      low = low == 0 ? point.X : std::min(low, point.X);
      high = std::max(high, point.X);
    }
  if (high == 0) {
    axes.LowDecade = 0;
    axes.HighDecade = 1;
    return;
  }
  axes.LowDecade = static_cast<int>(std::floor(std::log10(low)));
  axes.HighDecade = std::max(axes.LowDecade + 1, static_cast<int>(std::ceil(std::log10(high))));
}

void WriteExceedancePanels(const std::vector<AggFileCurves>& files, const PlotOptions& options, std::ostream& out) {
  std::vector<Commodity> panels = options.Commodities;
  if (panels.empty()) panels.assign(AggFileBlockOrder.begin(), AggFileBlockOrder.end());
  const int rows = (static_cast<int>(panels.size()) + Columns - 1) / Columns;
  const double legend = LegendHeight(LegendEntries(files, options));
  const double width = PanelWidth * Columns, height = legend + PanelHeight * rows;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"exceedance\" width=\"" << Num(width) << "\" height=\""
      << Num(height) << "\" viewBox=\"0 0 " << Num(width) << " " << Num(height)
      << "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"11\">\n";
  out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  WriteLegend(files, options, out);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const std::size_t row = i / Columns, column = i % Columns;
    WritePanel(files, panels[i], options, PanelWidth * static_cast<double>(column),
               legend + PanelHeight * static_cast<double>(row), out);
  }
  out << "</svg>\n";
}

void WriteExceedanceSvg(const std::vector<AggFileCurves>& files, const PlotOptions& options, std::ostream& out) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  WriteExceedancePanels(files, options, out);
}

std::string QuantityUnit(char unitsCode, Commodity commodity) {
  return std::string(QuantityUnits(commodity, unitsCode));
}

std::string_view CommodityTitle(Commodity commodity) { return CommodityTable[commodity].Title; }

std::string EscapedText(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '"')
      escaped += "&quot;";
    else
      escaped += c;
  }
  return escaped;
}
