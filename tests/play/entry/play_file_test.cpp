// The play data file: the writer's 46 lines, the reader's checks and their
// messages in file order, and the round trip between them.
#include "play/entry/play_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/fields/program_handler.h"
#include "common/platform/files/text_files.h"
#include "support/test_console.h"
#include "support/test_support.h"
#include "support/text_lines.h"

namespace {

// A play whose values all pass the checks, as the 46 lines of its file.
std::vector<std::string> ValidPlayLines() {
  return {
      "ZIRKA90.10", "1",    "A. Geologist", "Test play", "12 Mar 1991", "Example basin",
      "42",         "1",    "0.9",          "0.8",       "0.75",        "0.6",
      "0.5",        "0.5 ", "1 ",           "2 ",        "4 ",          "8 ",
      "16 ",        "32 ",  // oil sizes
      "1 ",         "2 ",   "4 ",           "8 ",        "16 ",         "32 ",
      "64 ",                       // gas sizes
      "1 ",         "2.5 ", "4 ",  // oil depths
      "2 ",         "3 ",   "5 ",  // gas depths
      "1 ",         "2 ",   "3 ",           "5 ",        "8 ",          "10 ",
      "20 ",                                                                   // numbers of accumulations
      "1500",       "20",   "30",           "80",        "1",           "6"};  // GOR, NGL/NA, NGL/AD, subplay, cutoffs
}

// The same play as a record.
PlayRecord ValidPlayRecord() {
  // This must hold the same values as ValidPlayLines, because the writer test compares it with
  // those lines and the round trip compares a loaded record with it. A value changed in one place
  // has to be changed in the other.
  PlayRecord r;
  r.UnitsCode = '1';
  r.Evaluator = "A. Geologist";
  r.PlayName = "Test play";
  r.AssessDate = "12 Mar 1991";
  r.ProvinceName = "Example basin";
  r.ProvinceNumber = "42";
  r.ProbSource = "1";
  r.ProbTiming = "0.9";
  r.ProbMigration = "0.8";
  r.ProbFacies = "0.75";
  r.ProbCondHC = "0.6";
  r.ProbGas = "0.5";
  r.OilSize = {"0.5", "1", "2", "4", "8", "16", "32"};
  r.GasSize = {"1", "2", "4", "8", "16", "32", "64"};
  r.OilDepthF100 = "1";
  r.OilDepthF50 = "2.5";
  r.OilDepthF0 = "4";
  r.GasDepthF100 = "2";
  r.GasDepthF50 = "3";
  r.GasDepthF0 = "5";
  r.NumAccum = {"1", "2", "3", "5", "8", "10", "20"};
  r.GasOilRatio = "1500";
  r.NglNaRatio = "20";
  r.NglAdRatio = "30";
  r.SubplayPct = "80";
  r.OilCutoff = "1";
  r.GasCutoff = "6";
  return r;
}

// The message of ShowFileMessage on screen row 24, without its closing text.
std::string FileMessageOn(const TestConsole& console) {
  const std::string row = console.RowText(24);
  const std::size_t end = row.find(" - any key to continue ...");
  // Without the closing text the whole row is returned in a marked form, so the comparison in the
  // test fails and prints what the screen really held.
  if (end == std::string::npos) return "(no message: " + row + ")";
  const std::size_t start = row.find_first_not_of(' ');
  return row.substr(start, end - start);
}

// The messages are gathered over several runs of the loader, while record and end come from the
// last run, the one that finished. They keep their initial values if no run finishes.
struct LoadOutcome {
  std::vector<std::string> messages;  // in the order shown
  PlayRecord record;
  ProgramEnd end;
};

// Loads the file, acknowledging one message after another: a run with n keys
// stops at the message n + 1, which is still on row 24.
LoadOutcome LoadWithFindings(const TempFolder& folder, const std::string& bytes) {
  folder.WriteFile("PLAY.DAT", bytes);
  LoadOutcome outcome;
  // Two findings take three runs: with no key the loader stops at the first message, with one key
  // at the second, and with two keys it finishes. The bound of 100 turns a loader that asks for
  // keys without end into a test failure instead of a hang.
  for (std::size_t acknowledged = 0; acknowledged < 100; ++acknowledged) {
    TestConsole console;
    console.Type(std::string(acknowledged, ' '));
    TextReader file;
    // The ASSERT macros return without a value and so can't be used in a function that returns a
    // LoadOutcome; a file that fails to open is recorded as a failure and the loop goes on.
    EXPECT_TRUE(file.TryOpen("PLAY.DAT"));
    PlayRecord record;
    const std::optional<ProgramEnd> end = RunUntilEndOrKeyWait([&] { LoadPlayFile(file, record); });
    // An empty result means that the loader is waiting for a key with none left, which here is a
    // message on row 24. A value means that it got to its end.
    if (end) {
      outcome.record = record;
      outcome.end = *end;
      return outcome;
    }
    // Just the newest message is taken, since the messages before it were collected by the earlier
    // passes.
    outcome.messages.push_back(FileMessageOn(console));
  }
  ADD_FAILURE() << "the loader never finished";
  return outcome;
}

// Line numbers count from 1 and must lie within the list, because the index isn't checked. The
// list is taken by value, so the caller's lines stay as they were. If a line is named twice, the
// later text wins.
std::string WithLines(std::vector<std::string> lines, const std::vector<std::pair<int, std::string>>& changes) {
  for (const auto& [line, text] : changes) lines[line - 1] = text;
  return CrLfLines(lines);
}

TEST(PlayFileWriter, WritesTheFortySixLinesInFileOrder) {
  TempFolder folder;
  TestConsole console;
  // Lines 14 to 40 end in one blank; line 42 holds the NGL ratio to
  // nonassociated gas (20), line 43 the one to associated-dissolved gas (30).
  const ProgramEnd end = RunUntilEnd([] { WritePlayFile("PLAY.DAT", ValidPlayRecord()); });
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(folder.ReadFile("PLAY.DAT"), CrLfLines(ValidPlayLines()));
}

TEST(PlayFileWriter, ReplacesAnExistingFile) {
  TempFolder folder;
  TestConsole console;
  // The old file is far longer than the new one, so any remainder of it that was not cut off would
  // show in the comparison.
  folder.WriteFile("PLAY.DAT", std::string(5000, 'x'));
  RunUntilEnd([] { WritePlayFile("PLAY.DAT", ValidPlayRecord()); });
  EXPECT_EQ(folder.ReadFile("PLAY.DAT"), CrLfLines(ValidPlayLines()));
}

TEST(PlayFileWriter, AFailedSaveEndsWithTheRuntimeErrorReport) {
  TempFolder folder;
  TestConsole console;
  const ProgramEnd end = RunUntilEnd([] { WritePlayFile("NOSUCHDIR\\PLAY.DAT", ValidPlayRecord()); });
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  // The exact code is left open here; the test asks just for some error code other than 0.
  EXPECT_NE(end.code, 0);
}

TEST(PlayFileWriter, AFailedSaveLeavesTheOldFileAsItWas) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempFolder folder;
  TestConsole console;
  folder.WriteFile("PLAY.DAT", "old contents\r\n");
  chmod(folder.Path().c_str(), 0555);  // no temporary file can be made beside it
  const ProgramEnd end = RunUntilEnd([] { WritePlayFile("PLAY.DAT", ValidPlayRecord()); });
  // Write permission is given back before the checks, because a folder without it doesn't let its
  // entries be removed when the test cleans up.
  chmod(folder.Path().c_str(), 0755);
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(folder.ReadFile("PLAY.DAT"), "old contents\r\n");
}

