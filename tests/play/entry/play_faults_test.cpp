// Faults of the play program as its user meets them: saving a play and
// writing the run's outputs onto a full disk, into a read-only folder or into
// a folder that went away; play data files that cannot be read; and hostile
// files given to the shell, to the editor's loader and to the assessment.
// Each ends with its message on the screen and its exit code, and leaves the
// play data file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/fields/program_handler.h"
#include "common/platform/console/keys.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "play/engine/assessment.h"
#include "play/engine/play_input.h"
#include "play/entry/assessment_run.h"
#include "play/entry/play_editor.h"
#include "play/entry/play_file.h"
#include "play/entry/play_limits.h"
#include "play/entry/play_shell.h"
#include "support/fault_console.h"
#include "support/fault_support.h"
#include "support/test_keys.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace fault_test;

namespace {

class PlayFaultTest : public testing::Test {
 protected:
  void SetUp() override { worked = FixtureBytes("WORKED.DAT"); }
  void ExpectReport(const ProgramEnd& end, int code, const std::string& place) const {
    ExpectReportOn(console, end, code, place);
  }
  // Skips the test when permission bits cannot be made to bind this process.
  bool PermissionsHold() const { return PermissionBitsBind::Hold(folder.Path()); }

  TempFolder folder;
  FaultConsole console;
  std::string worked;
};

// ---------------------------------------------------------------- saving the play

// The exit menu's two saving choices: "X" saves and ends, "A" saves and assesses.
const char* const SavingChoices[] = {"x", "a"};

TEST_F(PlayFaultTest, ASaveOntoAFullDiskKeepsTheOldPlay) {
  for (const char* choice : SavingChoices) {
    SCOPED_TRACE(choice);
    FaultConsole fresh;
    folder.WriteFile("PLAY1", worked);
    const std::string name = InFolder("PLAY1");
    fresh.Type("Changed name" + Esc + choice);
    ProgramEnd end;
    {
      FileSizeLimit full(100);  // the play's 46 lines take about 250 bytes
      end = RunAsProgram(PlayLimits, [&] { EditPlayFile(name); });
    }
    ExpectReportOn(fresh, end, 101, "save " + name);
    EXPECT_EQ(folder.ReadFile("PLAY1"), worked);
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"PLAY1"});  // no temporary file, no outputs
  }
}

TEST_F(PlayFaultTest, ANewPlaySavedOntoAFullDiskLeavesNoFile) {
  const std::string name = InFolder("PLAY1");
  console.Type("\r" + Esc + "x");  // the first units, then straight to the exit menu
  ProgramEnd end;
  {
    FileSizeLimit full(100);
    end = RunAsProgram(PlayLimits, [&] { EditPlayFile(name); });
  }
  ExpectReport(end, 101, "save " + name);
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

TEST_F(PlayFaultTest, ASaveIntoAReadOnlyFolderKeepsTheOldPlay) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  for (const char* choice : SavingChoices) {
    SCOPED_TRACE(choice);
    FaultConsole fresh;
    fs::create_directory(folder.HostPath("RO"));
    folder.WriteFile("RO/PLAY1", worked);
    chmod(folder.HostPath("RO").c_str(), 0555);
    const std::string name = InFolder("RO/PLAY1");
    fresh.Type("Changed name" + Esc + choice);
    const ProgramEnd end = RunAsProgram(PlayLimits, [&] { EditPlayFile(name); });
    ExpectReportOn(fresh, end, 5, "save " + name);
    EXPECT_EQ(folder.ReadFile("RO/PLAY1"), worked);
    EXPECT_EQ(Entries(folder.HostPath("RO")), std::set<std::string>{"PLAY1"});
    chmod(folder.HostPath("RO").c_str(), 0755);
    fs::remove_all(folder.HostPath("RO"));
  }
}

