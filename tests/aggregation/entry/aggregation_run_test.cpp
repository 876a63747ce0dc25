#include "aggregation/entry/aggregation_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "aggregation/engine/aggregate_plays.h"
#include "aggregation/entry/aggregation_shell.h"
#include "common/platform/console/keys.h"
#include "common/platform/files/dos_names.h"
#include "support/fault_support.h"
#include "support/test_console.h"
#include "support/test_support.h"

namespace {

constexpr unsigned char Green = 0x0A;     // light green on black
constexpr unsigned char GreenBar = 0x20;  // black on green
constexpr unsigned char CyanBar = 0x30;   // black on cyan

// The two plays of the fixtures folder and a control file that aggregates them.
void WriteBasin(const TempFolder& folder, const std::string& dependency = "0.5") {
  folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  folder.WriteFile("BASIN.CTL", ControlFileText("BASIN STUDY 1991", "NORTH AND SOUTH PLAYS", dependency,
                                                {"NORTH.AGG", "SOUTH.AGG"}));
}

ProgramEnd RunOn(const std::string& controlFileName) {
  return RunUntilEnd([&] { RunAggregation(controlFileName); });
}

// The golden report and data file of the two plays with dependency 0.5, run
// number 91-7, on the test console's date and time. Their columns were counted
// against the report layout and every number recomputed independently from
// the aggregation rules (sums, blend, lognormal fit and table fractiles, the
// reduced-precision minima and maxima, the cut, rounded and exponential number
// texts) before they became golden.
TEST(RunAggregation, TwoPlaysGiveTheGoldenReportAndDataFile) {
  TempFolder folder;
  WriteBasin(folder);
  TestConsole console;
  console.Type("91-7\r0");
  const ProgramEnd end = RunOn("BASIN.CTL");
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), FixtureBytes("aggregation/BASIN.AGL"));
  EXPECT_EQ(folder.ReadFile("BASIN.AGG"), FixtureBytes("aggregation/BASIN.AGG"));
  EXPECT_TRUE(console.printJobs.empty());
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST(RunAggregation, FromTheShellMenuWithTwoCopies) {
  TempFolder folder;
  WriteBasin(folder);
  TestConsole console;
  console.Type("basin.ctl\rA91-7\r2");
  const ProgramEnd end = RunUntilEnd(RunAggregationShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(console.printJobs, (std::vector<std::string>{folder.HostPath("BASIN.AGL"), folder.HostPath("BASIN.AGL")}));
  // The shell completes the name, so the report names itself by its full name.
  std::string golden = FixtureBytes("aggregation/BASIN.AGL");
  golden.replace(golden.find("BASIN.AGL"), 9, CurrentDosDirectory() + "\\BASIN.AGL");
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), golden);
  EXPECT_EQ(folder.ReadFile("BASIN.AGG"), FixtureBytes("aggregation/BASIN.AGG"));
}

// D0.CTL and D0.5.CTL, the two plays at dependency 0 and 0.5, aggregated in
// turn from the shell: each writes outputs of its own, and the second run
// leaves the first one's files as they were.
TEST(RunAggregation, TwoDottedNamesKeepBothSetsOfOutputs) {
  TempFolder folder;
  WriteBasin(folder);
  for (const char* dependency : {"0", "0.5"}) {
    folder.WriteFile(
        "D" + std::string(dependency) + ".CTL",
        ControlFileText("BASIN STUDY 1991", "NORTH AND SOUTH PLAYS", dependency, {"NORTH.AGG", "SOUTH.AGG"}));
  }
  std::string firstReport, firstData;
  for (const char* typed : {"d0.ctl", "d0.5.ctl"}) {
    TestConsole console;
    console.Type(std::string(typed) + "\rA91-7\r0");
    const ProgramEnd end = RunUntilEnd(RunAggregationShell);
    EXPECT_EQ(end.kind, EndKind::Normal) << typed;
    EXPECT_EQ(console.KeysLeft(), 0u) << typed;
    if (firstReport.empty()) {
      firstReport = folder.ReadFile("D0.AGL");
      firstData = folder.ReadFile("D0.AGG");
    }
  }
  // The dependency-0 aggregate is not the golden one at 0.5, which D0.5 wrote.
  EXPECT_NE(firstData, FixtureBytes("aggregation/BASIN.AGG"));
  EXPECT_EQ(folder.ReadFile("D0.AGL"), firstReport);
  EXPECT_EQ(folder.ReadFile("D0.AGG"), firstData);
  EXPECT_EQ(folder.ReadFile("D0.5.AGG"), FixtureBytes("aggregation/BASIN.AGG"));
  std::string golden = FixtureBytes("aggregation/BASIN.AGL");
  golden.replace(golden.find("BASIN.AGL"), 9, CurrentDosDirectory() + "\\D0.5.AGL");
  EXPECT_EQ(folder.ReadFile("D0.5.AGL"), golden);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"BASIN.CTL", "D0.5.AGG", "D0.5.AGL", "D0.5.CTL", "D0.AGG", "D0.AGL",
                                             "D0.CTL", "NORTH.AGG", "SOUTH.AGG"}));
}

