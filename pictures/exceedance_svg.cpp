#include "pictures/exceedance_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "common/numeric/visible_text.h"
#include "pictures/svg_text.h"
#include "pictures/text_layout.h"

namespace {

// The picture: two columns of panels under the title and the legend.
constexpr double PanelWidth = 380;
constexpr int Columns = 2;
constexpr double PictureWidth = PanelWidth * Columns;
constexpr double SideMargin = 12;
// A panel in its own coordinates: the plotting area, the tick labels and the
// unit under it, then rows for a table of values and for notes.
constexpr double PlotLeft = 58, PlotTop = 28, PlotWidth = 306, PlotHeight = 178;
constexpr double PlotBottom = PlotTop + PlotHeight, PlotRight = PlotLeft + PlotWidth;
constexpr double RowsLeft = 8, RowsRight = PanelWidth - 8;
constexpr double TickBaseline = PlotBottom + 16, UnitBaseline = PlotBottom + 31, RowsTop = PlotBottom + 38;
constexpr double RowHeight = 12, PanelBottomPadding = 6;

// Font sizes in pixels; a table's is the largest that lets its columns fit.
constexpr double TitleSize = 14, SubtitleSize = 11, PanelTitleSize = 12, TickSize = 10, LegendSize = 10;
constexpr double LabelSize = 9, NoteSize = 9;
constexpr std::array<double, 3> TableSizes = {9, 8, 7};
constexpr double LegendRowHeight = 14, LegendSwatch = 18;

// Plays are told apart by colour, then by line style; beyond these many they are drawn light.
constexpr std::size_t StyledPlays = 24;
// Fractiles are labelled at their marks for at most these many curves in a panel, else tabled.
constexpr std::size_t LabelledCurves = 3;

// Colours that stay apart in print and for colour-blind readers; the
// aggregates' and named files' colours are none of the plays'.
constexpr std::array<std::string_view, 8> PlayColours = {"#0072B2", "#D55E00", "#009E73", "#CC79A7",
                                                         "#E69F00", "#56B4E9", "#8C6D1F", "#999933"};
constexpr std::array<std::string_view, 3> EmphasisColours = {"#000000", "#7F007F", "#8B0000"};
constexpr std::array<std::string_view, 3> LineStyles = {"", "5 2.5", "1.5 2"};  // solid, dashed, dotted

// The class of a table's texts at its font size.
std::string TableClass(double fontSize) { return "tb" + std::to_string(static_cast<int>(fontSize)); }

// The style of every picture, once at its top. Each element names its
// meaning (curve, fractile, mean, ...) and the classes of its look: kN a
// play's colour, aN an aggregate's, sN a line style, em heavier, lt light.
std::string StyleSheet() {
  std::string style = ".ttl{font-size:" + Px(TitleSize) + ";font-weight:bold}.sub{font-size:" + Px(SubtitleSize) +
                      ";fill:#444}.pt{font-size:" + Px(PanelTitleSize) +
                      ";font-weight:bold}.xtick,.ytick,.ax{font-size:" + Px(TickSize) +
                      "}.lg{font-size:" + Px(LegendSize) + "}.lb{font-size:" + Px(LabelSize) +
                      "}.nt{font-size:" + Px(NoteSize) + ";fill:#333}";
  for (double size : TableSizes) style += "." + TableClass(size) + "{font-size:" + Px(size) + "}";
  style += ".m{text-anchor:middle}.e{text-anchor:end}" + SuperscriptRule() +
           ".gd{fill:none;stroke:#bbb;stroke-width:.5}.fr{fill:none;stroke:#333;stroke-width:.8}"
           ".ld{fill:none;stroke:#777;stroke-width:.6}";
  for (std::size_t i = 0; i < PlayColours.size(); ++i)
    style += ".k" + std::to_string(i) + "{stroke:" + std::string(PlayColours[i]) +
             ";fill:" + std::string(PlayColours[i]) + "}";
  for (std::size_t i = 0; i < EmphasisColours.size(); ++i)
    style += ".a" + std::to_string(i) + "{stroke:" + std::string(EmphasisColours[i]) +
             ";fill:" + std::string(EmphasisColours[i]) + "}";
  for (std::size_t i = 1; i < LineStyles.size(); ++i)
    style += ".s" + std::to_string(i) + "{stroke-dasharray:" + std::string(LineStyles[i]) + "}";
  style +=
      ".curve,.sd,.sw{fill:none;stroke-width:1.4}.sd{stroke-dasharray:6 3}.em{stroke-width:2.6}"
      ".lt{stroke-width:.7;stroke-opacity:.45}.pmark{fill:#fff;stroke-width:1.2}"
      ".lb{paint-order:stroke;stroke:#fff;stroke-width:2.5px;stroke-linejoin:round}";
  return style;
}

// Parallel to FractileProbs and FiveFractiles: WriteCurve reads all three with the same index.
constexpr std::array<std::string_view, 5> FractileLabels = {"F95", "F75", "F50", "F25", "F05"};

// One marked probability of a curve: a fractile of the file, or P90 or P10.
struct MarkKind {
  std::string_view Label;
  double P;
  bool FileFractile;
};

std::vector<MarkKind> MarkKinds(const PlotOptions& options) {
  std::vector<MarkKind> kinds;
  for (std::size_t i = 0; i < FractileProbs.size(); ++i) {
    if (options.MarkP90P50P10 && FractileProbs[i] == 0.75) kinds.push_back({"P90", 0.9, false});
    if (options.MarkP90P50P10 && FractileProbs[i] == 0.05) kinds.push_back({"P10", 0.1, false});
    const bool median = FractileProbs[i] == 0.5;
    kinds.push_back({options.MarkP90P50P10 && median ? "F50/P50" : FractileLabels[i], FractileProbs[i], true});
  }
  return kinds;
}

// The name as it is shown, so that it is fitted to its place as shown.
std::string DisplayName(const AggFileCurves& file) {
  if (!file.Name.empty()) return ShownUtf8Text(file.Name);
  const std::size_t cut = file.HostPath.find_last_of('/');
  return ShownUtf8Text(cut == std::string::npos ? file.HostPath : file.HostPath.substr(cut + 1));
}

// Simulated may be shorter than the list of files or hold empty entries; both count as no overlay.
// The pointer refers into options and is valid only as long as that is.
const SimulatedOverlay* OverlayOf(const PlotOptions& options, std::size_t file) {
  if (file >= options.Simulated.size() || !options.Simulated[file]) return nullptr;
  return &*options.Simulated[file];
}

// A point of a panel, in its coordinates.
using Point = std::pair<double, double>;

// How one file's curves look in every panel.
struct Look {
  std::string Colour;  // its colour class
  std::string Style;   // its line style class, empty for solid
  bool Emphasized = false;
  bool Light = false;  // thin and pale, without marks
  std::string Classes() const { return Style.empty() ? Colour : Colour + " " + Style; }
};

std::vector<Look> LooksOf(const std::vector<AggFileCurves>& files) {
  const auto plays = static_cast<std::size_t>(
      std::count_if(files.begin(), files.end(), [](const AggFileCurves& f) { return f.Role == CurveRole::Play; }));
  const bool light = plays > StyledPlays;
  std::vector<Look> looks;
  std::size_t play = 0, emphasized = 0;
  for (const AggFileCurves& file : files) {
    Look look;
    std::size_t style = 0;
    if (file.Role == CurveRole::Play) {
      look.Colour = "k" + std::to_string(play % PlayColours.size());
      style = light ? 0 : play / PlayColours.size() % LineStyles.size();
      look.Light = light;
      ++play;
    } else {
      look.Colour = "a" + std::to_string(emphasized % EmphasisColours.size());
      style = emphasized / EmphasisColours.size() % LineStyles.size();
      look.Emphasized = true;
      ++emphasized;
    }
    if (style > 0) look.Style = "s" + std::to_string(style);
    looks.push_back(look);
  }
  return looks;
}

// The files in the order of the legend and the tables: aggregates and named files first.
std::vector<std::size_t> LegendOrder(const std::vector<Look>& looks) {
  std::vector<std::size_t> order;
  for (int emphasized = 1; emphasized >= 0; --emphasized)
    for (std::size_t i = 0; i < looks.size(); ++i)
      if (looks[i].Emphasized == (emphasized == 1)) order.push_back(i);
  return order;
}

// One file's quantity in one panel, as drawn, in the panel's coordinates.
struct PanelCurve {
  std::size_t File;
  Exceedance Quantity;
  std::vector<CurvePoint> Curve;
  std::vector<Point> Points;  // the curve on the panel, without its part at zero
};

struct Mark {
  std::size_t File;
  MarkKind Kind;
  double Value;
  double X, Y;
};

// A file's mean on its curve, and its written probability of presence on the axis.
struct MeanMark {
  std::size_t File;
  double X, Y;
};
struct PresenceMark {
  std::size_t File;
  double Y;
};

// A text placed beside a mark, with a leader line to it when it stands apart.
struct PlacedLabel {
  std::size_t File;
  std::string Text;
  TextBox Box;
  bool Leader = false;
  double MarkX = 0, MarkY = 0;
};

// A line under a panel: that a file's quantity is not present, or a remark on a curve.
struct Note {
  std::string Text;
  bool Absent = false;
};

struct Panel {
  Commodity K = Oil;
  PanelAxes Axes;
  std::vector<PanelCurve> Curves;  // by file
  std::vector<Mark> Marks;
  std::vector<MeanMark> Means;
  std::vector<PresenceMark> Presences;  // none given presence
  std::vector<PlacedLabel> Labels;      // none where the values are tabled
  std::vector<Note> Notes;              // lines under the panel
};

// The drawn points below a tolerance of a fifth of a pixel from the curve
// through all of them are left out (the curve's polygon stays within it).
std::vector<Point> Simplified(const std::vector<Point>& points) {
  constexpr double Tolerance = 0.2;
  if (points.size() < 3) return points;
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  std::vector<std::pair<std::size_t, std::size_t>> spans = {{0, points.size() - 1}};
  while (!spans.empty()) {
    const auto [a, b] = spans.back();
    spans.pop_back();
    const auto [ax, ay] = points[a];
    const auto [bx, by] = points[b];
    const double dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
    double worst = 0;
    std::size_t at = a;
    for (std::size_t i = a + 1; i < b; ++i) {
      const auto [px, py] = points[i];
      const double d = length > 0 ? std::abs(dy * (px - ax) - dx * (py - ay)) / length : std::hypot(px - ax, py - ay);
      if (d > worst) {
        worst = d;
        at = i;
      }
    }
    if (worst > Tolerance) {
      keep[at] = true;
      spans.push_back({a, at});
      spans.push_back({at, b});
    }
  }
  std::vector<Point> kept;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (keep[i]) kept.push_back(points[i]);
  return kept;
}

// The curve on the panel: from the left edge at the probability of presence
// (the quantities between zero and the axis's start) along the curve's points above zero.
std::vector<Point> PanelPoints(const PanelCurve& c, const PanelAxes& axes) {
  std::vector<Point> points = {{axes.Left, axes.Y(c.Quantity.Presence())}};
  for (const CurvePoint& point : c.Curve)
    if (point.X > 0) points.emplace_back(axes.X(point.X), axes.Y(point.P));
  return points;
}

// The height of the curve's line where it passes x.
double YOnCurve(const std::vector<Point>& points, double x) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto [x0, y0] = points[i - 1];
    const auto [x1, y1] = points[i];
    if (x >= x0 && x <= x1 && x1 > x0) return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
  }
  return points.back().second;
}