TEST_F(PlayFaultTest, ASaveOverAReadOnlyPlayKeepsIt) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may replace a read-only file";
  folder.WriteFile("PLAY1", worked);
  chmod(folder.HostPath("PLAY1").c_str(), 0444);
  const std::string name = InFolder("PLAY1");
  console.Type("Changed name" + Esc + "x");
  ExpectReport(RunAsProgram(PlayLimits, [&] { EditPlayFile(name); }), 5, "save " + name);
  EXPECT_EQ(folder.ReadFile("PLAY1"), worked);
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"PLAY1"});
}

TEST_F(PlayFaultTest, ASaveIntoAFolderThatWentAwayWhileEditing) {
  for (const char* choice : SavingChoices) {
    SCOPED_TRACE(choice);
    FaultConsole fresh;
    fs::create_directory(folder.HostPath("SUB"));
    folder.WriteFile("SUB/PLAY1", worked);
    const std::string name = InFolder("SUB/PLAY1");
    fresh.Type("Changed name" + Esc);
    // The folder is moved away while the exit menu waits for its key.
    fresh.BeforeKey(fresh.TypeCounted(choice), [&] { fs::rename(folder.HostPath("SUB"), folder.HostPath("MOVED")); });
    const ProgramEnd end = RunAsProgram(PlayLimits, [&] { EditPlayFile(name); });
    ExpectReportOn(fresh, end, 3, "save " + name);
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"MOVED"});
    EXPECT_EQ(Entries(folder.HostPath("MOVED")), std::set<std::string>{"PLAY1"});
    EXPECT_EQ(folder.ReadFile("MOVED/PLAY1"), worked);
    fs::remove_all(folder.HostPath("MOVED"));
  }
}

// ---------------------------------------------------------------- the run's outputs

// The assessment from the shell's file menu: no count fractiles, an empty run
// number, and no copies should the run get as far as the print question.
const std::string RunKeys = "n\r0";

TEST_F(PlayFaultTest, AReportOnAFullDevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  folder.WriteFile("PLAY1", worked);
  fs::create_symlink("/dev/full", folder.HostPath("PLAY1.LIS"));
  const std::string name = InFolder("PLAY1");
  console.Type(RunKeys);
  ExpectReport(RunAsProgram(PlayLimits, [&] { RunAssessment(name); }), 101, "write " + name + ".LIS");
  EXPECT_EQ(folder.ReadFile("PLAY1"), worked);
  EXPECT_EQ(folder.ReadFile("PLAY1.AGG"), "");  // created empty before the report's first line
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(PlayFaultTest, AnAggregationDataFileOnAFullDeviceAfterACompleteReport) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  folder.WriteFile("PLAY1", worked);
  fs::create_symlink("/dev/full", folder.HostPath("PLAY1.AGG"));
  const std::string name = InFolder("PLAY1");
  console.Type("y\r0");
  ExpectReport(RunAsProgram(PlayLimits, [&] { RunAssessment(name); }), 101, "write " + name + ".AGG");
  EXPECT_EQ(folder.ReadFile("PLAY1"), worked);
  // The report was complete: after its header line it is the worked example's report.
  const std::string report = folder.ReadFile("PLAY1.LIS");
  const std::string golden = FixtureBytes("WORKED.LIS");
  ASSERT_NE(report.find("\r\n"), std::string::npos);
  EXPECT_EQ(report.substr(report.find("\r\n")), golden.substr(golden.find("\r\n")));
}

TEST_F(PlayFaultTest, AReportThatFillsTheDisk) {
  folder.WriteFile("PLAY1", worked);
  const std::string name = InFolder("PLAY1");
  console.Type(RunKeys);
  ProgramEnd end;
  {
    FileSizeLimit full(1000);  // the report takes several thousand bytes
    end = RunAsProgram(PlayLimits, [&] { RunAssessment(name); });
  }
  ExpectReport(end, 101, "write " + name + ".LIS");
  EXPECT_EQ(folder.ReadFile("PLAY1"), worked);
  EXPECT_EQ(folder.ReadFile("PLAY1.LIS").size(), 1000u);  // what fitted stays on disk
  EXPECT_EQ(folder.ReadFile("PLAY1.AGG"), "");
}

