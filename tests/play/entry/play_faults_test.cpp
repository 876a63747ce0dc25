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
#include "play/entry/assessment_run.h"
#include "play/entry/play_editor.h"
#include "play/entry/play_file.h"
#include "play/entry/play_shell.h"
#include "support/fault_console.h"
#include "support/fault_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace fault_test;

namespace {

const std::string Esc = "\x1B";
const std::string PgDn = TestConsole::Ext(ScanPgDn);

// The report "Runtime error N at <place>." as the end, on row 24 and as the exit code.
void ExpectReportOn(const TestConsole& screen, const ProgramEnd& end, int code, const std::string& place) {
  const std::string report = "Runtime error " + std::to_string(code) + " at " + place + ".";
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(end.code, code);
  EXPECT_EQ(end.message, report);
  EXPECT_EQ(screen.RowText(24), ReportRow(report));
}

class PlayFaultTest : public testing::Test {
 protected:
  void SetUp() override {
    SetProgramKind(ProgramKind::Play);
    worked = FixtureBytes("WORKED.DAT");
  }
  std::string InFolder(const std::string& relative) const {
    std::string name = CurrentDosDirectory();
    for (char c : "\\" + relative) name += c == '/' ? '\\' : c;
    return name;
  }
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
      end = RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(name); });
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
    end = RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(name); });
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
    const ProgramEnd end = RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(name); });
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
  ExpectReport(RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(name); }), 5, "save " + name);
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
    const ProgramEnd end = RunAsProgram(ProgramKind::Play, [&] { EditPlayFile(name); });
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
  ExpectReport(RunAsProgram(ProgramKind::Play, [&] { RunAssessment(name); }), 101, "write " + name + ".LIS");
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
  ExpectReport(RunAsProgram(ProgramKind::Play, [&] { RunAssessment(name); }), 101, "write " + name + ".AGG");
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
    end = RunAsProgram(ProgramKind::Play, [&] { RunAssessment(name); });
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
  ExpectReport(RunAsProgram(ProgramKind::Play, [&] { RunAssessment(name); }), 5, "create " + name + ".LIS");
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
  ExpectReport(RunAsProgram(ProgramKind::Play, [&] { RunAssessment(name); }), 5, "create " + name + ".AGG");
  EXPECT_EQ(folder.ReadFile("PLAY1.LIS"), "");  // created before, as the run goes
  EXPECT_EQ(folder.ReadFile("PLAY1.AGG"), "EARLIER RESULTS\r\n");
  EXPECT_EQ(folder.ReadFile("PLAY1"), worked);
}

TEST_F(PlayFaultTest, ThePlaysFolderWentAwayBeforeTheRunOpenedIt) {
  fs::create_directory(folder.HostPath("SUB"));
  folder.WriteFile("SUB/PLAY1", worked);
  const std::string name = InFolder("SUB/PLAY1");
  console.Type("n");
  // Moved away while the run number is being typed.
  console.BeforeKey(console.TypeCounted("\r"), [&] { fs::rename(folder.HostPath("SUB"), folder.HostPath("MOVED")); });
  ExpectReport(RunAsProgram(ProgramKind::Play, [&] { RunAssessment(name); }), 3, "open " + name);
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
  const ProgramEnd end = RunAsProgram(ProgramKind::Play, RunPlayShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 12), ReportRow("         is an illegal file name.  RETURN to continue."));
  struct stat info;
  ASSERT_EQ(stat(folder.HostPath("PLAY1").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0u);
  EXPECT_EQ(KeptPlay(folder), worked);
}

TEST_F(PlayFaultTest, AReadErrorAtTheShellsTagTest) {
  if (!FileReadable("C:\\PROC\\SELF\\MEM")) GTEST_SKIP() << "no readable /proc/self/mem";
  fs::create_symlink("/proc/self/mem", folder.HostPath("PLAY1"));
  console.Type("play1\r");
  ExpectReport(RunAsProgram(ProgramKind::Play, RunPlayShell), 100, "read " + InFolder("PLAY1"));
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
      const ProgramEnd end = RunAsProgram(ProgramKind::Play, RunPlayShell);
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
  ExpectReport(RunAsProgram(ProgramKind::Play, RunPlayShell), 3, "open " + InFolder("SUB/PLAY1"));
  EXPECT_TRUE(Entries(folder.HostPath("MOVED")).empty());
}

}  // namespace
