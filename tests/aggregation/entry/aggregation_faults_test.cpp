// Faults of the aggregation program as its user meets them: saving a control
// file and writing the run's outputs onto a full disk, into a read-only folder
// or into a folder that went away; control files and components that cannot
// be read; and hostile control files and components given to the shell, to
// the editor and to the run. Each ends with its message on the screen and its
// exit code, and leaves the control file and the components as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "aggregation/entry/aggregation_limits.h"
#include "aggregation/entry/aggregation_run.h"
#include "aggregation/entry/aggregation_shell.h"
#include "aggregation/entry/control_editor.h"
#include "aggregation/entry/control_file.h"
#include "common/fields/program_handler.h"
#include "common/platform/console/keys.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "support/fault_console.h"
#include "support/fault_support.h"
#include "support/test_keys.h"
#include "support/test_support.h"
#include "support/text_lines.h"

namespace fs = std::filesystem;
using namespace fault_test;

namespace {

const std::string BasinControl =
    CrLfLines({"ZIRKSUMSCR.911", "BASIN STUDY 1991", "NORTH AND SOUTH PLAYS", "0.5", "NORTH.AGG", "SOUTH.AGG"});
const std::set<std::string> BasinFiles = {"BASIN.CTL", "NORTH.AGG", "SOUTH.AGG"};

// The two plays of the fixtures and a control file that aggregates them, in a
// folder (relative to the working folder; "" for the working folder itself).
void WriteBasin(const TempFolder& folder, const std::string& sub = "") {
  const std::string prefix = sub.empty() ? "" : sub + "/";
  if (!sub.empty()) fs::create_directory(folder.HostPath(sub));
  folder.WriteFile(prefix + "NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile(prefix + "SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  folder.WriteFile(prefix + "BASIN.CTL", BasinControl);
}

// The inputs of the basin as they were written.
void ExpectBasinUnchanged(const TempFolder& folder, const std::string& sub = "") {
  const std::string prefix = sub.empty() ? "" : sub + "/";
  EXPECT_EQ(folder.ReadFile(prefix + "BASIN.CTL"), BasinControl);
  EXPECT_EQ(folder.ReadFile(prefix + "NORTH.AGG"), FixtureBytes("aggregation/NORTH.AGG"));
  EXPECT_EQ(folder.ReadFile(prefix + "SOUTH.AGG"), FixtureBytes("aggregation/SOUTH.AGG"));
}

class AggregationFaultTest : public testing::Test {
 protected:
  void ExpectReport(const ProgramEnd& end, int code, const std::string& place) const {
    ExpectReportOn(console, end, code, place);
  }
  bool PermissionsHold() const { return PermissionBitsBind::Hold(folder.Path()); }

  TempFolder folder;
  FaultConsole console;
};

// ---------------------------------------------------------------- saving the control file

// The exit menu's two saving choices: "X" saves and ends, "A" saves and aggregates.
const char* const SavingChoices[] = {"x", "a"};

TEST_F(AggregationFaultTest, ASaveOntoAFullDiskKeepsTheOldControlFile) {
  for (const char* choice : SavingChoices) {
    SCOPED_TRACE(choice);
    FaultConsole fresh;
    WriteBasin(folder);
    const std::string name = InFolder("BASIN.CTL");
    fresh.Type("Changed project" + Esc + choice);
    ProgramEnd end;
    {
      FileSizeLimit full(40);  // the control file takes about 90 bytes
      end = RunAsProgram(AggregationLimits, [&] { EditControlFile(name); });
    }
    ExpectReportOn(fresh, end, 101, "save " + name);
    ExpectBasinUnchanged(folder);
    EXPECT_EQ(Entries(folder.Path()), BasinFiles);  // no temporary file, no outputs
  }
}

TEST_F(AggregationFaultTest, ANewControlFileSavedOntoAFullDiskLeavesNoFile) {
  const std::string name = InFolder("NEW.CTL");
  console.Type("New project" + Esc + "x");
  ProgramEnd end;
  {
    FileSizeLimit full(10);
    end = RunAsProgram(AggregationLimits, [&] { EditControlFile(name); });
  }
  ExpectReport(end, 101, "save " + name);
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

TEST_F(AggregationFaultTest, ASaveIntoAReadOnlyFolderKeepsTheOldControlFile) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  for (const char* choice : SavingChoices) {
    SCOPED_TRACE(choice);
    FaultConsole fresh;
    WriteBasin(folder, "RO");
    chmod(folder.HostPath("RO").c_str(), 0555);
    const std::string name = InFolder("RO/BASIN.CTL");
    fresh.Type("Changed project" + Esc + choice);
    const ProgramEnd end = RunAsProgram(AggregationLimits, [&] { EditControlFile(name); });
    ExpectReportOn(fresh, end, 5, "save " + name);
    ExpectBasinUnchanged(folder, "RO");
    EXPECT_EQ(Entries(folder.HostPath("RO")), BasinFiles);
    chmod(folder.HostPath("RO").c_str(), 0755);
    fs::remove_all(folder.HostPath("RO"));
  }
}

TEST_F(AggregationFaultTest, ASaveOverAReadOnlyControlFileKeepsIt) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may replace a read-only file";
  WriteBasin(folder);
  chmod(folder.HostPath("BASIN.CTL").c_str(), 0444);
  const std::string name = InFolder("BASIN.CTL");
  console.Type("Changed project" + Esc + "x");
  ExpectReport(RunAsProgram(AggregationLimits, [&] { EditControlFile(name); }), 5, "save " + name);
  ExpectBasinUnchanged(folder);
}

TEST_F(AggregationFaultTest, ASaveIntoAFolderThatWentAwayWhileEditing) {
  for (const char* choice : SavingChoices) {
    SCOPED_TRACE(choice);
    FaultConsole fresh;
    WriteBasin(folder, "SUB");
    const std::string name = InFolder("SUB/BASIN.CTL");
    fresh.Type("Changed project" + Esc);
    // The folder is moved away while the exit menu waits for its key.
    fresh.BeforeKey(fresh.TypeCounted(choice), [&] { fs::rename(folder.HostPath("SUB"), folder.HostPath("MOVED")); });
    const ProgramEnd end = RunAsProgram(AggregationLimits, [&] { EditControlFile(name); });
    ExpectReportOn(fresh, end, 3, "save " + name);
    EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"MOVED"});
    ExpectBasinUnchanged(folder, "MOVED");
    EXPECT_EQ(Entries(folder.HostPath("MOVED")), BasinFiles);
    fs::remove_all(folder.HostPath("MOVED"));
  }
}

