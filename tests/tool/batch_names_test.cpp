// The batch's check that no two plays write one output file: a batch of
// hundreds of plays in one folder on its first run, the ways two names reach
// one file (the same name, another extension, "." in the path, a linked
// folder, an output linked to another play's output, two names of one file),
// and which two plays the refusal names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "tool/tool_runs.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> Entries(const std::string& hostDir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(hostDir))
    names.insert(entry.path().filename().string());
  return names;
}

// 2026-03-05 09:05:07 UTC, the clock of the golden reports.
class BatchNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SOURCE_DATE_EPOCH", "1772701507", 1); }
  void TearDown() override { unsetenv("SOURCE_DATE_EPOCH"); }
  TempFolder folder;
};

// 300 copies of the worked example in one folder, under lower-case names that
// are matched without regard to case, on their first run (no outputs yet).
// With p17.txt among them, which writes P17.LIS and P17.AGG as p17.dat does,
// the batch is refused before anything is created; without it, every play is
// assessed and writes the worked example's data file.
TEST_F(BatchNamesTest, HundredsOfPlaysInOneFolderOnTheFirstRunAndAClash) {
  constexpr int PlayCount = 300;
  std::vector<std::string> args = {"assess", "--jobs", "4"};
  const std::string worked = FixtureBytes("WORKED.DAT");
  for (int i = 0; i < PlayCount; ++i) {
    const std::string name = "p" + std::to_string(i) + ".dat";
    folder.WriteFile(name, worked);
    args.push_back(name);
  }
  std::vector<std::string> clashing = args;
  clashing.push_back("p17.txt");
  const ToolRun refused = Zirkatool(clashing);
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.err, "zirkatool assess: p17.dat and p17.txt would write the same output files\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(Entries(folder.Path()).size(), static_cast<std::size_t>(PlayCount));  // nothing created

  const ToolRun assessed = Zirkatool(args);
  EXPECT_EQ(assessed.code, 0) << assessed.err;
  EXPECT_EQ(assessed.err, "");
  EXPECT_EQ(Entries(folder.Path()).size(), static_cast<std::size_t>(3 * PlayCount));
  const std::string golden = FixtureBytes("WORKED.AGG");
  for (int i = 0; i < PlayCount; ++i) {
    const std::string base = "P" + std::to_string(i);
    ASSERT_EQ(folder.ReadFile(base + ".AGG"), golden) << base;
    ASSERT_NE(folder.ReadFile(base + ".LIS").find(InFolder(base + ".LIS")), std::string::npos) << base;
  }
}

// The ways two plays of a batch can write one file, each made in the folder
// before the batch: the plays given and the two the refusal names.
struct ClashCase {
  const char* title;
  void (*make)(const TempFolder& folder);
  std::vector<std::string> plays;
  std::string first, second;  // empty: no clash, the batch runs
};

void Nothing(const TempFolder&) {}
void LinkedFolder(const TempFolder& folder) {
  fs::create_directory(folder.HostPath("SUB"));
  fs::create_directory_symlink("SUB", folder.HostPath("LINK"));
}
void DataFileLinkedToAnotherReport(const TempFolder& folder) { fs::create_symlink("A.LIS", folder.HostPath("B.AGG")); }
void TwoNamesOfOneReport(const TempFolder& folder) {
  folder.WriteFile("A.LIS", "AN EARLIER REPORT\r\n");
  fs::create_hard_link(folder.HostPath("A.LIS"), folder.HostPath("B.LIS"));
}

// The title without its blanks and quotes, as a name of a test case.
std::string CaseName(const ::testing::TestParamInfo<ClashCase>& clash) {
  std::string name;
  for (const char* c = clash.param.title; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

class BatchClashTest : public BatchNamesTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(BatchClashTest, TwoPlaysWritingOneFileAreRefusedBeforeAnythingIsCreated) {
  const ClashCase& c = GetParam();
  c.make(folder);
  const std::set<std::string> before = Entries(folder.Path());
  std::vector<std::string> args = {"assess"};
  args.insert(args.end(), c.plays.begin(), c.plays.end());
  const ToolRun run = Zirkatool(args);
  if (c.first.empty()) {
    // The plays do not exist: each fails to open, none is refused for its names.
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err.find("would write the same output files"), std::string::npos) << run.err;
    return;
  }
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "zirkatool assess: " + c.first + " and " + c.second + " would write the same output files\n");
  EXPECT_EQ(Entries(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchClashTest,
    ::testing::Values(
        ClashCase{"the same play twice", Nothing, {"A.DAT", "A.DAT"}, "A.DAT", "A.DAT"},
        ClashCase{"another extension", Nothing, {"A.DAT", "B.DAT", "B.TXT"}, "B.DAT", "B.TXT"},
        ClashCase{"a dot in the path", Nothing, {"A.DAT", "B.DAT", "./A.DAT"}, "A.DAT", "./A.DAT"},
        ClashCase{"a linked folder", LinkedFolder, {"SUB/A.DAT", "LINK/A.DAT"}, "SUB/A.DAT", "LINK/A.DAT"},
        ClashCase{"a data file linked to another play's report",
                  DataFileLinkedToAnotherReport,
                  {"A.DAT", "B.DAT"},
                  "A.DAT",
                  "B.DAT"},
        ClashCase{"two names of one report", TwoNamesOfOneReport, {"A.DAT", "B.DAT"}, "A.DAT", "B.DAT"},
        // The first play that shares a file with a later one, and the first
        // such later one: X.DAT with X.TXT, though Y.DAT meets Y.TXT earlier.
        ClashCase{"the first pair in the order given",
                  Nothing,
                  {"X.DAT", "Y.DAT", "Y.TXT", "X.TXT", "X.BAK"},
                  "X.DAT",
                  "X.TXT"},
        ClashCase{"dotted names that differ", Nothing, {"NORTH.DAT", "NORTH.V2.DAT", "NORTH.DAT.BAK"}, "", ""}),
    CaseName);

}  // namespace