std::vector<Panel> PreparedPanels(const std::vector<AggFileCurves>& files, const std::vector<Commodity>& commodities,
                                  const PlotOptions& options, const std::vector<Look>& looks) {
  const std::vector<MarkKind> kinds = MarkKinds(options);
  std::vector<Panel> panels;
  for (Commodity k : commodities) {
    Panel panel;
    panel.K = k;
    panel.Axes.Left = PlotLeft;
    panel.Axes.Top = PlotTop;
    panel.Axes.Width = PlotWidth;
    panel.Axes.Height = PlotHeight;
    std::vector<std::vector<CurvePoint>> all;
    for (std::size_t i = 0; i < files.size(); ++i) {
      const Exceedance quantity(files[i].Blocks[k], options.Conditional);
      panel.Curves.push_back({i, quantity, ExceedanceCurve(quantity), {}});
      all.push_back(panel.Curves.back().Curve);
      if (const SimulatedOverlay* overlay = OverlayOf(options, i)) all.push_back(overlay->Curves[k]);
    }
    ChooseDecades(all, panel.Axes);
    for (PanelCurve& c : panel.Curves) {
      if (!c.Quantity.Present()) continue;
      c.Points = PanelPoints(c, panel.Axes);
      if (looks[c.File].Light) continue;
      for (const MarkKind& kind : kinds) {
        const double value = c.Quantity.Fractile(kind.P);
        if (value > 0) panel.Marks.push_back({c.File, kind, value, panel.Axes.X(value), panel.Axes.Y(kind.P)});
      }
      if (c.Quantity.Mean() > 0) {
        const double x = panel.Axes.X(c.Quantity.Mean());
        panel.Means.push_back({c.File, x, YOnCurve(c.Points, x)});
      }
      if (!options.Conditional) panel.Presences.push_back({c.File, panel.Axes.Y(c.Quantity.WrittenProbability())});
    }
    panels.push_back(panel);
  }
  return panels;
}

