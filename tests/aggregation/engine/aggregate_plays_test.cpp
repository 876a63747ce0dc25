// The aggregation run as one call: from a control file or from a header and
// components given by the caller, and how a refusal comes back.
#include "aggregation/engine/aggregate_plays.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "support/fault_support.h"
#include "support/test_support.h"

namespace {

// The two plays of the fixtures folder; BASIN.CTL aggregates them with dependency 0.5.
void WriteBasin(const TempFolder& folder) {
  folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  // Components are listed by bare name, as the requests below name them, so all three files must
  // lie in the same folder.
  folder.WriteFile("BASIN.CTL",
                   ControlFileText("BASIN STUDY 1991", "NORTH AND SOUTH PLAYS", "0.5", {"NORTH.AGG", "SOUTH.AGG"}));
}

// The basin's header without a control file, the components given, the
// outputs BASIN.AGL and BASIN.AGG.
AggregationRequest BasinRequest(const std::vector<std::string>& components) {
  AggregationRequest request;
  request.Dependency = 0.5;
  request.ProjectName = "BASIN STUDY 1991";
  request.AggregationName = "NORTH AND SOUTH PLAYS";
  request.ComponentNames = components;
  request.ReportName = "BASIN.AGL";
  request.DataFileName = "BASIN.AGG";
  return request;
}

// Records the calls; the report's run number and clock may be set at BeginReport.
class RecordingProgress : public AggregationProgress {
 public:
  std::vector<std::string> events;
  std::string runNumberAtReport;
  // Notes the number it was given before replacing it, so a test can see both the request's value
  // and the effect of the change.
  void BeginReport(Text<20>& runNumber, ClockReading& clock) override {
    events.push_back("report");
    runNumberAtReport = runNumber.str();
    runNumber = "91-7";
    clock = {2026, 3, 5, 9, 5, 7};
  }
  void ShowCounterLabel() override { events.push_back("label"); }
  void ShowComponentNumber(int number) override { events.push_back(std::to_string(number)); }
};

// The golden files of the two plays: run number 91-7, 5 March 2026 at 9:05:07.
void ExpectGoldenBasin(const TempFolder& folder) {
  // Whole files are compared byte for byte, so run number and clock must be fixed, either in the
  // request or at BeginReport.
  EXPECT_EQ(folder.ReadFile("BASIN.AGL"), FixtureBytes("aggregation/BASIN.AGL"));
  EXPECT_EQ(folder.ReadFile("BASIN.AGG"), FixtureBytes("aggregation/BASIN.AGG"));
}

TEST(AggregatePlays, AControlFileGivesTheGoldenFiles) {
  TempFolder folder;
  WriteBasin(folder);
  AggregationRequest request = AggregationRequestFor("BASIN.CTL");
  EXPECT_EQ(request.ReportName, "BASIN.AGL");
  EXPECT_EQ(request.DataFileName, "BASIN.AGG");
  request.RunNumber = "91-7";
  request.Clock = {2026, 3, 5, 9, 5, 7};
  // BeginReport is left to the base class here, so the golden run number and time can come only
  // from the request.
  class Plain : public AggregationProgress {
   public:
    void ShowCounterLabel() override {}
    void ShowComponentNumber(int) override {}
  } plain;
  const AggregationOutcome outcome = AggregatePlays(request, plain);
  ASSERT_FALSE(outcome.Failure.has_value());
  EXPECT_EQ(outcome.DepAggregate.ComponentCount, 2);
  ExpectGoldenBasin(folder);
}

TEST(AggregatePlays, AHeaderAndComponentsGiveTheSameFilesWithoutAControlFile) {
  TempFolder folder;
  WriteBasin(folder);
  AggregationRequest request = BasinRequest({"NORTH.AGG", "SOUTH.AGG"});
  request.RunNumber = "before";
  RecordingProgress progress;
  const AggregationOutcome outcome = AggregatePlays(request, progress);
  ASSERT_FALSE(outcome.Failure.has_value());
  ExpectGoldenBasin(folder);
  // The run number can still be set once the outputs exist, before the header.
  EXPECT_EQ(progress.runNumberAtReport, "before");
  EXPECT_EQ(progress.events, (std::vector<std::string>{"report", "label", "1", "2"}));
}

// Each refusal has its own cause: GONE.AGG is not there, the list is empty, BASIN.CTL begins with
// the control file tag instead of the data file tag, and OUT.AGG is also the output. The refusal
// is returned as a value in Failure, so the caller keeps running.
TEST(AggregatePlays, ARefusalComesBackWithItsMessage) {
  struct Case {
    std::vector<std::string> components;
    std::string message;
  } cases[] = {
      {{"NORTH.AGG", "GONE.AGG"}, "Aggregation input file : \"GONE.AGG\" does not exist"},
      {{}, "No aggregation"},
      {{"BASIN.CTL"}, "Illegal aggregation file \"BASIN.CTL\""},
      {{"OUT.AGG"}, "Output file \"OUT.AGG\" is an input of this aggregation"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteBasin(folder);
    // A valid data file under the output's name, so the last case can be refused only for being
    // input and output at once.
    folder.WriteFile("OUT.AGG", FixtureBytes("aggregation/NORTH.AGG"));
    AggregationRequest request;
    request.ComponentNames = c.components;
    request.ReportName = "OUT.AGL";
    request.DataFileName = "OUT.AGG";
    RecordingProgress progress;
    const AggregationOutcome outcome = AggregatePlays(request, progress);
    ASSERT_TRUE(outcome.Failure.has_value()) << c.message;
    EXPECT_EQ(outcome.Failure->kind, EndKind::Fatal);
    EXPECT_EQ(outcome.Failure->message, c.message);
  }
}

// A run stopped by a corrupt second component leaves the report as far as it
// was written: the golden report's header, input summary, heading and the
// first component's block with its empty line (its first 14 lines). Where the
// disk had room for only 700 bytes of it, the write failed before the corrupt
// component was read, and that failure is the run's, with the 700 bytes.
TEST(AggregatePlays, AStoppedRunLeavesTheReportAsFarAsItWasWritten) {
  const std::string golden = FixtureBytes("aggregation/BASIN.AGL");
  std::size_t fourteenLines = 0;
  for (int line = 0; line < 14; ++line) fourteenLines = golden.find("\r\n", fourteenLines) + 2;
  struct Case {
    const char* title;
    rlim_t room;  // bytes the disk takes, 0 for no limit
    std::string message, report;
  } cases[] = {
      {"a corrupt component", 0, "Input file \"BAD.AGG\" is corrupt", golden.substr(0, fourteenLines)},
      {"a full disk before it", 700, "Runtime error 101 at write BASIN.AGL.", golden.substr(0, 700)},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    WriteBasin(folder);
    std::string bad = FixtureBytes("aggregation/SOUTH.AGG");
    bad.replace(bad.find("\r\n", bad.find("\r\n", bad.find("\r\n") + 2) + 2) + 2, 1, "x");  // line 4, a value
    folder.WriteFile("BAD.AGG", bad);
    const AggregationRequest request = BasinRequest({"NORTH.AGG", "BAD.AGG"});
    RecordingProgress progress;
    AggregationOutcome outcome;
    {
      std::optional<fault_test::FileSizeLimit> full;
      if (c.room > 0) full.emplace(c.room);
      outcome = AggregatePlays(request, progress);
    }
    ASSERT_TRUE(outcome.Failure.has_value()) << c.title;
    EXPECT_EQ(outcome.Failure->message, c.message) << c.title;
    EXPECT_EQ(folder.ReadFile("BASIN.AGL"), c.report) << c.title;
    EXPECT_EQ(folder.ReadFile("BASIN.AGG"), "") << c.title;
  }
}

// The failed open is a runtime error with code 2, not a Fatal end like the refusals above. It
// comes before BeginReport, so no event is recorded.
TEST(AggregatePlays, AMissingControlFileComesBackWithItsNumber) {
  TempFolder folder;
  RecordingProgress progress;
  const AggregationOutcome outcome = AggregatePlays(AggregationRequestFor("NONE.CTL"), progress);
  ASSERT_TRUE(outcome.Failure.has_value());
  EXPECT_EQ(outcome.Failure->kind, EndKind::RuntimeError);
  EXPECT_EQ(outcome.Failure->code, 2);
  EXPECT_EQ(outcome.Failure->message, "Runtime error 2 at open NONE.CTL.");
  EXPECT_TRUE(progress.events.empty());
}

}  // namespace
