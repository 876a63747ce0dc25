// zirkatool diff: the inputs that differ between two play data files, the
// quantities that differ between two aggregation data files with their
// difference and per cent change, the files of two folders paired by name,
// and the exit codes 0 (nothing differs), 1 (something does) and 2 (trouble).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "support/text_lines.h"
#include "tool/tool_runs.h"

namespace {

// The worked example with its play name (line 4), timing probability (line
// 9) and subplay percent (line 44) changed, and its oil size F50 (line 17)
// spelt 8.0 instead of 8.
std::string ChangedPlay() {
  return WithLines(FixtureBytes("WORKED.DAT"), {{4, "Sample Play, revised"}, {9, "0.75"}, {17, "8.0 "}, {44, "60"}});
}

// The worked example's aggregation data file with the oil mean (line 4)
// 11.7126 made 12 and the oil F50 (line 10) 0 made 5, which keeps the
// fractiles in order (F75 before it is 0, F25 after it 20.46).
std::string ChangedResults() {
  return WithLines(FixtureBytes("WORKED.AGG"), {{4, " 1.20000000000000E+0001"}, {10, " 5.00000000000000E+0000"}});
}

class DiffTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(DiffTest, NothingDiffersBetweenAFileAndItsCopy) {
  folder.WriteFile("OLD.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("NEW.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("OLD.AGG", FixtureBytes("WORKED.AGG"));
  folder.WriteFile("NEW.AGG", FixtureBytes("WORKED.AGG"));
  for (const char* ext : {".DAT", ".AGG"}) {
    const ToolRun run = Zirkatool({"diff", std::string("OLD") + ext, std::string("NEW") + ext});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(Zirkatool({"diff", "OLD.DAT", "NEW.DAT", "--format", "json"}).out, "[]\n");
  EXPECT_EQ(Zirkatool({"diff", "OLD.DAT", "NEW.DAT", "--format", "csv"}).out,
            "file,kind,field,commodity,quantity,old,new,difference,percent_change\r\n");
}

TEST_F(DiffTest, AChangedInputIsShownWithBothValues) {
  folder.WriteFile("OLD.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("NEW.DAT", ChangedPlay());
  const ToolRun run = Zirkatool({"diff", "OLD.DAT", "NEW.DAT"});
  EXPECT_EQ(run.code, 1) << run.err;
  // 8.0 is the 8 it was: the same input, not shown.
  EXPECT_EQ(run.out,
            "NEW.DAT: play: Sample Play -> Sample Play, revised\n"
            "NEW.DAT: prob_timing: 0.8 -> 0.75\n"
            "NEW.DAT: subplay_percent: 50 -> 60\n");
  EXPECT_EQ(Zirkatool({"diff", "OLD.DAT", "NEW.DAT", "--format", "csv"}).out,
            "file,kind,field,commodity,quantity,old,new,difference,percent_change\r\n"
            "NEW.DAT,input,play,,,Sample Play,\"Sample Play, revised\",,\r\n"
            "NEW.DAT,input,prob_timing,,,0.8,0.75,,\r\n"
            "NEW.DAT,input,subplay_percent,,,50,60,,\r\n");
}

TEST_F(DiffTest, AChangedResultIsShownWithItsDifferenceAndPerCentChange) {
  folder.WriteFile("OLD.AGG", FixtureBytes("WORKED.AGG"));
  folder.WriteFile("NEW.AGG", ChangedResults());
  // Mean: 12 - 11.7126 = 0.2874, 0.2874 / 11.7126 = 2.45377 %. F50: 0 to 5,
  // a change no per cent of 0 expresses.
  ToolRun run = Zirkatool({"diff", "OLD.AGG", "NEW.AGG"});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out,
            "NEW.AGG: oil mean: 11.7126 -> 12 (+0.2874, +2.45377 %)\n"
            "NEW.AGG: oil f50: 0 -> 5 (+5)\n");
  run = Zirkatool({"diff", "OLD.AGG", "NEW.AGG", "--format", "csv"});
  EXPECT_EQ(run.out,
            "file,kind,field,commodity,quantity,old,new,difference,percent_change\r\n"
            "NEW.AGG,result,,oil,mean,11.7126,12,0.2874,2.45377\r\n"
            "NEW.AGG,result,,oil,f50,0,5,5,\r\n");
  run = Zirkatool({"diff", "OLD.AGG", "NEW.AGG", "--format", "json"});
  const nlohmann::json json = nlohmann::json::parse(run.out);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]["kind"], "result");
  EXPECT_EQ(json[0]["commodity"], "oil");
  EXPECT_EQ(json[0]["quantity"], "mean");
  EXPECT_EQ(json[0]["old"], 11.7126);
  EXPECT_EQ(json[0]["new"], 12.0);
  EXPECT_NEAR(json[0]["difference"].get<double>(), 0.2874, 1e-12);
  EXPECT_NEAR(json[0]["percent_change"].get<double>(), 2.4537677373, 1e-9);
  EXPECT_TRUE(json[1]["percent_change"].is_null());
}

TEST_F(DiffTest, AnAggregationsNameAndUnitsAreComparedToo) {
  folder.WriteFile("OLD.AGG", FixtureBytes("WORKED.AGG"));
  folder.WriteFile("NEW.AGG", WithLines(FixtureBytes("WORKED.AGG"), {{2, "2"}, {3, "Renamed"}}));
  const ToolRun run = Zirkatool({"diff", "OLD.AGG", "NEW.AGG"});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.out, "NEW.AGG: name: Sample Play -> Renamed\nNEW.AGG: units: 1 -> 2\n");
}