// --- Labels at the marks -------------------------------------------------

constexpr double MarkRadius = 3, MeanHalf = 4, PresenceDepth = 6;

TextBox MarkBox(double x, double y, double half) { return {x - half, y - half, x + half, y + half}; }

struct Candidate {
  TextBox Box;
  bool Leader;
};

// Places beside a point mark: right, left, above and below it, then farther
// up and down with a leader line.
std::vector<Candidate> BesidePoint(double x, double y, double width) {
  const double middle = y + 0.3 * LabelSize;  // the baseline that centres the text on the mark
  auto at = [&](double left, double baseline, bool leader) {
    return Candidate{BoxOfText(left, baseline, width, LabelSize, TextAnchor::Start), leader};
  };
  std::vector<Candidate> candidates = {
      at(x + 6, middle, false),
      at(x - 6 - width, middle, false),
      at(x + 3, y - 5 - 0.25 * LabelSize, false),
      at(x + 3, y + 5 + 0.85 * LabelSize, false),
      at(x - 3 - width, y - 5 - 0.25 * LabelSize, false),
      at(x - 3 - width, y + 5 + 0.85 * LabelSize, false),
  };
  for (double d : {13.0, 24.0, 35.0, 46.0, 57.0, 68.0})
    for (double dx : {10.0, 30.0})
      for (double side : {1.0, -1.0}) {
        candidates.push_back(at(x + dx, middle + side * d, true));
        candidates.push_back(at(x - dx - width, middle + side * d, true));
      }
  return candidates;
}

// Places along the level line of a probability mark on the axis: above it, then below.
std::vector<Candidate> AlongLevel(double y, double width) {
  std::vector<Candidate> candidates;
  for (double dx : {PresenceDepth + 4, 50.0, 100.0, 150.0, 200.0})
    for (double baseline : {y - 4, y + 4 + 0.85 * LabelSize})
      candidates.push_back({BoxOfText(PlotLeft + dx, baseline, width, LabelSize, TextAnchor::Start), false});
  return candidates;
}

bool Place(LabelSpace& space, std::size_t file, const std::string& text, const std::vector<Candidate>& candidates,
           double markX, double markY, std::vector<PlacedLabel>& labels) {
  std::vector<TextBox> boxes;
  for (const Candidate& c : candidates) boxes.push_back(c.Box);
  const std::optional<std::size_t> chosen = TakeFirstFree(space, boxes);
  if (!chosen) return false;
  labels.push_back({file, text, candidates[*chosen].Box, candidates[*chosen].Leader, markX, markY});
  return true;
}

std::string MarkLabelText(const Mark& mark) { return std::string(mark.Kind.Label) + " " + ShownValue(mark.Value); }

std::string PresenceLabelText(const Exceedance& quantity) {
  const std::string p = ShownProbability(quantity.WrittenProbability());
  return quantity.ImpliedPresence() == quantity.WrittenProbability() ? "present with probability " + p
                                                                     : "probability " + p + " in the file";
}

// Points every two pixels along a line, for labels to keep off.
void AddLinePlaces(const std::vector<Point>& points, std::vector<TextBox>& places) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const auto [x0, y0] = points[i - 1];
    const auto [x1, y1] = points[i];
    const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 2));
    for (int s = 0; s < steps; ++s) {
      const double t = static_cast<double>(s) / steps;
      places.push_back(MarkBox(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 0));
    }
  }
}

// Every label of the panel's curves at its mark, aggregates first; false
// when one finds no place, and then none is kept.
bool PlaceLabels(Panel& panel, const std::vector<std::size_t>& order) {
  LabelSpace space;
  space.Area = {PlotLeft + 2, PlotTop + 2, PlotRight - 2, PlotBottom - 2};
  for (const Mark& m : panel.Marks) space.Taken.push_back(MarkBox(m.X, m.Y, MarkRadius + 0.5));
  for (const MeanMark& m : panel.Means) space.Taken.push_back(MarkBox(m.X, m.Y, MeanHalf + 0.5));
  for (const PresenceMark& m : panel.Presences)
    space.Taken.push_back({PlotLeft, m.Y - 4, PlotLeft + PresenceDepth, m.Y + 4});
  for (const PanelCurve& c : panel.Curves) AddLinePlaces(c.Points, space.Avoided);
  std::vector<PlacedLabel> labels;
  for (std::size_t file : order) {
    const PanelCurve& c = panel.Curves[file];
    if (!c.Quantity.Present() || panel.Marks.empty()) continue;
    for (const PresenceMark& p : panel.Presences) {
      if (p.File != file || (c.Quantity.Presence() == 1 && c.Quantity.WrittenProbability() == 1)) continue;
      const std::string text = PresenceLabelText(c.Quantity);
      if (!Place(space, file, text, AlongLevel(p.Y, TextWidth(text, LabelSize)), PlotLeft, p.Y, labels)) return false;
    }
    for (const Mark& m : panel.Marks) {
      if (m.File != file) continue;
      const std::string text = MarkLabelText(m);
      if (!Place(space, file, text, BesidePoint(m.X, m.Y, TextWidth(text, LabelSize)), m.X, m.Y, labels)) return false;
    }
    for (const MeanMark& m : panel.Means) {
      if (m.File != file) continue;
      const std::string text = "mean " + ShownValue(c.Quantity.Mean());
      if (!Place(space, file, text, BesidePoint(m.X, m.Y, TextWidth(text, LabelSize)), m.X, m.Y, labels)) return false;
    }
  }
  panel.Labels = labels;
  return true;
}

