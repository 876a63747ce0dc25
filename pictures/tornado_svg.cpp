#include "pictures/tornado_svg.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <tuple>

#include "pictures/exceedance_svg.h"
#include "pictures/svg_text.h"
#include "pictures/text_layout.h"

namespace {

// The picture: one column of panels, each the width of the picture.
constexpr double PictureWidth = 760, SideMargin = 12, PlayGap = 24;
// A panel in its own coordinates: the title, the variance's bar and key,
// then the tornado: the inputs' labels right-aligned at LabelRight, the
// bars in the frame from BarLeft to BarRight, the settings from
// SettingsLeft, a row of RowHeight for each input, the axis under it.
constexpr double TitleBaseline = 16, SharesBaseline = 36, SharesTop = 42, SharesHeight = 12, KeyBaseline = 68;
constexpr double HeaderBaseline = 88, RowsTop = 94, RowHeight = 16;
constexpr double LabelRight = 222, BarLeft = 230, BarRight = 600, SettingsLeft = 610;
constexpr double BarHeight = 10, InnerBarHeight = 6;
constexpr double RowsBottom = RowsTop + RowHeight * TornadoInputCount;
constexpr double TickBaseline = RowsBottom + 14, AxisTitleBaseline = RowsBottom + 27;
constexpr double PanelHeight = RowsBottom + 38;

// Font sizes in pixels.
constexpr double TitleSize = 14, SubtitleSize = 11, PanelTitleSize = 12, FiguresSize = 10, LabelSize = 10;
constexpr double ValueSize = 9, SettingSize = 9, TickSize = 9, KeySize = 9, NoteSize = 9, NoteTitleSize = 11;
// Room between a bar's end and its value, and between two values.
constexpr double ValueGap = 3, ValuesApart = 5, FrameMargin = 4;

// The four parts' colours and the two settings' (bars, and the darker texts
// of their values), apart from each other in print and for colour-blind readers.
constexpr std::array<std::string_view, 4> ShareColours = {"#0072B2", "#E69F00", "#009E73", "#CC79A7"};

std::string StyleSheet() {
  std::string style =
      "svg.tornado{max-width:100%;height:auto}.tn-ttl{font-size:" + Px(TitleSize) +
      ";font-weight:bold}.tn-sub{font-size:" + Px(SubtitleSize) + ";fill:#444}.tn-pt{font-size:" + Px(PanelTitleSize) +
      ";font-weight:bold}.tn-fig{font-size:" + Px(FiguresSize) + ";fill:#333}.tn-lb{font-size:" + Px(LabelSize) +
      "}.tn-val{font-size:" + Px(ValueSize) + "}.tn-set{font-size:" + Px(SettingSize) +
      ";fill:#444}.tn-tick{font-size:" + Px(TickSize) + "}.tn-key{font-size:" + Px(KeySize) +
      "}.tn-nt{font-size:" + Px(NoteSize) + ";fill:#333}.tn-ntt{font-size:" + Px(NoteTitleSize) + ";font-weight:bold}";
  style += ".tn-m{text-anchor:middle}.tn-e{text-anchor:end}" + SuperscriptRule() +
           ".fr{fill:none;stroke:#333;stroke-width:.8}"
           ".tn-grid{fill:none;stroke:#ccc;stroke-width:.5}.tn-band{fill:#f4f4f4}"
           ".tn-base{fill:none;stroke:#111;stroke-width:1.2}"
           ".tn-blo{fill:#56B4E9}.tn-bhi{fill:#D55E00}.tn-vlo{fill:#0B5C8A}.tn-vhi{fill:#A33F00}";
  for (std::size_t i = 0; i < ShareColours.size(); ++i)
    style += ".tn-sh" + std::to_string(i) + "{fill:" + std::string(ShareColours[i]) + "}";
  return style;
}

// A setting as the picture states it: its value to four digits, a row by its factor.
std::string SettingShown(const TornadoBar& bar, const TornadoSetting& setting, double by) {
  char text[32];
  if (NamingOf(bar.Input).Move == TornadoMove::Factor && setting.Values.size() > 1)
    std::snprintf(text, sizeof text, "\xC3\x97%g", by);  // the multiplication sign
  else
    std::snprintf(text, sizeof text, "%.4g", setting.Values.empty() ? 0.0 : setting.Values[0]);
  return text;
}

// The value of one setting written beside its bar.
struct ValueLabel {
  std::string Text;
  bool High = false;
  double Width = 0;
};

// A row's values on each side of the play's own mean. A setting that moves
// the mean stands on the side it moves it to, the farther first (at the
// bar's end); one that is refused or leaves it as it was stands on the side
// the other does not take (the low one left, the high one right when
// neither takes one).
struct RowLabels {
  std::vector<ValueLabel> Left, Right;
  double Low = 0, High = 0;  // the row's extent: the play's mean and its settings' means
};

double WidthOf(const std::vector<ValueLabel>& labels) {
  double width = 0;
  for (const ValueLabel& label : labels) width += label.Width + (width > 0 ? ValuesApart : 0);
  return width;
}

RowLabels LabelsOf(const TornadoBar& bar, Commodity k, double entered) {
  RowLabels row{{}, {}, entered, entered};
  const std::array<const TornadoSetting*, 2> settings = {&bar.Low, &bar.High};
  std::array<int, 2> side{};  // -1 left, 1 right, 0 none yet
  std::array<double, 2> distance{};
  for (int i = 0; i < 2; ++i) {
    if (settings[i]->Refusal) continue;
    const double mean = settings[i]->Figures[k].Mean;
    side[i] = mean < entered ? -1 : mean > entered ? 1 : 0;
    distance[i] = std::abs(mean - entered);
    row.Low = std::min(row.Low, mean);
    row.High = std::max(row.High, mean);
  }
  for (int i = 0; i < 2; ++i)
    if (side[i] == 0) side[i] = side[1 - i] != 0 ? -side[1 - i] : (i == 0 ? -1 : 1);
  std::array<int, 2> order = {0, 1};
  if (distance[1] > distance[0]) order = {1, 0};
  for (int i : order) {
    const TornadoSetting& s = *settings[i];
    ValueLabel label{s.Refusal ? "refused" : ShownValue(s.Figures[k].Mean), i == 1, 0};
    label.Width = TextWidth(label.Text, ValueSize);
    (side[i] < 0 ? row.Left : row.Right).push_back(label);
  }
  return row;
}

// The panel's scale of means: the frame holds every row's bar and its values.
struct MeanScale {
  double Low = 0, High = 0;              // the means at the inner ends
  double InnerLeft = 0, InnerRight = 0;  // where they are drawn
  double X(double mean) const {
    if (High <= Low) return (InnerLeft + InnerRight) / 2;
    return InnerLeft + (mean - Low) / (High - Low) * (InnerRight - InnerLeft);
  }
  double MeanAt(double x) const { return Low + (x - InnerLeft) / (InnerRight - InnerLeft) * (High - Low); }
};

MeanScale ScaleOf(const std::vector<RowLabels>& rows, double entered) {
  MeanScale scale{entered, entered, 0, 0};
  double left = 0, right = 0;
  for (const RowLabels& row : rows) {
    scale.Low = std::min(scale.Low, row.Low);
    scale.High = std::max(scale.High, row.High);
    left = std::max(left, WidthOf(row.Left));
    right = std::max(right, WidthOf(row.Right));
  }
  scale.InnerLeft = BarLeft + FrameMargin + left + ValueGap;
  scale.InnerRight = std::max(scale.InnerLeft + 40, BarRight - FrameMargin - right - ValueGap);
  return scale;
}

// A tick's value with the decimals that its step needs.
std::string TickText(double value, double step) {
  const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The axis's ticks: multiples of a step of 1, 2 or 5 times a power of ten,
// the smallest that keeps their labels apart; none below zero. One tick at
// the play's mean when every setting leaves it as it was.
struct Ticks {
  std::vector<double> Values;
  double Step = 1;
};

Ticks TicksOf(const MeanScale& scale) {
  if (scale.High <= scale.Low) return {{scale.Low}, 1};
  const double from = std::max(0.0, scale.MeanAt(BarLeft)), to = scale.MeanAt(BarRight);
  const double perPixel = (scale.High - scale.Low) / (scale.InnerRight - scale.InnerLeft);
  const double least = std::pow(10.0, std::floor(std::log10((to - from) / 100)));
  Ticks ticks;
  for (int i = 0;; ++i) {
    ticks.Step = least * std::array<double, 3>{1, 2, 5}[i % 3] * std::pow(10.0, i / 3);
    const double widest =
        std::max(TextWidth(TickText(from, ticks.Step), TickSize), TextWidth(TickText(to, ticks.Step), TickSize));
    if (ticks.Step / perPixel >= widest + 10) break;
  }
  for (double t = std::ceil(from / ticks.Step) * ticks.Step; t <= to; t += ticks.Step)
    ticks.Values.push_back(std::abs(t) < ticks.Step / 2 ? 0 : t);
  return ticks;
}

void Rect(std::ostream& out, const std::string& classes, double x, double y, double width, double height,
          const std::string& data = {}) {
  out << "<rect class=\"" << classes << "\"" << data << " x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" width=\""
      << Num(width) << "\" height=\"" << Num(height) << "\"/>\n";
}

// The title, the unconditional figures beside it, the variance's bar and key.
void WriteHeadOfPanel(const PlaySensitivity& play, Commodity k, std::ostream& out) {
  const RichText title = Raised(CommodityWithUnits(k, play.UnitsCode), PanelTitleSize);
  WriteText(out, "tn-pt", SideMargin, TitleBaseline, title.Markup);
  const PotentialFigures& f = play.Tornado.Entered[k];
  const double variance = VarianceOf(play.Shares[k]);
  WriteText(out, "tn-fig", SideMargin + title.Width * 1.1 + 12, TitleBaseline,
            "unconditional mean " + ShownValue(f.Mean) + " \xC2\xB7 standard deviation " +
                ShownValue(std::sqrt(variance)) + " \xC2\xB7 F95 " + ShownValue(f.F95) + " \xC2\xB7 F05 " +
                ShownValue(f.F05));
  if (variance == 0) {
    WriteText(out, "tn-fig absent", SideMargin, SharesBaseline,
              "Not present in the play as entered: no variance to part.");
    return;
  }
  WriteText(out, "tn-fig", SideMargin, SharesBaseline,
            "The variance " + ShownValue(variance) + " in four parts, by the source of uncertainty that carries it:");
  const auto parts = PartsOf(play.Shares[k]);
  const double width = PictureWidth - 2 * SideMargin;
  double x = SideMargin, keyX = SideMargin;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const double w = width * parts[i] / variance;
    Rect(out, "share tn-sh" + std::to_string(i), x, SharesTop, w, SharesHeight,
         " data-part=\"" + std::string(VarianceShareNames[i].Field) + "\" data-value=\"" + ValueText(parts[i]) + "\"");
    x += w;
    const std::string key = std::string(VarianceShareNames[i].Short) + " " + PercentOf(parts[i], variance);
    Rect(out, "tn-sh" + std::to_string(i), keyX, KeyBaseline - 8, 10, 10);
    WriteText(out, "tn-key", keyX + 14, KeyBaseline, EscapedText(key));
    keyX += 14 + TextWidth(key, KeySize) + 18;
  }
}

void WriteValues(const std::vector<ValueLabel>& labels, double from, double direction, double baseline,
                 std::ostream& out) {
  double x = from;
  for (const ValueLabel& label : labels) {
    WriteText(out, std::string("tn-val ") + (label.High ? "tn-vhi" : "tn-vlo") + (direction < 0 ? " tn-e" : ""), x,
              baseline, EscapedText(label.Text));
    x += direction * (label.Width + ValuesApart);
  }
}

// One input's row: its label, its two bars (the longer under the shorter
// where both go the same way), their values and its settings.
void WriteRow(const TornadoBar& bar, const RowLabels& labels, const MeanScale& scale, Commodity k, double entered,
              double top, std::ostream& out) {
  const TornadoInputNaming& naming = NamingOf(bar.Input);
  const double baseline = top + 11.5;
  WriteText(out, "tn-lb tn-e", LabelRight, baseline,
            EscapedText(FittedText(std::string(naming.Label), LabelRight - SideMargin, LabelSize)));
  struct Drawn {
    double mean;
    bool high;
  };
  std::vector<Drawn> drawn;
  for (const TornadoSetting* s : {&bar.Low, &bar.High})
    if (!s->Refusal) drawn.push_back({s->Figures[k].Mean, s == &bar.High});
  std::sort(drawn.begin(), drawn.end(),
            [&](const Drawn& a, const Drawn& b) { return std::abs(a.mean - entered) > std::abs(b.mean - entered); });
  const bool sameSide = drawn.size() == 2 && (drawn[0].mean - entered) * (drawn[1].mean - entered) > 0;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const double x0 = scale.X(std::min(entered, drawn[i].mean)), x1 = scale.X(std::max(entered, drawn[i].mean));
    const bool inner = sameSide && i == 1;
    const double height = inner ? InnerBarHeight : BarHeight;
    Rect(out, std::string("bar ") + (drawn[i].high ? "tn-bhi" : "tn-blo"), x0, top + (RowHeight - height) / 2, x1 - x0,
         height,
         std::string(" data-input=\"") + std::string(naming.Field) + "\" data-setting=\"" +
             (drawn[i].high ? "high" : "low") + "\" data-value=\"" + ValueText(drawn[i].mean) + "\"");
  }
  WriteValues(labels.Left, scale.X(labels.Low) - ValueGap, -1, baseline - 1, out);
  WriteValues(labels.Right, scale.X(labels.High) + ValueGap, 1, baseline - 1, out);
  WriteText(
      out, "tn-set", SettingsLeft, baseline,
      EscapedText(FittedText(SettingShown(bar, bar.Low, naming.Low) + " | " + SettingShown(bar, bar.High, naming.High),
                             PictureWidth - SideMargin - SettingsLeft, SettingSize)));
}

