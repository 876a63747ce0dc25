#include "pictures/exceedance_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>

#include "pictures/picture_files.h"
#include "pictures/svg_reading.h"
#include "support/test_support.h"
#include "tool/plot_command.h"

namespace {

std::string Fixture(const std::string& name) { return PictureFixture(name); }

std::string Svg(const std::vector<std::string>& paths, const PlotOptions& options = {}) {
  std::vector<AggFileCurves> files;
  for (const std::string& path : paths) files.push_back(ReadAggFileCurves(path));
  std::ostringstream out;
  WriteExceedanceSvg(files, options, out);
  return out.str();
}

std::string Svg(const std::vector<AggFileCurves>& files, const PlotOptions& options = {}) {
  std::ostringstream out;
  WriteExceedanceSvg(files, options, out);
  return out.str();
}

const std::vector<std::string> TwoPlays = {Fixture("WORKED.AGG"), Fixture("aggregation/NORTH.AGG")};

// A panel's plotting area in its own coordinates: from x = 58, 306 wide, from
// y = 28, 178 high, the quantities on decades Low to High.
constexpr double Left = 58, Top = 28, Width = 306, Height = 178;
double XAt(double quantity, int low, int high) { return Left + Width * (std::log10(quantity) - low) / (high - low); }
double YAt(double p) { return Top + Height * (1 - p); }

// Coordinates are written with one decimal.
constexpr double Written = 0.051;

// What an element holds, its tags included.
std::string InnerMarkup(const std::string& element) {
  const std::size_t open = element.find('>'), close = element.rfind("</");
  return element.substr(open + 1, close - open - 1);
}

std::vector<std::string> Texts(const std::string& part, const std::string& cls) {
  std::vector<std::string> texts;
  for (const std::string& e : ElementsOfClass(part, cls)) texts.push_back(ElementText(e));
  return texts;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

const std::vector<std::string> AllPanels = {"oil", "nagas", "adgas", "totalgas", "totalngl", "nglna", "nglad"};

// Each fractile point lies on the curve of its own file within a pixel, and
// every positive fractile has its point, none else.
void ExpectPointsOnCurves(const std::string& svg, const std::vector<std::string>& paths, bool conditional) {
  const int panelIndex[] = {Oil, NaGas, AdGas, TotalGas, TotalNgl, NglNa, NglAd};
  for (std::size_t p = 0; p < AllPanels.size(); ++p) {
    const std::string panel = PanelOf(svg, AllPanels[p]);
    ASSERT_FALSE(panel.empty()) << AllPanels[p];
    std::size_t expected = 0;
    for (const std::string& path : paths) {
      const AggFileCurves file = ReadAggFileCurves(path);
      const ComponentBlock& block = file.Blocks[panelIndex[p]];
      for (double f : block.Fractiles) expected += conditional ? block.Prob > 0 : f > 0;
    }
    const std::vector<std::string> points = ElementsOfClass(panel, "fractile");
    EXPECT_EQ(points.size(), expected) << AllPanels[p];
    for (const std::string& point : points) {
      bool onItsCurve = false;
      for (const std::string& curve : ElementsOfClass(panel, "curve"))
        if (Attribute(point, "data-file") == Attribute(curve, "data-file"))
          onItsCurve = DistanceToPolyline(PolylinePoints(curve), NumberAttribute(point, "cx"),
                                          NumberAttribute(point, "cy")) <= 1.0;
      EXPECT_TRUE(onItsCurve) << AllPanels[p] << " " << point;
    }
  }
}

TEST(ExceedanceSvg, FractilePointsLieOnTheirCurves) {
  // Two plays and their aggregate, whose blended fractiles lie on no
  // lognormal of its moments.
  const std::vector<std::string> files = {TwoPlays[0], TwoPlays[1], Fixture("aggregation/BASIN.AGG")};
  ExpectPointsOnCurves(Svg(files), files, false);
  PlotOptions conditional;
  conditional.Conditional = true;
  ExpectPointsOnCurves(Svg(files, conditional), files, true);
}

TEST(ExceedanceSvg, OilPanelOfTheWorkedExampleByHand) {
  const std::string oil = PanelOf(Svg(TwoPlays), "oil");
  // The quantities 1.5 to 136 take decades 0 to 3, each tick a power of ten.
  EXPECT_EQ(Attribute(oil, "data-decades"), "0,3");
  std::vector<std::string> ticks;
  for (const std::string& tick : ElementsOfClass(oil, "xtick")) ticks.push_back(InnerMarkup(tick));
  EXPECT_EQ(ticks, (std::vector<std::string>{"10<tspan class=\"sup\">0</tspan>", "10<tspan class=\"sup\">1</tspan>",
                                             "10<tspan class=\"sup\">2</tspan>", "10<tspan class=\"sup\">3</tspan>"}));
  // F95 to F50 are zero: no points for them; F25 and F05 of each file.
  const std::vector<std::string> points = ElementsOfClass(oil, "fractile");
  ASSERT_EQ(points.size(), 4u);
  const std::string& f25 = points[0];
  EXPECT_EQ(Attribute(f25, "data-label"), "F25");
  EXPECT_EQ(Attribute(f25, "data-value"), "20.4568");
  EXPECT_NEAR(NumberAttribute(f25, "cy"), YAt(0.25), Written);
  EXPECT_NEAR(NumberAttribute(f25, "cx"), XAt(20.4568, 0, 3), Written);
  // The curve: from the left edge at the probability of presence across to the
  // cutoff, 1.5, then down; nothing drawn at P = 1 or along the left edge.
  const std::vector<Vertex> curve = PolylinePoints(ElementsOfClass(oil, "curve")[0]);
  ASSERT_GE(curve.size(), 3u);
  EXPECT_EQ(curve[0].first, Left);
  EXPECT_NEAR(curve[0].second, YAt(0.42299), Written);
  EXPECT_LE(DistanceToPolyline(curve, XAt(1.5, 0, 3), YAt(0.42299)), 0.3);
  for (std::size_t i = 1; i < curve.size(); ++i) EXPECT_GT(curve[i].first, Left) << i;
  // The mean, 11.7126, a diamond on the curve.
  const std::string mean = ElementsOfClass(oil, "mean")[0];
  const Vertex top = PathStart(mean);
  EXPECT_NEAR(top.first, XAt(11.7126, 0, 3), Written);
  EXPECT_LE(DistanceToPolyline(curve, top.first, top.second + 4), 1.0);
  // The probability of presence marked on the axis and named.
  const std::string presence = ElementsOfClass(oil, "presence")[0];
  EXPECT_EQ(Attribute(presence, "data-value"), "0.42299");
  EXPECT_EQ(PathStart(presence), Vertex(Left, std::round((YAt(0.42299) - 4) * 10) / 10));
  EXPECT_TRUE(Holds(Texts(oil, "lb"), "present with probability 0.423"));
}

TEST(ExceedanceSvg, SmallQuantitiesTakeDecadesBelowOne) {
  // NGL from nonassociated gas: cutoff 0.05, tail up to 0.05 + exp(-0.545064 + 3 x 0.685033) = 4.58.
  const std::string ngl = PanelOf(Svg({Fixture("WORKED.AGG")}), "nglna");
  EXPECT_EQ(Attribute(ngl, "data-decades"), "-2,1");
  std::vector<std::string> ticks;
  for (const std::string& tick : ElementsOfClass(ngl, "xtick")) ticks.push_back(InnerMarkup(tick));
  EXPECT_EQ(ticks, (std::vector<std::string>{"10<tspan class=\"sup\">\xE2\x88\x92"
                                             "2</tspan>",
                                             "10<tspan class=\"sup\">\xE2\x88\x92"
                                             "1</tspan>",
                                             "10<tspan class=\"sup\">0</tspan>", "10<tspan class=\"sup\">1</tspan>"}));
  // The units with their powers raised.
  EXPECT_NE(ngl.find(">10<tspan class=\"sup\">6</tspan> BBL</text>"), std::string::npos);
  EXPECT_NE(PanelOf(Svg({Fixture("WORKED.AGG")}), "totalgas").find(">10<tspan class=\"sup\">9</tspan> CF</text>"),
            std::string::npos);
  EXPECT_EQ(Svg({Fixture("WORKED.AGG")}).find("10^"), std::string::npos);
}

TEST(ExceedanceSvg, OverlaysNameEachFileInItsOwnColour) {
  const std::string svg = Svg(TwoPlays);
  const std::vector<std::string> names = ElementsOfClass(svg, "legend-name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(ElementText(names[0]), "Sample Play");
  EXPECT_EQ(ElementText(names[1]), "NORTH SLOPE SANDSTONE");
  const std::vector<std::string> curves = ElementsOfClass(PanelOf(svg, "totalgas"), "curve");
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_NE(StyleOf(svg, curves[0], "stroke"), StyleOf(svg, curves[1], "stroke"));
  EXPECT_EQ(StyleOf(svg, curves[0], "stroke"), "#0072B2");
  // The panels come in the file's order of blocks.
  std::vector<std::string> order;
  for (const std::string& panel : ElementsOfClass(svg, "panel")) order.push_back(Attribute(panel, "data-commodity"));
  EXPECT_EQ(order, AllPanels);
}

// A simulated curve beside the first file's oil, dashed in the file's colour
// through its points: (10, 0.4) at x = 58 + 306 / 3 = 160, y = 28 + 178 x 0.6
// = 134.8; (100, 0.1) at 262, 188.2.
TEST(ExceedanceSvg, SimulatedOverlayDashedInItsFilesColour) {
  PlotOptions options;
  SimulatedOverlay overlay;
  overlay.Label = "simulated (40 trials, seed 3)";
  overlay.Curves[Oil] = {{10, 0.4}, {100, 0.1}};
  options.Simulated.emplace_back(overlay);
  const std::string svg = Svg(TwoPlays, options);
  const std::string oil = PanelOf(svg, "oil");
  EXPECT_EQ(Attribute(oil, "data-decades"), "0,3");
  const std::vector<std::string> simulated = ElementsOfClass(oil, "simulated");
  ASSERT_EQ(simulated.size(), 1u);
  EXPECT_EQ(Attribute(simulated[0], "data-file"), "0");
  EXPECT_EQ(StyleOf(svg, simulated[0], "stroke"), StyleOf(svg, ElementsOfClass(oil, "curve")[0], "stroke"));
  EXPECT_FALSE(StyleOf(svg, simulated[0], "stroke-dasharray").empty());
  EXPECT_TRUE(StyleOf(svg, ElementsOfClass(oil, "curve")[0], "stroke-dasharray").empty());
  EXPECT_EQ(PolylinePoints(simulated[0]), (std::vector<Vertex>{{160, 134.8}, {262, 188.2}}));
  EXPECT_NEAR(NumberAttribute(ElementsOfClass(oil, "fractile")[0], "cy"), YAt(0.25), Written);
  // Panels without a simulated curve draw none; the legend names it after its file.
  EXPECT_TRUE(ElementsOfClass(PanelOf(svg, "nagas"), "simulated").empty());
  const std::vector<std::string> legend = ElementsOfClass(svg, "legend-simulated");
  ASSERT_EQ(legend.size(), 1u);
  EXPECT_EQ(ElementText(legend[0]), "simulated (40 trials, seed 3)");
  EXPECT_EQ(ElementsOfClass(svg, "legend-name").size(), 2u);
  // No overlay, or none for the files given, draws the picture as without.
  options.Simulated = {std::nullopt};
  EXPECT_EQ(Svg(TwoPlays, options), Svg(TwoPlays));
  EXPECT_TRUE(ElementsOfClass(Svg(TwoPlays), "simulated").empty());
  EXPECT_TRUE(ElementsOfClass(Svg(TwoPlays), "legend-simulated").empty());
}

// The worked example with its three NGL blocks all zero.
std::string DryBytes() {
  std::string bytes = FixtureBytes("WORKED.AGG");
  std::size_t at = 0;
  for (int line = 0; line < 39; ++line) at = bytes.find("\r\n", at) + 2;
  bytes = bytes.substr(0, at);
  for (int line = 0; line < 27; ++line) bytes += " 0.00000000000000E+0000\r\n";
  return bytes;
}

TEST(ExceedanceSvg, AbsentCommoditiesSaySoInTheirPanel) {
  TempFolder folder;
  folder.WriteFile("DRY.AGG", DryBytes());
  const std::string svg = Svg({folder.HostPath("DRY.AGG"), Fixture("WORKED.AGG")});
  const std::string ngl = PanelOf(svg, "totalngl");
  const std::vector<std::string> absent = ElementsOfClass(ngl, "absent");
  ASSERT_EQ(absent.size(), 1u);
  EXPECT_EQ(ElementText(absent[0]), "Sample Play: not present");
  const std::vector<std::string> curves = ElementsOfClass(ngl, "curve");
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(Attribute(curves[0], "data-file"), "1");
  EXPECT_TRUE(ElementsOfClass(PanelOf(svg, "oil"), "absent").empty());
  // Among seven files, the table's row of the dry file says it.
  std::vector<AggFileCurves> seven = SevenFiles();
  seven[3] = ReadAggFileCurves(folder.HostPath("DRY.AGG"));
  const std::string tabled = PanelOf(Svg(seven), "nglad");
  EXPECT_EQ(Texts(tabled, "absent"), std::vector<std::string>{"not present"});
  EXPECT_TRUE(ElementsOfClass(PanelOf(Svg(seven), "oil"), "absent").empty());
}

TEST(ExceedanceSvg, CommoditySubsetInTheGivenOrder) {
  const std::vector<Commodity> chosen = {TotalGas, Oil};
  PlotOptions options;
  options.Commodities = chosen;
  const std::string svg = Svg({Fixture("WORKED.AGG")}, options);
  std::vector<std::string> order;
  for (const std::string& panel : ElementsOfClass(svg, "panel")) order.push_back(Attribute(panel, "data-commodity"));
  EXPECT_EQ(order, (std::vector<std::string>{"totalgas", "oil"}));
}

TEST(ExceedanceSvg, PrintReadyAndDeterministic) {
  const std::string svg = Svg(TwoPlays);
  EXPECT_EQ(svg, Svg(TwoPlays));
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  // The subtitle's baseline at 6 + 11 + 6 = 23, the legend's one row from 31
  // to 45, the key of the marks to 61, the panels from 65: four rows of 250
  // (the plot, its ticks and unit to 244, 6 below).
  EXPECT_NE(svg.find(" width=\"760\" height=\"1065\""), std::string::npos);
  for (const char* foreign : {"<script", "href", "@font-face", "url(", "<image"})
    EXPECT_EQ(svg.find(foreign), std::string::npos) << foreign;
  EXPECT_NE(svg.find(">Total gas</text>"), std::string::npos);
}

// --- Many curves -------------------------------------------------------------

struct FilesCase {
  const char* name;
  std::vector<AggFileCurves> (*files)();
  bool conditional;
  bool withPMarks;
};

void PrintTo(const FilesCase& c, std::ostream* out) { *out << c.name; }

std::string CaseSvg(const FilesCase& c) {
  PlotOptions options;
  options.Conditional = c.conditional;
  options.MarkP90P50P10 = c.withPMarks;
  options.Title = "BASIN STUDY 1991";
  options.RunNumber = "7";
  options.Date = "1991-09-30";
  return Svg(c.files(), options);
}

class ExceedanceSvgOf : public testing::TestWithParam<FilesCase> {};

// No two texts overlap, none leaves the picture, none lies across a panel's
// frame: their boxes taken from their positions and font sizes at the least
// room their characters take.
TEST_P(ExceedanceSvgOf, TextsStandApartInsideThePicture) {
  const std::string svg = CaseSvg(GetParam());
  const std::string root = svg.substr(svg.find("<svg"), 300);
  const Box picture{0, 0, NumberAttribute(root, "width"), NumberAttribute(root, "height"), ""};
  const std::vector<Box> texts = TextBoxes(svg);
  const std::vector<Box> frames = FrameBoxes(svg);
  EXPECT_GT(texts.size(), 100u);
  EXPECT_FALSE(frames.empty());
  EXPECT_EQ(TextsOutOfPlace(texts, picture, frames), std::vector<std::string>{});
}

// On a log axis nothing stands at zero: no point at the left edge or of value
// 0, no label of a zero value, no line down the left edge.
TEST_P(ExceedanceSvgOf, NothingDrawnAtZero) {
  const std::string svg = CaseSvg(GetParam());
  for (const std::string& name : AllPanels) {
    const std::string panel = PanelOf(svg, name);
    for (const char* cls : {"fractile", "pmark"})
      for (const std::string& point : ElementsOfClass(panel, cls)) {
        EXPECT_GT(NumberAttribute(point, "cx"), Left) << name << " " << point;
        EXPECT_GT(std::stod(Attribute(point, "data-value")), 0) << point;
      }
    for (const std::string& label : Texts(panel, "lb")) EXPECT_NE(label.substr(label.size() - 2), " 0") << label;
    for (const std::string& curve : ElementsOfClass(panel, "curve")) {
      const std::vector<Vertex> points = PolylinePoints(curve);
      EXPECT_EQ(std::count_if(points.begin(), points.end(), [](const Vertex& v) { return v.first <= Left; }), 1)
          << name << " " << Attribute(curve, "data-file");
    }
  }
}

// Every tick a power of ten in one style, the labelled decades evenly spaced,
// inside the picture.
TEST_P(ExceedanceSvgOf, TicksArePowersOfTenInsideThePicture) {
  const std::string svg = CaseSvg(GetParam());
  const std::regex power("10<tspan class=\"sup\">(\xE2\x88\x92)?[0-9]+</tspan>");
  const std::string root = svg.substr(svg.find("<svg"), 300);
  const double width = NumberAttribute(root, "width");
  for (const std::string& name : AllPanels) {
    const std::string panel = PanelOf(svg, name);
    const std::vector<std::string> ticks = ElementsOfClass(panel, "xtick");
    ASSERT_GE(ticks.size(), 2u) << name;
    const double step = NumberAttribute(ticks[1], "x") - NumberAttribute(ticks[0], "x");
    for (std::size_t i = 0; i < ticks.size(); ++i) {
      EXPECT_TRUE(std::regex_match(InnerMarkup(ticks[i]), power)) << ticks[i];
      EXPECT_NEAR(NumberAttribute(ticks[i], "x") - NumberAttribute(ticks[0], "x"), step * static_cast<double>(i),
                  2 * Written);
    }
  }
  for (const Box& box : TextBoxes(svg)) {
    EXPECT_GE(box.left, 0) << box.text;
    EXPECT_LE(box.right, width) << box.text;
  }
}

// The same curves for a page: a picture for the title and the legend and
// one per panel, each one panel wide, none with a style of its own; in each
// (read with the page's style sheet) no two texts overlap, none leaves it and
// none lies across the panel's frame.
TEST_P(ExceedanceSvgOf, FiguresOfAPageStandApartInsideEachPicture) {
  const FilesCase& c = GetParam();
  PlotOptions options;
  options.Conditional = c.conditional;
  options.MarkP90P50P10 = c.withPMarks;
  options.Title = "NORTH AND SOUTH PLAYS OF THE BASIN STUDY";  // wider than a panel with the run and date
  options.RunNumber = "7";
  options.Date = "1991-09-30";
  std::ostringstream out;
  WriteExceedanceFigures(c.files(), options, out);
  const std::string figures = out.str();
  EXPECT_EQ(figures.rfind("<div class=\"figures\">\n", 0), 0u);
  EXPECT_EQ(figures.find("<style"), std::string::npos);
  std::vector<std::string> pictures;
  for (std::size_t at = figures.find("<svg"); at != std::string::npos; at = figures.find("<svg", at + 1))
    pictures.push_back(figures.substr(at, figures.find("</svg>", at) + 6 - at));
  ASSERT_EQ(pictures.size(), 1u + 7);
  EXPECT_EQ(Classes(pictures[0]), (std::vector<std::string>{"exceedance", "figure-head"}));
  std::size_t texts = 0;
  for (const std::string& picture : pictures) {
    const std::string root = picture.substr(0, picture.find('>'));
    EXPECT_EQ(Attribute(root, "width"), "380");
    const Box box{0, 0, NumberAttribute(root, "width"), NumberAttribute(root, "height"), ""};
    const std::string styled = picture + "<style>" + ExceedanceStyleSheet() + "</style>";
    const std::vector<Box> boxes = TextBoxes(styled);
    const std::vector<Box> frames = FrameBoxes(styled);
    texts += boxes.size();
    EXPECT_EQ(TextsOutOfPlace(boxes, box, frames), std::vector<std::string>{});
  }
  EXPECT_GT(texts, 100u);
}

INSTANTIATE_TEST_SUITE_P(Files, ExceedanceSvgOf,
                         testing::Values(FilesCase{"one", OnePlay, false, false},
                                         FilesCase{"one_conditional", OnePlay, true, false},
                                         FilesCase{"one_with_p_marks", OnePlay, false, true},
                                         FilesCase{"seven", SevenFiles, false, false},
                                         FilesCase{"seven_conditional", SevenFiles, true, false},
                                         FilesCase{"seven_with_p_marks", SevenFiles, false, true},
                                         FilesCase{"hundred_and_one", HundredPlaysAndAggregate, false, false}),
                         [](const testing::TestParamInfo<FilesCase>& param) { return std::string(param.param.name); });

TEST(ExceedanceSvg, AggregateStandsOutOverThePlays) {
  const std::string svg = Svg(SevenFiles());
  for (const std::string& name : AllPanels) {
    const std::string panel = PanelOf(svg, name);
    const std::vector<std::string> curves = ElementsOfClass(panel, "curve");
    ASSERT_EQ(curves.size(), 7u) << name;
    // Drawn last, on top; heavier and in a colour no play has.
    const std::string& aggregate = curves.back();
    EXPECT_EQ(Attribute(aggregate, "data-file"), "6");
    EXPECT_EQ(StyleOf(svg, aggregate, "stroke-width"), "2.6");
    for (std::size_t i = 0; i + 1 < curves.size(); ++i) {
      EXPECT_EQ(StyleOf(svg, curves[i], "stroke-width"), "1.4") << curves[i];
      EXPECT_NE(StyleOf(svg, curves[i], "stroke"), StyleOf(svg, aggregate, "stroke")) << curves[i];
    }
  }
  // The legend names it first, as the aggregate; the plays after it by number.
  const std::vector<std::string> names = Texts(svg, "legend-name");
  ASSERT_EQ(names.size(), 7u);
  EXPECT_EQ(names[0], "NORTH AND SOUTH PLAYS (aggregate)");
  EXPECT_EQ(names[1], "Sample Play");
  // A file the user names stands out the same way, without being called an aggregate.
  std::vector<AggFileCurves> files = SevenFiles();
  files[6].Role = CurveRole::Play;
  files[2].Role = CurveRole::Named;
  const std::string named = Svg(files);
  const std::vector<std::string> oil = ElementsOfClass(PanelOf(named, "oil"), "curve");
  EXPECT_EQ(Attribute(oil.back(), "data-file"), "2");
  EXPECT_EQ(StyleOf(named, oil.back(), "stroke-width"), "2.6");
  EXPECT_EQ(Texts(named, "legend-name")[0], "NORTH SLOPE SANDSTONE");
}

// BASIN.AGG's nonassociated gas writes probability 0.6966422, but its F75 is
// positive (9.16) and F95 zero: present between 0.75 and 0.95, the curve
// levels out halfway, at 0.85 (y = 28 + 178 x 0.15 = 54.7). The file's
// probability is marked on the axis (y = 28 + 178 x 0.3033578 = 82.0) and a
// note names both.
TEST(ExceedanceSvg, TheFilesProbabilityIsMarkedWhereTheCurveSaysOtherwise) {
  std::vector<AggFileCurves> files = {ReadAggFileCurves(Fixture("aggregation/NORTH.AGG")),
                                      Aggregate("aggregation/BASIN.AGG")};
  const std::string svg = Svg(files);
  const std::string gas = PanelOf(svg, "nagas");
  std::string mark, curve;
  for (const std::string& m : ElementsOfClass(gas, "presence"))
    if (Attribute(m, "data-file") == "1") mark = m;
  for (const std::string& c : ElementsOfClass(gas, "curve"))
    if (Attribute(c, "data-file") == "1") curve = c;
  ASSERT_FALSE(mark.empty());
  EXPECT_EQ(Attribute(mark, "data-value"), "0.696642");
  EXPECT_EQ(PathStart(mark), Vertex(Left, 78));  // its tip 4 lower, at 82.0
  EXPECT_EQ(PolylinePoints(curve)[0], Vertex(Left, 54.7));
  std::string notes;
  for (const std::string& line : Texts(gas, "nt")) notes += line + " ";
  EXPECT_NE(notes.find("NORTH AND SOUTH PLAYS: probability 0.697 in the file; its fractiles imply 0.85 "
                       "(F75 positive, F95 zero), where the curve levels out."),
            std::string::npos)
      << notes;
  EXPECT_TRUE(Holds(Texts(gas, "lb"), "probability 0.697 in the file"));
  // Its oil writes 0.8817 with F95 zero and F75 positive: they agree, no note.
  const std::string oil = PanelOf(svg, "oil");
  EXPECT_TRUE(ElementsOfClass(oil, "nt").empty());
  EXPECT_TRUE(Holds(Texts(oil, "lb"), "present with probability 0.882"));
  // Given presence, the curves start at 1: no mark on the axis, the note stays.
  PlotOptions conditional;
  conditional.Conditional = true;
  const std::string given = PanelOf(Svg(files, conditional), "nagas");
  EXPECT_TRUE(ElementsOfClass(given, "presence").empty());
  notes.clear();
  for (const std::string& line : Texts(given, "nt")) notes += line + " ";
  EXPECT_NE(notes.find("imply 0.85 (F75 positive, F95 zero), the presence the curve is given."), std::string::npos)
      << notes;
}

// The worked example's oil (its report: F25 20.4568, F05 46.2150, mean
// 11.7126, probability 0.4230), each value at its mark, three digits.
TEST(ExceedanceSvg, ValuesAreWrittenAtTheirMarks) {
  const std::string oil = PanelOf(Svg({Fixture("WORKED.AGG")}), "oil");
  const std::vector<std::string> labels = ElementsOfClass(oil, "lb");
  EXPECT_EQ(Texts(oil, "lb"),
            (std::vector<std::string>{"present with probability 0.423", "F25 20.5", "F05 46.2", "mean 11.7"}));
  // A label stands beside its mark, or a leader line runs from the mark to it.
  const std::vector<std::string> points = ElementsOfClass(oil, "fractile");
  ASSERT_EQ(points.size(), 2u);
  const std::vector<std::string> leaders = ElementsOfClass(oil, "ld");
  for (std::size_t i = 0; i < 2; ++i) {
    const double cx = NumberAttribute(points[i], "cx"), cy = NumberAttribute(points[i], "cy");
    const double x = NumberAttribute(labels[i + 1], "x"), y = NumberAttribute(labels[i + 1], "y");
    const bool beside = std::abs(x - cx) <= 12 && std::abs(y - cy) <= 14;
    const bool led = std::any_of(leaders.begin(), leaders.end(),
                                 [&](const std::string& l) { return PathStart(l) == Vertex(cx, cy); });
    EXPECT_TRUE(beside || led) << labels[i + 1];
  }
  EXPECT_TRUE(ElementsOfClass(oil, "th").empty());  // no table for one file
}

// Seven files put their values in a table under each panel, the aggregate's
// row first, the file's numbers by the legend's key.
TEST(ExceedanceSvg, ManyCurvesTableTheirValues) {
  const std::string svg = Svg(SevenFiles());
  const std::string gas = PanelOf(svg, "nagas");
  EXPECT_TRUE(ElementsOfClass(gas, "lb").empty());
  EXPECT_EQ(Texts(gas, "th"), (std::vector<std::string>{"Prob.", "F95", "F75", "F50", "F25", "F05", "Mean"}));
  // The rows' cells in the order written: BASIN.AGG's nonassociated gas
  // (mean 55.995, F75 9.16428, F50 34.1972, F25 79.9140, F05 177.218; its
  // probability starred for the note), then the worked example's (0.403380,
  // F25 26.0271, F05 66.5801, mean 15.795) and LARGE.AGG's (F25 36874.3, F05 90828.3, mean 22310.3).
  std::vector<std::string> cells;
  const std::regex cell("<text class=\"tb[0-9] e\"[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(gas.begin(), gas.end(), cell); it != std::sregex_iterator(); ++it)
    cells.push_back((*it)[1]);
  ASSERT_GE(cells.size(), 21u);
  EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 7),
            (std::vector<std::string>{"0.697*", "0", "9.16", "34.2", "79.9", "177", "56.0"}));
  EXPECT_EQ(std::vector<std::string>(cells.begin() + 7, cells.begin() + 14),
            (std::vector<std::string>{"0.403", "0", "0", "0", "26.0", "66.6", "15.8"}));
  EXPECT_EQ(std::vector<std::string>(cells.begin() + 14, cells.begin() + 21),
            (std::vector<std::string>{"0.432", "0", "0", "0", "36,874", "90,828", "22,310"}));
  // The legend numbers the files as the table does.
  EXPECT_EQ(Texts(svg, "lg e")[0], "7");
}

// The standard lognormal (no cutoff, always present) with P90 and P10: its
// block's fractiles are exp(z) at the normal scores, so between them the
// curve is exp(z) too: P90 = exp(-1.281552) = 0.277606, P10 = exp(1.281552) = 3.60222.
TEST(ExceedanceSvg, P90AndP10MarkedWhenAsked) {
  AggFileCurves file = ReadAggFileCurves(Fixture("WORKED.AGG"));
  const double e = std::exp(1.0);
  file.Blocks[Oil] = {std::sqrt(e), std::sqrt((e - 1) * e), 1, 0, {0.193040, 0.509416, 1, 1.963031, 5.180252}};
  PlotOptions options;
  options.MarkP90P50P10 = true;
  const std::string oil = PanelOf(Svg(std::vector<AggFileCurves>{file}, options), "oil");
  const std::vector<std::string> marks = ElementsOfClass(oil, "pmark");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(Attribute(marks[0], "data-label"), "P90");
  EXPECT_NEAR(std::stod(Attribute(marks[0], "data-value")), 0.277606, 2e-6);
  EXPECT_EQ(Attribute(marks[1], "data-label"), "P10");
  EXPECT_NEAR(std::stod(Attribute(marks[1], "data-value")), 3.60222, 1e-5);
  // Decades -2 (the tail from exp(-3.9) = 0.0202) to 2 (up to exp(3) = 20.1).
  EXPECT_EQ(Attribute(oil, "data-decades"), "-2,2");
  EXPECT_NEAR(NumberAttribute(marks[0], "cx"), XAt(0.277606, -2, 2), Written);
  EXPECT_NEAR(NumberAttribute(marks[0], "cy"), YAt(0.9), Written);
  const std::vector<std::string> labels = Texts(oil, "lb");
  for (const char* text : {"P90 0.278", "P10 3.60", "F50/P50 1.00", "F95 0.193", "F05 5.18"})
    EXPECT_TRUE(Holds(labels, text)) << text;
  // Without the option only the file's fractiles.
  const std::string plain = PanelOf(Svg(std::vector<AggFileCurves>{file}), "oil");
  EXPECT_TRUE(ElementsOfClass(plain, "pmark").empty());
  EXPECT_TRUE(Holds(Texts(plain, "lb"), "F50 1.00"));
}

// A hundred plays are drawn light and unmarked under their aggregate, whose
// marks and values stay; the legend wraps into columns no taller than the panels.
TEST(ExceedanceSvg, AHundredPlaysDrawnLightUnderTheirAggregate) {
  const std::string svg = Svg(HundredPlaysAndAggregate());
  for (const std::string& name : AllPanels) {
    const std::string panel = PanelOf(svg, name);
    const std::vector<std::string> curves = ElementsOfClass(panel, "curve");
    ASSERT_EQ(curves.size(), 101u);
    for (std::size_t i = 0; i < 100; ++i) EXPECT_EQ(StyleOf(svg, curves[i], "stroke-opacity"), ".45") << curves[i];
    EXPECT_EQ(Attribute(curves.back(), "data-file"), "100");
    for (const std::string& point : ElementsOfClass(panel, "fractile")) EXPECT_EQ(Attribute(point, "data-file"), "100");
    EXPECT_EQ(ElementsOfClass(panel, "mean").size(), 1u);
  }
  const std::vector<std::string> entries = ElementsOfClass(svg, "legend-name");
  ASSERT_EQ(entries.size(), 101u);
  std::set<std::string> columns;
  double top = 1e9, bottom = 0;
  for (const std::string& entry : entries) {
    columns.insert(Attribute(entry, "x"));
    top = std::min(top, NumberAttribute(entry, "y"));
    bottom = std::max(bottom, NumberAttribute(entry, "y"));
  }
  EXPECT_GE(columns.size(), 2u);
  const std::vector<std::string> panels = ElementsOfClass(svg, "panel");
  const auto panelTop = [](const std::string& p) {
    return std::stod(Attribute(p, "transform").substr(Attribute(p, "transform").find(' ') + 1));
  };
  const double panelsHeight = panelTop(panels.back()) - panelTop(panels.front()) + 250;
  EXPECT_LT(bottom - top, panelsHeight);
  // Over a single panel the legend takes more columns, its names cut to fit.
  PlotOptions oil;
  oil.Commodities = {Oil};
  const std::string single = Svg(HundredPlaysAndAggregate(), oil);
  top = 1e9, bottom = 0;
  for (const std::string& entry : ElementsOfClass(single, "legend-name")) {
    top = std::min(top, NumberAttribute(entry, "y"));
    bottom = std::max(bottom, NumberAttribute(entry, "y"));
  }
  EXPECT_LT(bottom - top, 250);
  const std::vector<Box> texts = TextBoxes(single);
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(BoxesOverlap(texts[i], texts[j])) << "\"" << texts[i].text << "\" and \"" << texts[j].text << "\"";
  // Told apart by colour and line style up to 24 plays: the first 24 all differ.
  std::set<std::string> looks;
  std::vector<AggFileCurves> plays = HundredPlaysAndAggregate();
  plays.resize(24);
  const std::string styled = Svg(plays);
  for (const std::string& curve : ElementsOfClass(PanelOf(styled, "oil"), "curve")) {
    EXPECT_TRUE(StyleOf(styled, curve, "stroke-opacity").empty());
    looks.insert(StyleOf(styled, curve, "stroke") + StyleOf(styled, curve, "stroke-dasharray"));
  }
  EXPECT_EQ(looks.size(), 24u);
}

// The markup of one panel set is small: one style sheet, classes instead of
// styles on the elements, coordinates with one decimal; one play's seven
// panels under 24 kB, so that a page of a hundred plays stays near 2 MB.
TEST(ExceedanceSvg, MarkupIsCompact) {
  const std::string one = Svg({Fixture("WORKED.AGG")});
  EXPECT_LT(one.size(), 24000u);
  for (const std::string& svg : {one, Svg(SevenFiles()), Svg(HundredPlaysAndAggregate())}) {
    EXPECT_EQ(svg.find("<style>"), svg.rfind("<style>"));
    for (const char* attribute : {" style=", " stroke=", " stroke-width=", " font-size=\"9", " fill=\"#0"})
      EXPECT_EQ(svg.find(attribute), std::string::npos) << attribute;
    const std::string drawn = std::regex_replace(svg, std::regex(" data-[a-z]+=\"[^\"]*\""), "");
    EXPECT_FALSE(std::regex_search(drawn, std::regex("=\"[^\"<>]*[0-9]\\.[0-9]{2}"))) << "two decimals";
  }
  EXPECT_LT(Svg(HundredPlaysAndAggregate()).size(), 400000u);
}

TEST(ExceedanceSvg, TitleNamesTheStudyTheRunTheDateAndTheCurves) {
  PlotOptions options;
  options.Title = "BASIN STUDY 1991";
  options.RunNumber = "7";
  options.Date = "1991-09-30";
  const std::string svg = Svg(TwoPlays, options);
  EXPECT_EQ(Texts(svg, "ttl"), std::vector<std::string>{"BASIN STUDY 1991 \xC2\xB7 Run 7 \xC2\xB7 1991-09-30"});
  EXPECT_EQ(Texts(svg, "sub"),
            std::vector<std::string>{"Unconditional curves: the probability of at least x, zero included"});
  options.Conditional = true;
  options.RunNumber.clear();
  const std::string given = Svg(TwoPlays, options);
  EXPECT_EQ(Texts(given, "ttl"), std::vector<std::string>{"BASIN STUDY 1991 \xC2\xB7 1991-09-30"});
  EXPECT_EQ(Texts(given, "sub"),
            std::vector<std::string>{
                "Conditional curves: the probability of at least x, given that the quantity is present"});
  EXPECT_TRUE(ElementsOfClass(Svg(TwoPlays), "ttl").empty());
}

}  // namespace
