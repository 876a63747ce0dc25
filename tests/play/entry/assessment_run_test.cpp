// The assessment run: its two questions, its files, its end screen and the
// printing of copies, and whole runs with the test back end.
#include "play/entry/assessment_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/fields/program_handler.h"
#include "common/platform/console/keys.h"
#include "common/platform/files/dos_names.h"
#include "play/engine/assess_play.h"
#include "play/entry/play_limits.h"
#include "play/entry/play_shell.h"
#include "support/fault_support.h"
#include "support/test_console.h"
#include "support/test_support.h"
#include "support/text_lines.h"

namespace {

// An attribute byte carries the background colour in its high four bits and the text colour in the
// low four: 0x20 is colour 0 on background 2, 0x0A is colour 10 on background 0.
constexpr unsigned char GreenBar = 0x20;    // black on green
constexpr unsigned char LightGreen = 0x0A;  // light green on black
constexpr unsigned char White = 0x0F;       // white on black

// The worked example play data file with some of its 46 lines (numbered from 1) replaced.
std::string WorkedPlayWith(const std::map<int, std::string>& changes = {}) {
  // The file is copied line by line, and a line whose number is a key of changes is swapped for
  // the given text. A key beyond the last line matches nothing and has no effect. The loop relies
  // on the fixture ending in CR LF, since it uses the position found without testing it.
  const std::string bytes = FixtureBytes("WORKED.DAT");
  std::string result;
  int number = 1;
  for (std::size_t start = 0, end; start < bytes.size(); start = end + 2, ++number) {
    end = bytes.find("\r\n", start);
    auto change = changes.find(number);
    // A replacement is passed without its line end; CR LF is added here for copied and replaced
    // lines alike, so with no changes the result equals the fixture byte for byte.
    result += (change != changes.end() ? change->second : bytes.substr(start, end - start)) + "\r\n";
  }
  return result;
}

// Pads expected rows with blanks up to the full width read back, so that leftovers beside the text
// fail the comparison as well. The Y/N question row, for instance, is 17 + 54 + 9 = 80 columns.
std::string B(int n) { return std::string(n, ' '); }

TEST(AskRunOptions, ScreenQuestionsAndAnswers) {
  TestConsole console;
  // Return, a letter and an arrow key each beep once; y answers Y.
  console.Type("\rx" + TestConsole::Ext(ScanUp) + "y");
  // Fifteen characters for a Text<10>: the screen echoes all of them (row 22 below), while the
  // stored run number keeps the first ten, RUN-012345.
  console.Type("RUN-0123456789X\r");
  char choice = 0;
  Text<10> runNumber;
  AskRunOptions("C:\\WORK\\PLAY7.DAT", choice, runNumber);
  EXPECT_EQ(choice, 'Y');
  EXPECT_EQ(runNumber.str(), "RUN-012345");
  EXPECT_EQ(console.beeps, 3);
  // The box of columns 10 to 70, rows 10 to 14, black on green.
  for (int row = 10; row <= 14; ++row) {
    EXPECT_EQ(console.AttrAt(10, row), GreenBar) << row;
    EXPECT_EQ(console.AttrAt(70, row), GreenBar) << row;
    EXPECT_EQ(console.AttrAt(9, row), LightGreen) << row;
    EXPECT_EQ(console.AttrAt(71, row), LightGreen) << row;
  }
  // Together with columns 9 and 71 above, rows 9 and 15 show that the green does not spill over
  // any side of the box.
  EXPECT_EQ(console.AttrAt(40, 9), LightGreen);
  EXPECT_EQ(console.AttrAt(40, 15), LightGreen);
  // The 17-character name from box column 30 - 8 = 22, screen column 31.
  EXPECT_EQ(console.TextAt(10, 11, 61), B(21) + "C:\\WORK\\PLAY7.DAT" + B(23));
  EXPECT_EQ(console.TextAt(10, 12, 61), std::string(61, '\xCD'));
  // The same centring as for the name: 24 characters start at box column 30 - 12 = 18, which
  // leaves 17 blanks before the title and 20 after it.
  EXPECT_EQ(console.TextAt(10, 13, 61), B(17) + "COMPUTATION OF ESTIMATES" + B(20));
  EXPECT_EQ(console.TextAt(10, 10, 61), B(61));
  EXPECT_EQ(console.TextAt(10, 14, 61), B(61));
  // The single key y is shown as the word YES; the stored choice is still the one letter.
  EXPECT_EQ(console.RowText(20), B(17) + "Include number-of-accumulations computation? (Y/N) YES" + B(9));
  EXPECT_EQ(console.AttrAt(18, 20), LightGreen);
  EXPECT_EQ(console.RowText(22), B(43) + "This is run number : RUN-0123456789X" + B(1));
}

TEST(AskRunOptions, ANameTooLongForTheBoxShowsItsEnd) {
  // Centred from box column 30 - length div 2: 59 characters start at box
  // column 1 (screen column 10); a longer name would start outside the box.
  const std::string fits = "C:\\" + std::string(46, 'D') + "\\PLAY1.DAT";    // 59
  const std::string longer = "C:\\" + std::string(47, 'D') + "\\PLAY1.DAT";  // 60
  struct Case {
    std::string name, shown;
  };
  // The 60-character name would start at box column 30 - 30 = 0. Cut to "..." and its last 56
  // characters it is 59 long again and starts at box column 1, with the file name still readable.
  const Case cases[] = {
      {fits, fits}, {longer, "..." + std::string(46, 'D') + "\\PLAY1.DAT"},  // the last 56 characters
  };
  for (const Case& c : cases) {
    TestConsole console;
    console.Type("n\r");
    char choice = 0;
    Text<10> runNumber;
    AskRunOptions(c.name, choice, runNumber);
    // Starting at box column 1, 59 characters leave the last two of the 61 columns blank. The
    // attributes of the row and the double line below it are checked too, since text running past
    // the box would disturb them.
    EXPECT_EQ(console.TextAt(10, 11, 61), c.shown + B(2)) << c.name;
    for (int col = 10; col <= 70; ++col) EXPECT_EQ(console.AttrAt(col, 11), GreenBar) << col;
    EXPECT_EQ(console.TextAt(10, 12, 61), std::string(61, '\xCD'));
  }
}

TEST(AskRunOptions, NAnswersNoAndAnEmptyRunNumberIsAccepted) {
  TestConsole console;
  console.Type("n\r");
  char choice = 0;
  // The earlier value shows that an empty answer replaces the run number instead of leaving it as
  // it was.
  Text<10> runNumber = "old";
  AskRunOptions("PLAY7", choice, runNumber);
  EXPECT_EQ(choice, 'N');
  EXPECT_EQ(runNumber.str(), "");
  EXPECT_EQ(console.beeps, 0);
  // NO is followed by a blank, which brings the question to the same 54 columns as with YES.
  EXPECT_EQ(console.TextAt(18, 20, 54), "Include number-of-accumulations computation? (Y/N) NO ");
}

TEST(OpenRunFiles, OutputsAreNamedAfterThePlayFileAndCreatedEmpty) {
  struct Case {
    std::string playFile, summaryName, aggName;
  };
  const Case cases[] = {
      {"PLAY7.DAT", "PLAY7.LIS", "PLAY7.AGG"},
      {"PLAY7", "PLAY7.LIS", "PLAY7.AGG"},
      {"PLAY7.D.X", "PLAY7.D.LIS", "PLAY7.D.AGG"},  // cut at the last "."
      // A "." in a directory name is not an extension.
      {"RUN.D\\PLAY7", "RUN.D\\PLAY7.LIS", "RUN.D\\PLAY7.AGG"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::filesystem::create_directory(folder.HostPath("RUN.D"));
    std::string hostName = c.playFile;
    std::replace(hostName.begin(), hostName.end(), '\\', '/');
    folder.WriteFile(hostName, WorkedPlayWith());
    std::string summaryHost = c.summaryName, aggHost = c.aggName;
    std::replace(summaryHost.begin(), summaryHost.end(), '\\', '/');
    std::replace(aggHost.begin(), aggHost.end(), '\\', '/');
    folder.WriteFile(summaryHost, "an older report");
    RunFiles files;
    OpenRunFiles(AssessmentRequestFor(c.playFile), files);
    EXPECT_EQ(files.SummaryName, c.summaryName);
    EXPECT_EQ(files.AggName, c.aggName);
    ASSERT_TRUE(folder.Exists(summaryHost)) << c.playFile;
    ASSERT_TRUE(folder.Exists(aggHost)) << c.playFile;
    EXPECT_EQ(folder.ReadFile(summaryHost), "") << c.playFile;
    EXPECT_EQ(folder.ReadFile(aggHost), "") << c.playFile;
    EXPECT_EQ(files.PlayFile.ReadLine(255), "ZIRKA90.10");
  }
}

TEST(OpenRunFiles, DerivedNameLongerThanFortyCharactersIsKeptWhole) {
  TempFolder folder;
  const std::string name = "PLAYS\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";  // 40 characters
  std::filesystem::create_directory(folder.HostPath("PLAYS"));
  folder.WriteFile("PLAYS/ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", WorkedPlayWith());
  RunFiles files;
  // With no extension to replace, each output name is four characters longer than the play name.
  // Both the stored names and the files on disk are checked, because a name cut in either place
  // would lead to another file.
  OpenRunFiles(AssessmentRequestFor(name), files);
  EXPECT_EQ(files.SummaryName, name + ".LIS");
  EXPECT_EQ(files.AggName, name + ".AGG");
  EXPECT_TRUE(folder.Exists("PLAYS/ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.LIS"));
  EXPECT_TRUE(folder.Exists("PLAYS/ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.AGG"));
}

TEST(OpenRunFiles, OutputThatIsThePlayFileRefusesTheRunBeforeAnythingIsCreated) {
  const std::string play = WorkedPlayWith();
  {
    TempFolder folder;
    folder.WriteFile("PLAY7.LIS", play);
    RunFiles files;
    ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor("PLAY7.LIS"), files); });
    EXPECT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.message, "Output file is the play data file : \"PLAY7.LIS\"");
    // Creating an output empties it, so the unchanged contents prove that the refusal came before
    // the play data file was opened for writing.
    EXPECT_EQ(folder.ReadFile("PLAY7.LIS"), play);
    EXPECT_FALSE(folder.Exists("PLAY7.AGG"));
  }
  {
    TempFolder folder;
    folder.WriteFile("PLAY7.AGG", play);
    RunFiles files;
    ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor("PLAY7.AGG"), files); });
    EXPECT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.message, "Output file is the play data file : \"PLAY7.AGG\"");
    EXPECT_EQ(folder.ReadFile("PLAY7.AGG"), play);
    // The report is created before the aggregation data file. Its absence here shows that both
    // names are compared with the play file before either output is created; a check made just
    // ahead of each creation would leave an empty PLAY7.LIS behind.
    EXPECT_FALSE(folder.Exists("PLAY7.LIS"));
  }
}