// The labels placed curve by curve in the legend's order, else in another
// order of the curves where that one leaves a label without a place.
bool PlaceLabelsInSomeOrder(Panel& panel, std::vector<std::size_t> order) {
  const std::vector<std::size_t> first = order;
  do {
    if (PlaceLabels(panel, order)) return true;
    std::next_permutation(order.begin(), order.end());
  } while (order != first);
  return false;
}

// --- Notes and the table under a panel -------------------------------------

// Where the fractiles show another presence than the file writes: the note naming both.
std::string PresenceNote(const AggFileCurves& file, Commodity k, const Exceedance& quantity, bool conditional) {
  const FiveFractiles& fractiles = file.Blocks[k].Fractiles;
  std::size_t first = 0;
  while (first + 1 < fractiles.size() && !(fractiles[first] > 0)) ++first;
  std::string shown = std::string(FractileLabels[first]) + " positive";
  if (first > 0) shown += ", " + std::string(FractileLabels[first - 1]) + " zero";
  return DisplayName(file) + ": probability " + ShownProbability(quantity.WrittenProbability()) +
         " in the file; its fractiles imply " + ShownProbability(quantity.ImpliedPresence()) + " (" + shown + "), " +
         (conditional ? "the presence the curve is given." : "where the curve levels out.");
}

// The lines under a panel: each file not present (where no table says so),
// the note of each curve whose fractiles imply another presence than its
// file writes, and how many of the light plays are not present.
std::vector<Note> PanelNotes(const std::vector<AggFileCurves>& files, const Panel& panel,
                             const std::vector<Look>& looks, const std::vector<std::size_t>& order, bool withTable,
                             bool conditional) {
  std::vector<Note> notes;
  std::size_t lightAbsent = 0;
  for (std::size_t file : order) {
    const Exceedance& q = panel.Curves[file].Quantity;
    if (!q.Present()) {
      if (looks[file].Light)
        ++lightAbsent;
      else if (!withTable)
        notes.push_back({DisplayName(files[file]) + ": not present", true});
      continue;
    }
    if (!looks[file].Light && q.ImpliedPresence() != q.WrittenProbability()) {
      for (const std::string& line :
           Wrapped(PresenceNote(files[file], panel.K, q, conditional), RowsRight - RowsLeft, NoteSize))
        notes.push_back({line, false});
    }
  }
  if (lightAbsent > 0)
    notes.push_back({std::to_string(lightAbsent) + (lightAbsent == 1 ? " play" : " plays") + " not present", true});
  return notes;
}

// The values table under each panel: a row per marked file in the legend's
// order (key, probability, the marks' values, the mean), its columns right-aligned.
struct Table {
  double FontSize = 9;
  std::vector<std::string> Header;
  std::vector<double> ColumnRight;  // the right edge of each column after the key
  double KeyWidth = 0;
};

std::vector<std::size_t> TabledFiles(const std::vector<Look>& looks, const std::vector<std::size_t>& order) {
  std::vector<std::size_t> tabled;
  for (std::size_t file : order)
    if (!looks[file].Light) tabled.push_back(file);
  return tabled;
}

std::vector<std::string> RowCells(const Panel& panel, std::size_t file, const std::vector<MarkKind>& kinds) {
  const Exceedance& q = panel.Curves[file].Quantity;
  if (!q.Present()) return {"not present"};
  std::vector<std::string> cells = {ShownProbability(q.WrittenProbability()) +
                                    (q.ImpliedPresence() != q.WrittenProbability() ? "*" : "")};
  for (const MarkKind& kind : kinds) cells.push_back(ShownValue(q.Fractile(kind.P)));
  cells.push_back(ShownValue(q.Mean()));
  return cells;
}

Table TableLayout(const std::vector<Panel>& panels, const std::vector<std::size_t>& tabled,
                  const std::vector<MarkKind>& kinds) {
  Table table;
  table.Header = {"Prob."};
  for (const MarkKind& kind : kinds) table.Header.push_back(std::string(kind.Label));
  table.Header.push_back("Mean");
  const std::string widestKey =
      std::to_string(tabled.empty() ? 0 : *std::max_element(tabled.begin(), tabled.end()) + 1);
  for (double size : TableSizes) {
    table.FontSize = size;
    table.KeyWidth = 16 + TextWidth(widestKey, size) + 4;
    std::vector<double> widths;
    for (const std::string& h : table.Header) widths.push_back(TextWidth(h, size));
    for (const Panel& panel : panels)
      for (std::size_t file : tabled) {
        const std::vector<std::string> cells = RowCells(panel, file, kinds);
        if (cells.size() == 1) continue;  // "not present" runs across the columns
        for (std::size_t j = 0; j < cells.size(); ++j) widths[j] = std::max(widths[j], TextWidth(cells[j], size));
      }
    double total = table.KeyWidth;
    for (double w : widths) total += w;
    const double room = RowsRight - RowsLeft;
    const double gap = (room - total) / static_cast<double>(widths.size());
    if (gap < 4 && size > TableSizes.back()) continue;
    table.ColumnRight.clear();
    double x = RowsLeft + table.KeyWidth;
    for (double w : widths) table.ColumnRight.push_back(x += w + gap);
    break;
  }
  return table;
}

// --- Writing ---------------------------------------------------------------