TEST(RunAggregation, ANewControlFileInADeepFolderIsCreatedEditedAndAggregatedThere) {
  TempFolder folder;
  const std::string deep = folder.EnterSubfolder(DeepFolder);
  const std::string dosFolder = CurrentDosDirectory();
  ASSERT_GT(dosFolder.size(), 70u);
  folder.WriteFile(DeepFolder + "/NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile(DeepFolder + "/SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  TestConsole console;
  console.Type("basin.ctl\ry");  // a new control file
  console.Type("BASIN STUDY 1991\rNORTH AND SOUTH PLAYS\r0.5" + TestConsole::Ext(ScanPgDn));
  console.Type(
      "NORTH.AGG\rSOUTH.AGG\r\x1b"
      "a");
  console.Type("91-7\r0");
  const ProgramEnd end = RunUntilEnd(RunAggregationShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.KeysLeft(), 0u);
  // The control file and the outputs lie in that folder under the typed name, and nothing elsewhere.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(deep)) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"BASIN.AGG", "BASIN.AGL", "BASIN.CTL", "NORTH.AGG", "SOUTH.AGG"}));
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(folder.Path()), {}), 3 + 5);
  EXPECT_EQ(folder.ReadFile(DeepFolder + "/BASIN.CTL"),
            ControlFileText("BASIN STUDY 1991", "NORTH AND SOUTH PLAYS", "0.5", {"NORTH.AGG", "SOUTH.AGG"}));
  EXPECT_EQ(folder.ReadFile(DeepFolder + "/BASIN.AGG"), FixtureBytes("aggregation/BASIN.AGG"));
  // The report's header prints the whole name.
  const std::string report = dosFolder + "\\BASIN.AGL", data = dosFolder + "\\BASIN.AGG";
  std::string golden = FixtureBytes("aggregation/BASIN.AGL");
  golden.replace(golden.find("BASIN.AGL"), 9, report);
  EXPECT_EQ(folder.ReadFile(DeepFolder + "/BASIN.AGL"), golden);
  // The run box shows the control file's last 56 characters from column 39 - 59 div 2 = 10.
  const std::string control = dosFolder + "\\BASIN.CTL";
  EXPECT_EQ(console.TextAt(10, 13, 61), "..." + control.substr(control.size() - 56) + "  ");
  // The end screen's names end by column 77, so its rows stay 20, 22 and 24.
  EXPECT_EQ(console.RowText(20), "  Output summary file :   ..." + report.substr(report.size() - 48) + "   ");
  EXPECT_EQ(console.RowText(22), "Aggregation data file :   ..." + data.substr(data.size() - 48) + "   ");
  for (int col = 25; col <= 79; ++col) EXPECT_EQ(console.AttrAt(col, 22), GreenBar) << col;
  EXPECT_NE(console.AttrAt(80, 22), GreenBar);
  EXPECT_EQ(console.RowText(24).substr(0, 54), "Print how many copies of output summary file (0..9) ? ");
}