// ---------------------------------------------------------------- the run's outputs

// The run from the shell's file menu: run number 91-7, no copies should the
// run get as far as the print question.
const std::string RunKeys = "91-7\r0";

TEST_F(AggregationFaultTest, AReportOnAFullDevice) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteBasin(folder);
  fs::create_symlink("/dev/full", folder.HostPath("BASIN.AGL"));
  const std::string name = InFolder("BASIN.CTL");
  console.Type(RunKeys);
  ExpectReport(RunAsProgram(AggregationLimits, [&] { RunAggregation(name); }), 101, "write " + InFolder("BASIN.AGL"));
  ExpectBasinUnchanged(folder);
  EXPECT_EQ(folder.ReadFile("BASIN.AGG"), "");  // created empty before the report's first line
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(AggregationFaultTest, AnAggregationDataFileOnAFullDeviceAfterACompleteReport) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteBasin(folder);
  fs::create_symlink("/dev/full", folder.HostPath("BASIN.AGG"));
  const std::string name = InFolder("BASIN.CTL");
  console.Type(RunKeys);
  ExpectReport(RunAsProgram(AggregationLimits, [&] { RunAggregation(name); }), 101, "write " + InFolder("BASIN.AGG"));
  ExpectBasinUnchanged(folder);
  // The report was complete: the golden report of the basin, under the full name.
  std::string golden = FixtureBytes("aggregation/BASIN.AGL");
  golden.replace(golden.find("BASIN.AGL"), 9, InFolder("BASIN.AGL"));
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), golden);
}

// The aggregation data file cannot be completed: it is a link into a folder
// where no file can be made beside it. The report is complete, the run ends
// with the report of the failed write, and the aggregation data file is left
// empty rather than cut, so that no later aggregation reads it.
TEST_F(AggregationFaultTest, AnAggregationDataFileThatCannotBeCompletedIsLeftEmpty) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  WriteBasin(folder);
  fs::create_directory(folder.HostPath("OUT"));
  folder.WriteFile("OUT/BASIN.AGG", "EARLIER AGGREGATE\r\n");
  chmod(folder.HostPath("OUT").c_str(), 0555);
  fs::create_symlink("OUT/BASIN.AGG", folder.HostPath("BASIN.AGG"));
  const std::string name = InFolder("BASIN.CTL");
  console.Type(RunKeys);
  ExpectReport(RunAsProgram(AggregationLimits, [&] { RunAggregation(name); }), 5, "write " + InFolder("BASIN.AGG"));
  ExpectBasinUnchanged(folder);
  EXPECT_EQ(folder.ReadFile("OUT/BASIN.AGG"), "");
  EXPECT_EQ(Entries(folder.HostPath("OUT")), std::set<std::string>{"BASIN.AGG"});
  std::string golden = FixtureBytes("aggregation/BASIN.AGL");
  golden.replace(golden.find("BASIN.AGL"), 9, InFolder("BASIN.AGL"));
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), golden);
}

TEST_F(AggregationFaultTest, AReportThatFillsTheDisk) {
  WriteBasin(folder);
  const std::string name = InFolder("BASIN.CTL");
  console.Type(RunKeys);
  ProgramEnd end;
  {
    FileSizeLimit full(700);  // the report takes several thousand bytes
    end = RunAsProgram(AggregationLimits, [&] { RunAggregation(name); });
  }
  ExpectReport(end, 101, "write " + InFolder("BASIN.AGL"));
  ExpectBasinUnchanged(folder);
  EXPECT_EQ(folder.ReadFile("BASIN.AGL").size(), 700u);  // what fitted stays on disk
  EXPECT_EQ(folder.ReadFile("BASIN.AGG"), "");
}

TEST_F(AggregationFaultTest, OutputsIntoAReadOnlyFolder) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  WriteBasin(folder, "RO");
  chmod(folder.HostPath("RO").c_str(), 0555);
  const std::string name = InFolder("RO/BASIN.CTL");
  console.Type(RunKeys);
  ExpectReport(RunAsProgram(AggregationLimits, [&] { RunAggregation(name); }), 5, "create " + InFolder("RO/BASIN.AGL"));
  EXPECT_EQ(Entries(folder.HostPath("RO")), BasinFiles);
  ExpectBasinUnchanged(folder, "RO");
}