TEST(PlayFileWriter, AWriteThatFailsHalfWayLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  TestConsole console;
  folder.WriteFile("PLAY.DAT", "old contents\r\n");
  // A file size limit of 100 bytes makes writing the new file (about 200 bytes) fail.
  rlimit previous{};
  getrlimit(RLIMIT_FSIZE, &previous);
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards without special rights.
  rlimit small = previous;
  small.rlim_cur = 100;
  // By default SIGXFSZ kills the process when a write passes the limit. Ignored, it lets the write
  // return an error that the program can report, so this must come before the limit is set.
  const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const ProgramEnd end = RunUntilEnd([] { WritePlayFile("PLAY.DAT", ValidPlayRecord()); });
  // The limit holds for the whole process, including any file the test program itself writes, so
  // it is lifted before the first check can report anything.
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(end.code, 101);  // disk write error
  EXPECT_EQ(folder.ReadFile("PLAY.DAT"), "old contents\r\n");
  // PLAY.DAT is the one file expected. A temporary file left behind by the failed save would make
  // the count 2.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(PlayFileReader, ShowsWhatItIsDoing) {
  TempFolder folder;
  folder.WriteFile("PLAY.DAT", CrLfLines(ValidPlayLines()));
  TestConsole console;
  TextReader file;
  // An assertion, not an expectation, since loading from a file that didn't open would say nothing
  // about the screen.
  ASSERT_TRUE(file.TryOpen("PLAY.DAT"));
  PlayRecord record;
  RunUntilEnd([&] { LoadPlayFile(file, record); });
  EXPECT_EQ(console.TextAt(29, 12, 22), "Reading input file ...");
  EXPECT_EQ(console.beeps, 0);
}

