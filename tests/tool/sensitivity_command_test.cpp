// zirkatool sensitivity: the tornado's figures against the assessments of
// the modified play files, written here and assessed by zirkatool assess;
// the refusals with the messages that assess gives; the worked example's
// variance in its parts by hand; the CSV and the SVG; the report's part.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "support/text_lines.h"
#include "tool/json_fields.h"
#include "tool/tool_runs.h"

namespace {

// Seven lines from the first, the values of a row of fractiles.
LineChanges Row(int first, const std::vector<std::string>& values) {
  LineChanges changes;
  for (std::size_t i = 0; i < values.size(); ++i) changes.emplace_back(first + static_cast<int>(i), values[i]);
  return changes;
}

// An input of the worked example at its two settings, as a user types them
// into the play data file: the probabilities 0.1 down and up (migration and
// facies stay at 1), the subplay 10 points, the rest times 0.8 and 1.25, the
// counts 2, 4, ... 14 rounded (1.6 3.2 4.8 6.4 8 9.6 11.2 and 2.5 5 7.5 10
// 12.5 15 17.5, halves up).
struct InputSettings {
  std::string input;
  LineChanges low, high;
};

const std::vector<InputSettings> WorkedSettings = {
    {"prob_hydrocarbon_source", {{8, "0.8"}}, {{8, "1"}}},
    {"prob_timing", {{9, "0.7"}}, {{9, "0.9"}}},
    {"prob_migration", {{10, "0.9"}}, {{10, "1"}}},
    {"prob_reservoir_facies", {{11, "0.9"}}, {{11, "1"}}},
    {"prob_accumulation", {{12, "0.5"}}, {{12, "0.7"}}},
    {"prob_gas", {{13, "0.3"}}, {{13, "0.5"}}},
    {"gas_oil_ratio", {{41, "800"}}, {{41, "1250"}}},
    {"nglna_ratio", {{42, "16"}}, {{42, "25"}}},
    {"nglad_ratio", {{43, "32"}}, {{43, "50"}}},
    {"subplay_percent", {{44, "40"}}, {{44, "60"}}},
    {"oil_cutoff", {{45, "2.4"}}, {{45, "3.75"}}},
    {"gas_cutoff", {{46, "4"}}, {{46, "6.25"}}},
    {"oil_size", Row(14, {"0.8", "1.6", "3.2", "6.4", "12.8", "25.6", "51.2"}),
     Row(14, {"1.25", "2.5", "5", "10", "20", "40", "80"})},
    {"gas_size", Row(21, {"1.6", "3.2", "6.4", "12.8", "25.6", "51.2", "102.4"}),
     Row(21, {"2.5", "5", "10", "20", "40", "80", "160"})},
    {"count", Row(34, {"2", "3", "5", "6", "8", "10", "11"}), Row(34, {"3", "5", "8", "10", "13", "15", "18"})},
};

// The pages' date fixed: 2026-03-05 09:05:07 UTC.
class SensitivityCommand : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1772701507", 1); }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
  TempFolder folder;

  // The worked example with the lines changed, written under the name.
  std::string WriteWorked(const std::string& name, const LineChanges& changes) {
    folder.WriteFile(name, WithLines(FixtureBytes("WORKED.DAT"), changes));
    return folder.HostPath(name);
  }

