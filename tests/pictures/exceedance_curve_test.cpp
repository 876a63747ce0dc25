#include "pictures/exceedance_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/test_support.h"
#include "tool/plot_command.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name; }

// Relative closeness to a value of the worked example's tables (six significant digits).
void ExpectSixDigits(double actual, double expected) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * 5e-6 + 1e-12) << "expected " << expected;
}

TEST(ExceedanceCurve, WrittenFractilesOfPlaysAndAggregatesAreOnTheirCurves) {
  // Plays and aggregates alike, BASIN.AGG's blended fractiles among them:
  // each positive fractile is a point of its curve, each zero one lies on
  // the step at the left edge above the probability of presence.
  for (const char* name : {"WORKED.AGG", "aggregation/NORTH.AGG", "aggregation/BASIN.AGG"}) {
    const AggFileCurves file = ReadAggFileCurves(Fixture(name));
    for (int c = 0; c < CommodityCount; ++c) {
      const ComponentBlock& block = file.Blocks[c];
      const Exceedance quantity(block, false);
      const std::vector<CurvePoint> curve = ExceedanceCurve(quantity);
      for (std::size_t i = 0; i < FractileProbs.size(); ++i) {
        const double written = block.Fractiles[i], p = FractileProbs[i];
        const bool onCurve = std::any_of(curve.begin(), curve.end(), [&](const CurvePoint& point) {
          return written > 0 ? point.P == p && point.X == written : point.P >= p && point.X == 0;
        });
        EXPECT_TRUE(onCurve) << name << " commodity " << c << " fractile " << i;
      }
    }
  }
}

TEST(ExceedanceCurve, GivenPresenceTheWorkedExampleKeepsItsConditionalFractiles) {
  // The report's conditional fractiles of the play potential (B), from the
  // curve given presence: the lognormal through F25 and F05 stands in for the
  // play's own, within the 0.3 % of the table interpolation that made them.
  const AggFileCurves file = ReadAggFileCurves(Fixture("WORKED.AGG"));
  EXPECT_EQ(file.Name, "Sample Play");
  EXPECT_EQ(file.UnitsCode, '1');
  const struct {
    Commodity commodity;
    FiveFractiles conditional;
    double mean;
  } rows[] = {
      {Oil, {9.53577, 15.9754, 23.2909, 34.3036, 60.5914}, 27.6900},
      {NaGas, {11.8941, 20.7635, 31.4902, 48.5172, 91.9642}, 39.1566},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.commodity);
    const Exceedance quantity(file.Blocks[row.commodity], true);
    EXPECT_EQ(quantity.Presence(), 1);
    EXPECT_NEAR(quantity.Mean(), row.mean, row.mean * 1e-5);
    const FiveFractiles conditional = quantity.Fractiles();
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(conditional[i], row.conditional[i], row.conditional[i] * 0.003) << i;
    // Given presence, F25 and F05 of the file lie at 0.25 and 0.05 of the presence.
    const double presence = file.Blocks[row.commodity].Prob;
    EXPECT_EQ(quantity.Fractile(0.25 / presence), file.Blocks[row.commodity].Fractiles[3]);
  }
}

TEST(ExceedanceCurve, StepsDownToTheProbabilityOfPresenceAtZero) {
  const AggFileCurves file = ReadAggFileCurves(Fixture("WORKED.AGG"));
  const Exceedance oil(file.Blocks[Oil], false);
  ExpectSixDigits(oil.Presence(), 0.42299);
  const std::vector<CurvePoint> curve = ExceedanceCurve(oil);
  ASSERT_GE(curve.size(), 4u);
  // Zero is reached with certainty; above zero only with the probability of presence.
  EXPECT_EQ(curve[0].X, 0);
  EXPECT_EQ(curve[0].P, 1);
  EXPECT_EQ(curve[1].X, 0);
  EXPECT_EQ(curve[1].P, oil.Presence());
  // At the probability of presence the quantity is the cutoff, then it rises.
  EXPECT_EQ(curve[2].P, oil.Presence());
  EXPECT_EQ(curve[2].X, 1.5);
  // Above the probability of presence every fractile is zero.
  EXPECT_EQ(oil.Fractile(0.5), 0);
  EXPECT_EQ(oil.Fractile(1), 0);
  for (std::size_t i = 3; i < curve.size(); ++i) {
    EXPECT_LT(curve[i].P, curve[i - 1].P);
    EXPECT_GE(curve[i].X, curve[i - 1].X);
  }
  // The tail ends at z = 3 given presence: P = 0.0013499 Prob, where the
  // lognormal through F25 and F05 (ln 2.9422 and 3.8003 at z -0.2302 and
  // 1.1840, a slope of 0.6068) gives 1.5 + exp(2.9422 + 3.2302 x 0.6068) = 136.1.
  EXPECT_NEAR(curve.back().P, 0.0013499 * oil.Presence(), 1e-7);
  EXPECT_NEAR(curve.back().X, 136.1, 0.1);
}

TEST(ExceedanceCurve, AlwaysPresentQuantityFollowsItsFractiles) {
  // The standard lognormal's fractiles exp(z) with no cutoff.
  const double e = std::exp(1.0);
  const ComponentBlock block{std::sqrt(e), std::sqrt((e - 1) * e), 1, 0, {0.193040, 0.509416, 1, 1.963031, 5.180252}};
  const Exceedance quantity(block, false);
  EXPECT_EQ(quantity.Fractiles(), block.Fractiles);
  EXPECT_EQ(quantity.Fractiles(), Exceedance(block, true).Fractiles());
  // Between the fractiles the lognormal through them: z(0.30) = 0.524401.
  EXPECT_NEAR(quantity.Fractile(0.3), std::exp(0.524401), 1e-5);
  EXPECT_EQ(quantity.Fractile(1), 0);
  const std::vector<CurvePoint> curve = ExceedanceCurve(quantity);
  ASSERT_GE(curve.size(), 3u);
  EXPECT_EQ(curve[0].P, 1);
  EXPECT_EQ(curve[1].P, 1);
  EXPECT_NEAR(curve[2].X, std::exp(-3.9), 1e-4);
}

TEST(ExceedanceCurve, AbsentCommodityHasNoCurve) {
  const Exceedance absent(ComponentBlock{}, false);
  EXPECT_FALSE(absent.Present());
  EXPECT_TRUE(ExceedanceCurve(absent).empty());
  EXPECT_EQ(absent.Fractiles(), FiveFractiles{});
}

TEST(ExceedanceCurve, ReadingRefusesWhatTheAggregationRefuses) {
  TempFolder folder;
  folder.WriteFile("BAD.AGG", "NOT AN AGG FILE\r\n");
  const ProgramEnd bad = RunUntilEnd([&] { ReadAggFileCurves(folder.HostPath("BAD.AGG")); });
  EXPECT_EQ(bad.kind, EndKind::Fatal);
  EXPECT_EQ(bad.message, "Illegal aggregation file \"" + folder.HostPath("BAD.AGG") + "\"");
  const ProgramEnd missing = RunUntilEnd([&] { ReadAggFileCurves(folder.HostPath("NONE.AGG")); });
  EXPECT_EQ(missing.kind, EndKind::Fatal);
  EXPECT_NE(missing.message.find("does not exist"), std::string::npos);
}

}  // namespace
