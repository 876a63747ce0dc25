// The assessment run as one call: what it writes, and how a refused play, a
// model guard and an input or output failure come back to the caller.
#include "play/engine/assess_play.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/engine/play_fixture.h"
#include "support/fault_support.h"

namespace {

// A request for PLAY.DAT in the folder, written from the lines.
AssessmentRequest PlayRequest(const TempFolder& folder, const std::vector<std::string>& lines) {
  folder.WriteFile("PLAY.DAT", JoinCrLf(lines));
  AssessmentRequest request = AssessmentRequestFor("PLAY.DAT");
  request.Clock = {1991, 9, 30, 14, 2, 3};
  return request;
}

TEST(AssessPlay, RequestNamesTheOutputsAfterThePlayFile) {
  const AssessmentRequest request = AssessmentRequestFor("C:\\WORK\\PLAY7.DAT");
  EXPECT_EQ(request.PlayFileName, "C:\\WORK\\PLAY7.DAT");
  EXPECT_EQ(request.SummaryName, "C:\\WORK\\PLAY7.LIS");
  EXPECT_EQ(request.AggName, "C:\\WORK\\PLAY7.AGG");
  EXPECT_EQ(request.NumAccumChoice, 'N');
}

TEST(AssessPlay, ACompletedRunGivesItsRecordsAndClosedOutputs) {
  TempFolder folder;
  AssessmentRequest request = PlayRequest(folder, WorkedPlayLines());
  request.RunNumber = "R7";
  RecordingProgress progress;
  const AssessmentOutcome outcome = AssessPlay(request, progress);
  ASSERT_FALSE(outcome.Failure.has_value());
  // The worked example's oil row: unconditional mean 11.7126, SD 17.7793, F05 46.215.
  EXPECT_NEAR(outcome.Results[Oil].UncondPlayMean, 11.7126, 5e-5);
  EXPECT_NEAR(outcome.Results[Oil].UncondPlaySD, 17.7793, 5e-5);
  EXPECT_NEAR(outcome.Results[Oil].UncondFractiles[5], 46.215, 5e-4);
  EXPECT_EQ(outcome.Play.PlayName.str(), WorkedPlayLines()[3]);
  const std::string lis = folder.ReadFile("PLAY.LIS");
  EXPECT_EQ(lis.substr(0, lis.find("\r\n")),
            "ZIRKA 91.09    Assessment    PLAY.LIS    30-Sep-1991    14:02:03      Run No. R7");
  EXPECT_EQ(folder.ReadFile("PLAY.AGG").substr(0, 13), "ZIRKSUM.918\r\n");
  EXPECT_EQ(progress.events.front(), "begin PLAY.DAT");
  EXPECT_EQ(progress.events.back(), "done");
}

// Each refusal comes back with the message the console shows; the outputs
// hold what was written before it.
TEST(AssessPlay, ARefusedPlayComesBackAsAFailureWithItsMessage) {
  struct Case {
    int line;  // from 1
    std::string text, message;
    bool summaryStarted;
  } cases[] = {
      {8, "1.5", "Illegal source probability \"1.5\"", false},
      {1, "ZIRKA90.1", "Invalid ZIRKA input file", false},
      // No gas and no gas/oil ratio: the total gas estimate has a zero size above a zero cutoff.
      {13, "0", "Zero divisor Mean2 in LognormParam", true},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    std::vector<std::string> lines = WorkedPlayLines();
    lines[c.line - 1] = c.text;
    if (c.line == 13) lines[40] = "0";
    SilentProgress progress;
    const AssessmentOutcome outcome = AssessPlay(PlayRequest(folder, lines), progress);
    ASSERT_TRUE(outcome.Failure.has_value()) << c.message;
    EXPECT_EQ(outcome.Failure->kind, EndKind::Fatal);
    EXPECT_EQ(outcome.Failure->code, 0);
    EXPECT_EQ(outcome.Failure->message, c.message);
    EXPECT_EQ(outcome.FailedLine, c.summaryStarted ? 0 : c.line) << c.message;
    EXPECT_EQ(folder.ReadFile("PLAY.LIS").empty(), !c.summaryStarted) << c.message;
    EXPECT_EQ(folder.ReadFile("PLAY.AGG"), "") << c.message;
  }
}

TEST(AssessPlay, AnInputOrOutputFailureComesBackWithItsNumber) {
  {
    TempFolder folder;
    SilentProgress progress;
    const AssessmentOutcome outcome = AssessPlay(AssessmentRequestFor("MISSING.DAT"), progress);
    ASSERT_TRUE(outcome.Failure.has_value());
    EXPECT_EQ(outcome.Failure->kind, EndKind::RuntimeError);
    EXPECT_EQ(outcome.Failure->code, 2);
    EXPECT_EQ(outcome.Failure->message, "Runtime error 2 at open MISSING.DAT.");
    EXPECT_FALSE(folder.Exists("MISSING.LIS"));
  }
  {
    // The aggregation data file's name is taken by a folder.
    TempFolder folder;
    AssessmentRequest request = PlayRequest(folder, WorkedPlayLines());
    request.AggName = "TAKEN";
    std::filesystem::create_directory(folder.HostPath("TAKEN"));
    SilentProgress progress;
    const AssessmentOutcome outcome = AssessPlay(request, progress);
    ASSERT_TRUE(outcome.Failure.has_value());
    EXPECT_EQ(outcome.Failure->code, 5);
    EXPECT_EQ(outcome.Failure->message, "Runtime error 5 at create TAKEN.");
  }
}

// An interruption is no failure of the run: it goes on to the program's handler.
// The report keeps the input summary written before the model ran: the
// beginning of the complete run's report, up to its geologic table.
TEST(AssessPlay, AnInterruptionPassesThrough) {
  class Interrupting : public SilentProgress {
   public:
    void BeginCommodity(std::string_view) override { throw ProgramEnd{255, EndKind::Interrupted, {}}; }
  };
  TempFolder folder;
  Interrupting progress;
  const AssessmentRequest request = PlayRequest(folder, WorkedPlayLines());
  const ProgramEnd end = RunUntilEnd([&] { AssessPlay(request, progress); });
  EXPECT_EQ(end.kind, EndKind::Interrupted);
  EXPECT_EQ(end.code, 255);
  const std::string interrupted = folder.ReadFile("PLAY.LIS");
  SilentProgress silent;
  ASSERT_FALSE(AssessPlay(request, silent).Failure.has_value());
  const std::string complete = folder.ReadFile("PLAY.LIS");
  const std::size_t table = complete.find("G E O L O G I C");
  ASSERT_NE(table, std::string::npos);
  EXPECT_EQ(interrupted, complete.substr(0, complete.rfind("\r\n\r\n\r\n", table) + 2));
}

// A model guard after the input summary on a disk with room for 100 bytes of
// the report: the write failed before the model ran, and that is the failure.
TEST(AssessPlay, AWriteThatFailedBeforeAModelGuardIsTheFailure) {
  TempFolder folder;
  std::vector<std::string> lines = WorkedPlayLines();
  lines[12] = "0";  // no gas and no gas/oil ratio: "Zero divisor Mean2 in LognormParam"
  lines[40] = "0";
  const AssessmentRequest request = PlayRequest(folder, lines);
  SilentProgress progress;
  AssessmentOutcome outcome;
  {
    fault_test::FileSizeLimit full(100);
    outcome = AssessPlay(request, progress);
  }
  ASSERT_TRUE(outcome.Failure.has_value());
  EXPECT_EQ(outcome.Failure->kind, EndKind::RuntimeError);
  EXPECT_EQ(outcome.Failure->message, "Runtime error 101 at write PLAY.LIS.");
  EXPECT_EQ(outcome.FailedLine, 0);
  EXPECT_EQ(folder.ReadFile("PLAY.LIS").size(), 100u);
  EXPECT_EQ(folder.ReadFile("PLAY.AGG"), "");
}

}  // namespace