void WritePoints(const std::vector<Point>& points, std::ostream& out) {
  for (std::size_t i = 0; i < points.size(); ++i)
    out << (i ? " " : "") << Num(points[i].first) << "," << Num(points[i].second);
}

void WriteAxes(const PanelAxes& axes, std::string_view unit, bool conditional, std::ostream& out) {
  const double bottom = axes.Top + axes.Height, right = axes.Left + axes.Width;
  out << "<path class=\"gd\" d=\"";
  for (int d = axes.LowDecade; d <= axes.HighDecade; ++d) {
    const double x = axes.X(std::pow(10.0, d));
    out << "M" << Num(x) << " " << Num(axes.Top) << "V" << Num(bottom);
    for (int m = 2; m <= 9 && d < axes.HighDecade; ++m)
      out << "M" << Num(axes.X(m * std::pow(10.0, d))) << " " << Num(bottom - 4) << "V" << Num(bottom);
  }
  for (int i = 1; i < 5; ++i) out << "M" << Num(axes.Left) << " " << Num(axes.Y(i / 5.0)) << "H" << Num(right);
  out << "\"/>\n<rect class=\"fr\" x=\"" << Num(axes.Left) << "\" y=\"" << Num(axes.Top) << "\" width=\""
      << Num(axes.Width) << "\" height=\"" << Num(axes.Height) << "\"/>\n";
  const int step = TickStep(axes, TickSize);
  for (int d = axes.LowDecade; d <= axes.HighDecade; d += step)
    WriteText(out, "xtick m", axes.X(std::pow(10.0, d)), TickBaseline,
              Raised("10^" + std::to_string(d), TickSize).Markup);
  for (int i = 0; i <= 5; ++i) {
    char label[8];
    std::snprintf(label, sizeof label, "%.1f", i / 5.0);
    WriteText(out, "ytick e", axes.Left - 4, axes.Y(i / 5.0) + 3.5, label);
  }
  WriteText(out, "ax m", axes.Left + axes.Width / 2, UnitBaseline, Raised(unit, TickSize).Markup);
  const double cy = axes.Top + axes.Height / 2, cx = axes.Left - 36;
  out << "<text class=\"ax m\" x=\"" << Num(cx) << "\" y=\"" << Num(cy) << "\" transform=\"rotate(-90 " << Num(cx)
      << " " << Num(cy) << ")\">" << (conditional ? "P(X \xE2\x89\xA5 x | present)" : "P(X \xE2\x89\xA5 x)")
      << "</text>\n";
}

std::string CurveClasses(const Look& look) {
  std::string classes = look.Classes();
  if (look.Emphasized) classes += " em";
  if (look.Light) classes += " lt";
  return classes;
}

void WriteCurves(const Panel& panel, const std::vector<Look>& looks, const PlotOptions& options, std::ostream& out) {
  for (std::size_t i = 0; i < panel.Curves.size(); ++i) {
    const SimulatedOverlay* overlay = OverlayOf(options, i);
    if (!overlay || overlay->Curves[panel.K].empty()) continue;
    std::vector<Point> points;
    for (const CurvePoint& p : overlay->Curves[panel.K]) points.emplace_back(panel.Axes.X(p.X), panel.Axes.Y(p.P));
    out << "<polyline class=\"simulated sd " << looks[i].Colour << "\" data-file=\"" << i << "\" points=\"";
    WritePoints(points, out);
    out << "\"/>\n";
  }
  // Light plays, then the others, the aggregates on top.
  for (int layer = 0; layer < 3; ++layer)
    for (const PanelCurve& c : panel.Curves) {
      const Look& look = looks[c.File];
      if (c.Points.empty() || (layer == 0) != look.Light || (layer == 2) != look.Emphasized) continue;
      out << "<polyline class=\"curve " << CurveClasses(look) << "\" data-file=\"" << c.File << "\" points=\"";
      WritePoints(Simplified(c.Points), out);
      out << "\"/>\n";
    }
}

void WriteMarks(const Panel& panel, const std::vector<Look>& looks, const std::vector<std::size_t>& order,
                std::ostream& out) {
  for (std::size_t n = order.size(); n-- > 0;) {  // the legend's last first, so that its first lies on top
    const std::size_t file = order[n];
    const std::string colour = looks[file].Colour;
    for (const PresenceMark& p : panel.Presences)
      if (p.File == file)
        out << "<path class=\"presence " << colour << "\" data-file=\"" << p.File << "\" data-value=\""
            << ValueText(panel.Curves[p.File].Quantity.WrittenProbability()) << "\" d=\"M" << Num(PlotLeft) << " "
            << Num(p.Y - 4) << "l" << Num(PresenceDepth) << " 4-" << Num(PresenceDepth) << " 4z\"/>\n";
    for (const Mark& m : panel.Marks)
      if (m.File == file)
        out << "<circle class=\"" << (m.Kind.FileFractile ? "fractile " : "pmark ") << colour << "\" data-file=\""
            << m.File << "\" data-label=\"" << m.Kind.Label << "\" data-value=\"" << ValueText(m.Value) << "\" cx=\""
            << Num(m.X) << "\" cy=\"" << Num(m.Y) << "\" r=\"" << Num(looks[file].Emphasized ? 3.5 : MarkRadius)
            << "\"/>\n";
    for (const MeanMark& m : panel.Means)
      if (m.File == file)
        out << "<path class=\"mean " << colour << "\" data-file=\"" << m.File << "\" data-value=\""
            << ValueText(panel.Curves[m.File].Quantity.Mean()) << "\" d=\"M" << Num(m.X) << " " << Num(m.Y - MeanHalf)
            << "l4 4-4 4-4-4z\"/>\n";
  }
}

// The point of a box nearest to a mark, where a leader line ends.
Point NearestOnBox(const TextBox& box, double x, double y) {
  return {std::clamp(x, box.Left, box.Right), std::clamp(y, box.Top, box.Bottom)};
}