TEST_F(AggregationFaultTest, AReadOnlyAggregationDataFileIsNotReplaced) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  WriteBasin(folder);
  folder.WriteFile("BASIN.AGG", "EARLIER AGGREGATE\r\n");
  chmod(folder.HostPath("BASIN.AGG").c_str(), 0444);
  const std::string name = InFolder("BASIN.CTL");
  console.Type(RunKeys);
  ExpectReport(RunAsProgram(AggregationLimits, [&] { RunAggregation(name); }), 5, "create " + InFolder("BASIN.AGG"));
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), "");  // created before, as the run goes
  EXPECT_EQ(folder.ReadFile("BASIN.AGG"), "EARLIER AGGREGATE\r\n");
  ExpectBasinUnchanged(folder);
}

TEST_F(AggregationFaultTest, TheControlFilesFolderWentAwayBeforeTheRunOpenedIt) {
  WriteBasin(folder, "SUB");
  console.Type("sub\\basin.ctl\r");
  // Moved away while the file menu waits for its key.
  console.BeforeKey(console.TypeCounted("a"), [&] { fs::rename(folder.HostPath("SUB"), folder.HostPath("MOVED")); });
  ExpectReport(RunAsProgram(AggregationLimits, RunAggregationShell), 3, "open " + InFolder("SUB/BASIN.CTL"));
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"MOVED"});
  EXPECT_EQ(Entries(folder.HostPath("MOVED")), BasinFiles);
}

// ---------------------------------------------------------------- files that cannot be read

// How a file that exists can fail to be read.
struct Unreadable {
  const char* title;
  bool needsPermissions;  // made by permission bits, which must bind this process
  void (*make)(const TempFolder& folder, const std::string& name);
};

void MoveAside(const TempFolder& folder, const std::string& name) {
  fs::rename(folder.HostPath(name), folder.HostPath(name + ".KEPT"));
}

const Unreadable NoPermission = {"no permission at all", true, [](const TempFolder& f, const std::string& name) {
                                   chmod(f.HostPath(name).c_str(), 0);
                                 }};
const Unreadable WriteOnly = {"write permission only", true, [](const TempFolder& f, const std::string& name) {
                                chmod(f.HostPath(name).c_str(), 0200);
                              }};
const Unreadable FolderInItsPlace = {"a folder in its place", false, [](const TempFolder& f, const std::string& name) {
                                       MoveAside(f, name);
                                       fs::create_directory(f.HostPath(name));
                                     }};
// The process's own memory read from address 0, which is never mapped, fails with EIO.
const Unreadable FailingRead = {"a read that fails", false, [](const TempFolder& f, const std::string& name) {
                                  MoveAside(f, name);
                                  fs::create_symlink("/proc/self/mem", f.HostPath(name));
                                }};

bool CanMake(const Unreadable& fault, bool permissionsHold) {
  if (fault.needsPermissions) return permissionsHold;
  return &fault != &FailingRead || FileReadable("C:\\PROC\\SELF\\MEM");
}

// The bytes of the file as the fault left it (moved aside or behind its permissions).
std::string KeptFile(const TempFolder& folder, const std::string& name) {
  if (folder.Exists(name + ".KEPT")) return folder.ReadFile(name + ".KEPT");
  chmod(folder.HostPath(name).c_str(), 0644);
  return folder.ReadFile(name);
}

TEST_F(AggregationFaultTest, AnUnreadableControlFileAtTheShellIsAnIllegalName) {
  PermissionBitsBind bound;
  if (!PermissionsHold()) GTEST_SKIP() << "permission bits cannot be made to bind this process";
  WriteBasin(folder);
  chmod(folder.HostPath("BASIN.CTL").c_str(), 0);
  console.Type("basin.ctl\r\r\r");  // the name, RETURN to continue, an empty name to end
  const ProgramEnd end = RunAsProgram(AggregationLimits, RunAggregationShell);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 12), ScreenRow("         is an illegal file name.  RETURN to continue."));
  struct stat info;
  ASSERT_EQ(stat(folder.HostPath("BASIN.CTL").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0u);
  EXPECT_EQ(KeptFile(folder, "BASIN.CTL"), BasinControl);
}

TEST_F(AggregationFaultTest, AReadErrorAtTheShellsTagTest) {
  if (!CanMake(FailingRead, false)) GTEST_SKIP() << "no readable /proc/self/mem";
  fs::create_symlink("/proc/self/mem", folder.HostPath("BASIN.CTL"));
  console.Type("basin.ctl\r");
  ExpectReport(RunAsProgram(AggregationLimits, RunAggregationShell), 100, "read " + InFolder("BASIN.CTL"));
}

// The control file passed the shell's checks, then became unreadable while the
// file menu waited for its key: editing it must not start a new control file
// that would replace it, and the run must not create any output.
TEST_F(AggregationFaultTest, AControlFileThatBecameUnreadableAfterTheShellsChecks) {
  PermissionBitsBind bound;
  const bool permissionsHold = PermissionsHold();
  struct Case {
    const Unreadable& fault;
    int code;
    const char* operation;
  };
  const Case cases[] = {
      {NoPermission, 5, "open"}, {WriteOnly, 5, "open"}, {FolderInItsPlace, 5, "open"}, {FailingRead, 100, "read"}};
  for (const char* choice : {"e", "a"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(choice) + ": " + c.fault.title);
      if (!CanMake(c.fault, permissionsHold)) continue;
      TempFolder fresh;
      FaultConsole screen;
      WriteBasin(fresh);
      screen.Type("basin.ctl\r");
      screen.BeforeKey(screen.TypeCounted(choice), [&] { c.fault.make(fresh, "BASIN.CTL"); });
      screen.Type("91-7\r");
      const ProgramEnd end = RunAsProgram(AggregationLimits, RunAggregationShell);
      ExpectReportOn(screen, end, c.code, std::string(c.operation) + " " + InFolder("BASIN.CTL"));
      EXPECT_EQ(KeptFile(fresh, "BASIN.CTL"), BasinControl);
      std::set<std::string> left = Entries(fresh.Path());
      left.erase("BASIN.CTL.KEPT");
      EXPECT_EQ(left, BasinFiles);
    }
  }
}

