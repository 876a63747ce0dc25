// zirkatool check's reading: a play data file or a control file read,
// computed and checked once, the file told by its tag, and the ends of files
// that are refused or missing.
#include "tool/check_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "play/engine/play_fixture.h"
#include "support/test_support.h"

namespace {

// NORTH.AGG and SOUTH.AGG aggregated with dependency 0.5 by BASIN.CTL.
struct GoldenAggregation {
  TempFolder folder;
  GoldenAggregation() {
    folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
    folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
    folder.WriteFile(
        "BASIN.CTL",
        "ZIRKSUMSCR.911\r\nBASIN STUDY 1991\r\nNORTH AND SOUTH PLAYS\r\n0.5\r\nNORTH.AGG\r\nSOUTH.AGG\r\n");
  }
};

// The report names the file as given; its analytic columns are the worked
// example's assessment (the system's tables).
TEST(CheckPlayFile, ReadsAndAssessesThePlayDataFile) {
  TempFolder folder;
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  CheckOptions options;
  options.trials = 1000;
  CheckReport r;
  const ProgramEnd end = CheckPlayFile(folder.HostPath("WORKED.DAT"), options, r);
  ASSERT_EQ(end.kind, EndKind::Normal) << end.message;
  EXPECT_EQ(r.fileName, folder.HostPath("WORKED.DAT"));
  EXPECT_EQ(r.playName, "Sample Play");
  EXPECT_NEAR(r.commodities[Oil].unconditional.mean.analytic, 11.7126, 5e-5);
  EXPECT_NEAR(r.commodities[Oil].conditional.fractiles[0].analytic, 9.53577, 5e-6);
}

TEST(CheckPlayFile, ReturnsTheEndOfARefusedOrMissingPlay) {
  TempFolder folder;
  std::vector<std::string> lines = WorkedPlayLines();
  lines[7] = "1.5";
  folder.WriteFile("BAD.DAT", JoinCrLf(lines));
  CheckReport r;
  const ProgramEnd refused = CheckPlayFile(folder.HostPath("BAD.DAT"), CheckOptions{}, r);
  EXPECT_EQ(refused.kind, EndKind::Fatal);
  EXPECT_EQ(refused.message, "Illegal source probability \"1.5\"");

  const ProgramEnd missing = CheckPlayFile(folder.HostPath("NONE.DAT"), CheckOptions{}, r);
  EXPECT_EQ(missing.kind, EndKind::RuntimeError);
  EXPECT_EQ(missing.code, 2);
}

// The control file's header and its components as the check reports them.
TEST(CheckControlFile, ReadsAndAggregatesTheControlFile) {
  const GoldenAggregation golden;
  CheckOptions options;
  options.trials = 1000;
  AggregationCheckReport r;
  const ProgramEnd end = CheckControlFile(golden.folder.HostPath("BASIN.CTL"), options, r);
  ASSERT_EQ(end.kind, EndKind::Normal) << end.message;
  EXPECT_EQ(r.fileName, golden.folder.HostPath("BASIN.CTL"));
  EXPECT_EQ(r.projectName, "BASIN STUDY 1991");
  EXPECT_EQ(r.aggregationName, "NORTH AND SOUTH PLAYS");
  EXPECT_EQ(r.componentCount, 2);
  EXPECT_EQ(r.dependency, 0.5);
  // The oil means 11.7126 and 25.4 add up.
  EXPECT_NEAR(r.commodities[Oil].blend.unconditional.mean.analytic, 37.1126, 1e-9);
}

// A missing component ends the check with the aggregation's own message.
TEST(CheckControlFile, ReturnsTheEndOfARefusedAggregation) {
  const GoldenAggregation golden;
  golden.folder.WriteFile("BAD.CTL", "ZIRKSUMSCR.911\r\nP\r\nA\r\n0.5\r\nNORTH.AGG\r\nWEST.AGG\r\n");
  AggregationCheckReport r;
  CheckOptions options;
  options.trials = 100;
  const ProgramEnd end = CheckControlFile(golden.folder.HostPath("BAD.CTL"), options, r);
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "Aggregation input file : \"WEST.AGG\" does not exist");
  golden.folder.WriteFile("EMPTY.CTL", "ZIRKSUMSCR.911\r\nP\r\nA\r\n0.5\r\n");
  EXPECT_EQ(CheckControlFile(golden.folder.HostPath("EMPTY.CTL"), options, r).message, "No aggregation");
}

// RunCheck tells a control file from a play data file by its tag.
TEST(RunCheck, ChecksAPlayOrAnAggregationByTheFileItIsGiven) {
  const GoldenAggregation golden;
  golden.folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  CheckOptions options;
  options.trials = 2000;
  std::ostringstream play, aggregation, json, refused;
  CheckFindings findings;
  EXPECT_EQ(RunCheck(golden.folder.HostPath("WORKED.DAT"), "W", options, false, play, findings).kind, EndKind::Normal);
  EXPECT_EQ(play.str().rfind("Monte Carlo check of Sample Play (W)\n", 0), 0u);  // named as shown
  EXPECT_EQ(RunCheck(golden.folder.HostPath("BASIN.CTL"), "B", options, false, aggregation, findings).kind,
            EndKind::Normal);
  EXPECT_EQ(
      aggregation.str().rfind("Monte Carlo check of the aggregation NORTH AND SOUTH PLAYS of BASIN STUDY 1991 (", 0),
      0u);
  EXPECT_NE(aggregation.str().find("\nLockstep (D = 1)"), std::string::npos);
  EXPECT_NE(aggregation.str().find("\nMixture (D = 0.5)"), std::string::npos);
  EXPECT_EQ(RunCheck(golden.folder.HostPath("BASIN.CTL"), "B", options, true, json, findings).kind, EndKind::Normal);
  EXPECT_EQ(nlohmann::json::parse(json.str())["dependency"], 0.5);
  const ProgramEnd end = RunCheck(golden.folder.HostPath("NORTH.AGG"), "N", options, false, refused, findings);
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "An aggregation data file, not a play data file or control file");
  EXPECT_TRUE(refused.str().empty());
}

}  // namespace