TEST(OpenRunFiles, TheClashIsFoundByHostFileNotBySpelling) {
  const std::string play = WorkedPlayWith();
  {
    // A second name of the play data file, as a hard link.
    TempFolder folder;
    folder.WriteFile("PLAY7.DAT", play);
    // The two names differ in their extension but lead to one file, so comparing names would miss
    // the clash, and emptying PLAY7.AGG would wipe the play data.
    std::filesystem::create_hard_link(folder.HostPath("PLAY7.DAT"), folder.HostPath("PLAY7.AGG"));
    RunFiles files;
    ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor("PLAY7.DAT"), files); });
    EXPECT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.message, "Output file is the play data file : \"PLAY7.AGG\"");
    EXPECT_EQ(folder.ReadFile("PLAY7.DAT"), play);
    EXPECT_FALSE(folder.Exists("PLAY7.LIS"));
  }
  {
    // A file stored in lower case is the same host file as its upper-case name.
    TempFolder folder;
    folder.WriteFile("play7.lis", play);
    RunFiles files;
    ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor("PLAY7.LIS"), files); });
    EXPECT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(folder.ReadFile("play7.lis"), play);
  }
}

// The aggregation data file is the output summary file through a link to an
// existing report or to one the run would create, or as a second name of it:
// the run refuses before it creates or empties anything.
TEST(OpenRunFiles, TwoOutputsThatAreOneFileRefuseTheRunBeforeAnythingIsCreated) {
  const std::string play = WorkedPlayWith();
  // For each case, make ties the two output names to one file, and reportExists says whether
  // PLAY7.LIS can be found afterwards. The play data file is not part of the clash here.
  for (const fault_test::OutputsInOneFile& c : fault_test::OutputsInOneFileCases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    folder.WriteFile("PLAY7.DAT", play);
    c.make(folder.HostPath("PLAY7.LIS"), folder.HostPath("PLAY7.AGG"));
    RunFiles files;
    const ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor("PLAY7.DAT"), files); });
    EXPECT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(end.message, "Output file is the output summary file : \"PLAY7.AGG\"");
    EXPECT_EQ(folder.ReadFile("PLAY7.DAT"), play);
    // The report must be found exactly where the case had set one up. In a case without one, a
    // PLAY7.LIS appearing now would mean the run had created it before refusing.
    EXPECT_EQ(folder.Exists("PLAY7.LIS"), c.reportExists);
    if (c.reportExists) {
      EXPECT_EQ(folder.ReadFile("PLAY7.LIS"), fault_test::EarlierReport);
    }
  }
}