// A component that cannot be read: missing to the editor's checks and to the
// run, unless it opens and then fails to read, which is the read error report.
TEST_F(AggregationFaultTest, UnreadableComponents) {
  PermissionBitsBind bound;
  const bool permissionsHold = PermissionsHold();
  for (const Unreadable* fault : {&NoPermission, &FolderInItsPlace, &FailingRead}) {
    SCOPED_TRACE(fault->title);
    if (!CanMake(*fault, permissionsHold)) continue;
    const bool readError = fault == &FailingRead;
    TempFolder fresh;
    WriteBasin(fresh);
    fault->make(fresh, "NORTH.AGG");
    {
      SCOPED_TRACE("loading the control file for editing");
      FaultConsole screen;
      screen.Type("." + Esc + "q");
      const ProgramEnd end = RunAsProgram(AggregationLimits, [&] { EditControlFile(InFolder("BASIN.CTL")); });
      if (readError) {
        ExpectReportOn(screen, end, 100, "read NORTH.AGG");
      } else {
        EXPECT_EQ(end.kind, EndKind::Normal);
        EXPECT_EQ(FileMessages(screen), std::vector<std::string>{"No file \"NORTH.AGG\""});
      }
    }
    {
      SCOPED_TRACE("typed into a slot of the editor");
      FaultConsole screen;
      screen.Type(PgDn + "NORTH.AGG\r" + Esc + "q");
      const ProgramEnd end = RunAsProgram(AggregationLimits, [&] { EditControlFile(InFolder("NEW.CTL")); });
      if (readError) {
        ExpectReportOn(screen, end, 100, "read NORTH.AGG");
      } else {
        EXPECT_EQ(end.kind, EndKind::Normal);
        ASSERT_EQ(screen.Bells(), 1u);
        // On the message line from column 38 - 12 div 2 = 32.
        EXPECT_EQ(screen.RowAtBell(0, 23), ScreenRow(std::string(31, ' ') + "  No such file  "));
      }
    }
    {
      SCOPED_TRACE("aggregated");
      FaultConsole screen;
      screen.Type(RunKeys);
      const ProgramEnd end = RunAsProgram(AggregationLimits, [&] { RunAggregation(InFolder("BASIN.CTL")); });
      if (readError) {
        ExpectReportOn(screen, end, 100, "read NORTH.AGG");
      } else {
        EXPECT_EQ(end.kind, EndKind::Fatal);
        EXPECT_EQ(end.code, 0);
        EXPECT_EQ(end.message, "Aggregation input file : \"NORTH.AGG\" does not exist");
      }
    }
    EXPECT_EQ(KeptFile(fresh, "NORTH.AGG"), FixtureBytes("aggregation/NORTH.AGG"));
    EXPECT_EQ(fresh.ReadFile("BASIN.CTL"), BasinControl);
  }
}

// The folder of a new control file went away while the creation question
// waited: the editor reports it at once, before any typing is lost.
TEST_F(AggregationFaultTest, ANewControlFilesFolderWentAwayBeforeTheEditorOpened) {
  fs::create_directory(folder.HostPath("SUB"));
  console.Type("sub\\new.ctl\r");
  console.BeforeKey(console.TypeCounted("y"), [&] { fs::rename(folder.HostPath("SUB"), folder.HostPath("MOVED")); });
  ExpectReport(RunAsProgram(AggregationLimits, RunAggregationShell), 3, "open " + InFolder("SUB/NEW.CTL"));
  EXPECT_TRUE(Entries(folder.HostPath("MOVED")).empty());
}

// ---------------------------------------------------------------- hostile control files and components

const std::string ControlTag = "ZIRKSUMSCR.911\r\n";

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// A bell or backspace byte in a file is acted on when its text is shown, as on
// the PC console, so such files are checked for their end only.
bool HasConsoleControls(const std::string& bytes) {
  return bytes.find('\x07') != std::string::npos || bytes.find('\x08') != std::string::npos;
}

// What loading a control file for editing did: its warnings and its record.
struct EditLoad {
  ProgramEnd end;
  bool completed = false;
  std::size_t keysUsed = 0;
  std::vector<std::string> warnings;
  ControlFile control;
};

// Loads BASIN.CTL of the working folder as the editor does, with a key ready for every warning.
EditLoad LoadBasinForEditing() {
  FaultConsole screen;
  const std::size_t keys = 3000;  // a warning for each of the 992 slots and more
  screen.Type(std::string(keys, '.'));
  EditLoad load;
  load.end = RunUntilEnd([&] {
    StartControlFile("BASIN.CTL", load.control);
    load.completed = true;
  });
  load.keysUsed = keys - screen.KeysLeft();
  load.warnings = FileMessages(screen);
  return load;
}

EditLoad LoadForEditing(const std::string& control, const std::string& north = FixtureBytes("aggregation/NORTH.AGG")) {
  TempFolder folder;
  WriteBasin(folder);
  folder.WriteFile("BASIN.CTL", control);
  folder.WriteFile("NORTH.AGG", north);
  EditLoad load = LoadBasinForEditing();
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), control);  // loading never writes
  EXPECT_EQ(folder.ReadFile("NORTH.AGG"), north);
  return load;
}