TEST_F(PlayFaultTest, OutputsIntoAReadOnlyFolder) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  fs::create_directory(folder.HostPath("RO"));
  folder.WriteFile("RO/PLAY1", worked);
  chmod(folder.HostPath("RO").c_str(), 0555);
  const std::string name = InFolder("RO/PLAY1");
  console.Type(RunKeys);
  ExpectReport(RunAsProgram(PlayLimits, [&] { RunAssessment(name); }), 5, "create " + name + ".LIS");
  EXPECT_EQ(Entries(folder.HostPath("RO")), std::set<std::string>{"PLAY1"});
  EXPECT_EQ(folder.ReadFile("RO/PLAY1"), worked);
}

TEST_F(PlayFaultTest, AReadOnlyAggregationDataFileIsNotReplaced) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  folder.WriteFile("PLAY1", worked);
  folder.WriteFile("PLAY1.AGG", "EARLIER RESULTS\r\n");
  chmod(folder.HostPath("PLAY1.AGG").c_str(), 0444);
  const std::string name = InFolder("PLAY1");
  console.Type(RunKeys);
  ExpectReport(RunAsProgram(PlayLimits, [&] { RunAssessment(name); }), 5, "create " + name + ".AGG");
  EXPECT_EQ(folder.ReadFile("PLAY1.LIS"), "");  // created before, as the run goes
  EXPECT_EQ(folder.ReadFile("PLAY1.AGG"), "EARLIER RESULTS\r\n");
  EXPECT_EQ(folder.ReadFile("PLAY1"), worked);
}

// The aggregation data file cannot be completed: it is a link into a folder
// where no file can be made beside it. The report is complete, the run ends
// with the report of the failed write, and the aggregation data file is left
// empty rather than cut, so that no aggregation reads it as a play's results.
TEST_F(PlayFaultTest, AnAggregationDataFileThatCannotBeCompletedIsLeftEmpty) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  folder.WriteFile("PLAY1", worked);
  fs::create_directory(folder.HostPath("OUT"));
  folder.WriteFile("OUT/PLAY1.AGG", "EARLIER RESULTS\r\n");
  chmod(folder.HostPath("OUT").c_str(), 0555);
  fs::create_symlink("OUT/PLAY1.AGG", folder.HostPath("PLAY1.AGG"));
  const std::string name = InFolder("PLAY1");
  console.Type("y\r0");
  ExpectReport(RunAsProgram(PlayLimits, [&] { RunAssessment(name); }), 5, "write " + name + ".AGG");
  EXPECT_EQ(folder.ReadFile("OUT/PLAY1.AGG"), "");
  EXPECT_EQ(Entries(folder.HostPath("OUT")), std::set<std::string>{"PLAY1.AGG"});
  const std::string report = folder.ReadFile("PLAY1.LIS");
  const std::string golden = FixtureBytes("WORKED.LIS");
  ASSERT_NE(report.find("\r\n"), std::string::npos);
  EXPECT_EQ(report.substr(report.find("\r\n")), golden.substr(golden.find("\r\n")));
}

// A FIFO would block a reader or a writer for ever: named as the play data
// file or in place of the report, it is refused like a folder, at once.
TEST_F(PlayFaultTest, AFifoIsNoFileToReadOrWrite) {
  ASSERT_EQ(mkfifo(folder.HostPath("PIPE").c_str(), 0600), 0);
  console.Type("pipe\r\r\r");  // the name, RETURN to continue, an empty name to end
  EXPECT_EQ(RunAsProgram(PlayLimits, RunPlayShell).kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 12), ScreenRow("         is an illegal file name.  RETURN to continue."));

  folder.WriteFile("PLAY1", worked);
  ASSERT_EQ(mkfifo(folder.HostPath("PLAY1.LIS").c_str(), 0600), 0);
  FaultConsole screen;
  screen.Type(RunKeys);
  const std::string name = InFolder("PLAY1");
  ExpectReportOn(screen, RunAsProgram(PlayLimits, [&] { RunAssessment(name); }), 5, "create " + name + ".LIS");
  EXPECT_EQ(folder.ReadFile("PLAY1"), worked);
  EXPECT_FALSE(folder.Exists("PLAY1.AGG"));
}