// The refusal names the file by its last component; "/" separates as "\\" does.
TEST(OpenRunFiles, TheRefusalNamesTheFileWithoutItsFolder) {
  const std::string play = WorkedPlayWith();
  struct Case {
    const char* playName;
    const char* named;
  } cases[] = {
      {"SUB\\PLAY7.LIS", "PLAY7.LIS"},
      {"SUB/PLAY7.LIS", "PLAY7.LIS"},
      {"C:SUB/PLAY7.AGG", "PLAY7.AGG"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::filesystem::create_directory(folder.HostPath("SUB"));
    // All three spellings lead to a file in SUB below the current folder; "C:SUB" has no separator
    // after the drive and so is relative to that drive's current folder.
    folder.WriteFile(std::string("SUB/") + c.named, play);
    RunFiles files;
    ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor(c.playName), files); });
    EXPECT_EQ(end.kind, EndKind::Fatal) << c.playName;
    EXPECT_EQ(end.message, std::string("Output file is the play data file : \"") + c.named + "\"") << c.playName;
  }
}

TEST(OpenRunFiles, OpeningAndCreatingFailuresEndWithTheRunTimeErrorReport) {
  {
    TempFolder folder;
    RunFiles files;
    ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor("PLAY7.DAT"), files); });
    EXPECT_EQ(end.kind, EndKind::RuntimeError);
    // DOS error 2 is "file not found". The play file is opened before any output is created, so a
    // mistyped name leaves no empty output files behind.
    EXPECT_EQ(end.code, 2);
    EXPECT_FALSE(folder.Exists("PLAY7.LIS"));
    EXPECT_FALSE(folder.Exists("PLAY7.AGG"));
  }
  {
    // The aggregation data file's name is taken by a folder: the report created before stays.
    TempFolder folder;
    folder.WriteFile("PLAY7.DAT", WorkedPlayWith());
    std::filesystem::create_directory(folder.HostPath("PLAY7.AGG"));
    RunFiles files;
    ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor("PLAY7.DAT"), files); });
    EXPECT_EQ(end.kind, EndKind::RuntimeError);
    // DOS error 5 is "access denied", the answer to creating a file under a folder's name. Nothing
    // is rolled back: a report created before the failure remains.
    EXPECT_EQ(end.code, 5);
    EXPECT_TRUE(folder.Exists("PLAY7.LIS"));
  }
  {
    // The report's name is taken by a folder: the aggregation data file, created
    // after the report, is neither created nor emptied.
    TempFolder folder;
    folder.WriteFile("PLAY7.DAT", WorkedPlayWith());
    folder.WriteFile("PLAY7.AGG", "an older aggregation data file");
    std::filesystem::create_directory(folder.HostPath("PLAY7.LIS"));
    RunFiles files;
    ProgramEnd end = RunUntilEnd([&] { OpenRunFiles(AssessmentRequestFor("PLAY7.DAT"), files); });
    EXPECT_EQ(end.kind, EndKind::RuntimeError);
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(folder.ReadFile("PLAY7.AGG"), "an older aggregation data file");
  }
}