TEST_F(AggregationFaultTest, HostileControlFilesLoadedForEditing) {
  struct Case {
    const char* title;
    std::string control;
    std::string north;
    std::vector<std::string> warnings;
  };
  const std::string north = FixtureBytes("aggregation/NORTH.AGG");
  const Case cases[] = {
      // A dependency that does not convert counts as 0, which is in range.
      {"dependency 1e400", WithLine(BasinControl, 4, "1e400"), north, {"Illegal dependency \"1e400\""}},
      {"dependency -0", WithLine(BasinControl, 4, "-0"), north, {}},
      {"dependency nan", WithLine(BasinControl, 4, "nan"), north, {"Illegal dependency \"nan\""}},
      {"dependency -inf", WithLine(BasinControl, 4, "-inf"), north, {"Illegal dependency \"-inf\""}},
      // Cut to its first 10 characters, which convert.
      {"dependency 99999999999",
       WithLine(BasinControl, 4, "99999999999"),
       north,
       {"Dependency \"9999999999\" out of range"}},
      {"a dependency of 100,000 zeros", WithLine(BasinControl, 4, std::string(100000, '0')), north, {}},
      {"a project name of 100,000 characters", WithLine(BasinControl, 2, std::string(100000, 'P')), north, {}},
      {"only the tag", ControlTag, north, {"Illegal dependency \"\""}},
      {"Ctrl-Z before the components",
       CrLfLines({"ZIRKSUMSCR.911", "BASIN", "NORTH", "0.5"}) + "\x1A"
                                                                "NORTH.AGG\r\n",
       north,
       {}},
      {"a component of NUL bytes",
       BasinControl,
       std::string(10000, '\0'),
       {"Invalid file \"NORTH.AGG\"", "Bad units code in file \"NORTH.AGG\""}},
      {"a component of CR only",
       BasinControl,
       std::string(5000, '\r'),
       {"Invalid file \"NORTH.AGG\"", "Bad units code in file \"NORTH.AGG\""}},
      {"a component with units code 9",
       BasinControl,
       WithLine(north, 2, "9"),
       {"Bad units code in file \"NORTH.AGG\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const EditLoad load = LoadForEditing(c.control, c.north);
    EXPECT_EQ(load.end.kind, EndKind::Normal);
    EXPECT_TRUE(load.completed);
    EXPECT_EQ(load.warnings, c.warnings);
    EXPECT_EQ(load.keysUsed, c.warnings.size());
  }
  EditLoad load = LoadForEditing(WithLine(BasinControl, 2, std::string(100000, 'P')));
  EXPECT_EQ(load.control.ProjectName.str(), std::string(60, 'P'));
  EXPECT_EQ(Slot(load.control, 2)->FileName, "SOUTH.AGG");
  load = LoadForEditing(CrLfLines({"ZIRKSUMSCR.911", "BASIN", "NORTH", "0.5"}) +
                        "\x1A"
                        "NORTH.AGG\r\n");
  EXPECT_FALSE(Slot(load.control, 1).has_value());
}

TEST_F(AggregationFaultTest, OtherLineEndsLoadForEditingAsCrLf) {
  const EditLoad expected = LoadForEditing(BasinControl);
  ASSERT_TRUE(expected.warnings.empty());
  for (const char* lineEnd : {"\r", "\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR" : "LF");
    const std::string north = WithLineEnds(FixtureBytes("aggregation/NORTH.AGG"), lineEnd);
    const EditLoad load = LoadForEditing(WithLineEnds(BasinControl, lineEnd), north);
    EXPECT_TRUE(load.warnings.empty());
    EXPECT_EQ(load.control.ProjectName, expected.control.ProjectName);
    EXPECT_EQ(load.control.AggregationName, expected.control.AggregationName);
    EXPECT_EQ(load.control.DependencyText, expected.control.DependencyText);
    for (int slot = 1; slot <= 3; ++slot) {
      ASSERT_EQ(Slot(load.control, slot).has_value(), Slot(expected.control, slot).has_value());
      if (Slot(load.control, slot)) {
        EXPECT_EQ(Slot(load.control, slot)->FileName, Slot(expected.control, slot)->FileName);
        EXPECT_EQ(Slot(load.control, slot)->UnitsCode, Slot(expected.control, slot)->UnitsCode);
      }
    }
  }
}

// The warnings of loading for editing: opening text, the quoted text, closing text.
bool IsLoadWarning(const std::string& warning) {
  struct Form {
    const char* opening;
    const char* closing;
  };
  const Form forms[] = {{"Illegal dependency \"", "\""},
                        {"Dependency \"", "\" out of range"},
                        {"File \"", "\" is a DOS reserved name"},
                        {"No file \"", "\""},
                        {"Invalid file \"", "\""},
                        {"Bad units code in file \"", "\""},
                        {"Inconsistent units in \"", "\""}};
  if (warning == "Only the first 992 component files were loaded") return true;
  for (const Form& form : forms) {
    const std::string opening = form.opening, closing = form.closing;
    if (warning.size() >= opening.size() + closing.size() && StartsWith(warning, opening) &&
        warning.compare(warning.size() - closing.size(), closing.size(), closing) == 0)
      return true;
  }
  return false;
}

// Random, binary and mutated control files and components loaded for editing:
// every warning is one of the loader's, each waits for its key, loading ends
// normally, and the editor then shows its pages of what was loaded.
TEST_F(AggregationFaultTest, HostileFilesLoadForEditingAndShowOnThePages) {
  struct Input {
    std::string title, control, north;
  };
  std::vector<Input> inputs;
  const std::string north = FixtureBytes("aggregation/NORTH.AGG");
  for (const HostileFile& file : GeneratedHostileFiles(ControlTag))
    if (StartsWith(file.bytes, ControlTag)) inputs.push_back({"control file: " + file.title, file.bytes, north});
  for (const HostileFile& file : MutatedFiles(BasinControl, 2, 60))
    inputs.push_back({"control file: " + file.title, file.bytes, north});
  for (const HostileFile& file : GeneratedHostileFiles("ZIRKSUM.918\r\n"))
    inputs.push_back({"component: " + file.title, BasinControl, file.bytes});
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.title);
    const EditLoad load = LoadForEditing(input.control, input.north);
    ASSERT_EQ(load.end.kind, EndKind::Normal) << load.end.message;
    EXPECT_TRUE(load.completed);
    if (!HasConsoleControls(input.control)) {
      EXPECT_EQ(load.keysUsed, load.warnings.size());
      for (const std::string& warning : load.warnings) EXPECT_TRUE(IsLoadWarning(warning)) << warning;
    }
    // The whole editor: the same keys for the warnings, then both pages and Q.
    TempFolder again;
    FaultConsole screen;
    WriteBasin(again);
    again.WriteFile("BASIN.CTL", input.control);
    again.WriteFile("NORTH.AGG", input.north);
    screen.Type(std::string(load.keysUsed, '.') + PgDn + Esc + "q");
    const ProgramEnd end = RunAsProgram(AggregationLimits, [&] { EditControlFile(InFolder("BASIN.CTL")); });
    EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
    EXPECT_EQ(screen.KeysLeft(), 0u);
    EXPECT_EQ(again.ReadFile("BASIN.CTL"), input.control);
  }
}