void WriteAxis(const MeanScale& scale, const std::string& unit, std::ostream& out) {
  const Ticks ticks = TicksOf(scale);
  out << "<path class=\"tn-grid\" d=\"";
  for (double t : ticks.Values) out << "M" << Num(scale.X(t)) << " " << Num(RowsTop) << "V" << Num(RowsBottom + 4);
  out << "\"/>\n";
  for (double t : ticks.Values) WriteText(out, "tn-tick tn-m", scale.X(t), TickBaseline, TickText(t, ticks.Step));
  WriteText(out, "tn-fig tn-m", (BarLeft + BarRight) / 2, AxisTitleBaseline,
            Raised("Unconditional mean (" + unit + ")", FiguresSize).Markup);
}

void WritePanel(const PlaySensitivity& play, Commodity k, double top, std::ostream& out) {
  out << "<g class=\"panel\" data-commodity=\"" << CommodityTable[k].Key << "\" transform=\"translate(0 " << Num(top)
      << ")\">\n";
  WriteHeadOfPanel(play, k, out);
  const double entered = play.Tornado.Entered[k].Mean;
  const auto ranking = TornadoRanking(play.Tornado, k);
  std::vector<RowLabels> rows;
  for (TornadoInput input : ranking) rows.push_back(LabelsOf(play.Tornado.Bars[static_cast<int>(input)], k, entered));
  const MeanScale scale = ScaleOf(rows, entered);

  WriteText(out, "tn-fig tn-e", LabelRight, HeaderBaseline, "Input, largest change first");
  const std::string middle = "as entered " + ShownValue(entered);
  const double half = TextWidth(middle, FiguresSize) / 2;
  WriteText(out, "tn-fig tn-m", std::clamp(scale.X(entered), BarLeft + half, BarRight - half), HeaderBaseline, middle);
  WriteText(out, "tn-fig", SettingsLeft, HeaderBaseline, "Low | high");
  for (std::size_t i = 1; i < rows.size(); i += 2)
    Rect(out, "tn-band", BarLeft, RowsTop + RowHeight * static_cast<double>(i), BarRight - BarLeft, RowHeight);
  WriteAxis(scale, std::string(QuantityUnits(k, play.UnitsCode)), out);
  for (std::size_t i = 0; i < rows.size(); ++i)
    WriteRow(play.Tornado.Bars[static_cast<int>(ranking[i])], rows[i], scale, k, entered,
             RowsTop + RowHeight * static_cast<double>(i), out);
  out << "<path class=\"tn-base\" d=\"M" << Num(scale.X(entered)) << " " << Num(RowsTop) << "V" << Num(RowsBottom)
      << "\"/>\n";
  Rect(out, "fr", BarLeft, RowsTop, BarRight - BarLeft, RowsBottom - RowsTop);
  out << "</g>\n";
}