// The end screen over an empty run: both names, then the print question.
struct FinishedRun {
  TempFolder folder;
  TestConsole console;
  RunFiles files;
  std::optional<ProgramEnd> end;  // empty while the end screen waits for a key
  explicit FinishedRun(const std::string& keys) {
    folder.WriteFile("PLAY7.DAT", WorkedPlayWith());
    OpenRunFiles(AssessmentRequestFor("PLAY7.DAT"), files);
    files.SummaryFile.WriteLine("report");
    CloseRunFiles(files);
    console.Type(keys);
    end = RunUntilEndOrKeyWait([&] { FinishRun(files.SummaryName, files.AggName); });
  }
};

TEST(FinishRun, ShowsBothNamesAndAsksForCopies) {
  FinishedRun run("0");
  ASSERT_TRUE(run.end.has_value()) << "waits for a key";
  EXPECT_EQ(run.end->kind, EndKind::Normal);
  EXPECT_EQ(run.console.RowText(19), "  Output summary file :   PLAY7.LIS  " + B(43));
  EXPECT_EQ(run.console.RowText(21), "Aggregation data file :   PLAY7.AGG  " + B(43));
  EXPECT_EQ(run.console.RowText(23), "Print how many copies of output summary file (0..9) ? " + B(26));
  EXPECT_EQ(run.console.AttrAt(1, 19), White);
  EXPECT_EQ(run.console.AttrAt(24, 19), White);
  EXPECT_EQ(run.console.AttrAt(25, 19), GreenBar);
  EXPECT_EQ(run.console.AttrAt(37, 19), GreenBar);
  EXPECT_EQ(run.console.AttrAt(1, 21), White);
  EXPECT_EQ(run.console.AttrAt(25, 21), GreenBar);
  EXPECT_EQ(run.console.AttrAt(37, 21), GreenBar);
  EXPECT_EQ(run.console.AttrAt(1, 23), LightGreen);
  EXPECT_TRUE(run.console.printJobs.empty());
  EXPECT_EQ(run.console.beeps, 0);
  // The three files are closed: what was written is on disk.
  EXPECT_EQ(run.folder.ReadFile("PLAY7.LIS"), "report\r\n");
}