TEST_F(DiffTest, TwoFoldersArePairedByNameAndTheOneSidedListed) {
  for (const char* sub : {"old", "new"}) std::filesystem::create_directory(folder.HostPath(sub));
  folder.WriteFile("old/WORKED.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("old/WORKED.AGG", FixtureBytes("WORKED.AGG"));
  folder.WriteFile("old/GONE.DAT", FixtureBytes("NEWPLAY.DAT"));
  folder.WriteFile("old/WORKED.LIS", FixtureBytes("WORKED.LIS"));  // a report: no file diff compares
  folder.WriteFile("old/KIND.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("new/WORKED.DAT", WithLines(FixtureBytes("WORKED.DAT"), {{9, "0.75"}}));
  folder.WriteFile("new/WORKED.AGG", FixtureBytes("WORKED.AGG"));
  folder.WriteFile("new/NEW.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile("new/notes.txt", "the second run\n");
  folder.WriteFile("new/KIND.DAT", FixtureBytes("WORKED.AGG"));
  const ToolRun run = Zirkatool({"diff", "old", "new"});
  EXPECT_EQ(run.code, 1) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "only in old: GONE.DAT\n"
            "KIND.DAT: play data file -> aggregation data file\n"
            "only in new: NEW.AGG\n"
            "WORKED.DAT: prob_timing: 0.8 -> 0.75\n");
  const nlohmann::json json = nlohmann::json::parse(Zirkatool({"diff", "old", "new", "--format", "json"}).out);
  ASSERT_EQ(json.size(), 4u);
  EXPECT_EQ(json[0], nlohmann::json::parse(R"({"file": "GONE.DAT", "kind": "only_old"})"));
  EXPECT_EQ(json[1], nlohmann::json::parse(
                         R"({"file": "KIND.DAT", "kind": "kind", "old": "play data file",
                             "new": "aggregation data file"})"));
  EXPECT_EQ(json[2], nlohmann::json::parse(R"({"file": "NEW.AGG", "kind": "only_new"})"));
}

TEST_F(DiffTest, TroubleIsExitCodeTwo) {
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("WORKED.LIS", FixtureBytes("WORKED.LIS"));
  // F95 20 before an F75 of 0: an aggregation refuses the file.
  folder.WriteFile("BROKEN.AGG", WithLines(FixtureBytes("WORKED.AGG"), {{8, " 2.00000000000000E+0001"}}));
  folder.WriteFile("WORKED.AGG", FixtureBytes("WORKED.AGG"));
  std::filesystem::create_directory(folder.HostPath("sub"));

  ToolRun run = Zirkatool({"diff", "WORKED.DAT", "MISSING.DAT"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("zirkatool: MISSING.DAT: Runtime error 2 at open"), std::string::npos) << run.err;

  run = Zirkatool({"diff", "WORKED.DAT", "sub"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "zirkatool diff: compares two files or two folders, not a file with a folder\n");

  run = Zirkatool({"diff", "WORKED.AGG", "BROKEN.AGG"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("zirkatool: BROKEN.AGG: "), std::string::npos) << run.err;

  run = Zirkatool({"diff", "WORKED.LIS", "WORKED.LIS"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "zirkatool diff: WORKED.LIS and WORKED.LIS are neither play nor aggregation data files\n");

  EXPECT_EQ(Zirkatool({"diff", "WORKED.DAT"}).code, 2);  // a usage error
}

}  // namespace