TEST(PlayFileReader, LoadsWhatTheWriterWroteWithoutMessages) {
  TempFolder folder;
  TestConsole console;
  RunUntilEnd([] { WritePlayFile("PLAY.DAT", ValidPlayRecord()); });
  const LoadOutcome outcome = LoadWithFindings(folder, folder.ReadFile("PLAY.DAT"));
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(outcome.end.kind, EndKind::Normal);
  EXPECT_TRUE(outcome.record == ValidPlayRecord());
}

TEST(PlayFileReader, TrimsNumberLinesAfterCuttingThemToTenCharacters) {
  TempFolder folder;
  // Line 30 (oil depth F0): two blanks, 12.5 and a blank; line 27 (gas F0):
  // the first 10 characters of "   1234567890" are "   1234567".
  const LoadOutcome outcome =
      LoadWithFindings(folder, WithLines(ValidPlayLines(), {{30, "  12.5 "}, {27, "   1234567890"}}));
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(outcome.record.OilDepthF0.str(), "12.5");
  EXPECT_EQ(outcome.record.GasSize[6].str(), "1234567");

  TestConsole console;
  RunUntilEnd([&] { WritePlayFile("BACK.DAT", outcome.record); });
  std::vector<std::string> expected = ValidPlayLines();
  expected[29] = "12.5 ";
  expected[26] = "1234567 ";
  EXPECT_EQ(folder.ReadFile("BACK.DAT"), CrLfLines(expected));
}

TEST(PlayFileReader, CutsTextLinesToTheirFields) {
  TempFolder folder;
  // Fifty characters are more than any of the five fields holds; the longest, the play name, takes
  // 40. The excess is dropped without a message.
  const std::string longText(50, 'x');
  const LoadOutcome outcome = LoadWithFindings(
      folder, WithLines(ValidPlayLines(), {{3, longText}, {4, longText}, {5, longText}, {6, longText}, {7, longText}}));
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(outcome.record.Evaluator.str(), std::string(20, 'x'));
  EXPECT_EQ(outcome.record.PlayName.str(), std::string(40, 'x'));
  EXPECT_EQ(outcome.record.AssessDate.str(), std::string(15, 'x'));
  EXPECT_EQ(outcome.record.ProvinceName.str(), std::string(30, 'x'));
  EXPECT_EQ(outcome.record.ProvinceNumber.str(), std::string(10, 'x'));
}