TEST(FinishRun, ADigitQueuesThatManyCopiesAndOtherKeysBeep) {
  FinishedRun run("x\r" + TestConsole::Ext(ScanF1) + "3");
  ASSERT_TRUE(run.end.has_value()) << "waits for a key";
  EXPECT_EQ(run.end->kind, EndKind::Normal);
  EXPECT_EQ(run.console.beeps, 3);
  const std::string report = run.folder.HostPath("PLAY7.LIS");
  EXPECT_EQ(run.console.printJobs, (std::vector<std::string>{report, report, report}));
  // Printing clears the screen.
  EXPECT_EQ(run.console.RowText(19), B(80));
  EXPECT_EQ(run.console.RowText(23), B(80));
}

TEST(FinishRun, NoDigitMeansNoEnd) {
  FinishedRun run("ab");
  EXPECT_FALSE(run.end.has_value()) << "ended without a digit";
  EXPECT_EQ(run.console.beeps, 2);
}

// The header line of a report written under another name and run number.
std::string WithHeader(std::string report, const std::string& summaryName, const std::string& runNumber) {
  // The date and time are the fixed clock of the test back end. An empty run number leaves the
  // line ending in the blank after "No.".
  const std::string header =
      "ZIRKA 91.09    Assessment    " + summaryName + "     5-Mar-2026     9:05:07      Run No. " + runNumber;
  // Everything before the first CR LF is replaced and the line end itself is kept, so the report
  // must hold at least one complete line.
  return report.replace(0, report.find("\r\n"), header);
}