void WriteLabels(const Panel& panel, const std::vector<Look>& looks, std::ostream& out) {
  for (const PlacedLabel& label : panel.Labels) {
    if (label.Leader) {
      const auto [x, y] = NearestOnBox(label.Box, label.MarkX, label.MarkY);
      out << "<path class=\"ld\" d=\"M" << Num(label.MarkX) << " " << Num(label.MarkY) << "L" << Num(x) << " " << Num(y)
          << "\"/>\n";
    }
    // The box's baseline: its bottom less the descent.
    WriteText(out, "lb " + looks[label.File].Colour, label.Box.Left, label.Box.Bottom - 0.25 * LabelSize,
              EscapedText(label.Text));
  }
}

void WriteKey(const Look& look, std::size_t file, double x, double baseline, double fontSize, std::ostream& out) {
  const double y = baseline - 0.3 * fontSize;
  out << "<path class=\"sw " << look.Classes() << (look.Emphasized ? " em" : "") << "\" d=\"M" << Num(x) << " "
      << Num(y) << "h14\"/>\n";
  WriteText(out, TableClass(fontSize), x + 16, baseline, std::to_string(file + 1));
}

double WriteTable(const Panel& panel, const Table& table, const std::vector<std::size_t>& tabled,
                  const std::vector<Look>& looks, const std::vector<MarkKind>& kinds, double top, std::ostream& out) {
  const std::string size = TableClass(table.FontSize);
  double baseline = top + RowHeight - 3;
  for (std::size_t j = 0; j < table.Header.size(); ++j)
    WriteText(out, size + " e th", table.ColumnRight[j], baseline, EscapedText(table.Header[j]));
  for (std::size_t file : tabled) {
    baseline += RowHeight;
    WriteKey(looks[file], file, RowsLeft, baseline, table.FontSize, out);
    const std::vector<std::string> cells = RowCells(panel, file, kinds);
    if (cells.size() == 1) {
      WriteText(out, size + " absent", RowsLeft + table.KeyWidth + 4, baseline, cells[0]);
      continue;
    }
    for (std::size_t j = 0; j < cells.size(); ++j)
      WriteText(out, size + " e", table.ColumnRight[j], baseline, cells[j]);
  }
  return baseline + 3;
}

// --- The legend ---------------------------------------------------------------

struct LegendEntry {
  std::size_t File;
  bool Simulated;
  std::string Text;
};

std::vector<LegendEntry> LegendEntries(const std::vector<AggFileCurves>& files, const PlotOptions& options,
                                       const std::vector<std::size_t>& order) {
  std::vector<LegendEntry> entries;
  for (std::size_t file : order) {
    std::string name = DisplayName(files[file]);
    if (files[file].Role == CurveRole::Aggregate) name += " (aggregate)";
    entries.push_back({file, false, name});
    if (const SimulatedOverlay* overlay = OverlayOf(options, file)) entries.push_back({file, true, overlay->Label});
  }
  return entries;
}

struct LegendLayout {
  std::size_t Columns = 1, Rows = 0;
  double ColumnWidth = 0, NumberWidth = 0;
  double NameWidth = 0;  // the room of a name, which is cut to it
};

// The legend as a table that wraps across the picture, read down its
// columns: as many columns as its widest entry allows, more (their names
// cut) where its rows would stand taller than the panels.
LegendLayout LayOutLegend(const std::vector<LegendEntry>& entries, bool numbered, double width, double panelsHeight) {
  LegendLayout layout;
  const double room = width - 2 * SideMargin;
  if (numbered)
    for (const LegendEntry& e : entries)
      layout.NumberWidth = std::max(layout.NumberWidth, TextWidth(std::to_string(e.File + 1), LegendSize) + 4);
  const double fixed = layout.NumberWidth + LegendSwatch + 6;
  double widest = 0;
  for (const LegendEntry& e : entries) widest = std::max(widest, TextWidth(e.Text, LegendSize));
  layout.ColumnWidth = std::min(room, fixed + widest + 4);
  layout.Columns = std::max<std::size_t>(1, static_cast<std::size_t>(room / layout.ColumnWidth));
  const auto maxRows = std::max<std::size_t>(1, static_cast<std::size_t>(panelsHeight / LegendRowHeight) - 1);
  if ((entries.size() + layout.Columns - 1) / layout.Columns > maxRows) {
    layout.Columns = (entries.size() + maxRows - 1) / maxRows;
    layout.ColumnWidth = room / static_cast<double>(layout.Columns);
  }
  layout.Columns = std::min(layout.Columns, std::max<std::size_t>(1, entries.size()));
  layout.Rows = (entries.size() + layout.Columns - 1) / layout.Columns;
  layout.NameWidth = layout.ColumnWidth - fixed - 4;
  return layout;
}

void WriteLegendSwatch(const Look& look, bool simulated, double x, double y, std::ostream& out) {
  out << "<path class=\"" << (simulated ? "sw sd " + look.Colour : "sw " + look.Classes())
      << (look.Emphasized && !simulated ? " em" : "") << "\" d=\"M" << Num(x) << " " << Num(y) << "h"
      << Num(LegendSwatch) << "\"/>\n";
}

enum class KeyShape { Fractile, PMark, Mean, Presence, LightPlays };

// A mark's shape in the key, its middle at y from x on.
std::string KeyShapeMarkup(KeyShape shape, double x, double y) {
  switch (shape) {
    case KeyShape::Fractile: return "<circle class=\"a0\" cx=\"" + Num(x + 3) + "\" cy=\"" + Num(y) + "\" r=\"3\"/>\n";
    case KeyShape::PMark:
      return "<circle class=\"pmark a0\" cx=\"" + Num(x + 3) + "\" cy=\"" + Num(y) + "\" r=\"3\"/>\n";
    case KeyShape::Mean: return "<path class=\"a0\" d=\"M" + Num(x + 3) + " " + Num(y - 4) + "l4 4-4 4-4-4z\"/>\n";
    case KeyShape::Presence: return "<path class=\"a0\" d=\"M" + Num(x) + " " + Num(y - 4) + "l6 4-6 4z\"/>\n";
    case KeyShape::LightPlays:
      return "<path class=\"sw k0 lt\" d=\"M" + Num(x - 2) + " " + Num(y - 2) +
             "h10\"/>\n<path class=\"sw k1 lt\" d=\"M" + Num(x - 2) + " " + Num(y + 1) + "h10\"/>\n";
  }
  return {};
}