TEST_F(PlayFaultTest, ThePlaysFolderWentAwayBeforeTheRunOpenedIt) {
  fs::create_directory(folder.HostPath("SUB"));
  folder.WriteFile("SUB/PLAY1", worked);
  const std::string name = InFolder("SUB/PLAY1");
  console.Type("n");
  // Moved away while the run number is being typed.
  console.BeforeKey(console.TypeCounted("\r"), [&] { fs::rename(folder.HostPath("SUB"), folder.HostPath("MOVED")); });
  ExpectReport(RunAsProgram(PlayLimits, [&] { RunAssessment(name); }), 3, "open " + name);
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"MOVED"});
  EXPECT_EQ(Entries(folder.HostPath("MOVED")), std::set<std::string>{"PLAY1"});
}

// ---------------------------------------------------------------- play data files that cannot be read

// How a play data file that exists can fail to be read, and the report each gives.
struct Unreadable {
  const char* title;
  bool needsPermissions;  // made by permission bits, which must bind this process
  void (*make)(const TempFolder& folder);
  int code;
  const char* operation;
};

const Unreadable UnreadableFiles[] = {
    {"no permission at all", true, [](const TempFolder& f) { chmod(f.HostPath("PLAY1").c_str(), 0); }, 5, "open"},
    {"write permission only", true, [](const TempFolder& f) { chmod(f.HostPath("PLAY1").c_str(), 0200); }, 5, "open"},
    {"a folder in its place", false,
     [](const TempFolder& f) {
       fs::rename(f.HostPath("PLAY1"), f.HostPath("KEPT"));
       fs::create_directory(f.HostPath("PLAY1"));
     },
     5, "open"},
    // The process's own memory read from address 0, which is never mapped, fails with EIO.
    {"a read that fails", false,
     [](const TempFolder& f) {
       fs::rename(f.HostPath("PLAY1"), f.HostPath("KEPT"));
       fs::create_symlink("/proc/self/mem", f.HostPath("PLAY1"));
     },
     100, "read"},
};

// The bytes of the play as the fault left it (moved aside or behind its permissions).
std::string KeptPlay(const TempFolder& folder) {
  if (folder.Exists("KEPT")) return folder.ReadFile("KEPT");
  chmod(folder.HostPath("PLAY1").c_str(), 0644);
  return folder.ReadFile("PLAY1");
}

TEST_F(PlayFaultTest, AnUnreadablePlayAtTheShellIsAnIllegalName) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  folder.WriteFile("PLAY1", worked);
  chmod(folder.HostPath("PLAY1").c_str(), 0);
  console.Type("play1\r\r\r");  // the name, RETURN to continue, an empty name to end
  const ProgramEnd end = RunAsProgram(PlayLimits, RunPlayShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 12), ScreenRow("         is an illegal file name.  RETURN to continue."));
  struct stat info;
  ASSERT_EQ(stat(folder.HostPath("PLAY1").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0u);
  EXPECT_EQ(KeptPlay(folder), worked);
}

TEST_F(PlayFaultTest, AReadErrorAtTheShellsTagTest) {
  if (!FileReadable("C:\\PROC\\SELF\\MEM")) GTEST_SKIP() << "no readable /proc/self/mem";
  fs::create_symlink("/proc/self/mem", folder.HostPath("PLAY1"));
  console.Type("play1\r");
  ExpectReport(RunAsProgram(PlayLimits, RunPlayShell), 100, "read " + InFolder("PLAY1"));
}