// At the shell, a file without the tag gets the incompatibility message and the
// title screen again; one with the tag gets the file menu.
TEST_F(AggregationFaultTest, HostileFilesAtTheShell) {
  for (const HostileFile& file : GeneratedHostileFiles(ControlTag)) {
    SCOPED_TRACE(file.title);
    TempFolder fresh;
    FaultConsole screen;
    fresh.WriteFile("BASIN.CTL", file.bytes);
    const bool tagged = StartsWith(file.bytes, ControlTag);
    screen.Type(tagged ? "basin.ctl\rq" : "basin.ctl\r\r\r");
    const ProgramEnd end = RunAsProgram(AggregationLimits, RunAggregationShell);
    EXPECT_EQ(end.kind, EndKind::Normal);
    EXPECT_EQ(screen.KeysLeft(), 0u);
    if (tagged) {
      EXPECT_EQ(screen.Bells(), 0u);
    } else {
      EXPECT_EQ(screen.RowAtBell(0, 12),
                ScreenRow("This file exists, but is not a valid ZIRKSUM control file; or its version"));
    }
    EXPECT_EQ(fresh.ReadFile("BASIN.CTL"), file.bytes);
  }
}

// The run on a control file and a NORTH.AGG as given (SOUTH.AGG as in the fixtures).
ProgramEnd Aggregate(const std::string& control, const std::string& north, std::string* report = nullptr,
                     std::string* data = nullptr) {
  TempFolder folder;
  FaultConsole screen;
  WriteBasin(folder);
  folder.WriteFile("BASIN.CTL", control);
  folder.WriteFile("NORTH.AGG", north);
  screen.Type(RunKeys);
  ProgramEnd end = RunUntilEnd([] { RunAggregation("BASIN.CTL"); });
  EXPECT_EQ(folder.ReadFile("BASIN.CTL"), control);  // the run never writes its inputs
  EXPECT_EQ(folder.ReadFile("NORTH.AGG"), north);
  if (report) *report = folder.ReadFile("BASIN.AGL");
  if (data) *data = folder.ReadFile("BASIN.AGG");
  return end;
}

TEST_F(AggregationFaultTest, HostileControlFilesAndComponentsAggregated) {
  struct Case {
    const char* title;
    std::string control;
    std::string north;
    std::string message;  // empty: the run goes to its end
  };
  const std::string north = FixtureBytes("aggregation/NORTH.AGG");
  const std::string corrupt = "Input file \"NORTH.AGG\" is corrupt";
  std::string cutShort = north.substr(0, north.find("\r\n", 200));  // inside its third block
  const Case cases[] = {
      {"dependency 1e400", WithLine(BasinControl, 4, "1e400"), north, "Illegal dependency input: \"1e400\""},
      {"dependency nan", WithLine(BasinControl, 4, "nan"), north, "Illegal dependency input: \"nan\""},
      {"dependency -0", WithLine(BasinControl, 4, "-0"), north, ""},
      // Its first 20 characters convert to 1.1E19; the run does not compare it
      // with 0 and 1. The blend then gives a probability far below 0 (the
      // largest probability is below the independent one) and an enormous
      // variance: variance / probability is negative.
      {"dependency of 100,000 digits", WithLine(BasinControl, 4, std::string(100000, '1')), north,
       "SQRT of negative conditional variance in CondAggParams"},
      {"only the header", CrLfLines({"ZIRKSUMSCR.911", "BASIN", "NORTH", "0.5"}), north, "No aggregation"},
      {"Ctrl-Z before the components",
       CrLfLines({"ZIRKSUMSCR.911", "BASIN", "NORTH", "0.5"}) + "\x1A"
                                                                "NORTH.AGG\r\n",
       north, "No aggregation"},
      // A component name is its line's first 40 characters.
      {"a component name of 100,000 characters", WithLine(BasinControl, 5, std::string(100000, 'N')), north,
       "Aggregation input file : \"" + std::string(40, 'N') + "\" does not exist"},
      {"a component of NUL bytes", BasinControl, std::string(10000, '\0'), "Illegal aggregation file \"NORTH.AGG\""},
      {"a component of one line", BasinControl, "ZIRKSUM.918\r\n", "Illegal units code in file \"NORTH.AGG\""},
      {"a component cut short", BasinControl, cutShort, corrupt},
      {"Ctrl-Z inside a component", BasinControl,
       WithLine(north, 30,
                "1\x1A"
                "2"),
       corrupt},
      {"a mean of 1e400", BasinControl, WithLine(north, 4, "1e400"), corrupt},
      {"a deviation of nan", BasinControl, WithLine(north, 5, "nan"), corrupt},
      {"a fractile of inf", BasinControl, WithLine(north, 12, "inf"), corrupt},
      {"a fractile of -0", BasinControl, WithLine(north, 8, "-0"), ""},  // a zero F95 before F75
      // A mean of 1E11 with deviations of about 20: the conditional variance
      // variance / p - (1 - p) (mean / p)^2 is negative.
      {"a mean of 99999999999", BasinControl, WithLine(north, 4, "99999999999"),
       "SQRT of negative conditional variance in CondAggParams"},

  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::string data;
    const ProgramEnd end = Aggregate(c.control, c.north, nullptr, &data);
    if (c.message.empty()) {
      EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
      EXPECT_EQ(SplitCrLf(data).size(), 66u);
    } else {
      EXPECT_EQ(end.kind, EndKind::Fatal);
      EXPECT_EQ(end.code, 0);
      EXPECT_EQ(end.message, c.message);
    }
  }
}