struct FindingCase {
  const char* what;
  std::vector<std::pair<int, std::string>> changes;  // line number, its text
  std::vector<std::string> messages;
};

class PlayFileFindings : public testing::TestWithParam<FindingCase> {};

TEST_P(PlayFileFindings, AreShownInFileOrderEachWaitingForAKey) {
  TempFolder folder;
  const FindingCase& c = GetParam();
  const LoadOutcome outcome = LoadWithFindings(folder, WithLines(ValidPlayLines(), c.changes));
  EXPECT_EQ(outcome.messages, c.messages) << c.what;
  EXPECT_EQ(outcome.end.kind, EndKind::Normal);
}

const std::vector<std::string> NoMessage;

INSTANTIATE_TEST_SUITE_P(
    LoadFindings, PlayFileFindings,
    testing::Values(
        FindingCase{"oil sizes all 0",
                    {{14, "0 "}, {15, "0 "}, {16, "0 "}, {17, "0 "}, {18, "0 "}, {19, "0 "}, {20, "0 "}},
                    NoMessage},
        FindingCase{"oil sizes all 3",
                    {{14, "3 "}, {15, "3 "}, {16, "3 "}, {17, "3 "}, {18, "3 "}, {19, "3 "}, {20, "3 "}},
                    {"Accum. size fractiles not increasing"}},
        FindingCase{"oil sizes 1, 2, 2, 3, 5, 8, 9",
                    {{14, "1 "}, {15, "2 "}, {16, "2 "}, {17, "3 "}, {18, "5 "}, {19, "8 "}, {20, "9 "}},
                    NoMessage},
        FindingCase{"gas sizes decreasing at F75", {{23, "1 "}}, {"Accum. size fractiles not increasing"}},
        FindingCase{
            "unconvertible size counts as 0 in the row rule", {{21, "1,5 "}}, {"Illegal accum. size fractile \"1,5\""}},
        FindingCase{"unconvertible size inside the row breaks it",
                    {{24, "x"}},
                    {"Illegal accum. size fractile \"x\"", "Accum. size fractiles not increasing"}},
        FindingCase{"numbers of accumulations level",
                    {{34, "1 "}, {35, "1 "}, {36, "1 "}, {37, "1 "}, {38, "1 "}, {39, "1 "}, {40, "1 "}},
                    NoMessage},
        FindingCase{"numbers of accumulations zero",
                    {{34, "0 "}, {35, "0 "}, {36, "0 "}, {37, "0 "}, {38, "0 "}, {39, "0 "}, {40, "0 "}},
                    NoMessage},
        FindingCase{"numbers of accumulations decreasing", {{40, "9 "}}, {"Number of accum. fractiles not monotone"}},
        FindingCase{"number of accumulations not whole", {{34, "2.5 "}}, {"Illegal number of accum. fractile \"2.5\""}},
        FindingCase{"oil depths decreasing", {{30, "2"}}, {"Illegal depth fractiles"}},
        FindingCase{"gas depth not a number", {{31, "deep"}}, {"Illegal depth fractile \"deep\""}},
        FindingCase{"subplay percent 0", {{44, "0"}}, {"Illegal subplay percent \"0\""}},
        FindingCase{"subplay percent -5", {{44, "-5"}}, {"Illegal parameter \"-5\"", "Illegal subplay percent \"-5\""}},
        FindingCase{"subplay percent 150", {{44, "150"}}, {"Illegal subplay percent \"150\""}},
        FindingCase{"subplay percent 100", {{44, "100"}}, NoMessage},
        FindingCase{"abc as migration probability",
                    {{10, "abc"}},
                    {"Illegal parameter \"abc\"", "Illegal migration prob. \"abc\""}},
        FindingCase{"probability above 1", {{9, "1.5"}}, {"Illegal timing prob. \"1.5\""}},
        FindingCase{"each probability has its own message",
                    {{8, "2"}, {11, "2"}, {12, "2"}, {13, "2"}},
                    {"Illegal hydrocarbon source prob. \"2\"", "Illegal facies prob. \"2\"",
                     "Illegal hydrocarbon accum. prob. \"2\"", "Illegal gas type prob. \"2\""}},
        FindingCase{"negative ratios and cutoffs",
                    {{41, "-1"}, {42, "-2"}, {43, "-3"}, {45, "-4"}, {46, "-6"}},
                    {"Illegal parameter \"-1\"", "Illegal parameter \"-2\"", "Illegal parameter \"-3\"",
                     "Illegal parameter \"-4\"", "Illegal parameter \"-6\""}},
        FindingCase{"several findings in file order",
                    {{46, "x"}, {8, "-1"}, {30, "0"}, {14, "z"}},
                    {"Illegal parameter \"-1\"", "Illegal hydrocarbon source prob. \"-1\"",
                     "Illegal accum. size fractile \"z\"", "Illegal depth fractiles", "Illegal parameter \"x\""}}));