// The play passed the shell's checks, then became unreadable while the file
// menu waited for its key: editing it must not start a new play that would
// replace it, and assessing it must not create any output.
TEST_F(PlayFaultTest, APlayThatBecameUnreadableAfterTheShellsChecks) {
  PermissionBitsBind bound;
  const bool permissionsHold = PermissionsHold();
  for (const char* choice : {"e", "a"}) {
    for (const Unreadable& fault : UnreadableFiles) {
      SCOPED_TRACE(std::string(choice) + ": " + fault.title);
      if (fault.needsPermissions && !permissionsHold) continue;
      if (fault.code == 100 && !FileReadable("C:\\PROC\\SELF\\MEM")) continue;
      TempFolder fresh;
      FaultConsole screen;
      fresh.WriteFile("PLAY1", worked);
      screen.Type("play1\r");
      screen.BeforeKey(screen.TypeCounted(choice), [&] { fault.make(fresh); });
      screen.Type("n\r");  // the assessment's questions
      const ProgramEnd end = RunAsProgram(PlayLimits, RunPlayShell);
      ExpectReportOn(screen, end, fault.code, std::string(fault.operation) + " " + InFolder("PLAY1"));
      EXPECT_EQ(KeptPlay(fresh), worked);
      std::set<std::string> left = Entries(fresh.Path());
      left.erase("KEPT");
      // A run that could open the play created its outputs empty before reading it.
      if (*choice == 'a' && fault.code == 100) {
        EXPECT_EQ(left, (std::set<std::string>{"PLAY1", "PLAY1.AGG", "PLAY1.LIS"}));
        EXPECT_EQ(fresh.ReadFile("PLAY1.LIS"), "");
      } else {
        EXPECT_EQ(left, std::set<std::string>{"PLAY1"});
      }
    }
  }
}

// The folder of a new play went away while the creation question waited: the
// editor reports it at once, before any typing is lost.
TEST_F(PlayFaultTest, ANewPlaysFolderWentAwayBeforeTheEditorOpened) {
  fs::create_directory(folder.HostPath("SUB"));
  console.Type("sub\\play1\r");
  console.BeforeKey(console.TypeCounted("y"), [&] { fs::rename(folder.HostPath("SUB"), folder.HostPath("MOVED")); });
  ExpectReport(RunAsProgram(PlayLimits, RunPlayShell), 3, "open " + InFolder("SUB/PLAY1"));
  EXPECT_TRUE(Entries(folder.HostPath("MOVED")).empty());
}

// ---------------------------------------------------------------- hostile play data files

const std::string TagAndUnits = "ZIRKA90.10\r\n1\r\n";

// What loading a play for editing did: its messages, whether it got to the
// end of the file (a corrupt units code ends the program), and its record.
struct EditLoad {
  ProgramEnd end;
  bool completed = false;
  std::size_t keysUsed = 0;
  std::vector<std::string> messages;
  PlayRecord record;
};

// Loads the bytes as the editor does, with a key ready for every message.
EditLoad LoadForEditing(const std::string& bytes) {
  TempFolder folder;
  FaultConsole screen;
  folder.WriteFile("PLAY1", bytes);
  const std::size_t keys = 200;
  screen.Type(std::string(keys, '.'));
  EditLoad load;
  TextReader file;
  file.Open("PLAY1");
  load.end = RunUntilEnd([&] {
    LoadPlayFile(file, load.record);
    load.completed = true;
  });
  load.keysUsed = keys - screen.KeysLeft();
  load.messages = FileMessages(screen);
  EXPECT_EQ(folder.ReadFile("PLAY1"), bytes);  // loading never writes
  return load;
}

std::vector<std::string> WorkedLines() { return SplitCrLf(FixtureBytes("WORKED.DAT")); }

std::string WorkedWith(int line, const std::string& text) {
  std::vector<std::string> lines = WorkedLines();
  lines.at(static_cast<std::size_t>(line - 1)) = text;
  return CrLfLines(lines);
}