// The settings a play's checks or model refused, one line each (wrapped).
std::vector<std::string> RefusalLines(const PlayTornado& tornado) {
  std::vector<std::string> lines;
  for (const TornadoBar& bar : tornado.Bars) {
    const TornadoInputNaming& naming = NamingOf(bar.Input);
    for (const auto& [setting, by, which] :
         {std::tuple{&bar.Low, naming.Low, "low"}, std::tuple{&bar.High, naming.High, "high"}}) {
      if (!setting->Refusal) continue;
      const std::string line = std::string(naming.Label) + ", " + which + " setting " +
                               SettingShown(bar, *setting, by) + ": " + *setting->Refusal;
      for (const std::string& part : Wrapped(line, PictureWidth - 2 * SideMargin, NoteSize)) lines.push_back(part);
    }
  }
  return lines;
}

constexpr double PlayHeadHeight = 82, NoteHeight = 12;

double PlayHeight(const PlaySensitivity& play, std::size_t panels) {
  const std::size_t notes = RefusalLines(play.Tornado).size();
  return PlayHeadHeight + PanelHeight * static_cast<double>(panels) +
         (notes > 0 ? 20 + NoteHeight * static_cast<double>(notes) : 0);
}

// The play's title, what its bars are, and the key of the marks.
void WritePlayHead(const PlaySensitivity& play, double top, std::ostream& out) {
  const std::string name = play.PlayName.empty() ? "the play" : play.PlayName;
  WriteText(out, "tn-ttl", SideMargin, top + 20,
            EscapedText(FittedText("What drives " + name, (PictureWidth - 2 * SideMargin) / 1.1, TitleSize)));
  WriteText(out, "tn-sub", SideMargin, top + 37,
            "Each bar: the unconditional mean with one input at its low or its high setting, the others as entered.");
  WriteText(out, "tn-sub", SideMargin, top + 52,
            "Settings: probabilities \xE2\x88\x92/+0.1, subplay \xE2\x88\x92/+10 points, ratios, cutoffs and "
            "fractile rows \xC3\x97"
            "0.8 and \xC3\x97"
            "1.25.");
  const double baseline = top + 70;
  double x = SideMargin;
  for (const auto& [cls, text] : {std::pair{"tn-blo", "low setting"}, std::pair{"tn-bhi", "high setting"}}) {
    Rect(out, cls, x, baseline - 8, 14, 10);
    WriteText(out, "tn-key", x + 18, baseline, text);
    x += 18 + TextWidth(text, KeySize) + 18;
  }
  out << "<path class=\"tn-base\" d=\"M" << Num(x + 5) << " " << Num(baseline - 10) << "V" << Num(baseline + 2)
      << "\"/>\n";
  WriteText(out, "tn-key", x + 12, baseline, "the play as entered");
}

