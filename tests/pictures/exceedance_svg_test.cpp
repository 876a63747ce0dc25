#include "pictures/exceedance_svg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "pictures/svg_reading.h"
#include "support/test_support.h"
#include "tool/plot_command.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name; }

std::string Svg(const std::vector<std::string>& paths, const PlotOptions& options = {}) {
  std::vector<AggFileCurves> files;
  for (const std::string& path : paths) files.push_back(ReadAggFileCurves(path));
  std::ostringstream out;
  WriteExceedanceSvg(files, options, out);
  return out.str();
}

const std::vector<std::string> TwoPlays = {Fixture("WORKED.AGG"), Fixture("aggregation/NORTH.AGG")};

// Each fractile point lies on the curve of its own file within a pixel.
void ExpectPointsOnCurves(const std::string& svg, int fileCount) {
  int checked = 0;
  for (const char* commodity : {"oil", "nagas", "adgas", "totalgas", "totalngl", "nglna", "nglad"}) {
    const std::string panel = PanelOf(svg, commodity);
    ASSERT_FALSE(panel.empty()) << commodity;
    for (const std::string& curve : ElementsOfClass(panel, "curve")) {
      const std::vector<Vertex> line = PolylinePoints(curve);
      for (const std::string& point : ElementsOfClass(panel, "fractile")) {
        if (Attribute(point, "data-file") != Attribute(curve, "data-file")) continue;
        EXPECT_LE(DistanceToPolyline(line, NumberAttribute(point, "cx"), NumberAttribute(point, "cy")), 1.0)
            << commodity << " " << point;
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, fileCount * 7 * 5);
}

TEST(ExceedanceSvg, FractilePointsLieOnTheirCurves) {
  // Two plays and their aggregate, whose blended fractiles lie on no
  // lognormal of its moments.
  const std::vector<std::string> files = {TwoPlays[0], TwoPlays[1], Fixture("aggregation/BASIN.AGG")};
  ExpectPointsOnCurves(Svg(files), 3);
  PlotOptions conditional;
  conditional.Conditional = true;
  ExpectPointsOnCurves(Svg(files, conditional), 3);
}

TEST(ExceedanceSvg, OilPanelOfTheWorkedExampleByHand) {
  const std::string oil = PanelOf(Svg(TwoPlays), "oil");
  // Legend of two files: 12 + 18 x 3 = 66; the plot starts 30 lower, is 178
  // high and 306 wide from x = 58; the quantities 1.5 to 136 take decades 0 to 3.
  EXPECT_EQ(Attribute(oil, "data-decades"), "0,3");
  std::vector<std::string> ticks;
  for (const std::string& tick : ElementsOfClass(oil, "xtick")) ticks.push_back(ElementText(tick));
  EXPECT_EQ(ticks, (std::vector<std::string>{"1", "10", "100", "1000"}));
  const std::vector<std::string> points = ElementsOfClass(oil, "fractile");
  ASSERT_EQ(points.size(), 10u);
  const std::string& f25 = points[3];
  EXPECT_EQ(Attribute(f25, "data-label"), "F25");
  EXPECT_EQ(Attribute(f25, "data-value"), "20.4568");
  EXPECT_NEAR(NumberAttribute(f25, "cy"), 96 + 178 * 0.75, 0.006);
  EXPECT_NEAR(NumberAttribute(f25, "cx"), 58 + 306 * std::log10(20.4568) / 3, 0.006);
  // F95 to F50 are zero: on the step at the left edge.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(NumberAttribute(points[i], "cx"), 58) << points[i];
  // The step: down the left edge from 1 to the probability of presence, across to the cutoff.
  const std::vector<Vertex> curve = PolylinePoints(ElementsOfClass(oil, "curve")[0]);
  ASSERT_GE(curve.size(), 3u);
  EXPECT_EQ(curve[0], Vertex(58, 96));
  EXPECT_NEAR(curve[1].first, 58, 1e-9);
  EXPECT_NEAR(curve[1].second, 96 + 178 * (1 - 0.42299), 0.006);
  EXPECT_NEAR(curve[2].first, 58 + 306 * std::log10(1.5) / 3, 0.006);
  EXPECT_EQ(curve[2].second, curve[1].second);
  // The mean's tick at 11.7126 on the axis.
  const std::string mean = ElementsOfClass(oil, "mean")[0];
  EXPECT_NEAR(NumberAttribute(mean, "x1"), 58 + 306 * std::log10(11.7126) / 3, 0.006);
  EXPECT_EQ(NumberAttribute(mean, "y1"), 96 + 178);
}

TEST(ExceedanceSvg, SmallQuantitiesTakeDecadesBelowOne) {
  // NGL from nonassociated gas: cutoff 0.05, tail up to 0.05 + exp(-0.545064 + 3 x 0.685033) = 4.58.
  const std::string ngl = PanelOf(Svg({Fixture("WORKED.AGG")}), "nglna");
  EXPECT_EQ(Attribute(ngl, "data-decades"), "-2,1");
  std::vector<std::string> ticks;
  for (const std::string& tick : ElementsOfClass(ngl, "xtick")) ticks.push_back(ElementText(tick));
  EXPECT_EQ(ticks, (std::vector<std::string>{"0.01", "0.1", "1", "10"}));
  EXPECT_NE(ngl.find(">10^6 BBL</text>"), std::string::npos);
  EXPECT_NE(PanelOf(Svg({Fixture("WORKED.AGG")}), "totalgas").find(">10^9 CF</text>"), std::string::npos);
}

TEST(ExceedanceSvg, OverlaysNameEachFileInItsOwnColour) {
  const std::string svg = Svg(TwoPlays);
  const std::vector<std::string> names = ElementsOfClass(svg, "legend-name");
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(ElementText(names[0]), "Sample Play");
  EXPECT_EQ(ElementText(names[1]), "NORTH SLOPE SANDSTONE");
  const std::vector<std::string> curves = ElementsOfClass(PanelOf(svg, "totalgas"), "curve");
  ASSERT_EQ(curves.size(), 2u);
  EXPECT_NE(Attribute(curves[0], "stroke"), Attribute(curves[1], "stroke"));
  // The panels come in the file's order of blocks.
  std::vector<std::string> order;
  for (const std::string& panel : ElementsOfClass(svg, "panel")) order.push_back(Attribute(panel, "data-commodity"));
  EXPECT_EQ(order, (std::vector<std::string>{"oil", "nagas", "adgas", "totalgas", "totalngl", "nglna", "nglad"}));
}

// A simulated curve beside the first file's oil: one more legend row
// (12 + 18 x 4 = 84, the plot from 114, 178 high), the curve dashed in the
// file's colour through its points: (10, 0.4) at x = 58 + 306 / 3 = 160,
// y = 114 + 178 x 0.6 = 220.8; (100, 0.1) at 262, 274.2.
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
  EXPECT_EQ(Attribute(simulated[0], "stroke"), Attribute(ElementsOfClass(oil, "curve")[0], "stroke"));
  EXPECT_FALSE(Attribute(simulated[0], "stroke-dasharray").empty());
  EXPECT_EQ(PolylinePoints(simulated[0]), (std::vector<Vertex>{{160, 220.8}, {262, 274.2}}));
  EXPECT_EQ(NumberAttribute(ElementsOfClass(oil, "fractile")[0], "cy"), 114 + 178 * 0.05);
  // Panels without a simulated curve draw none; the legend names it after its file.
  EXPECT_TRUE(ElementsOfClass(PanelOf(svg, "nagas"), "simulated").empty());
  const std::vector<std::string> legend = ElementsOfClass(svg, "legend-simulated");
  ASSERT_EQ(legend.size(), 1u);
  EXPECT_EQ(ElementText(legend[0]), "simulated (40 trials, seed 3)");
  EXPECT_EQ(ElementsOfClass(svg, "legend-name").size(), 2u);
  // No overlay, or none for the files given, draws the picture as without.
  options.Simulated = {std::nullopt};
  EXPECT_EQ(Svg(TwoPlays, options), Svg(TwoPlays));
  EXPECT_EQ(Svg(TwoPlays).find("simulated"), std::string::npos);
}

TEST(ExceedanceSvg, AbsentCommoditiesSaySoInTheirPanel) {
  TempFolder folder;
  // The worked example with its three NGL blocks all zero.
  std::string bytes = FixtureBytes("WORKED.AGG");
  std::size_t at = 0;
  for (int line = 0; line < 39; ++line) at = bytes.find("\r\n", at) + 2;
  bytes = bytes.substr(0, at);
  for (int line = 0; line < 27; ++line) bytes += " 0.00000000000000E+0000\r\n";
  folder.WriteFile("DRY.AGG", bytes);
  const std::string svg = Svg({folder.HostPath("DRY.AGG"), Fixture("WORKED.AGG")});
  const std::string ngl = PanelOf(svg, "totalngl");
  const std::vector<std::string> absent = ElementsOfClass(ngl, "absent");
  ASSERT_EQ(absent.size(), 1u);
  EXPECT_EQ(ElementText(absent[0]), "Sample Play: not present");
  const std::vector<std::string> curves = ElementsOfClass(ngl, "curve");
  ASSERT_EQ(curves.size(), 1u);
  EXPECT_EQ(Attribute(curves[0], "data-file"), "1");
  EXPECT_TRUE(ElementsOfClass(PanelOf(svg, "oil"), "absent").empty());
}

TEST(ExceedanceSvg, CommoditySubsetInTheGivenOrder) {
  std::vector<Commodity> chosen;
  EXPECT_TRUE(ParseCommodityNames("TotalGas,oil", chosen));
  EXPECT_EQ(chosen, (std::vector<Commodity>{TotalGas, Oil}));
  for (const char* bad : {"", "oil,", "oil,,nagas", "gas"}) {
    std::vector<Commodity> kept = {NglAd};
    EXPECT_FALSE(ParseCommodityNames(bad, kept)) << bad;
    EXPECT_EQ(kept, std::vector<Commodity>{NglAd});
  }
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
  EXPECT_NE(svg.find(" width=\"760.00\" height=\"1066.00\""), std::string::npos);
  for (const char* foreign : {"<script", "href", "@font-face", "url(", "<image"})
    EXPECT_EQ(svg.find(foreign), std::string::npos) << foreign;
  EXPECT_NE(svg.find(">Total gas</text>"), std::string::npos);
}

}  // namespace