TEST_F(AggregationFaultTest, OtherLineEndsAggregateAsCrLf) {
  for (const char* lineEnd : {"\r", "\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR" : "LF");
    std::string report, data;
    const ProgramEnd end = Aggregate(WithLineEnds(BasinControl, lineEnd),
                                     WithLineEnds(FixtureBytes("aggregation/NORTH.AGG"), lineEnd), &report, &data);
    EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
    EXPECT_EQ(report, FixtureBytes("aggregation/BASIN.AGL"));
    EXPECT_EQ(data, FixtureBytes("aggregation/BASIN.AGG"));
  }
}

// Every message the run may stop with: opening text, quoted text, closing text
// (the quoted part empty for the messages that quote nothing; for the
// quantities that are no finite numbers, the quantity and its commodity).
bool IsRunMessage(const std::string& message) {
  struct Form {
    const char* opening;
    const char* closing;
  };
  const Form forms[] = {{"Illegal dependency input: \"", "\""},
                        {"Bad aggregation file \"", "\" - DOS reserved name"},
                        {"Aggregation input file : \"", "\" does not exist"},
                        {"Illegal aggregation file \"", "\""},
                        {"Illegal units code in file \"", "\""},
                        {"Units in \"", "\" inconsistent with other files"},
                        {"Input file \"", "\" is corrupt"},
                        // A quantity of the aggregate that is not a finite number, its commodity between.
                        {"Non-finite ", " in CombineSums"},
                        {"Non-finite ", " in CondAggParams"},
                        {"Non-finite ", " in LognormParam"},
                        {"Non-finite ", " in LognormFractiles"},
                        {"Non-finite ", " in BlendUncondFractiles"}};
  const char* const plain[] = {"No aggregation",
                               "Too many component files: at most 992 can be aggregated",
                               "Zero divisor (marginal probability) in CondAggParams",
                               "SQRT of negative conditional variance in CondAggParams",
                               "Zero divisor Mean2 in LognormParam",
                               "Log of non-positive ARG in LognormParam",
                               "SQRT of negative ARG in LognormParam",
                               "Log of non-positive Mean2 in LognormParam"};
  for (const char* text : plain)
    if (message == text) return true;
  for (const Form& form : forms) {
    const std::string opening = form.opening, closing = form.closing;
    if (message.size() >= opening.size() + closing.size() && StartsWith(message, opening) &&
        message.compare(message.size() - closing.size(), closing.size(), closing) == 0)
      return true;
  }
  return false;
}

// Random, binary and mutated control files and components aggregated: the run
// stops with one of its messages or goes to its end with a whole aggregation
// data file, and never writes over its inputs.
TEST_F(AggregationFaultTest, HostileFilesAggregatedEndWithTheRunsMessages) {
  struct Input {
    std::string title, control, north;
  };
  std::vector<Input> inputs;
  const std::string north = FixtureBytes("aggregation/NORTH.AGG");
  for (const HostileFile& file : GeneratedHostileFiles(CrLfLines({"ZIRKSUMSCR.911", "BASIN", "NORTH", "0.5"})))
    inputs.push_back({"control file: " + file.title, file.bytes, north});
  for (const HostileFile& file : MutatedFiles(BasinControl, 4, 60))
    inputs.push_back({"control file: " + file.title, file.bytes, north});
  for (const HostileFile& file : GeneratedHostileFiles("ZIRKSUM.918\r\n1\r\nA PLAY\r\n"))
    inputs.push_back({"component: " + file.title, BasinControl, file.bytes});
  for (const HostileFile& file : MutatedFiles(north, 2, 200))
    inputs.push_back({"component: " + file.title, BasinControl, file.bytes});
  for (const Input& input : inputs) {
    SCOPED_TRACE(input.title);
    std::string data;
    const ProgramEnd end = Aggregate(input.control, input.north, nullptr, &data);
    if (end.kind == EndKind::Normal) {
      EXPECT_EQ(SplitCrLf(data).size(), 66u);
      continue;
    }
    ASSERT_EQ(end.kind, EndKind::Fatal) << end.message;
    EXPECT_EQ(end.code, 0);
    EXPECT_TRUE(IsRunMessage(end.message)) << end.message;
  }
}