TEST(RunAggregation, RunScreenAsksForTheRunNumberAfterCreatingTheOutputs) {
  TempFolder folder;
  WriteBasin(folder);
  folder.WriteFile("BASIN.AGL", "an old report");
  TestConsole console;
  EXPECT_TRUE(RunsOutOfKeys([] { RunOn("BASIN.CTL"); })) << "no keys: the run stops at the run number";
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), "");
  EXPECT_TRUE(folder.Exists("BASIN.AGG"));
  EXPECT_EQ(folder.ReadFile("BASIN.AGG"), "");

  for (int col = 10; col <= 70; ++col)
    for (int row = 10; row <= 14; ++row) EXPECT_EQ(console.AttrAt(col, row), CyanBar) << col << "," << row;
  EXPECT_NE(console.AttrAt(9, 10), CyanBar);
  EXPECT_NE(console.AttrAt(71, 14), CyanBar);
  EXPECT_EQ(console.TextAt(33, 11, 11), "AGGREGATING");
  for (int col = 10; col <= 70; ++col) EXPECT_EQ(console.CharAt(col, 12), 205) << col;
  EXPECT_EQ(console.TextAt(35, 13, 9), "BASIN.CTL");  // column 39 - 9 div 2
  EXPECT_EQ(console.TextAt(34, 13, 1), " ");
  EXPECT_EQ(console.RowText(16), std::string(19, ' ') + "This is run number : " + std::string(40, ' '));
  EXPECT_EQ(console.AttrAt(20, 16), Green);
  EXPECT_EQ(console.CursorCol(), 41);
  EXPECT_EQ(console.CursorRow(), 16);
}

TEST(RunAggregation, EndScreenShowsTheCounterAndTheOutputNames) {
  TempFolder folder;
  WriteBasin(folder);
  TestConsole console;
  console.Type("R1\rx");
  EXPECT_TRUE(RunsOutOfKeys([] { RunOn("BASIN.CTL"); })) << "waiting for a digit after the letter beeped";
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.TextAt(20, 16, 23), "This is run number : R1");
  EXPECT_EQ(console.RowText(18), std::string(24, ' ') + "Components aggregated = 2" + std::string(31, ' '));
  EXPECT_EQ(console.TextAt(1, 20, 37), "  Output summary file :   BASIN.AGL  ");
  EXPECT_EQ(console.AttrAt(24, 20), Green);
  EXPECT_EQ(console.AttrAt(25, 20), GreenBar);
  EXPECT_EQ(console.AttrAt(37, 20), GreenBar);
  EXPECT_NE(console.AttrAt(38, 20), GreenBar);
  EXPECT_EQ(console.TextAt(1, 22, 37), "Aggregation data file :   BASIN.AGG  ");
  EXPECT_EQ(console.AttrAt(25, 22), GreenBar);
  const std::string prompt = "Print how many copies of output summary file (0..9) ? ";
  EXPECT_EQ(console.RowText(24).substr(0, prompt.size() + 1), prompt + " ");
  EXPECT_EQ(console.CursorCol(), static_cast<int>(prompt.size()) + 1);
  EXPECT_EQ(console.CursorRow(), 24);
  // The files are complete and closed before the question.
  EXPECT_EQ(folder.ReadFile("BASIN.AGG"), FixtureBytes("aggregation/BASIN.AGG"));
}

TEST(RunAggregation, TwoCopiesQueueTwoPrintJobs) {
  TempFolder folder;
  WriteBasin(folder);
  TestConsole console;
  console.Type("91-7\r2");
  const ProgramEnd end = RunOn("BASIN.CTL");
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.printJobs, (std::vector<std::string>{folder.HostPath("BASIN.AGL"), folder.HostPath("BASIN.AGL")}));
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(console.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), FixtureBytes("aggregation/BASIN.AGL"));
}

