// The picture of what drives a play: its texts apart and inside, the bars
// from the play's mean to each setting's on the axis the ticks give, the
// inputs by the larger change, the variance's parts as one bar, the refused
// settings named, an absent commodity said so.
#include "pictures/tornado_svg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "pictures/svg_reading.h"
#include "support/test_support.h"
#include "support/text_lines.h"
#include "tool/input_files.h"

namespace {

using LineChanges = std::vector<std::pair<int, std::string>>;  // line number (from 1), new text

// A fixture play with lines changed, assessed and its sensitivity found.
PlaySensitivity SensitivityOf(const std::string& fixture, const LineChanges& changes = {}) {
  std::vector<std::string> lines = SplitCrLf(FixtureBytes(fixture));
  for (const auto& [line, text] : changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  TempFolder folder;
  folder.WriteFile("PLAY.DAT", CrLfLines(lines));
  PlaySensitivity sensitivity;
  const ProgramEnd end = RunUntilEnd([&] {
    AssessedPlay assessed;
    AssessPlayFile(folder.HostPath("PLAY.DAT"), 'N', assessed);
    AssessSensitivity(assessed.Entered, assessed.Play, assessed.Results, sensitivity);
  });
  EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
  return sensitivity;
}

std::string Svg(const std::vector<PlaySensitivity>& plays, const std::vector<Commodity>& commodities = {}) {
  std::ostringstream out;
  WriteTornadoSvg(plays, commodities, out);
  return out.str();
}

// Subplay 10 % (its step down reaches 0), oil sizes from 1, 1 with a cutoff
// of 0.9 (at 0.8 times the sizes, or 1.25 times the cutoff, between two equal
// sizes), counts up to 30000 (at 1.25 times beyond 16 bits).
const LineChanges Refusing = {{44, "10"},    {14, "1"},     {15, "1"},     {16, "2"},     {17, "4"},     {18, "8"},
                              {19, "16"},    {20, "32"},    {45, "0.9"},   {34, "10000"}, {35, "12000"}, {36, "15000"},
                              {37, "20000"}, {38, "22000"}, {39, "26000"}, {40, "30000"}};

struct PictureCase {
  const char* name;
  std::vector<PlaySensitivity> (*plays)();
  std::vector<Commodity> commodities;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class TornadoSvgOf : public testing::TestWithParam<PictureCase> {};

// No two texts overlap, none leaves the picture, none lies across a frame:
// their boxes from their positions and font sizes at the least room their
// characters take.
TEST_P(TornadoSvgOf, TextsStandApartInsideThePicture) {
  const std::string svg = Svg(GetParam().plays(), GetParam().commodities);
  const std::string root = svg.substr(svg.find("<svg"), 300);
  const Box picture{0, 0, NumberAttribute(root, "width"), NumberAttribute(root, "height"), ""};
  const std::vector<Box> texts = TextBoxes(svg);
  const std::vector<Box> frames = FrameBoxes(svg);
  EXPECT_GT(texts.size(), 50u);
  EXPECT_FALSE(frames.empty());
  EXPECT_EQ(TextsOutOfPlace(texts, picture, frames), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Plays, TornadoSvgOf,
    testing::Values(PictureCase{"worked", [] { return std::vector{SensitivityOf("WORKED.DAT")}; }, {}},
                    PictureCase{"newplay", [] { return std::vector{SensitivityOf("NEWPLAY.DAT")}; }, {}},
                    PictureCase{"refusing", [] { return std::vector{SensitivityOf("WORKED.DAT", Refusing)}; }, {}},
                    PictureCase{"gas_only",
                                [] {
                                  return std::vector{SensitivityOf("WORKED.DAT", {{13, "1"}})};
                                },
                                {}},
                    PictureCase{"two_plays_oil_and_total_gas",
                                [] {
                                  return std::vector{SensitivityOf("WORKED.DAT"), SensitivityOf("NEWPLAY.DAT")};
                                },
                                {Oil, TotalGas}}),
    [](const testing::TestParamInfo<PictureCase>& param) { return std::string(param.param.name); });

double Close(double a, double b) { return std::abs(a - b); }

// The worked example's oil panel: the ticks lie on one straight line of
// means, the line of the play as entered at its mean 11.7126 on it, every
// bar from that line to its setting's mean on it; the source probability at
// 0.8 and 1 gives 8/9 and 10/9 of the mean (10.4112, 13.0140); the rows
// stand by the larger change, their longest bars shortening down the panel.
TEST(TornadoSvg, BarsRunFromThePlaysMeanToEachSettingsMean) {
  const std::string panel = PanelOf(Svg({SensitivityOf("WORKED.DAT")}), "oil");
  ASSERT_FALSE(panel.empty());
  const std::vector<std::string> ticks = ElementsOfClass(panel, "tn-tick");
  ASSERT_GE(ticks.size(), 3u);
  const double x0 = NumberAttribute(ticks.front(), "x"), v0 = std::stod(ElementText(ticks.front()));
  const double x1 = NumberAttribute(ticks.back(), "x"), v1 = std::stod(ElementText(ticks.back()));
  auto xOf = [&](double v) { return x0 + (v - v0) * (x1 - x0) / (v1 - v0); };
  for (const std::string& tick : ticks)
    EXPECT_LE(Close(NumberAttribute(tick, "x"), xOf(std::stod(ElementText(tick)))), 0.1) << tick;

  const std::vector<std::string> base = ElementsOfClass(panel, "tn-base");
  ASSERT_EQ(base.size(), 1u);
  const double baseX = PathStart(base[0]).first;
  EXPECT_LE(Close(baseX, xOf(11.7126)), 0.1);

  std::map<std::string, std::map<std::string, double>> values;  // input, setting: mean
  std::map<double, double> longestByRow;                        // a row's top: its longest bar
  const std::vector<std::string> bars = ElementsOfClass(panel, "bar");
  EXPECT_GE(bars.size(), 20u);
  for (const std::string& bar : bars) {
    const double left = NumberAttribute(bar, "x"), width = NumberAttribute(bar, "width");
    const double value = NumberAttribute(bar, "data-value");
    const double end = value < 11.7126 ? left : left + width, start = value < 11.7126 ? left + width : left;
    EXPECT_LE(Close(start, baseX), 0.1) << bar;
    EXPECT_LE(Close(end, xOf(value)), 0.15) << bar;
    values[Attribute(bar, "data-input")][Attribute(bar, "data-setting")] = value;
    const double top = std::round(NumberAttribute(bar, "y") / 16);
    longestByRow[top] = std::max(longestByRow[top], width);
  }
  EXPECT_NEAR(values["ProbSource"]["low"], 10.4112, 5e-5);
  EXPECT_NEAR(values["ProbSource"]["high"], 13.0140, 5e-5);
  double previous = 1e9;
  for (const auto& [row, longest] : longestByRow) {
    EXPECT_LE(longest, previous + 0.2) << "row " << row;
    previous = longest;
  }
  // Bars of both settings, coloured apart.
  EXPECT_EQ(ElementsOfClass(panel, "tn-blo").size(), ElementsOfClass(panel, "tn-bhi").size());
}

// 56.3793, 38.6715, 40.6806 and 180.373 of 316.104 (the worked example's oil
// by hand): the bar across the picture's 736 pixels in those parts, each
// named with its share in the key.
TEST(TornadoSvg, VarianceIsOneBarInItsFourParts) {
  const std::string panel = PanelOf(Svg({SensitivityOf("WORKED.DAT")}), "oil");
  const std::vector<std::string> parts = ElementsOfClass(panel, "share");
  ASSERT_EQ(parts.size(), 4u);
  const double expected[] = {56.3793, 38.6715, 40.6806, 180.373};
  double x = 12;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    EXPECT_NEAR(NumberAttribute(parts[i], "data-value"), expected[i], 1e-3 * expected[i]);
    EXPECT_LE(Close(NumberAttribute(parts[i], "x"), x), 0.1);
    EXPECT_LE(Close(NumberAttribute(parts[i], "width"), 736 * expected[i] / 316.104), 0.1);
    x += 736 * expected[i] / 316.104;
  }
  EXPECT_LE(Close(x, 748), 0.1);
  std::vector<std::string> keys;
  for (const std::string& key : ElementsOfClass(panel, "tn-key")) keys.push_back(ElementText(key));
  EXPECT_EQ(keys,
            (std::vector<std::string>{"sizes 17.8 %", "number 12.2 %", "kind and cutoff 12.9 %", "play risk 57.1 %"}));
}

TEST(TornadoSvg, RefusedSettingsAreNamedWithTheirMessages) {
  const std::string svg = Svg({SensitivityOf("WORKED.DAT", Refusing)});
  // Four settings are refused: each panel writes "refused" where their values would stand.
  for (const char* k : {"oil", "nagas", "totalngl"}) {
    std::size_t refused = 0;
    for (const std::string& value : ElementsOfClass(PanelOf(svg, k), "tn-val"))
      refused += ElementText(value) == "refused";
    EXPECT_EQ(refused, 4u) << k;
  }
  std::vector<std::string> notes;  // their texts, the quotes' markup read back
  for (const std::string& note : ElementsOfClass(svg, "refusal"))
    notes.push_back(std::regex_replace(ElementText(note), std::regex("&quot;"), "\""));
  EXPECT_EQ(notes,
            (std::vector<std::string>{"Per cent of resource in subplay, low setting 0: Illegal subplay % : \"0\"",
                                      "Oil cutoff, high setting 1.125: Two equal Fractiles in Pcutoff",
                                      "Oil accumulation sizes, low setting \xC3\x97"
                                      "0.8: Two equal Fractiles in Pcutoff",
                                      "Number of accumulations, high setting \xC3\x97"
                                      "1.25: Illegal cond. number of accum. : \"37500\""}));
}

// Without oil (every accumulation gas) its panel says so and has no parts;
// its tornado still shows the settings that bring oil in (the probability
// of gas at 0.9).
TEST(TornadoSvg, AnAbsentCommoditySaysSo) {
  const std::string panel = PanelOf(Svg({SensitivityOf("WORKED.DAT", {{13, "1"}})}), "oil");
  EXPECT_TRUE(ElementsOfClass(panel, "share").empty());
  const std::vector<std::string> absent = ElementsOfClass(panel, "absent");
  ASSERT_EQ(absent.size(), 1u);
  EXPECT_EQ(ElementText(absent[0]), "Not present in the play as entered: no variance to part.");
  bool gasBar = false;
  for (const std::string& bar : ElementsOfClass(panel, "bar"))
    gasBar = gasBar || (Attribute(bar, "data-input") == "ProbGas" && NumberAttribute(bar, "width") > 10);
  EXPECT_TRUE(gasBar);
}

TEST(TornadoSvg, PrintReadyAndDeterministic) {
  const std::vector<PlaySensitivity> plays = {SensitivityOf("WORKED.DAT")};
  const std::string svg = Svg(plays);
  EXPECT_EQ(svg, Svg(plays));
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  for (const char* foreign : {"<script", "href", "@font-face", "url(", "<image"})
    EXPECT_EQ(svg.find(foreign), std::string::npos) << foreign;
  EXPECT_EQ(ElementsOfClass(svg, "panel").size(), 7u);
  for (const char* title : {"Oil (10", "Total NGL (10"}) EXPECT_NE(svg.find(title), std::string::npos) << title;
}

}  // namespace