void WritePlay(const PlaySensitivity& play, const std::vector<Commodity>& commodities, double top, std::ostream& out) {
  WritePlayHead(play, top, out);
  double y = top + PlayHeadHeight;
  for (Commodity k : commodities) {
    WritePanel(play, k, y, out);
    y += PanelHeight;
  }
  const std::vector<std::string> notes = RefusalLines(play.Tornado);
  if (notes.empty()) return;
  y += 16;
  WriteText(out, "tn-ntt", SideMargin, y, "Refused settings: the play with the input at that setting is refused");
  for (const std::string& note : notes) WriteText(out, "tn-nt refusal", SideMargin, y += NoteHeight, EscapedText(note));
}

}  // namespace

void WriteTornadoPanels(const std::vector<PlaySensitivity>& plays, const std::vector<Commodity>& chosen,
                        std::ostream& out) {
  std::vector<Commodity> commodities = chosen;
  if (commodities.empty())
    for (int k = 0; k < CommodityCount; ++k) commodities.push_back(static_cast<Commodity>(k));
  double height = 0;
  for (const PlaySensitivity& play : plays) height += PlayHeight(play, commodities.size()) + PlayGap;
  OpenSvg("tornado", "", PictureWidth, height, out);
  out << "<style>" << StyleSheet() << "</style>\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  double top = 0;
  for (const PlaySensitivity& play : plays) {
    out << "<g class=\"play\">\n";
    WritePlay(play, commodities, top, out);
    out << "</g>\n";
    top += PlayHeight(play, commodities.size()) + PlayGap;
  }
  out << "</svg>\n";
}

void WriteTornadoSvg(const std::vector<PlaySensitivity>& plays, const std::vector<Commodity>& commodities,
                     std::ostream& out) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  WriteTornadoPanels(plays, commodities, out);
}