TEST(RunAggregation, RunNumberKeepsItsFirstTwentyCharacters) {
  TempFolder folder;
  WriteBasin(folder);
  TestConsole console;
  console.Type("RUN-0123456789ABCDEFGHIJ\r0");  // 24 characters
  ASSERT_EQ(RunOn("BASIN.CTL").kind, EndKind::Normal);
  const std::string report = folder.ReadFile("BASIN.AGL");
  const std::string header = report.substr(0, report.find("\r\n"));
  EXPECT_EQ(header.substr(header.size() - 32), "    Run No. RUN-0123456789ABCDEF");
}

TEST(RunAggregation, ExtendedKeyAtThePrintQuestionOnlyBeeps) {
  // Scan code 50 is the code of "2": the extended key beeps once as a whole,
  // and its scan code is not taken for a digit.
  TempFolder folder;
  WriteBasin(folder);
  TestConsole console;
  console.Type("R1\r" + TestConsole::Ext(50) + "0");
  const ProgramEnd end = RunOn("BASIN.CTL");
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.beeps, 1);
  EXPECT_TRUE(console.printJobs.empty());
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST(RunAggregation, AggregateIsAcceptedAsAComponent) {
  TempFolder folder;
  WriteBasin(folder);
  {
    TestConsole console;
    console.Type("1\r0");
    ASSERT_EQ(RunOn("BASIN.CTL").kind, EndKind::Normal);
  }
  // The aggregate (20-character numbers) with a play (23-character numbers).
  folder.WriteFile("WIDER.CTL", ControlFileText("P", "WIDER", "0", {"BASIN.AGG", "NORTH.AGG"}));
  TestConsole console;
  console.Type("2\r0");
  EXPECT_EQ(RunOn("WIDER.CTL").kind, EndKind::Normal);
  const std::string report = folder.ReadFile("WIDER.AGL");
  // The aggregate's oil row comes back as read: 0.88172 1.75000 37.1126 33.4122 ... 100.332.
  EXPECT_NE(
      report.find("\r\nNORTH AND SOUTH PLAY-  Oil            0.88172  1.75000  37.1126  33.4122     0.00000  14.0926"
                  "  25.6193  51.4773  100.332  10^6 BBL\r\nS     "),
      std::string::npos);
  EXPECT_NE(report.find("\r\n         (BASIN.AGG)   Gas "), std::string::npos);
  EXPECT_EQ(folder.ReadFile("WIDER.AGG").substr(0, 23), "ZIRKSUM.918\r\n1\r\nWIDER\r\n");
}