// The shapes of the marks and what they stand for, in rows across the width
// from the top, an item that would pass the right margin on the next row; their bottom.
double WriteMarksKey(const PlotOptions& options, bool light, double width, double top, std::ostream& out) {
  double baseline = top + 10, x = SideMargin;
  auto item = [&](KeyShape shape, const std::string& text) {
    const double itemWidth = 10 + TextWidth(text, LegendSize);
    if (x > SideMargin && x + itemWidth > width - SideMargin) {
      x = SideMargin;
      baseline += LegendRowHeight;
    }
    out << KeyShapeMarkup(shape, x, baseline - 3.5);
    WriteText(out, "lg", x + 10, baseline, EscapedText(FittedText(text, width - SideMargin - x - 10, LegendSize)));
    x += itemWidth + 16;
  };
  item(KeyShape::Fractile, "fractiles F95 to F05");
  if (options.MarkP90P50P10) item(KeyShape::PMark, "P90 and P10");
  item(KeyShape::Mean, "mean");
  if (!options.Conditional) item(KeyShape::Presence, "probability of presence in the file");
  if (light) item(KeyShape::LightPlays, "plays, drawn light, unmarked");
  return baseline + 6;
}

double WriteLegend(const std::vector<LegendEntry>& entries, const LegendLayout& layout, const std::vector<Look>& looks,
                   bool numbered, double top, std::ostream& out) {
  out << "<g class=\"legend\">\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const LegendEntry& e = entries[i];
    const std::size_t column = i / layout.Rows;
    const double x = SideMargin + layout.ColumnWidth * static_cast<double>(column);
    const double baseline = top + LegendRowHeight * static_cast<double>(i % layout.Rows) + 10;
    if (numbered && !e.Simulated)
      WriteText(out, "lg e", x + layout.NumberWidth - 4, baseline, std::to_string(e.File + 1));
    const double swatch = x + layout.NumberWidth;
    WriteLegendSwatch(looks[e.File], e.Simulated, swatch, baseline - 3.5, out);
    out << "<text class=\"lg " << (e.Simulated ? "legend-simulated" : "legend-name") << "\" data-file=\"" << e.File
        << "\" x=\"" << Num(swatch + LegendSwatch + 6) << "\" y=\"" << Num(baseline) << "\">"
        << EscapedText(FittedText(e.Text, layout.NameWidth, LegendSize)) << "</text>\n";
  }
  out << "</g>\n";
  return top + LegendRowHeight * static_cast<double>(layout.Rows);
}

// The title: the study or play, the run and the date, then which curves these are; its bottom.
double WriteTitle(const PlotOptions& options, double width, std::ostream& out) {
  std::string title;
  for (const std::string& part :
       {options.Title, options.RunNumber.empty() ? "" : "Run " + options.RunNumber, options.Date})
    if (!part.empty()) title += (title.empty() ? "" : " \xC2\xB7 ") + part;
  const double room = width - 2 * SideMargin;
  double baseline = 6;
  for (const std::string& line : Wrapped(title, room / 1.1, TitleSize)) {  // bold
    baseline += TitleSize + 4;
    WriteText(out, "ttl", SideMargin, baseline, EscapedText(line));
  }
  baseline += SubtitleSize + 6;
  const std::string subtitle =
      options.Conditional ? "Conditional curves: the probability of at least x, given that the quantity is present"
                          : "Unconditional curves: the probability of at least x, zero included";
  const std::vector<std::string> lines = Wrapped(subtitle, room, SubtitleSize);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) baseline += SubtitleSize + 3;
    WriteText(out, "sub", SideMargin, baseline, EscapedText(lines[i]));
  }
  return baseline + 8;
}

// Everything of the picture laid out before it is written: the files' looks
// and order, the panels with their marks and labels, the values table where
// the labels are not at the marks, and the legend's entries.
struct Figure {
  std::vector<Look> Looks;
  std::vector<std::size_t> Order;
  std::vector<Panel> Panels;
  std::vector<std::size_t> Tabled;  // the files whose marks and values are drawn
  bool WithTable = false;
  Table Values;
  double PanelHeight = 0;  // every panel's, its notes and table included
  std::vector<LegendEntry> Entries;
};

Figure LaidOutFigure(const std::vector<AggFileCurves>& files, const PlotOptions& options) {
  Figure figure;
  std::vector<Commodity> commodities = options.Commodities;
  if (commodities.empty()) commodities.assign(AggFileBlockOrder.begin(), AggFileBlockOrder.end());
  figure.Looks = LooksOf(files);
  figure.Order = LegendOrder(figure.Looks);
  figure.Panels = PreparedPanels(files, commodities, options, figure.Looks);

  // The values at the marks where every panel has room for them, else in tables.
  figure.Tabled = TabledFiles(figure.Looks, figure.Order);
  bool labelled = figure.Tabled.size() <= LabelledCurves && figure.Tabled.size() == files.size();
  for (Panel& panel : figure.Panels) labelled = labelled && PlaceLabelsInSomeOrder(panel, figure.Order);
  if (!labelled)
    for (Panel& panel : figure.Panels) panel.Labels.clear();
  figure.WithTable = !labelled && !figure.Tabled.empty();
  if (figure.WithTable) figure.Values = TableLayout(figure.Panels, figure.Tabled, MarkKinds(options));
  std::size_t rows = 0;
  for (Panel& panel : figure.Panels) {
    panel.Notes = PanelNotes(files, panel, figure.Looks, figure.Order, figure.WithTable, options.Conditional);
    rows = std::max(rows, panel.Notes.size());
  }
  if (figure.WithTable) rows += 1 + figure.Tabled.size();
  figure.PanelHeight = RowsTop + RowHeight * static_cast<double>(rows) + PanelBottomPadding;
  figure.Entries = LegendEntries(files, options, figure.Order);
  return figure;
}

// The rows of the panels in two columns.
std::size_t PanelRows(const Figure& figure) { return (figure.Panels.size() + Columns - 1) / Columns; }