TEST_F(PlayFaultTest, HostileNumbersLoadedForEditing) {
  struct Case {
    int line;
    std::string text;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {8, "1e400", {"Illegal parameter \"1e400\"", "Illegal hydrocarbon source prob. \"1e400\""}},
      {9, "-0", {}},  // zero, a probability
      {10, "nan", {"Illegal parameter \"nan\"", "Illegal migration prob. \"nan\""}},
      {11, "inf", {"Illegal parameter \"inf\"", "Illegal facies prob. \"inf\""}},
      // Cut to its first 10 characters, still beyond 16 bits; counted as 0 after 12.
      {40,
       "99999999999 ",
       {"Illegal number of accum. fractile \"9999999999\"", "Number of accum. fractiles not monotone"}},
      {34, "32768 ", {"Illegal number of accum. fractile \"32768\""}},  // as 0, below F95 = 4
      // 100,000 digits cut to 1111111111, above F95 = 2.
      {14, std::string(100000, '1'), {"Accum. size fractiles not increasing"}},
      {44, "-0", {"Illegal subplay percent \"-0\""}},  // not below 0, but not above it
      {45, "1e400", {"Illegal parameter \"1e400\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const EditLoad load = LoadForEditing(WorkedWith(c.line, c.text));
    EXPECT_EQ(load.end.kind, EndKind::Normal);
    EXPECT_TRUE(load.completed);
    EXPECT_EQ(load.messages, c.messages);
    EXPECT_EQ(load.keysUsed, c.messages.size());
  }
}

TEST_F(PlayFaultTest, APlayCutShortByCtrlZLoadsForEditingWithAMessagePerMissingValue) {
  const std::string whole = FixtureBytes("WORKED.DAT");
  std::size_t line20 = 0;
  for (int i = 0; i < 19; ++i) line20 = whole.find("\r\n", line20) + 2;
  const EditLoad load = LoadForEditing(whole.substr(0, line20) + "\x1A" + whole.substr(line20));
  // Lines 20 to 46 read as empty texts: each fails its conversion, counted as 0
  // in the row rules (the oil row then falls from 32 to 0; the others are all 0).
  std::vector<std::string> expected = {"Illegal accum. size fractile \"\"", "Accum. size fractiles not increasing"};
  expected.insert(expected.end(), 7, "Illegal accum. size fractile \"\"");
  expected.insert(expected.end(), 6, "Illegal depth fractile \"\"");
  expected.insert(expected.end(), 7, "Illegal number of accum. fractile \"\"");
  expected.insert(expected.end(), 4, "Illegal parameter \"\"");
  expected.push_back("Illegal subplay percent \"\"");
  expected.insert(expected.end(), 2, "Illegal parameter \"\"");
  EXPECT_TRUE(load.completed);
  EXPECT_EQ(load.messages, expected);
  EXPECT_EQ(load.record.OilSize[5], "32");
  EXPECT_EQ(load.record.OilSize[6], "");
}

TEST_F(PlayFaultTest, APlayOfOneLineHasACorruptUnitsCode) {
  const EditLoad load = LoadForEditing("ZIRKA90.10\r\n");
  EXPECT_EQ(load.end.kind, EndKind::Normal);
  EXPECT_EQ(load.end.code, 0);
  EXPECT_FALSE(load.completed);
  EXPECT_EQ(load.messages, std::vector<std::string>{"Units code is corrupt - file unusable"});
  EXPECT_EQ(load.keysUsed, 1u);
}

TEST_F(PlayFaultTest, OtherLineEndsLoadForEditingAsCrLf) {
  const EditLoad expected = LoadForEditing(FixtureBytes("WORKED.DAT"));
  ASSERT_TRUE(expected.messages.empty());
  for (const char* lineEnd : {"\r", "\n"}) {
    const EditLoad load = LoadForEditing(WithLineEnds(FixtureBytes("WORKED.DAT"), lineEnd));
    EXPECT_TRUE(load.completed);
    EXPECT_TRUE(load.messages.empty());
    EXPECT_TRUE(load.record == expected.record);
  }
}

// The messages that loading for editing gives: the openings of the quoted ones
// and the row rules.
const char* const EditQuotedOpenings[] = {
    "Illegal parameter ",       "Illegal hydrocarbon source prob. ",
    "Illegal timing prob. ",    "Illegal migration prob. ",
    "Illegal facies prob. ",    "Illegal hydrocarbon accum. prob. ",
    "Illegal gas type prob. ",  "Illegal accum. size fractile ",
    "Illegal depth fractile ",  "Illegal number of accum. fractile ",
    "Illegal subplay percent ",
};
const char* const EditRowMessages[] = {"Accum. size fractiles not increasing", "Illegal depth fractiles",
                                       "Number of accum. fractiles not monotone",
                                       "Units code is corrupt - file unusable"};

bool IsEditLoadMessage(const std::string& message) {
  for (const char* row : EditRowMessages)
    if (message == row) return true;
  for (const char* opening : EditQuotedOpenings) {
    const std::string start = std::string(opening) + "\"";
    if (message.size() > start.size() && message.compare(0, start.size(), start) == 0 && message.back() == '"')
      return true;
  }
  return false;
}

// A bell or backspace byte in a file is acted on when its text is shown, as on
// the PC console, so such files are checked for their end only.
bool HasConsoleControls(const std::string& bytes) {
  return bytes.find('\x07') != std::string::npos || bytes.find('\x08') != std::string::npos;
}

// Random, binary and mutated files loaded for editing: every message is one of
// the loader's, each waits for its key, loading ends normally (or at a corrupt
// units code), and the editor then shows all three screens of what was loaded.
TEST_F(PlayFaultTest, HostileFilesLoadForEditingAndShowOnTheScreens) {
  std::vector<HostileFile> files = GeneratedHostileFiles(TagAndUnits);
  for (const HostileFile& file : MutatedFiles(FixtureBytes("WORKED.DAT"), 2, 120)) files.push_back(file);
  for (const HostileFile& file : files) {
    SCOPED_TRACE(file.title);
    const bool tagged = file.bytes.compare(0, 12, TagAndUnits, 0, 12) == 0;
    if (!tagged) continue;  // refused by the shell's tag test (next test)
    const EditLoad load = LoadForEditing(file.bytes);
    ASSERT_EQ(load.end.kind, EndKind::Normal) << load.end.message;
    EXPECT_EQ(load.end.code, 0);
    EXPECT_LT(load.keysUsed, 200u);
    if (!HasConsoleControls(file.bytes)) {
      EXPECT_EQ(load.keysUsed, load.messages.size());
      for (const std::string& message : load.messages) EXPECT_TRUE(IsEditLoadMessage(message)) << message;
    }
    if (!load.completed) continue;
    // The whole editor: the same keys for the messages, then the three screens and Q.
    TempFolder again;
    FaultConsole screen;
    again.WriteFile("PLAY1", file.bytes);
    screen.Type(std::string(load.keysUsed, '.') + PgDn + PgDn + Esc + "q");
    const std::string name = InFolder("PLAY1");
    const ProgramEnd end = RunAsProgram(PlayLimits, [&] { EditPlayFile(name); });
    EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
    EXPECT_EQ(screen.KeysLeft(), 0u);
    EXPECT_EQ(again.ReadFile("PLAY1"), file.bytes);
  }
}

// At the shell, a file without the tag gets the incompatibility message and the
// title screen again; one with the tag gets the file menu.
TEST_F(PlayFaultTest, HostileFilesAtTheShell) {
  for (const HostileFile& file : GeneratedHostileFiles(TagAndUnits)) {
    SCOPED_TRACE(file.title);
    TempFolder fresh;
    FaultConsole screen;
    fresh.WriteFile("PLAY1", file.bytes);
    const bool tagged = file.bytes.compare(0, 12, TagAndUnits, 0, 12) == 0;
    screen.Type(tagged ? "play1\rq" : "play1\r\r\r");
    const ProgramEnd end = RunAsProgram(PlayLimits, RunPlayShell);
    EXPECT_EQ(end.kind, EndKind::Normal);
    EXPECT_EQ(screen.KeysLeft(), 0u);
    if (tagged) {
      EXPECT_EQ(screen.Bells(), 0u);
    } else {
      EXPECT_EQ(screen.RowAtBell(0, 12),
                ScreenRow("This file exists, but is not a valid ZIRKA data file; or its version"));
    }
    EXPECT_EQ(fresh.ReadFile("PLAY1"), file.bytes);
  }
}

// Plays that pass every check of the reader with numbers at the edges of a
// double, and the worked example with hostile texts that the reader happens
// to accept: the run goes to its end (both outputs written whole) or stops at
// a failed computation with its message, never crashes.
TEST_F(PlayFaultTest, ExtremePlaysThatPassTheChecksAreAssessedOrRefused) {
  using Changes = std::vector<std::pair<int, std::string>>;
  struct Case {
    const char* title;
    Changes changes;
    char counts;  // the answer to the count question
  };
  auto row = [](int first, std::vector<std::string> values) {
    Changes changes;
    for (std::size_t i = 0; i < values.size(); ++i) changes.emplace_back(first + static_cast<int>(i), values[i] + " ");
    return changes;
  };
  std::vector<Case> cases = {
      {"huge sizes", row(14, {"1e300", "2e300", "4e300", "8e300", "1.6e301", "3.2e301", "6.4e301"}), 'y'},
      {"tiny sizes", row(21, {"1e-300", "2e-300", "4e-300", "8e-300", "1.6e-299", "3.2e-299", "6.4e-299"}), 'y'},
      {"largest cutoffs", {{45, "1.7976931348623157e308"}, {46, "1e308"}}, 'y'},
      {"most negative cutoffs", {{45, "-1e308"}, {46, "-1.7976931348623157e308"}}, 'y'},
      {"huge ratios", {{41, "1e308"}, {42, "1e308"}, {43, "1e308"}}, 'y'},
      {"huge depths", row(28, {"0", "1e308", "1.7e308", "1e-308", "1e-307", "1e308"}), 'y'},
      {"smallest subplay", {{44, "4.9e-324"}}, 'y'},
      {"no chance at all", {{8, "0"}, {12, "0"}}, 'y'},
      {"the most accumulations", row(34, {"32767", "32767", "32767", "32767", "32767", "32767", "32767"}), 'n'},
      {"a wide count row", row(34, {"1", "2", "4", "8", "512", "8192", "32767"}), 'n'},
      {"negative counts", row(34, {"-32768", "-9", "-7", "-5", "-3", "-2", "-1"}), 'y'},
  };
  for (const HostileFile& file : MutatedFiles(FixtureBytes("WORKED.DAT"), 8, 300)) {
    // Only those the reader accepts are kept (the others stop at their line).
    PlayInput play;
    TempFolder probe;
    probe.WriteFile("P", file.bytes);
    TextReader reader;
    reader.Open("P");
    if (RunUntilEnd([&] { ReadPlayInput(reader, play); }).kind != EndKind::Normal) continue;
    Changes changes;
    const std::vector<std::string> lines = SplitCrLf(file.bytes);
    for (int line = 8; line <= 46; ++line) changes.emplace_back(line, lines[static_cast<std::size_t>(line - 1)]);
    cases.push_back({"an accepted mutation", changes, 'y'});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder fresh;
    FaultConsole screen;
    std::vector<std::string> lines = WorkedLines();
    for (const auto& [line, text] : c.changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
    fresh.WriteFile("PLAY1", CrLfLines(lines));
    screen.Type(std::string(1, c.counts) + "\r0");
    const std::string name = InFolder("PLAY1");
    const ProgramEnd end = RunAsProgram(PlayLimits, [&] { RunAssessment(name); });
    if (end.kind == EndKind::Fatal) {
      EXPECT_FALSE(end.message.empty());
      EXPECT_EQ(end.code, 0);
      continue;
    }
    EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
    EXPECT_EQ(screen.KeysLeft(), 0u);
    EXPECT_EQ(SplitCrLf(fresh.ReadFile("PLAY1.AGG")).size(), 66u);
    EXPECT_FALSE(fresh.ReadFile("PLAY1.LIS").empty());
  }
}

// A device named as the play data file: the zero device never ends its first
// line, so it is no file to read, and the name cannot be used.
TEST_F(PlayFaultTest, ADeviceAtTheShellIsAnIllegalName) {
  if (!fs::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  console.Type("\\dev\\zero\r\r\r");
  const ProgramEnd end = RunAsProgram(PlayLimits, RunPlayShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 12), ScreenRow("         is an illegal file name.  RETURN to continue."));
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

}  // namespace