// Seven copies of the plays, one named by 25 characters, one with a
// probability below 0.00001.
TEST(RunAggregation, SevenComponentsBreakThePageBeforeTheSeventh) {
  TempFolder folder;
  std::vector<std::string> names;
  for (int i = 1; i <= 7; ++i) {
    const std::string name = i == 7 ? "NORTHERN_RIM7.AGG" : "PLAY" + std::to_string(i) + ".AGG";  // "(" 17 ")" = 19
    std::string bytes = FixtureBytes(i % 2 ? "aggregation/NORTH.AGG" : "aggregation/SOUTH.AGG");
    if (i == 2) bytes.replace(bytes.find("SOUTHERN REEF TREND"), 19, "SOUTHERN REEF TREND NORTH");
    if (i == 3) bytes.replace(bytes.find(" 4.22990000000000E-0001"), 23, " 4.00000000000000E-0006");
    folder.WriteFile(name, bytes);
    names.push_back(name);
  }
  folder.WriteFile("SEVEN.CTL", ControlFileText("P", "SEVEN", "0.5", names));
  TestConsole console;
  console.Type("7\r0");
  ASSERT_EQ(RunOn("SEVEN.CTL").kind, EndKind::Normal);
  EXPECT_EQ(console.TextAt(49, 18, 2), "7 ");
  const std::string report = folder.ReadFile("SEVEN.AGL");

  // The 25-character name: 20 characters with "- ", then the other five.
  EXPECT_NE(report.find("\r\nSOUTHERN REEF TREND -  Oil       "), std::string::npos);
  EXPECT_NE(report.find("\r\nNORTH" + std::string(17, ' ') + " NA-Gas    "), std::string::npos);
  // The third component's oil probability.
  EXPECT_NE(report.find("\r\nNORTH SLOPE SANDSTON-  Oil            <.00001  1.50000  11.7126"), std::string::npos);
  // A file name text of 19 characters, right-aligned after one blank, and a blank row below it.
  const std::size_t fileNameRow = report.find("\r\n (NORTHERN_RIM7.AGG)   Gas            0.43178  3.00000  27.5076");
  ASSERT_NE(fileNameRow, std::string::npos);
  const std::size_t nextRow = report.find("\r\n", fileNameRow + 2);
  const std::string blankPrefix = "\r\n" + std::string(22, ' ') + " NA-Gas-NGL   ";
  EXPECT_EQ(report.substr(nextRow, blankPrefix.size()), blankPrefix);

  // One form feed before the seventh block, one before the estimated resources.
  const std::size_t pageBreak = report.find('\f');
  ASSERT_NE(pageBreak, std::string::npos);
  const std::string newPage = "\r\n\r\n\fComponent    ";
  EXPECT_EQ(report.substr(pageBreak - 4, newPage.size()), newPage);
  EXPECT_EQ(report.find("PLAY6.AGG"), report.rfind("PLAY6.AGG"));
  EXPECT_LT(report.find("(PLAY6.AGG)"), pageBreak);
  EXPECT_GT(report.find("(NORTHERN_RIM7.AGG)"), pageBreak);
  const std::size_t resources = report.find("\fE S T I M A T E D");
  EXPECT_EQ(report.find('\f', pageBreak + 1), resources);
  // The aggregate's block follows the seventh block on the same page.
  const std::size_t rule = report.find(std::string(132, '-'));
  EXPECT_GT(rule, report.find("(NORTHERN_RIM7.AGG)"));
  EXPECT_LT(rule, resources);
}

TEST(RunAggregation, IllegalDependencyTouchesNoOutput) {
  TempFolder folder;
  WriteBasin(folder, "0.5 ");
  folder.WriteFile("BASIN.AGL", "an old report");
  TestConsole console;
  const ProgramEnd end = RunOn("BASIN.CTL");
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "Illegal dependency input: \"0.5 \"");
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), "an old report");
  EXPECT_FALSE(folder.Exists("BASIN.AGG"));
}

TEST(RunAggregation, NoComponentStopsAfterTheInputSummary) {
  TempFolder folder;
  folder.WriteFile("EMPTY.CTL", ControlFileText("P", "A", "0.25", {}));
  TestConsole console;
  console.Type("\r");
  const ProgramEnd end = RunOn("EMPTY.CTL");
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "No aggregation");
  const std::string report = folder.ReadFile("EMPTY.AGL");
  const std::string summary =
      "I N P U T   S U M M A R Y          Project : P        Dependency = 0.2500\r\n\r\nComponent ";
  EXPECT_EQ(report.substr(report.find("\r\n\r\n") + 4, summary.size()), summary);
  EXPECT_EQ(report.rfind("Component "), report.find("Component "));
  EXPECT_EQ(folder.ReadFile("EMPTY.AGG"), "");
  EXPECT_EQ(console.RowText(18).substr(24, 24), "Components aggregated = ");
  EXPECT_EQ(console.TextAt(49, 18, 1), " ");
}

// A control file name of 40 characters without an extension: the output
// names are it and their extensions, 44 characters, never cut back to the
// control file's own name.
TEST(CreateRunFiles, OutputNamesOfAFortyCharacterNameAreNeverCut) {
  TempFolder folder;
  std::filesystem::create_directory(folder.HostPath("CTLS"));
  const std::string name = "CTLS\\ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
  ASSERT_EQ(name.size(), 40u);
  const std::string control = ControlFileText("P", "A", "0.5", {"NORTH.AGG"});
  folder.WriteFile("CTLS/ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678", control);
  const AggregationRequest request = AggregationRequestFor(name);
  AggregationRun run;
  run.ControlFileName = name;
  run.ComponentNames = {"NORTH.AGG"};
  run.ReportName = request.ReportName;
  run.DataFileName = request.DataFileName;
  CreateRunFiles(run);
  EXPECT_EQ(run.ReportName, name + ".AGL");
  EXPECT_EQ(run.DataFileName, name + ".AGG");
  run.Report.Close();
  run.DataFile.Close();
  EXPECT_EQ(folder.ReadFile("CTLS/ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678"), control);
  EXPECT_TRUE(folder.Exists("CTLS/ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678.AGL"));
  EXPECT_TRUE(folder.Exists("CTLS/ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678.AGG"));
}

