// An assessment's computation on a play already read: the setup and the
// seven estimates in one call, and the block each commodity writes to the
// aggregation data file.
#include "play/engine/play_assessment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "play_fixture.h"

namespace {

// The worked example's unconditional play potential: mean, standard
// deviation, probability and cutoff of the first result table, the
// fractiles F95 .. F05 of the second.
struct UncondRow {
  Commodity k;
  double mean, sd, prob, cutoff;
  std::array<double, 5> fractiles;
};
const UncondRow UncondTable[] = {
    {Oil, 11.7126, 17.7793, 0.42299, 1.5, {0, 0, 0, 20.4568, 46.215}},
    {NaGas, 15.795, 26.3358, 0.40338, 2.5, {0, 0, 0, 26.0271, 66.5801}},
    {AdGas, 11.7126, 17.7793, 0.42299, 1.5, {0, 0, 0, 20.4568, 46.215}},
    {TotalGas, 27.5076, 38.5521, 0.43178, 3, {0, 0, 0, 50.8687, 101.694}},
    {NglNa, 0.3159, 0.526717, 0.40338, 0.05, {0, 0, 0, 0.520543, 1.3316}},
    {NglAd, 0.468504, 0.711173, 0.42299, 0.06, {0, 0, 0, 0.818272, 1.8486}},
    {TotalNgl, 0.784404, 1.0791, 0.43178, 0.1, {0, 0, 0, 1.47526, 2.84798}},
};

// Equal to the six significant digits of the tables.
void ExpectSixDigits(double actual, double expected, const std::string& what) {
  if (expected == 0) {
    EXPECT_EQ(actual, 0) << what;
    return;
  }
  EXPECT_NEAR(actual, expected, 5e-6 * std::fabs(expected)) << what;
}

TEST(AssessPlayInput, WorkedExampleBlocksAreItsUnconditionalPotential) {
  TempFolder folder;
  PlayInput play;
  ReadPlayLines(folder, WorkedPlayLines(), play);
  CommodityResults results;
  RecordingProgress progress;
  AssessPlayInput(play, "C:\\WORK\\PLAY.DAT", 'N', results, progress);
  // The setup scaled the play to its subplay of 50 %: the oil cutoff 3 became 1.5.
  EXPECT_DOUBLE_EQ(play.OilCutoff, 1.5);
  ASSERT_EQ(progress.events.size(), 2u + 2 * CommodityCount);
  EXPECT_EQ(progress.events.front(), "begin C:\\WORK\\PLAY.DAT");
  EXPECT_EQ(progress.events[1], "label    OIL   ");
  EXPECT_EQ(progress.events.back(), "done");
  for (const UncondRow& row : UncondTable) {
    AggFileBlock block;
    PlayResultBlock(results[row.k], block);
    const std::string name(CommodityNames[row.k]);
    ExpectSixDigits(block.Mean, row.mean, name + " mean");
    ExpectSixDigits(block.SD, row.sd, name + " SD");
    ExpectSixDigits(block.Prob, row.prob, name + " probability");
    ExpectSixDigits(block.Cutoff, row.cutoff, name + " cutoff");
    for (int j = 0; j < 5; ++j) ExpectSixDigits(block.Fractiles[j], row.fractiles[j], name + " fractile");
  }
  // Without the Y answer no count fractiles.
  for (const CommodityResult& r : results) EXPECT_EQ(r.NumFractiles, SevenCounts{});
}

}  // namespace
