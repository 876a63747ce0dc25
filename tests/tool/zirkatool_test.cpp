// zirkatool against the console programs: the same files from the same
// answers, the batch with a refused play, parallel jobs, exit codes, usage
// errors and SOURCE_DATE_EPOCH.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "aggregation/entry/aggregation_limits.h"
#include "aggregation/entry/aggregation_run.h"
#include "common/fields/program_handler.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "montecarlo/play_simulation.h"
#include "pictures/svg_reading.h"
#include "play/engine/assessment.h"
#include "play/engine/play_input.h"
#include "play/entry/assessment_run.h"
#include "play/entry/play_limits.h"
#include "support/test_console.h"
#include "support/test_support.h"
#include "tool/zirkatool_run.h"

namespace {

// The play program's "A" on the worked example with the answers given; the
// two outputs it wrote, which are then removed.
std::pair<std::string, std::string> InteractiveAssessment(const TempFolder& folder, const std::string& keys) {
  TestConsole console;
  console.Type(keys);
  const ProgramEnd end = RunProgram(PlayLimits, [] { RunAssessment(InFolderAsTyped("WORKED.DAT")); });
  EXPECT_EQ(end.kind, EndKind::Normal);
  std::pair<std::string, std::string> files{folder.ReadFile("WORKED.LIS"), folder.ReadFile("WORKED.AGG")};
  std::filesystem::remove(folder.HostPath("WORKED.LIS"));
  std::filesystem::remove(folder.HostPath("WORKED.AGG"));
  return files;
}

TEST_F(ZirkatoolTest, AssessWritesWhatThePlayProgramWritesForTheSameAnswers) {
  struct Case {
    std::string keys;
    std::vector<std::string> options;
  } cases[] = {
      {"YWX-1\r0", {"--count-fractiles", "--run", "WX-1"}},
      {"N\r0", {}},
  };
  for (const Case& c : cases) {
    folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
    const auto interactive = InteractiveAssessment(folder, c.keys);
    std::vector<std::string> args = {"assess", "WORKED.DAT"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ToolRun run = Zirkatool(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(folder.ReadFile("WORKED.LIS"), interactive.first) << c.keys;
    EXPECT_EQ(folder.ReadFile("WORKED.AGG"), interactive.second) << c.keys;
  }
  // With the Y answer both are the golden files, the report named by the folder's DOS name.
  std::string golden = FixtureBytes("WORKED.LIS");
  golden.replace(golden.find("C:\\WORK\\WORKED.LIS"), 18, InFolderAsTyped("WORKED.LIS"));
  Zirkatool({"assess", "WORKED.DAT", "--count-fractiles", "--run", "WX-1"});
  EXPECT_EQ(folder.ReadFile("WORKED.LIS"), golden);
  EXPECT_EQ(folder.ReadFile("WORKED.AGG"), FixtureBytes("WORKED.AGG"));
}

TEST_F(ZirkatoolTest, AggregateWritesWhatTheAggregationProgramWrites) {
  WriteBasin(folder);
  TestConsole console;
  console.Type("91-7\r0");
  const ProgramEnd end = RunProgram(AggregationLimits, [] { RunAggregation(InFolderAsTyped("BASIN.CTL")); });
  ASSERT_EQ(end.kind, EndKind::Normal);
  const std::string agl = folder.ReadFile("BASIN.AGL"), agg = folder.ReadFile("BASIN.AGG");
  std::string golden = FixtureBytes("aggregation/BASIN.AGL");
  golden.replace(golden.find("BASIN.AGL"), 9, InFolderAsTyped("BASIN.AGL"));
  EXPECT_EQ(agl, golden);
  EXPECT_EQ(agg, FixtureBytes("aggregation/BASIN.AGG"));
  const std::vector<std::vector<std::string>> commands = {
      {"aggregate", "BASIN.CTL", "--run", "91-7"},
      {"aggregate", "--dependency", "0.5", "--project", "BASIN STUDY 1991", "--name", "NORTH AND SOUTH PLAYS", "-o",
       "BASIN", "NORTH.AGG", "SOUTH.AGG", "--run", "91-7"},
  };
  for (const std::vector<std::string>& command : commands) {
    std::filesystem::remove(folder.HostPath("BASIN.AGL"));
    std::filesystem::remove(folder.HostPath("BASIN.AGG"));
    const ToolRun run = Zirkatool(command);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(folder.ReadFile("BASIN.AGL"), agl) << command[1];
    EXPECT_EQ(folder.ReadFile("BASIN.AGG"), agg) << command[1];
  }
}

// NORTH.DAT and NORTH.V2.DAT in one batch, then D0.CTL and D0.5.CTL: each
// input writes outputs of its own, cut at the last "." of its name, so no two
// share them and none is written over.
TEST_F(ZirkatoolTest, TwoDottedNamesKeepBothSetsOfOutputs) {
  folder.WriteFile("NORTH.DAT", FixtureBytes("WORKED.DAT"));
  std::string v2 = FixtureBytes("WORKED.DAT");
  v2.replace(v2.find("\r\n0.4\r\n"), 7, "\r\n0.3\r\n");  // line 13, another gas probability
  folder.WriteFile("NORTH.V2.DAT", v2);
  const ToolRun assess = Zirkatool({"assess", "NORTH.DAT", "NORTH.V2.DAT", "--count-fractiles", "--run", "WX-1"});
  EXPECT_EQ(assess.code, 0) << assess.err;
  EXPECT_EQ(assess.err, "");
  std::string golden = FixtureBytes("WORKED.LIS");
  golden.replace(golden.find("C:\\WORK\\WORKED.LIS"), 18, InFolder("NORTH.LIS"));
  EXPECT_EQ(folder.ReadFile("NORTH.LIS"), golden);
  EXPECT_EQ(folder.ReadFile("NORTH.AGG"), FixtureBytes("WORKED.AGG"));
  const std::string v2Report = folder.ReadFile("NORTH.V2.LIS");
  EXPECT_NE(v2Report.find(InFolder("NORTH.V2.LIS")), std::string::npos);
  EXPECT_NE(folder.ReadFile("NORTH.V2.AGG"), FixtureBytes("WORKED.AGG"));

  WriteBasin(folder);
  for (const char* dependency : {"0", "0.5"}) {
    folder.WriteFile(
        "D" + std::string(dependency) + ".CTL",
        ControlFileText("BASIN STUDY 1991", "NORTH AND SOUTH PLAYS", dependency, {"NORTH.AGG", "SOUTH.AGG"}));
  }
  const ToolRun first = Zirkatool({"aggregate", "D0.CTL", "--run", "91-7"});
  EXPECT_EQ(first.code, 0) << first.err;
  const std::string firstData = folder.ReadFile("D0.AGG"), firstReport = folder.ReadFile("D0.AGL");
  const ToolRun second = Zirkatool({"aggregate", "D0.5.CTL", "--run", "91-7"});
  EXPECT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(folder.ReadFile("D0.AGG"), firstData);
  EXPECT_EQ(folder.ReadFile("D0.AGL"), firstReport);
  EXPECT_NE(firstData, FixtureBytes("aggregation/BASIN.AGG"));  // dependency 0, not the golden 0.5
  EXPECT_EQ(folder.ReadFile("D0.5.AGG"), FixtureBytes("aggregation/BASIN.AGG"));
  golden = FixtureBytes("aggregation/BASIN.AGL");
  golden.replace(golden.find("BASIN.AGL"), 9, InFolder("D0.5.AGL"));
  EXPECT_EQ(folder.ReadFile("D0.5.AGL"), golden);
}

// Four plays, one refused by its checks: the others are written, the refusal
// is told with its file, line and the message as the play program shows it.
TEST_F(ZirkatoolTest, ABatchGoesOnPastARefusedPlay) {
  const std::string worked = FixtureBytes("WORKED.DAT");
  std::string refused = worked;
  const std::size_t line8 = [&] {
    std::size_t at = 0;
    for (int line = 1; line < 8; ++line) at = refused.find("\r\n", at) + 2;
    return at;
  }();
  refused.replace(line8, refused.find("\r\n", line8) - line8, "1.5");
  folder.WriteFile("A.DAT", worked);
  folder.WriteFile("B.DAT", refused);
  folder.WriteFile("C.DAT", worked);
  folder.WriteFile("D.DAT", worked);
  const ToolRun run = Zirkatool({"assess", "A.DAT", "B.DAT", "C.DAT", "D.DAT", "--jobs", "3"});
  // One refused play makes the exit code 1, although the other three are written.
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "zirkatool: B.DAT:8: Illegal source probability \"1.5\"\n");
  for (const char* done : {"A", "C", "D"}) {
    // Lengths are compared and not bytes: the golden WORKED.AGG belongs to a run with
    // --count-fractiles, which this batch leaves out. A missing file reads as zero bytes and fails
    // here.
    EXPECT_EQ(folder.ReadFile(std::string(done) + ".AGG").size(), FixtureBytes("WORKED.AGG").size()) << done;
  }
  EXPECT_EQ(folder.ReadFile("B.LIS"), "");
  EXPECT_EQ(folder.ReadFile("B.AGG"), "");
}

// --json lists every play in the order given: the assessed one with its
// inputs and results (the worked example's report: oil's unconditional mean
// 11.7126, no count fractiles without the Y answer), the refused one with its
// message and line, the one that cannot be read with its failure.
TEST_F(ZirkatoolTest, AssessJsonListsEveryPlayInTheOrderGiven) {
  std::string refused = FixtureBytes("WORKED.DAT");
  std::size_t line8 = 0;
  for (int line = 1; line < 8; ++line) line8 = refused.find("\r\n", line8) + 2;
  refused.replace(line8, refused.find("\r\n", line8) - line8, "1.5");
  folder.WriteFile("A.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("B.DAT", refused);
  const ToolRun run = Zirkatool({"assess", "A.DAT", "B.DAT", "GONE.DAT", "--json"});
  EXPECT_EQ(run.code, 2);  // the input failure decides over the refusal
  EXPECT_EQ(run.err,
            "zirkatool: B.DAT:8: Illegal source probability \"1.5\"\n"
            "zirkatool: GONE.DAT: Runtime error 2 at open " +
                InFolder("GONE.DAT") + ".\n");
  const nlohmann::json plays = nlohmann::json::parse(run.out);
  ASSERT_EQ(plays.size(), 3u);
  const nlohmann::json& a = plays[0];
  EXPECT_EQ(a["file"], "A.DAT");
  EXPECT_EQ(a["play_data_file"], InFolder("A.DAT"));
  EXPECT_EQ(a["summary_file"], InFolder("A.LIS"));
  EXPECT_EQ(a["aggregation_data_file"], InFolder("A.AGG"));
  EXPECT_EQ(a["status"], "assessed");
  EXPECT_EQ(a["input"]["play"], "Sample Play");
  EXPECT_EQ(a["commodities"][0]["commodity"], "oil");
  EXPECT_NEAR(a["commodities"][0]["uncond_play_mean"].get<double>(), 11.7126, 5e-5);
  EXPECT_TRUE(a["commodities"][0]["num_fractiles"].is_null());  // not computed without the Y answer
  EXPECT_FALSE(a.contains("message"));
  const nlohmann::json& b = plays[1];
  EXPECT_EQ(b["status"], "refused");
  EXPECT_EQ(b["message"], "Illegal source probability \"1.5\"");
  EXPECT_EQ(b["line"], 8);
  EXPECT_FALSE(b.contains("input"));
  const nlohmann::json& gone = plays[2];
  EXPECT_EQ(gone["status"], "failed");
  EXPECT_EQ(gone["message"], "Runtime error 2 at open " + InFolder("GONE.DAT") + ".");
  EXPECT_TRUE(gone["line"].is_null());
}

// The same plays with one job and with several give the same files.
TEST_F(ZirkatoolTest, JobsGiveTheSameFilesAsOneJob) {
  std::vector<std::string> names;
  std::string play = FixtureBytes("WORKED.DAT");
  for (int i = 0; i < 8; ++i) {
    // Different subplay percents make different plays (line 44).
    std::string changed = play;
    std::size_t at = 0;
    for (int line = 1; line < 44; ++line) at = changed.find("\r\n", at) + 2;
    changed.replace(at, changed.find("\r\n", at) - at, std::to_string(30 + 10 * i));
    names.push_back("P" + std::to_string(i) + ".DAT");
    folder.WriteFile(names.back(), changed);
  }
  // Collects the report and then the data file of each play, so play i has its report at index 2i
  // and its data file at 2i + 1.
  auto outputs = [&] {
    std::vector<std::string> bytes;
    for (const std::string& name : names)
      for (const char* ext : {".LIS", ".AGG"}) bytes.push_back(folder.ReadFile(OutputFileName(name, ext)));
    return bytes;
  };
  // The job count stands at index 3, before the names are appended, so that the second run can
  // change it in place.
  std::vector<std::string> args = {"assess", "--count-fractiles", "--jobs", "1"};
  args.insert(args.end(), names.begin(), names.end());
  ASSERT_EQ(Zirkatool(args).code, 0);
  const std::vector<std::string> oneJob = outputs();
  args[3] = "8";
  ASSERT_EQ(Zirkatool(args).code, 0);
  EXPECT_EQ(outputs(), oneJob);
  // Index 1 is P0.AGG and index 3 is P1.AGG. The reports would differ anyway, by the file name in
  // their first line, so the data files are compared. Without a difference between plays, outputs
  // mixed up between jobs would go unnoticed.
  EXPECT_NE(oneJob[1], oneJob[3]);  // the plays do differ
}

TEST_F(ZirkatoolTest, SourceDateEpochSetsTheReportsDateAndTime) {
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  setenv("SOURCE_DATE_EPOCH", "686239323", 1);  // 1991-09-30 14:02:03 UTC
  Zirkatool({"assess", "WORKED.DAT"});
  const std::string lis = folder.ReadFile("WORKED.LIS");
  EXPECT_EQ(lis.substr(0, lis.find("\r\n")), "ZIRKA 91.09    Assessment    " + InFolderAsTyped("WORKED.LIS") +
                                                 "    30-Sep-1991    14:02:03      Run No. ");
  WriteBasin(folder);
  Zirkatool({"aggregate", "BASIN.CTL"});
  const std::string agl = folder.ReadFile("BASIN.AGL");
  EXPECT_EQ(agl.substr(0, agl.find("\r\n")), "ZIRKSUM  91.09    Aggregation     " + InFolderAsTyped("BASIN.AGL") +
                                                 "      30-Sep-1991  14:02:03    Run No. ");
}

TEST_F(ZirkatoolTest, ExitCodesAndMessagesOfFilesThatCannotBeUsed) {
  WriteBasin(folder);
  folder.WriteFile("NOTES.TXT", "no play here\r\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      // Not a play data file: refused before anything is created.
      {{"assess", "NOTES.TXT"},
       1,
       "zirkatool: NOTES.TXT: Not a play data file, control file or aggregation data file\n"},
      {{"assess", "GONE.DAT"},
       2,
       "zirkatool: GONE.DAT: Runtime error 2 at open " + InFolderAsTyped("GONE.DAT") + ".\n"},
      {{"assess", "NOFOLDER/GONE.DAT"},
       3,
       "zirkatool: NOFOLDER/GONE.DAT: Runtime error 3 at open " + InFolderAsTyped("NOFOLDER/GONE.DAT") + ".\n"},
      {{"aggregate", "NORTH.AGG"}, 1, "zirkatool: NORTH.AGG: An aggregation data file, not a control file\n"},
      {{"aggregate", "-o", "OUT", "--dependency", "0", "NORTH.AGG", "GONE.AGG"},
       1,
       "zirkatool: OUT: Aggregation input file : \"GONE.AGG\" does not exist\n"},
      {{"export", "BASIN.CTL"}, 1, "zirkatool: BASIN.CTL: A control file, not an aggregation data file\n"},
      {{"export", "GONE.AGG"},
       2,
       "zirkatool: GONE.AGG: Runtime error 2 at open " + InFolderAsTyped("GONE.AGG") + ".\n"},
      // Every input that fails is named; nothing is written then.
      {{"plot", "GONE.AGG", "NORTH.AGG", "BASIN.CTL", "-o", "OUT.svg"},
       2,
       "zirkatool: GONE.AGG: Runtime error 2 at open " + InFolderAsTyped("GONE.AGG") +
           ".\n"
           "zirkatool: BASIN.CTL: A control file, not an aggregation data file\n"},
      {{"plot", "NOTES.TXT", "-o", "OUT.svg"},
       1,
       "zirkatool: NOTES.TXT: Not a play data file, control file or aggregation data file\n"},
      {{"report", "NORTH.AGG", "GONE.DAT", "-o", "OUT.html"},
       2,
       "zirkatool: GONE.DAT: Runtime error 2 at open " + InFolderAsTyped("GONE.DAT") + ".\n"},
      {{"report", "NORTH.AGG", "-o", "NOFOLDER/OUT.html"},
       3,
       "zirkatool: NOFOLDER/OUT.html: Runtime error 3 at create NOFOLDER/OUT.html.\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Zirkatool(c.args);
    EXPECT_EQ(run.code, c.code) << c.args[1];
    EXPECT_EQ(run.err, c.err) << c.args[1];
  }
  EXPECT_FALSE(folder.Exists("NOTES.LIS"));
  EXPECT_FALSE(folder.Exists("NOTES.AGG"));
  EXPECT_FALSE(folder.Exists("OUT.svg"));
  EXPECT_FALSE(folder.Exists("OUT.html"));
}

TEST_F(ZirkatoolTest, PlotWritesThePanelsOfTheFilesOverlaid) {
  WriteBasin(folder);
  folder.WriteFile("BASIN.AGG", FixtureBytes("aggregation/BASIN.AGG"));
  const ToolRun run = Zirkatool({"plot", "NORTH.AGG", "BASIN.AGG", "-o", "basin.svg"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const std::string svg = folder.ReadFile("basin.svg");  // the name as given
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0), 0u);
  // BASIN.AGG was written by an aggregation (its numbers have 12 digits, a
  // play's 15): the aggregate, named so, first in the legend and drawn heavier.
  std::vector<std::string> names, panels;
  for (const std::string& name : ElementsOfClass(svg, "legend-name")) names.push_back(ElementText(name));
  EXPECT_EQ(names, (std::vector<std::string>{"NORTH AND SOUTH PLAYS (aggregate)", "NORTH SLOPE SANDSTONE"}));
  for (const std::string& curve : ElementsOfClass(PanelOf(svg, "oil"), "curve")) {
    const std::vector<std::string> classes = Classes(curve);
    const bool heavier = std::find(classes.begin(), classes.end(), "em") != classes.end();
    EXPECT_EQ(heavier, Attribute(curve, "data-file") == "1") << curve;
  }
  for (const std::string& panel : ElementsOfClass(svg, "panel")) panels.push_back(Attribute(panel, "data-commodity"));
  EXPECT_EQ(panels, (std::vector<std::string>{"oil", "nagas", "adgas", "totalgas", "totalngl", "nglna", "nglad"}));
  // The aggregate's oil F50 and F05 as BASIN.AGG writes them: 2.56193040758E+0001 and 1.00332214522E+0002.
  std::vector<std::string> basinOil;
  for (const std::string& point : ElementsOfClass(PanelOf(svg, "oil"), "fractile"))
    if (Attribute(point, "data-file") == "1") basinOil.push_back(Attribute(point, "data-value"));
  // F95 is zero: no point on the log axis for it.
  EXPECT_EQ(basinOil, (std::vector<std::string>{"14.0927", "25.6193", "51.4773", "100.332"}));
  EXPECT_EQ(svg.find("| present"), std::string::npos);

  // Two panels in the order asked, the curves given presence; the same bytes each time.
  const std::vector<std::string> args = {"plot",        "NORTH.AGG",    "-o",           "two.svg",
                                         "--commodity", "TotalGas,oil", "--conditional"};
  ASSERT_EQ(Zirkatool(args).code, 0);
  const std::string two = folder.ReadFile("two.svg");
  panels.clear();
  for (const std::string& panel : ElementsOfClass(two, "panel")) panels.push_back(Attribute(panel, "data-commodity"));
  EXPECT_EQ(panels, (std::vector<std::string>{"totalgas", "oil"}));
  EXPECT_NE(two.find("P(X \xE2\x89\xA5 x | present)"), std::string::npos);
  ASSERT_EQ(Zirkatool(args).code, 0);
  EXPECT_EQ(folder.ReadFile("two.svg"), two);
}

// The title's parts and the marks as asked; a file named with --highlight
// (in any case) stands out beside the aggregate; a name that is not plotted
// is a usage error.
TEST_F(ZirkatoolTest, PlotTakesItsTitleItsMarksAndTheFilesToStandOut) {
  WriteBasin(folder);
  folder.WriteFile("BASIN.AGG", FixtureBytes("aggregation/BASIN.AGG"));
  const ToolRun run =
      Zirkatool({"plot", "NORTH.AGG", "SOUTH.AGG", "BASIN.AGG", "-o", "marked.svg", "--title", "BASIN STUDY 1991",
                 "--run", "91-7", "--date", "30 Sep 1991", "--p90-p50-p10", "--highlight", "south.agg"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string svg = folder.ReadFile("marked.svg");
  std::vector<std::string> titles;
  for (const std::string& title : ElementsOfClass(svg, "ttl")) titles.push_back(ElementText(title));
  EXPECT_EQ(titles, std::vector<std::string>{"BASIN STUDY 1991 \xC2\xB7 Run 91-7 \xC2\xB7 30 Sep 1991"});
  // The aggregate and the named file first, then the play; only the aggregate is called one.
  std::vector<std::string> names;
  for (const std::string& name : ElementsOfClass(svg, "legend-name")) names.push_back(ElementText(name));
  EXPECT_EQ(names, (std::vector<std::string>{"SOUTHERN REEF TREND", "NORTH AND SOUTH PLAYS (aggregate)",
                                             "NORTH SLOPE SANDSTONE"}));
  for (const std::string& curve : ElementsOfClass(PanelOf(svg, "oil"), "curve")) {
    const std::vector<std::string> classes = Classes(curve);
    EXPECT_EQ(std::find(classes.begin(), classes.end(), "em") != classes.end(), Attribute(curve, "data-file") != "0")
        << curve;
  }
  // P90 and P10 beside the fractiles: the aggregate's total gas is present
  // with probability 0.92158, so its P90 is positive; no file's oil is
  // present with more than 0.9 (0.42299, 0.85, 0.88172), so no P90 of oil.
  std::set<std::string> gasMarks, oilMarks;
  for (const std::string& mark : ElementsOfClass(PanelOf(svg, "totalgas"), "pmark"))
    gasMarks.insert(Attribute(mark, "data-label"));
  for (const std::string& mark : ElementsOfClass(PanelOf(svg, "oil"), "pmark"))
    oilMarks.insert(Attribute(mark, "data-label"));
  EXPECT_EQ(gasMarks, (std::set<std::string>{"P90", "P10"}));
  EXPECT_EQ(oilMarks, (std::set<std::string>{"P10"}));
  // Without the options: no title, no P marks.
  ASSERT_EQ(Zirkatool({"plot", "NORTH.AGG", "-o", "plain.svg"}).code, 0);
  const std::string plain = folder.ReadFile("plain.svg");
  EXPECT_TRUE(ElementsOfClass(plain, "ttl").empty());
  EXPECT_TRUE(ElementsOfClass(plain, "pmark").empty());

  // One file to each --highlight: the file after it is an input.
  ASSERT_EQ(Zirkatool({"plot", "--highlight", "SOUTH.AGG", "NORTH.AGG", "SOUTH.AGG", "-o", "named.svg"}).code, 0);
  names.clear();
  for (const std::string& name : ElementsOfClass(folder.ReadFile("named.svg"), "legend-name"))
    names.push_back(ElementText(name));
  EXPECT_EQ(names, (std::vector<std::string>{"SOUTHERN REEF TREND", "NORTH SLOPE SANDSTONE"}));

  const ToolRun unknown = Zirkatool({"plot", "NORTH.AGG", "-o", "OUT.svg", "--highlight", "SOUTH.AGG"});
  EXPECT_EQ(unknown.code, 2);
  EXPECT_EQ(unknown.err, "zirkatool plot: --highlight SOUTH.AGG is none of the files plotted\n");
  EXPECT_FALSE(folder.Exists("OUT.svg"));
}

TEST_F(ZirkatoolTest, ReportWritesOnePageOfThePlayAndTheAggregation) {
  WriteBasin(folder);
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  setenv("SOURCE_DATE_EPOCH", "686239323", 1);  // 1991-09-30 14:02:03 UTC
  const std::vector<std::string> args = {"report", "WORKED.DAT", "BASIN.CTL", "-o", "page.html"};
  const ToolRun run = Zirkatool(args);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const std::string page = folder.ReadFile("page.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(page.find("<p class=\"made\">Made on 1991-09-30.</p>"), std::string::npos);
  // The worked example's oil as its report prints it: conditional (B) mean,
  // SD and fractiles, then the unconditional row.
  for (const std::string& figure : std::vector<std::string>{
           "<td>27.6900</td><td>17.4612</td>",
           std::string("<td>9.53577</td><td>15.9754</td><td>23.2909</td>") + "<td>34.3036</td><td>60.5914</td>",
           "<td>11.7126</td><td>17.7793</td>", "<td>20.4568</td><td>46.2150</td>", "<h2>Sample Play</h2>",
           "<h2>NORTH AND SOUTH PLAYS</h2>", ">NORTH SLOPE SANDSTONE (NORTH.AGG)</th>"})
    EXPECT_NE(page.find(figure), std::string::npos) << figure;
  EXPECT_EQ(ElementsOfClass(page, "panel").size(), 14u);  // seven panels of each
  ASSERT_EQ(Zirkatool(args).code, 0);
  EXPECT_EQ(folder.ReadFile("page.html"), page);
  // No report is written beside the play: the page only reads.
  EXPECT_FALSE(folder.Exists("WORKED.LIS"));
  EXPECT_FALSE(folder.Exists("BASIN.AGL"));
  EXPECT_TRUE(ElementsOfClass(page, "pmark").empty());

  // The title, the run number and the P marks asked for.
  ASSERT_EQ(Zirkatool({"report", "WORKED.DAT", "-o", "titled.html", "--title", "BASIN STUDY 1991", "--run", "91-7",
                       "--p90-p50-p10"})
                .code,
            0);
  const std::string titled = folder.ReadFile("titled.html");
  for (const char* text :
       {"<title>BASIN STUDY 1991</title>", "<h1>BASIN STUDY 1991</h1>", "<dt>Run No.</dt><dd>91-7</dd>",
        ">Sample Play \xC2\xB7 Run 91-7 \xC2\xB7 1991-09-30</text>"})
    EXPECT_NE(titled.find(text), std::string::npos) << text;
  std::set<std::string> marks;
  for (const std::string& mark : ElementsOfClass(PanelOf(titled, "oil"), "pmark"))
    marks.insert(Attribute(mark, "data-label"));
  EXPECT_EQ(marks, std::set<std::string>{"P10"});  // oil is present with probability 0.423: no P90
}

// The page's sections of its inputs, by the <section class="unit ..."> each
// begins with (the summary before them is none).
std::vector<std::string> SectionsOf(const std::string& page) {
  std::vector<std::string> sections;
  for (std::size_t at = page.find("<section class=\"unit"); at != std::string::npos;) {
    const std::size_t next = page.find("<section class=\"unit", at + 1);
    sections.push_back(page.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next;
  }
  return sections;
}

// The number before "fractiles flagged" in a check's text or a page's section; -1 without.
int FlaggedCountIn(const std::string& text) {
  std::smatch m;
  // The optional s lets "1 fractile flagged" count as well. Only the first match is used. The
  // result -1 differs from 0, which means that the sentence is there and nothing was flagged.
  if (!std::regex_search(text, m, std::regex("([0-9]+) fractiles? flagged"))) return -1;
  return std::stoi(m[1]);
}

// The worked example simulated as the check simulates it (40 trials, seed 3),
// its oil sorted: the value exceeded with probability j / 200 is the order
// statistic of rank ceil(40 (200 - j) / 200).
std::vector<double> WorkedOilSorted() {
  TextReader file;
  file.Open(InFolderAsTyped("WORKED.DAT"));
  PlayInput play;
  ReadPlayInput(file, play);
  file.Close();
  CommodityResults results;
  CommoditySetup(play, results);
  std::vector<double> oil;
  for (const PlayTrial& t : SimulatePlay(play, 40, 3, 1)) oil.push_back(t.present ? t.oilSum : 0);
  std::sort(oil.begin(), oil.end());
  return oil;
}

TEST_F(ZirkatoolTest, ReportWithCheckDrawsTheSimulatedCurvesAndListsTheFlags) {
  WriteBasin(folder);
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  setenv("SOURCE_DATE_EPOCH", "686239323", 1);
  std::vector<std::string> args = {"report",   "WORKED.DAT", "BASIN.CTL", "NORTH.AGG", "-o",     "page.html", "--check",
                                   "--trials", "40",         "--seed",    "3",         "--jobs", "1"};
  const ToolRun run = Zirkatool(args);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const std::string page = folder.ReadFile("page.html");
  args.back() = "3";
  ASSERT_EQ(Zirkatool(args).code, 0);
  EXPECT_EQ(folder.ReadFile("page.html"), page);
  const std::vector<std::string> sections = SectionsOf(page);
  ASSERT_EQ(sections.size(), 3u);

  // The play and the control file: a dashed curve in every panel, named in the legend.
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(ElementsOfClass(sections[i], "simulated").size(), 7u) << i;
    const std::vector<std::string> legend = ElementsOfClass(sections[i], "legend-simulated");
    ASSERT_EQ(legend.size(), 1u) << i;
    EXPECT_EQ(ElementText(legend[0]), "simulated (40 trials, seed 3)");
    for (const std::string& curve : ElementsOfClass(sections[i], "simulated")) {
      const std::vector<Vertex> points = PolylinePoints(curve);
      ASSERT_EQ(points.size(), 199u);
      for (std::size_t j = 1; j < points.size(); ++j) {
        EXPECT_GE(points[j].first, points[j - 1].first) << curve;
        EXPECT_GT(points[j].second, points[j - 1].second) << curve;
      }
    }
  }
  // The aggregation data file has no model: no curve, and the page says so.
  EXPECT_TRUE(ElementsOfClass(sections[2], "simulated").empty());
  EXPECT_NE(sections[2].find("An aggregation data file holds no model to simulate: no Monte Carlo check."),
            std::string::npos);

  // The play's oil panel (the plot from x = 58, 306 wide, from y = 28, 178
  // high, in the panel's own coordinates, which are written with one
  // decimal): the point of P = j / 200 at the order statistic of its rank,
  // zero at the left edge.
  const std::string oilPanel = PanelOf(sections[0], "oil");
  const std::string decades = Attribute(oilPanel, "data-decades");
  const int low = std::stoi(decades), high = std::stoi(decades.substr(decades.find(',') + 1));
  const std::vector<Vertex> oil = PolylinePoints(ElementsOfClass(oilPanel, "simulated")[0]);
  const std::vector<double> sorted = WorkedOilSorted();
  for (int j = 1; j <= 199; ++j) {
    const int rank = (40 * (200 - j) + 199) / 200;
    const double x = sorted[static_cast<std::size_t>(rank - 1)];
    const Vertex& point = oil[static_cast<std::size_t>(199 - j)];
    const double expectedX = x <= 0 ? 58 : 58 + 306 * std::clamp((std::log10(x) - low) / (high - low), 0.0, 1.0);
    EXPECT_NEAR(point.first, expectedX, 0.051) << j;
    EXPECT_NEAR(point.second, 28 + 178 * (1 - j / 200.0), 0.051) << j;
  }

  // The flags are the check's, for the same seed and trials, one row each.
  for (const char* file : {"WORKED.DAT", "BASIN.CTL"}) {
    const ToolRun check = Zirkatool({"check", file, "--trials", "40", "--seed", "3"});
    ASSERT_EQ(check.code, 0) << check.err;
    const std::string& section = sections[std::string(file) == "WORKED.DAT" ? 0 : 1];
    const int flagged = FlaggedCountIn(check.out);
    ASSERT_GE(flagged, 0) << file;
    EXPECT_EQ(FlaggedCountIn(section), flagged) << file;
    const std::size_t table = section.find("<table class=\"flagged\">");
    if (flagged == 0) {  // the aggregation at 40 trials: no table of none
      EXPECT_EQ(table, std::string::npos) << file;
      continue;
    }
    ASSERT_NE(table, std::string::npos) << file;
    // A row of six figures per flag, the last how far outside its interval
    // the check's text says it lies ("* 12.3 % outside", or "* outside" for a
    // value of 0, a dash on the page), in the text's order.
    std::vector<std::string> outside, pageOutside;
    const std::regex mark("\\* (?:([0-9.]+) % )?outside");
    for (auto m = std::sregex_iterator(check.out.begin(), check.out.end(), mark); m != std::sregex_iterator(); ++m)
      outside.push_back((*m)[1].matched ? (*m)[1].str() : "\xE2\x80\x93");
    const std::string rows = section.substr(table, section.find("</table>", table) - table);
    const std::regex row("<tr>(.*?)</tr>"), cell("<td>([^<]*)</td>");
    for (auto r = std::sregex_iterator(rows.begin(), rows.end(), row); r != std::sregex_iterator(); ++r) {
      const std::string cells = (*r)[1];
      std::vector<std::string> figures;
      for (auto c = std::sregex_iterator(cells.begin(), cells.end(), cell); c != std::sregex_iterator(); ++c)
        figures.push_back((*c)[1]);
      if (figures.empty()) continue;  // the header
      EXPECT_EQ(figures.size(), 6u) << cells;
      pageOutside.push_back(figures.back());
    }
    EXPECT_EQ(pageOutside.size(), static_cast<std::size_t>(flagged)) << file;
    EXPECT_EQ(pageOutside, outside) << file;
  }
  EXPECT_GT(FlaggedCountIn(sections[0]), 0);  // the worked example's lower tails

  // The marks of the exact values are counted as the check counts them; the
  // control file's section names the model simulated at its dependency, the
  // play's none.
  for (const char* file : {"WORKED.DAT", "BASIN.CTL"}) {
    const ToolRun check = Zirkatool({"check", file, "--trials", "40", "--seed", "3"});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(check.out, m, std::regex("\n([0-9]+) exact values? marked"))) << check.out;
    const std::string& section = sections[std::string(file) == "WORKED.DAT" ? 0 : 1];
    EXPECT_NE(section.find(" " + m[1].str() + (m[1] == "1" ? " exact value marked" : " exact values marked")),
              std::string::npos)
        << file;
  }
  const std::string model =
      "At the dependency of the control file the check simulates the mixture: each trial "
      "lockstep with probability 0.5, else independent.";
  EXPECT_NE(sections[1].find(model), std::string::npos);
  EXPECT_EQ(sections[0].find("At the dependency"), std::string::npos);

  // Without --check nothing of it.
  ASSERT_EQ(Zirkatool({"report", "WORKED.DAT", "BASIN.CTL", "NORTH.AGG", "-o", "plain.html"}).code, 0);
  const std::string plain = folder.ReadFile("plain.html");
  EXPECT_EQ(plain.find("simulated"), std::string::npos);
  EXPECT_EQ(plain.find("Monte Carlo"), std::string::npos);
}

TEST_F(ZirkatoolTest, UsageErrorsExitWithTwo) {
  WriteBasin(folder);
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"assess"},
      {"assess", "A.DAT", "--jobs", "0"},
      {"assess", "A.DAT", "--colour"},
      {"export", "NORTH.AGG", "--format", "xlsx"},
      {"aggregate", "BASIN.CTL", "NORTH.AGG"},
      {"aggregate", "BASIN.CTL", "--dependency", "0.5"},
      {"aggregate", "-o", "OUT", "NORTH.AGG"},
      {"aggregate", "-o", "OUT", "--dependency", "1.5", "NORTH.AGG"},
      {"aggregate", "-o", "OUT", "--dependency", "half", "NORTH.AGG"},
      {"assess", "A.DAT", "A.TXT"},  // the same outputs twice
      {"plot", "NORTH.AGG"},
      {"plot", "-o", "OUT.svg"},
      {"plot", "NORTH.AGG", "-o", "OUT.svg", "--commodity", "oil,petrol"},
      {"plot", "NORTH.AGG", "-o", "OUT.svg", "--commodity"},
      {"report", "BASIN.CTL"},
      {"report", "BASIN.CTL", "-o", "OUT.html", "--conditional"},
      {"report", "BASIN.CTL", "-o", "OUT.html", "--check", "--trials", "0"},
      {"report", "BASIN.CTL", "-o", "OUT.html", "--check", "--jobs", "0"},
      {"report", "BASIN.CTL", "-o", "OUT.html", "--trials", "100"},  // only with --check
  };
  for (const std::vector<std::string>& args : cases) {
    const ToolRun run = Zirkatool(args);
    EXPECT_EQ(run.code, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(run.err, "") << (args.empty() ? "" : args[0]);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(folder.Exists("OUT.AGL"));
  EXPECT_FALSE(folder.Exists("OUT.svg"));
  EXPECT_FALSE(folder.Exists("OUT.html"));
}

TEST_F(ZirkatoolTest, HelpAndVersionPrintAndSucceed) {
  const ToolRun version = Zirkatool({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "zirkatool 91.09\n");
  // Help is asked for once without a command and once for each command. It goes to out and leaves
  // err empty, the reverse of a usage error.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--help"},
                                                                                    {"assess", "--help"},
                                                                                    {"aggregate", "--help"},
                                                                                    {"export", "--help"},
                                                                                    {"plot", "--help"},
                                                                                    {"report", "--help"},
                                                                                    {"check", "--help"}}) {
    const ToolRun help = Zirkatool(args);
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage:"), std::string::npos) << args[0];
    EXPECT_EQ(help.err, "");
  }
}

// The check puts the worked example's analytic figures (its report's tables)
// beside the simulation; the numbers do not depend on the number of jobs.
TEST_F(ZirkatoolTest, CheckSimulatesAPlayOrAnAggregationBesideItsAnalyticResults) {
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  const ToolRun one = Zirkatool({"check", "WORKED.DAT", "--trials", "4000", "--jobs", "1"});
  EXPECT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.err, "");
  EXPECT_NE(one.out.find("Monte Carlo check of Sample Play (WORKED.DAT)"), std::string::npos);
  EXPECT_NE(one.out.find("4000 trials, seed 1."), std::string::npos);
  EXPECT_NE(one.out.find("  Uncond mean                     11.7126"), std::string::npos);
  EXPECT_NE(one.out.find("  Cond. (B) F95                   9.53577"), std::string::npos);
  EXPECT_EQ(Zirkatool({"check", "WORKED.DAT", "--trials", "4000", "--jobs", "3"}).out, one.out);
  // Five blocks of trials, their samples ordered on the worker threads.
  const ToolRun blocks = Zirkatool({"check", "WORKED.DAT", "--trials", "20000", "--jobs", "1", "--json"});
  EXPECT_EQ(blocks.code, 0) << blocks.err;
  EXPECT_EQ(Zirkatool({"check", "WORKED.DAT", "--trials", "20000", "--jobs", "8", "--json"}).out, blocks.out);
  EXPECT_NE(Zirkatool({"check", "WORKED.DAT", "--trials", "4000", "--seed", "2"}).out, one.out);
  // The fitted lower tail lies far from the simulated one (F95 about half of it).
  EXPECT_NE(one.out.find("% outside"), std::string::npos);
  EXPECT_EQ(Zirkatool({"check", "WORKED.DAT", "--trials", "4000", "--tolerance", "1000"}).out.find("% outside"),
            std::string::npos);
  EXPECT_FALSE(folder.Exists("WORKED.LIS"));

  const ToolRun json = Zirkatool({"check", "WORKED.DAT", "--trials", "1000", "--json"});
  EXPECT_EQ(json.code, 0);
  EXPECT_EQ(json.out.rfind('{', 0), 0u);

  WriteBasin(folder);
  const ToolRun aggregation = Zirkatool({"check", "BASIN.CTL", "--trials", "2000"});
  EXPECT_EQ(aggregation.code, 0) << aggregation.err;
  EXPECT_NE(aggregation.out.find("NORTH AND SOUTH PLAYS"), std::string::npos);
  EXPECT_NE(aggregation.out.find("\nMixture (D = 0.5)"), std::string::npos);
  // The copula is the second reading of the dependency; the bounds stay as they are.
  const ToolRun copula = Zirkatool({"check", "BASIN.CTL", "--trials", "2000", "--copula", "gaussian"});
  EXPECT_EQ(copula.code, 0) << copula.err;
  EXPECT_NE(copula.out.find("\nGaussian copula (rho = 0.5)"), std::string::npos);
  EXPECT_EQ(copula.out.find("\nMixture"), std::string::npos);
  // The oil of the two bounds, from the independent case to the case at the dependency.
  auto bounds = [](const std::string& text, const std::string& next) {
    const std::size_t from = text.find("Independent (D = 0)");
    return text.substr(from, text.find(next, from) - from);
  };
  EXPECT_EQ(bounds(copula.out, "\nGaussian copula"), bounds(aggregation.out, "\nMixture"));
}

TEST_F(ZirkatoolTest, CheckTellsRefusedAndMissingFilesAndUsageErrors) {
  std::string refused = FixtureBytes("WORKED.DAT");
  std::size_t line8 = 0;
  for (int line = 1; line < 8; ++line) line8 = refused.find("\r\n", line8) + 2;
  refused.replace(line8, refused.find("\r\n", line8) - line8, "1.5");
  folder.WriteFile("B.DAT", refused);
  const ToolRun run = Zirkatool({"check", "B.DAT", "--trials", "100"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "zirkatool: B.DAT: Illegal source probability \"1.5\"\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Zirkatool({"check", "GONE.DAT"}).code, 2);
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"check"},
                                             {"check", "B.DAT", "--trials", "0"},
                                             {"check", "B.DAT", "--jobs", "0"},
                                             {"check", "B.DAT", "--tolerance", "-1"},
                                             {"check", "B.DAT", "--seed", "x"},
                                             {"check", "B.DAT", "--copula", "student"},
                                             {"check", "B.DAT", "--copula"}}) {
    const ToolRun usage = Zirkatool(args);
    EXPECT_EQ(usage.code, 2) << args.back();
    EXPECT_NE(usage.err, "") << args.back();
  }
}

}  // namespace