TEST(RunAssessment, WholeRunFromTheShell) {
  TempFolder folder;
  folder.WriteFile("WORKED.DAT", WorkedPlayWith());
  TestConsole console;
  // The name is typed in lower case, yet the outputs and the report's header carry it in upper
  // case.
  console.Type("worked.dat\r");
  console.Type("A");
  console.Type("y");
  console.Type("RUN-0123456789X\r");
  // The p is no answer to the copies question and causes the run's only beep; 3 then queues three
  // copies.
  console.Type("p3");
  ProgramEnd end = RunProgram(PlayLimits, RunPlayShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_EQ(console.beeps, 1);
  const std::string summaryName = CurrentDosDirectory() + "\\WORKED.LIS";
  ASSERT_LE(summaryName.size(), 40u) << "the temporary folder's name is too long for this test";
  EXPECT_EQ(folder.ReadFile("WORKED.LIS"), WithHeader(FixtureBytes("WORKED.LIS"), summaryName, "RUN-012345"));
  EXPECT_EQ(folder.ReadFile("WORKED.AGG"), FixtureBytes("WORKED.AGG"));
  const std::string report = folder.HostPath("WORKED.LIS");
  EXPECT_EQ(console.printJobs, (std::vector<std::string>{report, report, report}));
}

// NORTH.DAT and NORTH.V2.DAT, assessed in turn from the shell, each write
// outputs of their own: the second run leaves the first one's files as they
// were.
TEST(RunAssessment, TwoDottedNamesKeepBothSetsOfOutputs) {
  TempFolder folder;
  folder.WriteFile("NORTH.DAT", WorkedPlayWith());
  folder.WriteFile("NORTH.V2.DAT", WorkedPlayWith({{13, "0.3"}}));  // another gas probability
  for (const char* typed : {"north.dat", "north.v2.dat"}) {
    TestConsole console;
    console.Type(std::string(typed) + "\rAyRUN-1\r0");
    const ProgramEnd end = RunProgram(PlayLimits, RunPlayShell);
    EXPECT_EQ(end.kind, EndKind::Normal) << typed;
    EXPECT_EQ(console.KeysLeft(), 0u) << typed;
  }
  const std::string folderName = CurrentDosDirectory() + "\\";
  ASSERT_LE(folderName.size() + 12, 40u) << "the temporary folder's name is too long for this test";
  EXPECT_EQ(folder.ReadFile("NORTH.LIS"), WithHeader(FixtureBytes("WORKED.LIS"), folderName + "NORTH.LIS", "RUN-1"));
  EXPECT_EQ(folder.ReadFile("NORTH.AGG"), FixtureBytes("WORKED.AGG"));
  const std::string v2Report = folder.ReadFile("NORTH.V2.LIS"), v2Data = folder.ReadFile("NORTH.V2.AGG");
  EXPECT_EQ(
      v2Report.substr(0, v2Report.find("\r\n")),
      "ZIRKA 91.09    Assessment    " + folderName + "NORTH.V2.LIS     5-Mar-2026     9:05:07      Run No. RUN-1");
  EXPECT_EQ(StrictCrLfLines(v2Data).at(0), "ZIRKSUM.918");
  EXPECT_NE(v2Data, FixtureBytes("WORKED.AGG"));  // the other play's results
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.HostPath("")))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"NORTH.AGG", "NORTH.DAT", "NORTH.LIS", "NORTH.V2.AGG", "NORTH.V2.DAT",
                                             "NORTH.V2.LIS"}));
}