// The title, the legend and the key of the marks across the width; their bottom.
double WriteFigureHead(const std::vector<AggFileCurves>& files, const Figure& figure, const PlotOptions& options,
                       double width, std::ostream& out) {
  const double y = WriteTitle(options, width, out);
  const LegendLayout legend = LayOutLegend(figure.Entries, figure.WithTable, width,
                                           figure.PanelHeight * static_cast<double>(PanelRows(figure)));
  return WriteMarksKey(options, figure.Tabled.size() < files.size(), width,
                       WriteLegend(figure.Entries, legend, figure.Looks, figure.WithTable, y, out), out) +
         4;
}

void WritePanel(const std::vector<AggFileCurves>& files, const Figure& figure, const Panel& panel,
                const PlotOptions& options, double left, double top, std::ostream& out) {
  out << "<g class=\"panel\" data-commodity=\"" << CommodityTable[panel.K].Key << "\" data-decades=\""
      << panel.Axes.LowDecade << "," << panel.Axes.HighDecade << "\" transform=\"translate(" << Num(left) << " "
      << Num(top) << ")\">\n";
  WriteText(out, "pt title", PlotLeft, PlotTop - 9, std::string(CommodityTable[panel.K].Label));
  WriteAxes(panel.Axes, QuantityUnit(files.empty() ? '1' : files[0].UnitsCode, panel.K), options.Conditional, out);
  WriteCurves(panel, figure.Looks, options, out);
  WriteMarks(panel, figure.Looks, figure.Order, out);
  WriteLabels(panel, figure.Looks, out);
  double rows = RowsTop;
  if (figure.WithTable)
    rows = WriteTable(panel, figure.Values, figure.Tabled, figure.Looks, MarkKinds(options), rows, out);
  for (const Note& note : panel.Notes)
    WriteText(out, note.Absent ? "nt absent" : "nt", RowsLeft, (rows += RowHeight) - 3, EscapedText(note.Text));
  out << "</g>\n";
}

}  // namespace

double PanelAxes::X(double quantity) const {
  // The logarithm has no finite value at 0, yet each curve starts there, so such points go to the
  // left edge.
  if (quantity <= 0) return Left;
  // With decades 0 to 2, a quantity of 10 gives (1 - 0) / 2 = 0.5, the middle of the panel. The
  // division relies on HighDecade being above LowDecade, as ChooseDecades arranges.
  const double at = (std::log10(quantity) - LowDecade) / (HighDecade - LowDecade);
  return Left + Width * std::clamp(at, 0.0, 1.0);
}

// SVG's y grows downwards, so probability 1 is at Top and 0 at the bottom edge.
double PanelAxes::Y(double probability) const { return Top + Height * (1 - probability); }

void ChooseDecades(const std::vector<std::vector<CurvePoint>>& curves, PanelAxes& axes) {
  double low = 0, high = 0;
  for (const auto& curve : curves)
    for (const CurvePoint& point : curve) {
      if (point.X <= 0) continue;
      // A low of 0 means that no positive point has been seen yet, which is unambiguous because
      // points at 0 or below are skipped.
      low = low == 0 ? point.X : std::min(low, point.X);
      high = std::max(high, point.X);
    }
  // Without a positive point there is no logarithm to take, and the axis runs from 1 to 10.
  if (high == 0) {
    axes.LowDecade = 0;
    axes.HighDecade = 1;
    return;
  }
  axes.LowDecade = static_cast<int>(std::floor(std::log10(low)));
  // Points from 3 to 250 give decades 0 to 3. If all lie at exactly 10, floor and ceiling are both
  // 1, and the upper decade is raised to 2 to keep the axis from having zero width.
  axes.HighDecade = std::max(axes.LowDecade + 1, static_cast<int>(std::ceil(std::log10(high))));
}

int TickStep(const PanelAxes& axes, double tickSize) {
  double widest = 0;
  for (int d = axes.LowDecade; d <= axes.HighDecade; ++d)
    widest = std::max(widest, Raised("10^" + std::to_string(d), tickSize).Width);
  const double spacing = axes.Width / (axes.HighDecade - axes.LowDecade);
  int step = 1;
  while (spacing * step < widest + 6) ++step;
  return step;
}

std::string ExceedanceStyleSheet() { return StyleSheet(); }

void WriteExceedanceSvg(const std::vector<AggFileCurves>& files, const PlotOptions& options, std::ostream& out) {
  const Figure figure = LaidOutFigure(files, options);
  std::ostringstream head;
  const double top = WriteFigureHead(files, figure, options, PictureWidth, head);
  const double height = top + figure.PanelHeight * static_cast<double>(PanelRows(figure));
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  OpenSvg("exceedance", "", PictureWidth, height, out);
  out << "<style>" << ExceedanceStyleSheet() << "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      << head.str();
  for (std::size_t i = 0; i < figure.Panels.size(); ++i) {
    const std::size_t row = i / Columns, column = i % Columns;
    WritePanel(files, figure, figure.Panels[i], options, PanelWidth * static_cast<double>(column),
               top + figure.PanelHeight * static_cast<double>(row), out);
  }
  out << "</svg>\n";
}

void WriteExceedanceFigures(const std::vector<AggFileCurves>& files, const PlotOptions& options, std::ostream& out) {
  const Figure figure = LaidOutFigure(files, options);
  std::ostringstream head;
  const double headHeight = WriteFigureHead(files, figure, options, PanelWidth, head);
  out << "<div class=\"figures\">\n";
  OpenSvg("exceedance figure-head", "", PanelWidth, headHeight, out);
  out << head.str() << "</svg>\n";
  for (const Panel& panel : figure.Panels) {
    OpenSvg("exceedance figure-panel", "", PanelWidth, figure.PanelHeight, out);
    WritePanel(files, figure, panel, options, 0, 0, out);
    out << "</svg>\n";
  }
  out << "</div>\n";
}

std::string QuantityUnit(char unitsCode, Commodity commodity) {
  return std::string(QuantityUnits(commodity, unitsCode));
}

std::string_view CommodityTitle(Commodity commodity) { return CommodityTable[commodity].Label; }