  nlohmann::json Json(const std::vector<std::string>& args) {
    const ToolRun run = Zirkatool(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return nlohmann::json::parse(run.out);
  }
};

// A commodity's object in a list of them, by its key.
const nlohmann::json& CommodityOf(const nlohmann::json& commodities, const nlohmann::json& key) {
  for (const nlohmann::json& commodity : commodities)
    if (commodity["commodity"] == key) return commodity;
  static const nlohmann::json none;
  ADD_FAILURE() << "no commodity " << key;
  return none;
}

// The tornado of a commodity: its bars by input.
const nlohmann::json& BarOf(const nlohmann::json& commodity, const std::string& input) {
  for (const nlohmann::json& bar : commodity["tornado"])
    if (bar["input"] == input) return bar;
  static const nlohmann::json none;
  ADD_FAILURE() << "no bar for " << input;
  return none;
}

TEST_F(SensitivityCommand, TornadoFiguresAreThoseOfTheModifiedPlayFilesAssessed) {
  const std::string worked = WriteWorked("WORKED.DAT", {});
  const nlohmann::json sensitivity = Json({"sensitivity", worked, "--format", "json"}).at(0);
  std::vector<std::string> files;
  for (const InputSettings& s : WorkedSettings) {
    files.push_back(WriteWorked(s.input + "-LOW.DAT", s.low));
    files.push_back(WriteWorked(s.input + "-HIGH.DAT", s.high));
  }
  std::vector<std::string> assess = {"assess", "--json", "--jobs", "2"};
  assess.insert(assess.end(), files.begin(), files.end());
  const nlohmann::json assessed = Json(assess);
  ASSERT_EQ(assessed.size(), files.size());
  const nlohmann::json& commodities = sensitivity["commodities"];
  ASSERT_EQ(commodities.size(), 7u);
  for (std::size_t i = 0; i < files.size(); ++i) {
    ASSERT_EQ(assessed[i]["status"], "assessed") << files[i];
    const std::string& input = WorkedSettings[i / 2].input;
    const char* setting = i % 2 == 0 ? "low" : "high";
    for (const nlohmann::json& commodity : commodities) {
      const nlohmann::json& result = CommodityOf(assessed[i]["commodities"], commodity["commodity"]);
      const nlohmann::json& figures = BarOf(commodity, input)[setting];
      const std::string what = input + " " + setting + " " + commodity["commodity"].get<std::string>();
      EXPECT_EQ(figures["mean"].get<double>(), result["uncond_play_mean"].get<double>()) << what;
      EXPECT_EQ(figures["f95"].get<double>(), result["uncond_fractiles"]["f95"].get<double>()) << what;
      EXPECT_EQ(figures["f05"].get<double>(), result["uncond_fractiles"]["f05"].get<double>()) << what;
    }
  }
  // The settings the output states are those written into the files.
  for (const nlohmann::json& stated : sensitivity["settings"]) {
    const std::string input = stated["input"];
    for (const InputSettings& s : WorkedSettings) {
      if (s.input != input) continue;
      ASSERT_EQ(stated["low"].size(), s.low.size()) << input;
      // One value as a number, a row's seven labelled F100 to F0.
      auto value = [&](const char* setting, std::size_t j) {
        const nlohmann::json& values = stated[setting];
        return (s.low.size() == 1 ? values : values.at(std::string(SevenFractileKeys[j]))).get<double>();
      };
      for (std::size_t j = 0; j < s.low.size(); ++j) {
        EXPECT_EQ(value("low", j), std::stod(s.low[j].second)) << input;
        EXPECT_EQ(value("high", j), std::stod(s.high[j].second)) << input;
      }
    }
  }
}

// A play whose tornado meets each kind of refusal: a subplay of 10 % stepped
// down to 0; oil sizes from 1, 1 with a cutoff of 0.9, which at 0.8 times the
// sizes or 1.25 times the cutoff lies between the sizes, two of them equal;
// counts up to 30000, which at 1.25 times leave 16 bits.
const LineChanges RefusingPlay = {
    {44, "10"},    {14, "1"},     {15, "1"},     {16, "2"},     {17, "4"},     {18, "8"},
    {19, "16"},    {20, "32"},    {45, "0.9"},   {34, "10000"}, {35, "12000"}, {36, "15000"},
    {37, "20000"}, {38, "22000"}, {39, "26000"}, {40, "30000"},
};

struct RefusedSetting {
  std::string input, setting;
  LineChanges changes;  // the setting in the file, beside the refusing play's changes
};

TEST_F(SensitivityCommand, RefusalsAreShownWithTheMessagesThatAssessGives) {
  const std::string play = WriteWorked("REFUSING.DAT", RefusingPlay);
  const std::vector<RefusedSetting> refused = {
      {"subplay_percent", "low", {{44, "0"}}},
      {"oil_size", "low", Row(14, {"0.8", "0.8", "1.6", "3.2", "6.4", "12.8", "25.6"})},
      {"oil_cutoff", "high", {{45, "1.125"}}},
      {"count", "high", Row(34, {"12500", "15000", "18750", "25000", "27500", "32500", "37500"})},
  };
  const nlohmann::json sensitivity = Json({"sensitivity", play, "--format", "json"}).at(0);
  for (const RefusedSetting& r : refused) {
    LineChanges changes = RefusingPlay;
    changes.insert(changes.end(), r.changes.begin(), r.changes.end());
    const std::string file = WriteWorked(r.input + ".DAT", changes);
    const ToolRun assess = Zirkatool({"assess", "--json", file});
    EXPECT_EQ(assess.code, 1) << r.input;
    const nlohmann::json assessed = nlohmann::json::parse(assess.out).at(0);
    EXPECT_EQ(assessed["status"], "refused") << r.input;
    for (const nlohmann::json& commodity : sensitivity["commodities"])
      EXPECT_EQ(BarOf(commodity, r.input)[r.setting]["refused"], assessed["message"]) << r.input;
  }
  EXPECT_EQ(sensitivity["commodities"][0]["tornado"].size(), 15u);

  const ToolRun text = Zirkatool({"sensitivity", play, "--commodity", "oil"});
  EXPECT_EQ(text.code, 0) << text.err;
  const std::string counts = "  Number of accumulations at 12500 15000 18750 25000 27500 32500 37500: ";
  for (const std::string& line : {std::string("\nRefused settings:\n"),
                                  std::string("  Per cent of resource in subplay at 0: Illegal subplay % : \"0\"\n"),
                                  std::string("  Oil accumulation sizes at x 0.8: Two equal Fractiles in Pcutoff\n"),
                                  std::string("  Oil cutoff at 1.125: Two equal Fractiles in Pcutoff\n"),
                                  counts + "Illegal cond. number of accum. : \"37500\"\n"})
    EXPECT_NE(text.out.find(line), std::string::npos) << line << text.out;
  EXPECT_NE(text.out.find("    refused"), std::string::npos);
}

// The worked example's oil: a = 0.72 x 0.6 = 0.432; the size above the
// cutoff (sizes and cutoff halved by the subplay) has M = 14.176471 / 2 =
// 7.0882353 and V = 136.478662 / 4 = 34.1196655; P = 0.6 x 0.85 = 0.51,
// MeanN = 7.5, VarN = 6.85, NumMean = 3.825, C = 3.825 M = 27.1125:
//   sizes   0.432 x 3.825 x 34.1196655           =  56.3793
//   number  0.432 x M^2 x 0.51^2 x 6.85          =  38.6715
//   kind    0.432 x M^2 x 0.51 x 0.49 x 7.5      =  40.6806
//   risk    0.432 x 0.568 x 27.1125^2            = 180.373
// in all 316.104 = 17.7793^2, the report's standard deviation.
TEST_F(SensitivityCommand, WorkedExampleVarianceInItsPartsByHand) {
  const ToolRun run = Zirkatool({"sensitivity", WriteWorked("WORKED.DAT", {}), "--commodity", "oil"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const char* line :
       {"Oil (10^6 BBL): unconditional mean 11.7126, F95 0.00000, F05 46.2150\n",
        "  The variance 316.104 in four parts:\n",
        "    Accumulation sizes                                     56.3793   17.8 %\n",
        "    Number of accumulations                                38.6715   12.2 %\n",
        "    Which are of the commodity and above its cutoff        40.6806   12.9 %\n",
        "    Play risk                                              180.373   57.1 %\n",
        "  Hydrocarbon source probability      0.9                   0.8                   1\n",
        "  Oil accumulation sizes              1 2 4 8 16 32 64      x 0.8                 x 1.25\n",
        "  Number of accumulations             2 4 6 8 10 12 14      2 3 5 6 8 10 11       3 5 8 10 13 15 18\n"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  // The source probability scales every unconditional mean: 11.7126 x 8/9 = 10.4112, x 10/9 = 13.0140.
  EXPECT_NE(run.out.find("Hydrocarbon source probability          10.4112    13.0140"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Nonassociated gas"), std::string::npos);
}

TEST_F(SensitivityCommand, CsvHoldsThePartsAndTheTornadoOfEveryCommodity) {
  const ToolRun run = Zirkatool({"sensitivity", WriteWorked("WORKED.DAT", {}), "--format", "csv"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> rows = SplitCrLf(run.out);
  ASSERT_EQ(rows.size(), 1u + 7 * (4 + 15));
  EXPECT_EQ(rows[0],
            "file,play,commodity,units,part,rank,input,name,entered,low_setting,high_setting,entered_mean,low_mean,"
            "high_mean,entered_f95,low_f95,high_f95,entered_f05,low_f05,high_f05,low_refused,high_refused,variance,"
            "share");
  const std::string& kind = rows[3];  // oil's third part
  EXPECT_NE(kind.find(",Sample Play,oil,10^6 BBL,share,,accum_kind,Which are of the commodity and above its cutoff,"),
            std::string::npos)
      << kind;
  // 40.6806 of 316.104: a share of 0.128694.
  const std::string share = kind.substr(kind.rfind(',') + 1);
  EXPECT_NEAR(std::stod(share), 40.6806 / 316.104, 1e-6);
  const std::string& tornado = rows[5];  // oil's first input
  EXPECT_NE(tornado.find(",oil,10^6 BBL,tornado,1,count,Number of accumulations,"), std::string::npos) << tornado;
  std::size_t tornadoRows = 0;
  for (const std::string& row : rows) tornadoRows += row.find(",tornado,") != std::string::npos;
  EXPECT_EQ(tornadoRows, 7u * 15);
}

TEST_F(SensitivityCommand, PictureIsWrittenWholeOrNotAtAll) {
  const std::string worked = WriteWorked("WORKED.DAT", {});
  const ToolRun drawn = Zirkatool({"sensitivity", worked, "-o", folder.HostPath("tornado.svg")});
  EXPECT_EQ(drawn.code, 0) << drawn.err;
  const std::string svg = folder.ReadFile("tornado.svg");
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  EXPECT_NE(svg.find("What drives Sample Play"), std::string::npos);

  // A play refused by its checks: reported, the other play's text printed, no picture.
  const std::string bad = WriteWorked("BAD.DAT", {{8, "1.5"}});
  const ToolRun refused = Zirkatool({"sensitivity", worked, bad, "-o", folder.HostPath("none.svg")});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err, "zirkatool: " + bad + ": Illegal source probability \"1.5\"\n");
  EXPECT_NE(refused.out.find("WHAT DRIVES Sample Play"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.HostPath("none.svg")));
}

TEST_F(SensitivityCommand, UsageErrors) {
  const std::string worked = WriteWorked("WORKED.DAT", {});
  EXPECT_EQ(Zirkatool({"sensitivity", worked, "--commodity", "coal"}).code, 2);
  EXPECT_EQ(Zirkatool({"sensitivity", worked, "--format", "xml"}).code, 2);
  EXPECT_EQ(Zirkatool({"sensitivity"}).code, 2);
  // A picture named as one of its plays (a play data file may be named PLAY1,
  // or anything) would put an SVG in the play's place: refused, the play kept.
  const std::string play1 = WriteWorked("PLAY1", {});
  const ToolRun over = Zirkatool({"sensitivity", play1, "-o", play1});
  EXPECT_EQ(over.code, 2);
  EXPECT_EQ(over.err, "zirkatool sensitivity: " + play1 + " is one of the play data files\n");
  EXPECT_EQ(folder.ReadFile("PLAY1"), folder.ReadFile("WORKED.DAT"));
}

TEST_F(SensitivityCommand, ReportHoldsWhatDrivesEachPlay) {
  const std::string worked = WriteWorked("WORKED.DAT", {});
  ASSERT_EQ(Zirkatool({"report", worked, "-o", folder.HostPath("plain.html")}).code, 0);
  EXPECT_EQ(folder.ReadFile("plain.html").find("What drives"), std::string::npos);
  ASSERT_EQ(Zirkatool({"report", worked, "--sensitivity", "-o", folder.HostPath("page.html")}).code, 0);
  const std::string page = folder.ReadFile("page.html");
  for (const char* part :
       {"<h3>What drives this play</h3>", "<td>316.104</td><td>56.3793 (17.8 %)</td>",
        "<th scope=\"row\">Number of accumulations</th><td>2 4 6 8 10 12 14</td><td>2 3 5 6 8 10 11</td><td>3 5 8 10 "
        "13 15 18</td>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"tornado\""})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  // The page without the part is the page as it was.
  EXPECT_EQ(page.substr(0, page.find("<h3>What drives")),
            folder.ReadFile("plain.html").substr(0, folder.ReadFile("plain.html").find("</section>")));
}

}  // namespace
