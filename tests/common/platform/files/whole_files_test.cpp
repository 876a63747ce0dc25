// A file that another program reads (the aggregation data file) is either
// empty or complete: CreateWhole creates it empty, and only Close puts the
// lines under its name, from a temporary file beside it. A run that fails or
// is interrupted before leaves it empty; a failure of Close itself too.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/platform/files/text_files.h"
#include "support/fault_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace fault_test;

namespace {

const std::vector<std::string> Lines = {"ZIRKSUM.918", "1", "PLAY ONE", " 1.25000000000000E+0001"};
const std::string Bytes = "ZIRKSUM.918\r\n1\r\nPLAY ONE\r\n 1.25000000000000E+0001\r\n";

void WriteLines(TextWriter& writer) {
  for (const std::string& line : Lines) writer.WriteLine(line);
}

}  // namespace

TEST(WholeFile, EmptyUntilClosedThenComplete) {
  TempFolder folder;
  folder.WriteFile("play1.agg", "AN EARLIER RUN\r\n");
  chmod(folder.HostPath("play1.agg").c_str(), 0640);
  TextWriter writer;
  writer.CreateWhole("PLAY1.AGG");
  EXPECT_EQ(folder.ReadFile("play1.agg"), "");  // emptied at once, as Create does
  WriteLines(writer);
  EXPECT_EQ(folder.ReadFile("play1.agg"), "");
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"play1.agg"});
  writer.Close();
  EXPECT_EQ(folder.ReadFile("play1.agg"), Bytes);
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"play1.agg"});
  struct stat info {};
  ASSERT_EQ(stat(folder.HostPath("play1.agg").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(WholeFile, AProgramThatEndsBeforeCloseLeavesItEmpty) {
  TempFolder folder;
  const ProgramEnd end = RunUntilEnd([] {
    TextWriter writer;
    writer.CreateWhole("PLAY1.AGG");
    writer.WriteLine(Lines[0]);
    FatalError("Zero divisor P3 in CondBPlayMoments");
  });
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(folder.ReadFile("PLAY1.AGG"), "");
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"PLAY1.AGG"});
}

// A disk that fills while the lines are put on it: the file stays empty
// instead of ending inside its last line, and no temporary file is left.
TEST(WholeFile, AFullDiskAtCloseLeavesItEmpty) {
  TempFolder folder;
  TextWriter writer;
  writer.CreateWhole("PLAY1.AGG");
  WriteLines(writer);
  ProgramEnd end;
  {
    FileSizeLimit full(40);
    end = RunUntilEnd([&] { writer.Close(); });
  }
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(end.message, "Runtime error 101 at write PLAY1.AGG.");
  EXPECT_EQ(folder.ReadFile("PLAY1.AGG"), "");
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"PLAY1.AGG"});
}

// A device is no file to put a whole file on: it is written line by line, and
// the full device fails at the first line.
TEST(WholeFile, ADeviceIsWrittenLineByLine) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempFolder folder;
  fs::create_symlink("/dev/full", folder.HostPath("PLAY1.AGG"));
  const ProgramEnd end = RunUntilEnd([] {
    TextWriter writer;
    writer.CreateWhole("PLAY1.AGG");
    writer.WriteLine(Lines[0]);
  });
  EXPECT_EQ(end.message, "Runtime error 101 at write PLAY1.AGG.");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST(WholeFile, ALinkedNameOrAFileOfSeveralNamesKeepsItsNames) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("RESULTS"));
  fs::create_symlink("RESULTS/REAL.AGG", folder.HostPath("PLAY1.AGG"));
  folder.WriteFile("PLAY2.AGG", "OLD\r\n");
  fs::create_hard_link(folder.HostPath("PLAY2.AGG"), folder.HostPath("RESULTS/ALIAS.AGG"));
  for (const char* name : {"PLAY1.AGG", "PLAY2.AGG"}) {
    TextWriter writer;
    writer.CreateWhole(name);
    WriteLines(writer);
    writer.Close();
  }
  EXPECT_TRUE(fs::is_symlink(folder.HostPath("PLAY1.AGG")));
  EXPECT_EQ(folder.ReadFile("RESULTS/REAL.AGG"), Bytes);
  EXPECT_EQ(folder.ReadFile("RESULTS/ALIAS.AGG"), Bytes);
  EXPECT_EQ(Entries(folder.HostPath("RESULTS")), (std::set<std::string>{"ALIAS.AGG", "REAL.AGG"}));
}