// Keys that type the worked example play on the editor's three screens, each
// value left with Return.
std::string WorkedPlayKeys() {
  const std::string pgDn = TestConsole::Ext(ScanPgDn);
  std::string keys;
  for (const char* value : {"Sample Play", "Sample Basin", "42", "A. Geologist", "1 Sep 1991", "0.9", "0.8", "1"})
    keys += std::string(value) + "\r";
  // The last value of a screen is left with PgDn instead of Return, which also turns to the next
  // screen. The first screen takes 8 + 1 = 9 values and the second 7 + 1 = 8.
  keys += "1" + pgDn;
  for (const char* value : {"0.6", "1000", "0.4", "20", "40", "50", "3"}) keys += std::string(value) + "\r";
  keys += "5" + pgDn;
  // The third screen takes 14 sizes, 6 depths and 7 counts, 27 values. With the 9 and 8 before
  // them that makes 44, and the version line and the units code bring the data file to its 46
  // lines. The screens do not ask for the values in file order, so a value's place here does not
  // give its line number.
  for (const char* value : {"1", "2", "4",  "8", "16", "32", "64", "2", "4", "8", "16", "32", "64", "128",  // sizes
                            "0", "2", "10", "0", "8",  "10",                                                // depths
                            "2", "4", "6",  "8", "10", "12", "14"})                                         // counts
    keys += std::string(value) + "\r";
  return keys;
}

TEST(RunAssessment, ANewPlayInADeepFolderIsCreatedEditedAndAssessedThere) {
  TempFolder folder;
  const std::string deep = folder.EnterSubfolder(DeepFolder);
  const std::string dosFolder = CurrentDosDirectory();
  // The folder alone must exceed 70 characters, or the names would fit the screen and the
  // shortening checked below would not take place.
  ASSERT_GT(dosFolder.size(), 70u);
  TestConsole console;
  console.Type("play1.dat\ry\r");  // a new play in English units
  // Escape leaves the editor after the third screen, and a then starts the assessment of the play
  // just typed.
  console.Type(WorkedPlayKeys() + "\x1b" + "a");
  console.Type("yWX-1\r0");
  const ProgramEnd end = RunProgram(PlayLimits, RunPlayShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.KeysLeft(), 0u);
  // The play and its outputs lie in that folder under the typed name, and nothing elsewhere.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(deep)) files.push_back(entry.path().filename());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"PLAY1.AGG", "PLAY1.DAT", "PLAY1.LIS"}));
  // The recursive walk counts folders as well as files: three files and three folders. An output
  // written to one of the upper folders would raise the sum.
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(folder.Path()), {}), 3 + 3);
  // The typed play must equal the fixture byte for byte; only then can its outputs be held against
  // the golden files.
  EXPECT_EQ(folder.ReadFile(DeepFolder + "/PLAY1.DAT"), FixtureBytes("WORKED.DAT"));
  EXPECT_EQ(folder.ReadFile(DeepFolder + "/PLAY1.AGG"), FixtureBytes("WORKED.AGG"));
  // The report's header prints the whole name.
  EXPECT_EQ(folder.ReadFile(DeepFolder + "/PLAY1.LIS"),
            WithHeader(FixtureBytes("WORKED.LIS"), dosFolder + "\\PLAY1.LIS", "WX-1"));
  // The progress title ends by column 79, the end screen's names by column 77.
  const std::string play = dosFolder + "\\PLAY1.DAT", report = dosFolder + "\\PLAY1.LIS",
                    data = dosFolder + "\\PLAY1.AGG";
  // "Assessing  " takes 11 columns, the leading dots 3, the end of the name 60 and the closing
  // blanks and dots 5, together 79. The last column stays blank.
  EXPECT_EQ(console.RowText(1), "Assessing  ..." + play.substr(play.size() - 60) + "  ..." + B(1));
  EXPECT_EQ(console.RowText(3).substr(0, 9), "   OIL   ");
  // The name starts at column 27, after 26 columns of label and blanks; three dots and 48
  // characters take it to column 77, and two more green blanks end the field at 79.
  EXPECT_EQ(console.RowText(19), "  Output summary file :   ..." + report.substr(report.size() - 48) + "  " + B(1));
  EXPECT_EQ(console.RowText(21), "Aggregation data file :   ..." + data.substr(data.size() - 48) + "  " + B(1));
  for (int col = 25; col <= 79; ++col) EXPECT_EQ(console.AttrAt(col, 19), GreenBar) << col;
  EXPECT_NE(console.AttrAt(80, 19), GreenBar);
  EXPECT_EQ(console.RowText(23).substr(0, 54), "Print how many copies of output summary file (0..9) ? ");
}