TEST(PlayFileReader, ReadsMissingLinesAsEmptyTexts) {
  TempFolder folder;
  std::vector<std::string> lines = ValidPlayLines();
  lines.resize(40);  // lines 41 to 46 missing
  const LoadOutcome outcome = LoadWithFindings(folder, CrLfLines(lines));
  const std::vector<std::string> expected = {"Illegal parameter \"\"", "Illegal parameter \"\"",
                                             "Illegal parameter \"\"",                                  // 41, 42, 43
                                             "Illegal parameter \"\"", "Illegal subplay percent \"\"",  // 44
                                             "Illegal parameter \"\"", "Illegal parameter \"\""};       // 45, 46
  EXPECT_EQ(outcome.messages, expected);
  EXPECT_EQ(outcome.end.kind, EndKind::Normal);
  EXPECT_EQ(outcome.record.NumAccum[6].str(), "20");
  EXPECT_TRUE(outcome.record.GasCutoff.empty());
}

TEST(PlayFileReader, BadUnitsCodeEndsTheProgramAfterItsMessage) {
  // The first character alone decides, so " 1" fails on its blank and "x1" on its letter although
  // both contain a valid code. An empty line has no first character and is refused as well.
  for (const std::string& line2 : {std::string("4"), std::string(""), std::string(" 1"), std::string("x1")}) {
    TempFolder folder;
    std::vector<std::string> lines = ValidPlayLines();
    lines[1] = line2;
    const LoadOutcome outcome = LoadWithFindings(folder, CrLfLines(lines));
    EXPECT_EQ(outcome.messages, std::vector<std::string>{"Units code is corrupt - file unusable"}) << line2;
    EXPECT_EQ(outcome.end.kind, EndKind::Normal);
    EXPECT_EQ(outcome.end.code, 0);
  }
}

TEST(PlayFileReader, FileEndingAfterTheTagHasACorruptUnitsCode) {
  TempFolder folder;
  const LoadOutcome outcome = LoadWithFindings(folder, "ZIRKA90.10\r\n");
  // The missing lines after the second would each give findings if they were checked, as in the
  // test of missing lines above. The single message shows that loading stops at the units code.
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"Units code is corrupt - file unusable"});
  EXPECT_EQ(outcome.end.kind, EndKind::Normal);
}

TEST(PlayFileReader, TakesTheFirstCharacterOfLineTwoAsTheUnitsCode) {
  TempFolder folder;
  const LoadOutcome outcome = LoadWithFindings(folder, WithLines(ValidPlayLines(), {{2, "3 metric"}}));
  EXPECT_TRUE(outcome.messages.empty());
  EXPECT_EQ(outcome.record.UnitsCode, '3');
}

}  // namespace