TEST(RunAggregation, OutputThatIsAnInputIsRefusedBeforeAnythingIsCreated) {
  struct Case {
    const char* controlName;
    std::vector<std::string> components;
    const char* message;
  } cases[] = {
      // The control file itself would be the aggregation data file.
      {"PLAYS.AGG", {"NORTH.AGG"}, "Output file \"PLAYS.AGG\" is an input of this aggregation"},
      // A component would be the aggregation data file (found whatever its spelling).
      {"NORTH.CTL", {"SOUTH.AGG", "north.agg"}, "Output file \"NORTH.AGG\" is an input of this aggregation"},
      // A component would be the report.
      {"SOUTH", {"NORTH.AGG", "SOUTH.AGL"}, "Output file \"SOUTH.AGL\" is an input of this aggregation"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
    folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
    folder.WriteFile("SOUTH.AGL", FixtureBytes("aggregation/SOUTH.AGG"));
    const std::string control = ControlFileText("P", "A", "0.5", c.components);
    folder.WriteFile(c.controlName, control);
    TestConsole console;
    const ProgramEnd end = RunOn(c.controlName);
    EXPECT_EQ(end.kind, EndKind::Fatal) << c.controlName;
    EXPECT_EQ(end.message, c.message);
    EXPECT_EQ(folder.ReadFile(c.controlName), control);
    EXPECT_EQ(folder.ReadFile("NORTH.AGG"), FixtureBytes("aggregation/NORTH.AGG"));
    EXPECT_EQ(folder.ReadFile("SOUTH.AGG"), FixtureBytes("aggregation/SOUTH.AGG"));
    EXPECT_EQ(folder.ReadFile("SOUTH.AGL"), FixtureBytes("aggregation/SOUTH.AGG"));
    EXPECT_FALSE(folder.Exists("PLAYS.AGL"));
    EXPECT_FALSE(folder.Exists("NORTH.AGL"));
  }
}

// The aggregation data file is the report through a link to an existing
// report or to the one the run would create, or as a second name of it: the
// run refuses before it creates or empties anything.
TEST(RunAggregation, TwoOutputsThatAreOneFileAreRefusedBeforeAnythingIsCreated) {
  for (const fault_test::OutputsInOneFile& c : fault_test::OutputsInOneFileCases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    WriteBasin(folder);
    c.make(folder.HostPath("BASIN.AGL"), folder.HostPath("BASIN.AGG"));
    TestConsole console;
    const ProgramEnd end = RunOn("BASIN.CTL");
    EXPECT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.message, "Output file \"BASIN.AGG\" is the output summary file of this aggregation");
    EXPECT_EQ(folder.Exists("BASIN.AGL"), c.reportExists);
    if (c.reportExists) {
      EXPECT_EQ(folder.ReadFile("BASIN.AGL"), fault_test::EarlierReport);
    }
    EXPECT_EQ(console.RowText(11).find("AGGREGATING"), std::string::npos);  // stopped before the run screen
  }
}

// A control file of more than 992 components stops the run before any output
// is created (the components are not looked at).
TEST(RunAggregation, MoreThan992ComponentsCreateNoOutput) {
  TempFolder folder;
  folder.WriteFile("MORE.CTL", ControlFileText("P", "A", "0.5", std::vector<std::string>(993, "NORTH.AGG")));
  TestConsole console;
  const ProgramEnd end = RunOn("MORE.CTL");
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "Too many component files: at most 992 can be aggregated");
  EXPECT_EQ(fault_test::Entries(folder.Path()), std::set<std::string>{"MORE.CTL"});
}

}  // namespace