// A device named as the control file or as a component: the zero device
// never ends its first line, so it is no file to read.
TEST_F(AggregationFaultTest, ADeviceIsNoFileToRead) {
  if (!fs::is_character_file("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  console.Type("\\dev\\zero\r");
  // A name that begins with "\\" is used as typed, upper-cased.
  ExpectReport(RunAsProgram(AggregationLimits, RunAggregationShell), 5, "open \\DEV\\ZERO");

  const std::string control = WithLine(BasinControl, 5, "\\DEV\\ZERO");
  const EditLoad load = LoadForEditing(control);
  EXPECT_EQ(load.warnings, std::vector<std::string>{"No file \"\\DEV\\ZERO\""});
  const ProgramEnd end = Aggregate(control, FixtureBytes("aggregation/NORTH.AGG"));
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "Aggregation input file : \"\\DEV\\ZERO\" does not exist");
  EXPECT_TRUE(fs::is_character_file("/dev/zero"));
}

// A FIFO would block a reader or a writer for ever: named as the control
// file, as a component or in place of the report, it is refused like a
// folder, at once.
TEST_F(AggregationFaultTest, AFifoIsNoFileToReadOrWrite) {
  ASSERT_EQ(mkfifo(folder.HostPath("PIPE.CTL").c_str(), 0600), 0);
  console.Type("pipe.ctl\r\r\r");  // the name, RETURN to continue, an empty name to end
  EXPECT_EQ(RunAsProgram(AggregationLimits, RunAggregationShell).kind, EndKind::Normal);
  EXPECT_EQ(console.RowAtBell(0, 12), ScreenRow("         is an illegal file name.  RETURN to continue."));

  const std::string control = WithLine(BasinControl, 5, "PIPE.AGG");
  {
    TempFolder other;
    WriteBasin(other);
    other.WriteFile("BASIN.CTL", control);
    ASSERT_EQ(mkfifo(other.HostPath("PIPE.AGG").c_str(), 0600), 0);
    EXPECT_EQ(LoadBasinForEditing().warnings, std::vector<std::string>{"No file \"PIPE.AGG\""});
    FaultConsole screen;
    screen.Type(RunKeys);
    const ProgramEnd end = RunUntilEnd([] { RunAggregation("BASIN.CTL"); });
    EXPECT_EQ(end.message, "Aggregation input file : \"PIPE.AGG\" does not exist");
  }
  WriteBasin(folder);
  ASSERT_EQ(mkfifo(folder.HostPath("BASIN.AGL").c_str(), 0600), 0);
  FaultConsole screen;
  screen.Type(RunKeys);
  const std::string name = InFolder("BASIN.CTL");
  ExpectReportOn(screen, RunAsProgram(AggregationLimits, [&] { RunAggregation(name); }), 5,
                 "create " + InFolder("BASIN.AGL"));
  ExpectBasinUnchanged(folder);
}

// A hostile component typed into slot 1 of a new control file: refused with
// one of the checks' messages on the message line, or accepted.
TEST_F(AggregationFaultTest, HostileComponentsTypedIntoASlot) {
  struct Case {
    const char* title;
    std::string bytes;
    std::string refusal;  // empty: accepted
  };
  const Case cases[] = {
      {"NUL bytes", std::string(10000, '\0'), "Wrong file type"},
      {"the tag alone", "ZIRKSUM.918\r\n", "Bad units code in file"},
      {"units code 9", "ZIRKSUM.918\r\n9\r\n", "Bad units code in file"},
      {"a units line of 100,000 characters", "ZIRKSUM.918\r\n" + std::string(100000, '1') + "\r\n", ""},
      {"CR only", std::string(5000, '\r'), "Wrong file type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder fresh;
    FaultConsole screen;
    fresh.WriteFile("NORTH.AGG", c.bytes);
    screen.Type(PgDn + "NORTH.AGG\r" + Esc + "q");
    const ProgramEnd end = RunAsProgram(AggregationLimits, [&] { EditControlFile(InFolder("NEW.CTL")); });
    EXPECT_EQ(end.kind, EndKind::Normal);
    EXPECT_EQ(screen.KeysLeft(), 0u);
    if (c.refusal.empty()) {
      EXPECT_EQ(screen.Bells(), 0u);
    } else {
      ASSERT_EQ(screen.Bells(), 1u);
      // On the message line from column 38 - (length div 2).
      const std::size_t column = 38 - c.refusal.size() / 2;
      EXPECT_EQ(screen.RowAtBell(0, 23), ScreenRow(std::string(column - 1, ' ') + "  " + c.refusal + "  "));
    }
    EXPECT_EQ(fresh.ReadFile("NORTH.AGG"), c.bytes);
  }
  // Generated files: refused with a message of the checks, or accepted.
  for (const HostileFile& file : GeneratedHostileFiles("ZIRKSUM.918\r\n")) {
    SCOPED_TRACE(file.title);
    TempFolder fresh;
    FaultConsole screen;
    fresh.WriteFile("NORTH.AGG", file.bytes);
    screen.Type(PgDn + "NORTH.AGG\r" + Esc + "q");
    const ProgramEnd end = RunAsProgram(AggregationLimits, [&] { EditControlFile(InFolder("NEW.CTL")); });
    EXPECT_EQ(end.kind, EndKind::Normal);
    EXPECT_EQ(screen.KeysLeft(), 0u);
    if (screen.Bells() == 0) continue;
    std::string message = screen.RowAtBell(0, 23);
    message.erase(message.find_last_not_of(' ') + 1);
    message.erase(0, message.find_first_not_of(' '));
    EXPECT_TRUE(message == "Wrong file type" || message == "Bad units code in file") << message;
  }
}

}  // namespace
