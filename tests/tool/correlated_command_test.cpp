// zirkatool aggregate, report and plot through a correlation file: the
// outputs and their names, the report's model, correlations and simulated
// values beside the blend, the aggregation data file accepted again as a
// component, the refusals and the repair, the same files for any jobs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "aggregation/agg_test_files.h"
#include "aggregation/engine/aggregate_plays.h"
#include "common/numeric/conversion.h"
#include "common/numeric/formatting.h"
#include "support/test_support.h"
#include "support/text_lines.h"
#include "tool/zirkatool_run.h"

namespace {

class CorrelatedCommandTest : public ZirkatoolTest {
 protected:
  void SetUp() override {
    ZirkatoolTest::SetUp();
    // The README's first aggregation: the worked play and the southern trend, D = 0.5.
    std::filesystem::create_directories(folder.HostPath("plays"));
    folder.WriteFile("plays/PLAY1.AGG", FixtureBytes("WORKED.AGG"));
    folder.WriteFile("plays/SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
    folder.WriteFile("STUDY.CTL", ControlFileText("North basin study", "All plays", "0.5",
                                                  {"plays\\play1.agg", "plays\\south.agg"}));
    folder.WriteFile("STUDY.COR",
                     "component,group,correlation\r\nplays\\play1.agg,charge,0.5\r\n"
                     "plays\\south.agg,charge,0.5\r\n");
  }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The line of the report that begins with the text.
std::string LineStarting(const std::string& text, const std::string& start) {
  for (const std::string& line : StrictCrLfLines(text))
    if (line.starts_with(start)) return line;
  return "";
}

// The outputs say the model: the report's header names the correlation
// file, the trials and the seed, the groups used; its last page each value
// with its interval beside the blend at D = 0.5: for oil, the exact mean
// 11.7126 + 25.4 = 37.1126, the blend's probability (0.9134485 + 0.85) / 2
// = 0.88172425. The outputs of the control file itself are not written.
TEST_F(CorrelatedCommandTest, AggregateWritesTheReportAndTheFileOfTheCorrelatedAggregate) {
  const ToolRun run = Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(folder.Exists("STUDY.AGL"));
  EXPECT_FALSE(folder.Exists("STUDY.AGG"));
  const std::string agl = folder.ReadFile("STUDY.COR.AGL");
  EXPECT_TRUE(Contains(agl, "I N P U T   S U M M A R Y          Project : North basin study        Correlation : " +
                                InFolderAsTyped("STUDY.COR") + "\r\n"));
  EXPECT_TRUE(Contains(agl,
                       "The aggregate through a Gaussian copula of the components' potentials, 100000 trials, "
                       "seed 1;\r\n"));
  EXPECT_TRUE(Contains(agl,
                       "  Group               Correlation   Component\r\n"
                       "  charge                   0.5000   plays\\play1.agg\r\n"
                       "                                    plays\\south.agg\r\n"));
  EXPECT_TRUE(Contains(agl, "\fS I M U L A T E D   A G G R E G A T E   for   All plays\r\n"));
  const std::string oil = agl.substr(agl.find("           Oil   (10^6 BBL)"));
  EXPECT_EQ(LineStarting(oil, "  Mean (exact)"), "  Mean (exact)       37.11260                             37.11260");
  EXPECT_TRUE(LineStarting(oil, "  Probability").ends_with("    0.881724")) << LineStarting(oil, "  Probability");
  const std::vector<std::string> agg = StrictCrLfLines(folder.ReadFile("STUDY.COR.AGG"));
  ASSERT_EQ(agg.size(), 66u);
  EXPECT_EQ(agg[0], "ZIRKSUM.918");
  EXPECT_EQ(agg[1], "1");
  EXPECT_EQ(agg[2], "All plays");
  EXPECT_EQ(agg[3], " 3.71126000000E+0001");  // the exact mean, in the 12 digits of an aggregate
  // The report's aggregate row and the file hold the same probability.
  double prob = 0;
  ASSERT_TRUE(ConvertReal(agg[5].substr(1), prob));
  EXPECT_TRUE(LineStarting(oil, "  Probability").starts_with("  Probability      " + FixedRound(prob, 10, 8)));
}

// The aggregation data file is a component like any: read with the
// aggregation's checks (fractiles in order), each positive fractile Fp
// where its probability exceeds p and only there, and aggregated again with
// another component by the aggregation run.
TEST_F(CorrelatedCommandTest, TheAggregationDataFileIsAcceptedAgainAsAComponent) {
  ASSERT_EQ(Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR", "--trials", "20000"}).code, 0);
  bool ok = false;
  const ComponentData read = ReadComponent(folder.HostPath("STUDY.COR.AGG"), ok);
  ASSERT_TRUE(ok);
  for (int k = 0; k < CommodityCount; ++k)
    for (int j = 0; j < 5; ++j)
      EXPECT_EQ(read.Blocks[k].Fractiles[j] > 0, read.Blocks[k].Prob > FractileProbs[j]) << k << " " << j;
  folder.WriteFile("AGAIN.CTL",
                   ControlFileText("North basin study", "Again", "0.3", {"STUDY.COR.AGG", "plays\\south.agg"}));
  class Silent : public AggregationProgress {
   public:
    void ShowCounterLabel() override {}
    void ShowComponentNumber(int) override {}
  } silent;
  const AggregationOutcome outcome = AggregatePlays(AggregationRequestFor("AGAIN.CTL"), silent);
  ASSERT_FALSE(outcome.Failure.has_value()) << outcome.Failure->message;
  EXPECT_EQ(outcome.DepAggregate.ComponentCount, 2);
  EXPECT_NEAR(outcome.DepAggregate.Commodities[Oil].UncondMean, 37.1126 + 25.4, 1e-9);
}

TEST_F(CorrelatedCommandTest, GivesTheSameFilesForASeedWhateverTheNumberOfJobs) {
  ASSERT_EQ(Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR", "--jobs", "1", "--trials", "9000"}).code,
            0);
  const std::string agl = folder.ReadFile("STUDY.COR.AGL"), agg = folder.ReadFile("STUDY.COR.AGG");
  ASSERT_EQ(Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR", "--jobs", "5", "--trials", "9000"}).code,
            0);
  EXPECT_EQ(folder.ReadFile("STUDY.COR.AGL"), agl);
  EXPECT_EQ(folder.ReadFile("STUDY.COR.AGG"), agg);
  ASSERT_EQ(Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR", "--seed", "2", "--trials", "9000"}).code,
            0);
  EXPECT_NE(folder.ReadFile("STUDY.COR.AGG"), agg);
  EXPECT_TRUE(Contains(folder.ReadFile("STUDY.COR.AGL"), "9000 trials, seed 2"));
}

// -o names the outputs by the rule of every output name; an output that is
// an input (the correlation file, a component) is refused before anything
// is written.
TEST_F(CorrelatedCommandTest, OutputsAreNamedByMinusOAndNeverAnInput) {
  ASSERT_EQ(Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR", "-o", "north.v2"}).code, 0);
  EXPECT_TRUE(folder.Exists("NORTH.AGL"));
  EXPECT_TRUE(folder.Exists("NORTH.AGG"));
  folder.WriteFile("CHARGE.AGG", folder.ReadFile("STUDY.COR"));
  const ToolRun overCorrelation = Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "CHARGE.AGG", "-o", "charge"});
  EXPECT_EQ(overCorrelation.code, 1);
  EXPECT_TRUE(Contains(overCorrelation.err, "is an input of this aggregation")) << overCorrelation.err;
  EXPECT_EQ(folder.ReadFile("CHARGE.AGG"), folder.ReadFile("STUDY.COR"));
  EXPECT_FALSE(folder.Exists("CHARGE.AGL"));
  const ToolRun overComponent =
      Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR", "-o", "plays/south"});
  EXPECT_EQ(overComponent.code, 1);
  EXPECT_EQ(folder.ReadFile("plays/SOUTH.AGG"), FixtureBytes("aggregation/SOUTH.AGG"));
}

// Three components correlated -0.8 pairwise: not semi-definite (smallest
// eigenvalue 1 - 1.6 = -0.6); repaired to -0.5 pairwise (the nearest
// correlation matrix, each entry changed by 0.3), said on standard error and
// in the report; --strict refuses it and writes nothing.
TEST_F(CorrelatedCommandTest, AMatrixThatIsNotSemiDefiniteIsRepairedOrStrictlyRefused) {
  folder.WriteFile("NORTH.AGG", FixtureBytes("aggregation/NORTH.AGG"));
  folder.WriteFile("THREE.CTL",
                   ControlFileText("P", "Three", "0.5", {"plays\\play1.agg", "plays\\south.agg", "NORTH.AGG"}));
  folder.WriteFile("BAD.COR",
                   ",plays\\play1.agg,plays\\south.agg,NORTH.AGG\n"
                   "plays\\play1.agg,1,-0.8,-0.8\nplays\\south.agg,-0.8,1,-0.8\nNORTH.AGG,-0.8,-0.8,1\n");
  const ToolRun strict = Zirkatool({"aggregate", "THREE.CTL", "--correlation", "BAD.COR", "--strict"});
  EXPECT_EQ(strict.code, 1);
  EXPECT_EQ(strict.err,
            "zirkatool: BAD.COR: The correlation matrix is not positive semi-definite (smallest eigenvalue "
            "-0.600000); --strict refuses it, without it the nearest correlation matrix is used\n");
  EXPECT_FALSE(folder.Exists("THREE.COR.AGL"));
  EXPECT_FALSE(folder.Exists("THREE.COR.AGG"));

  const ToolRun repaired = Zirkatool({"aggregate", "THREE.CTL", "--correlation", "BAD.COR", "--trials", "5000"});
  EXPECT_EQ(repaired.code, 0) << repaired.err;
  const std::string cause =
      "not positive semi-definite (smallest eigenvalue -0.600000): repaired to the nearest correlation matrix";
  EXPECT_TRUE(repaired.err.starts_with("zirkatool: BAD.COR: " + cause + ", the largest change 0.300000 ("))
      << repaired.err;
  const std::string agl = folder.ReadFile("THREE.COR.AGL");
  EXPECT_TRUE(Contains(agl, "The matrix given is " + cause + ",\r\nthe largest change 0.300000 (")) << agl;
  // Each pair at -0.5000, the first name in a column of 40.
  const std::string column(40 - 15, ' ');
  EXPECT_TRUE(Contains(agl, "      -0.5000   plays\\play1.agg" + column + " plays\\south.agg\r\n"));
  EXPECT_TRUE(Contains(agl, "      -0.5000   plays\\play1.agg" + column + " NORTH.AGG\r\n"));
  EXPECT_TRUE(Contains(agl, "      -0.5000   plays\\south.agg" + column + " NORTH.AGG\r\n"));
}

// Each refusal of the file on standard error with its row and column; no
// output is created.
TEST_F(CorrelatedCommandTest, ARefusedCorrelationFileWritesNothing) {
  folder.WriteFile("BAD.COR",
                   "component,group,correlation\nplays\\play1.agg,charge,0.5\nEAST.AGG,charge,0.5\n"
                   "plays\\south.agg,charge,1.5\n");
  const ToolRun run = Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "BAD.COR"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "zirkatool: BAD.COR:3:1: \"EAST.AGG\" is no component of the control file\n"
            "zirkatool: BAD.COR:4:3: Correlation 1.5 lies outside -1 to 1\n");
  EXPECT_FALSE(folder.Exists("STUDY.COR.AGL"));
  EXPECT_FALSE(folder.Exists("STUDY.COR.AGG"));
  const ToolRun missing = Zirkatool({"aggregate", "STUDY.CTL", "--correlation", "GONE.COR"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_FALSE(folder.Exists("STUDY.COR.AGL"));
  // A control file without components is no aggregation, whatever the correlations.
  folder.WriteFile("EMPTY.CTL", ControlFileText("P", "None", "0.5", {}));
  const ToolRun empty = Zirkatool({"aggregate", "EMPTY.CTL", "--correlation", "STUDY.COR"});
  EXPECT_EQ(empty.code, 1);
  EXPECT_EQ(empty.err, "zirkatool: EMPTY.CTL: No aggregation\n");
  EXPECT_FALSE(folder.Exists("EMPTY.COR.AGL"));
  // The page says it against the control file whose section it stops.
  const ToolRun page = Zirkatool({"report", "STUDY.CTL", "--correlation", "BAD.COR", "-o", "page.html"});
  EXPECT_EQ(page.code, 1);
  EXPECT_EQ(page.err,
            "zirkatool: STUDY.CTL: BAD.COR:3:1: \"EAST.AGG\" is no component of the control file (and 1 more)\n");
  EXPECT_FALSE(folder.Exists("page.html"));
}

TEST_F(CorrelatedCommandTest, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"aggregate", "STUDY.CTL", "plays\\south.agg", "--correlation", "STUDY.COR"},
      {"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR", "--dependency", "0.5"},
      {"aggregate", "STUDY.CTL", "--strict"},
      {"aggregate", "STUDY.CTL", "--trials", "100"},
      {"aggregate", "STUDY.CTL", "--correlation", "STUDY.COR", "--trials", "0"},
      {"plot", "plays\\south.agg", "-o", "OUT.svg", "--seed", "3"},
      {"report", "STUDY.CTL", "-o", "OUT.html", "--strict"},
  };
  for (const std::vector<std::string>& args : cases) {
    const ToolRun run = Zirkatool(args);
    EXPECT_EQ(run.code, 2) << args[0] << " " << args.back();
    EXPECT_NE(run.err, "");
  }
  EXPECT_FALSE(folder.Exists("STUDY.COR.AGL"));
  EXPECT_FALSE(folder.Exists("OUT.svg"));
  EXPECT_FALSE(folder.Exists("OUT.html"));
}

// The page shows the control file's aggregate through the correlations: the
// model, the groups, the simulated values beside the blend at D = 0.5; the
// picture draws it as an aggregate, by its name.
TEST_F(CorrelatedCommandTest, ReportAndPlotShowTheCorrelatedAggregate) {
  const ToolRun page =
      Zirkatool({"report", "STUDY.CTL", "--correlation", "STUDY.COR", "--trials", "5000", "-o", "page.html"});
  ASSERT_EQ(page.code, 0) << page.err;
  const std::string html = folder.ReadFile("page.html");
  EXPECT_TRUE(Contains(html,
                       "Added through a Gaussian copula of the components' potentials with the "
                       "correlations of " +
                           InFolderAsTyped("STUDY.COR") + " (5000 trials, seed 1)"))
      << html;
  EXPECT_TRUE(
      Contains(html, "<th scope=\"row\">charge</th><td>0.5000</td><td>plays\\play1.agg, plays\\south.agg</td>"));
  EXPECT_TRUE(Contains(html, "<h3>Simulated, with 95 % intervals</h3>"));
  EXPECT_TRUE(Contains(html, "<th>D = 0.5000</th>"));
  EXPECT_FALSE(Contains(html, "Added with a degree of dependency"));
  const ToolRun plot = Zirkatool(
      {"plot", "STUDY.CTL", "plays\\south.agg", "--correlation", "STUDY.COR", "--trials", "5000", "-o", "plot.svg"});
  ASSERT_EQ(plot.code, 0) << plot.err;
  EXPECT_TRUE(Contains(folder.ReadFile("plot.svg"), "All plays (aggregate)"));
  EXPECT_EQ(Zirkatool({"plot", "STUDY.CTL", "-o", "plot2.svg"}).code, 1);  // a control file only with --correlation
}

}  // namespace