TEST(RunAssessment, ProgressLinesAndEndScreen) {
  TempFolder folder;
  folder.WriteFile("PLAY7.DAT", WorkedPlayWith());
  TestConsole console;
  console.Type("n\r0");
  ProgramEnd end = RunUntilEnd([] { RunAssessment("PLAY7.DAT"); });
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(console.RowText(1).substr(0, 25), "Assessing  PLAY7.DAT  ...");
  EXPECT_EQ(console.RowText(3).substr(0, 9), "   OIL   ");
  EXPECT_EQ(console.RowText(15).substr(0, 15), "   TOTAL NGL   ");
  EXPECT_EQ(console.RowText(17).substr(0, 9), "... Done.");
  EXPECT_EQ(console.RowText(19).substr(0, 37), "  Output summary file :   PLAY7.LIS  ");
  EXPECT_EQ(console.RowText(21).substr(0, 37), "Aggregation data file :   PLAY7.AGG  ");
  EXPECT_EQ(console.RowText(23).substr(0, 54), "Print how many copies of output summary file (0..9) ? ");
  EXPECT_TRUE(console.printJobs.empty());
  // The start attribute is in force again.
  EXPECT_EQ(TextAttr(), console.startAttr);
  // With the N answer the count fractiles are not printed.
  std::vector<std::string> report = StrictCrLfLines(folder.ReadFile("PLAY7.LIS"));
  ASSERT_EQ(report.size(), 111u);
  EXPECT_EQ(report[58],
            "Cond. No. of Accumulations   3.82500      1.91205     .....    .....    .....    .....    .....");
}

TEST(RunAssessment, StopAtAnInputCheckLeavesBothOutputsEmpty) {
  TempFolder folder;
  folder.WriteFile("PLAY7.DAT", WorkedPlayWith({{8, "1.5"}}));
  folder.WriteFile("PLAY7.LIS", "an older report");
  folder.WriteFile("PLAY7.AGG", "an older aggregation data file");
  TestConsole console;
  console.Type("y\r");
  ProgramEnd end = RunUntilEnd([] { RunAssessment("PLAY7.DAT"); });
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.message, "Illegal source probability \"1.5\"");
  // Both outputs were emptied when they were opened, ahead of the input check, so the older
  // contents are lost even though the run writes nothing.
  EXPECT_EQ(folder.ReadFile("PLAY7.LIS"), "");
  EXPECT_EQ(folder.ReadFile("PLAY7.AGG"), "");
}

TEST(RunAssessment, StopInTheModelLeavesTheInputSummaryOnly) {
  // No gas (ProbGas 0) and a gas/oil ratio of 0: total gas has a zero size and cutoff.
  TempFolder folder;
  folder.WriteFile("PLAY7.DAT", WorkedPlayWith({{13, "0"}, {41, "0"}}));
  TestConsole console;
  console.Type("y\r");
  ProgramEnd end = RunUntilEnd([] { RunAssessment("PLAY7.DAT"); });
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "Zero divisor Mean2 in LognormParam");
  EXPECT_EQ(folder.ReadFile("PLAY7.AGG"), "");
  // The golden report's first 36 lines, with this play's header and gas-oil line.
  std::vector<std::string> golden = StrictCrLfLines(FixtureBytes("WORKED.LIS"));
  std::string expected;
  for (std::size_t i = 0; i < 36; ++i) expected += golden[i] + "\r\n";
  expected = WithHeader(expected, "PLAY7.LIS", "");
  const std::string oldLine = golden[20] + "\r\n";
  // N(0.6, 15, 3), FT(0, 26, 8), N(0, 13, 3), N(1, 12, 3).
  const std::string newLine = B(10) + "0.600" + B(18) + "0.000000" + B(8) + "0.000" + B(7) + "1.000\r\n";
  expected.replace(expected.find(oldLine), oldLine.size(), newLine);
  EXPECT_EQ(folder.ReadFile("PLAY7.LIS"), expected);
}

}  // namespace
