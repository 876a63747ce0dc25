#include "pictures/exceedance_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_support.h"

namespace {

std::string Fixture(const std::string& name) { return std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name; }

// Relative closeness to a value of the worked example's tables (six significant digits).
void ExpectSixDigits(double actual, double expected) {
  EXPECT_NEAR(actual, expected, std::abs(expected) * 5e-6 + 1e-12) << "expected " << expected;
}

TEST(ExceedanceCurve, WrittenFractilesOfPlaysLieOnTheirFittedCurves) {
  // Plays written by the assessment: every fractile is the fit's own value at
  // its probability, within the rounding of the file's digits (fifteen as the
  // assessment writes them; six in a file typed from the report's figures).
  const struct {
    const char* name;
    double tolerance;
  } files[] = {{"WORKED.AGG", 1e-9}, {"aggregation/NORTH.AGG", 5e-6}};
  for (const auto& [name, tolerance] : files) {
    const AggFileCurves file = ReadAggFileCurves(Fixture(name));
    for (int c = 0; c < CommodityCount; ++c) {
      const ComponentBlock& block = file.Blocks[c];
      const ExceedanceFit fit = FittedExceedance(block);
      for (std::size_t i = 0; i < FractileProbs.size(); ++i) {
        const double written = block.Fractiles[i];
        EXPECT_NEAR(FittedFractile(fit, FractileProbs[i]), written, std::abs(written) * tolerance + 1e-12)
            << name << " commodity " << c << " fractile " << i;
      }
    }
  }
}

TEST(ExceedanceCurve, WorkedExampleFitsGiveTheTablesFractiles) {
  const AggFileCurves file = ReadAggFileCurves(Fixture("WORKED.AGG"));
  EXPECT_EQ(file.Name, "Sample Play");
  EXPECT_EQ(file.UnitsCode, '1');
  struct Row {
    Commodity commodity;
    double lnMu, lnSigma;
    FiveFractiles conditional;
    double f25, f05;
  };
  const Row rows[] = {
      {Oil, 3.08149, 0.606439, {9.53577, 15.9754, 23.2909, 34.3036, 60.5914}, 20.4568, 46.215},
      {NaGas, 3.36696, 0.685033, {11.8941, 20.7635, 31.4902, 48.5172, 91.9642}, 26.0271, 66.5801},
      {TotalGas, 3.97173, 0.518345, {25.6249, 40.4162, 56.0761, 78.2902, 127.512}, 50.8687, 101.694},
      {NglAd, -0.137382, 0.606439, {0.381431, 0.639016, 0.931637, 1.37214, 2.42366}, 0.818272, 1.8486},
      {TotalNgl, 0.417433, 0.495899, {0.771447, 1.18649, 1.61806, 2.22106, 3.53215}, 1.47526, 2.84798},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.commodity);
    const ExceedanceFit fit = FittedExceedance(file.Blocks[row.commodity]);
    ASSERT_TRUE(fit.Fitted);
    ExpectSixDigits(fit.Mu, row.lnMu);
    ExpectSixDigits(fit.Sigma, row.lnSigma);
    const FiveFractiles unconditional = FittedFractiles(fit);
    EXPECT_EQ(unconditional[0], 0);
    EXPECT_EQ(unconditional[1], 0);
    EXPECT_EQ(unconditional[2], 0);
    ExpectSixDigits(unconditional[3], row.f25);
    ExpectSixDigits(unconditional[4], row.f05);
    const FiveFractiles conditional = FittedFractiles(ConditionalExceedance(fit));
    for (int i = 0; i < 5; ++i) ExpectSixDigits(conditional[i], row.conditional[i]);
  }
}

TEST(ExceedanceCurve, StepsDownToTheProbabilityOfPresenceAtZero) {
  const AggFileCurves file = ReadAggFileCurves(Fixture("WORKED.AGG"));
  const ExceedanceFit fit = FittedExceedance(file.Blocks[Oil]);
  ExpectSixDigits(fit.Prob, 0.42299);
  const std::vector<CurvePoint> curve = ExceedanceCurve(fit);
  ASSERT_GE(curve.size(), 4u);
  // Zero is reached with certainty; above zero only with the probability of presence.
  EXPECT_EQ(curve[0].X, 0);
  EXPECT_EQ(curve[0].P, 1);
  EXPECT_EQ(curve[1].X, 0);
  EXPECT_EQ(curve[1].P, fit.Prob);
  // At the probability of presence the quantity is the cutoff, then it rises.
  EXPECT_EQ(curve[2].P, fit.Prob);
  EXPECT_EQ(curve[2].X, 1.5);
  // Above the probability of presence every fractile is zero.
  EXPECT_EQ(FittedFractile(fit, 0.5), 0);
  EXPECT_EQ(FittedFractile(fit, 1), 0);
  for (std::size_t i = 3; i < curve.size(); ++i) {
    EXPECT_LT(curve[i].P, curve[i - 1].P);
    EXPECT_GE(curve[i].X, curve[i - 1].X);
  }
  // The tail ends at the last grid point of the table, z = 3.0: P = 0.0013 Prob.
  EXPECT_NEAR(curve.back().P, 0.0013 * fit.Prob, 1e-15);
  EXPECT_NEAR(curve.back().X, 1.5 + std::exp(3.08149 + 3 * 0.606439), 2e-3);
}

TEST(ExceedanceCurve, AlwaysPresentQuantityUsesTheClosedForm) {
  // Mu 0, Sigma 1, no shift: mean e^0.5, variance (e - 1) e.
  const double e = std::exp(1.0);
  const ComponentBlock block{std::sqrt(e), std::sqrt((e - 1) * e), 1, 0, {}};
  const ExceedanceFit fit = FittedExceedance(block);
  ASSERT_TRUE(fit.Fitted);
  EXPECT_NEAR(fit.Mu, 0, 1e-12);
  EXPECT_NEAR(fit.Sigma, 1, 1e-12);
  const FiveFractiles f = FittedFractiles(fit);
  const double expected[] = {0.19301, 0.50941, 1, 1.96305, 5.18101};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(f[i], expected[i], 1e-5);
    EXPECT_EQ(FittedFractile(fit, FractileProbs[i]), f[i]);
  }
  // Between the reported fractiles the exact normal: z(0.30) = 0.524401.
  EXPECT_NEAR(FittedFractile(fit, 0.3), std::exp(0.524401), 1e-5);
  EXPECT_EQ(FittedFractile(fit, 1), 0);
  const std::vector<CurvePoint> curve = ExceedanceCurve(fit);
  EXPECT_EQ(curve[0].P, 1);
  EXPECT_NEAR(curve[1].X, std::exp(-3.9), 1e-12);
}

TEST(ExceedanceCurve, AbsentAndUnfittableCommodities) {
  const ExceedanceFit absent = FittedExceedance(ComponentBlock{});
  EXPECT_FALSE(absent.Present);
  EXPECT_FALSE(absent.Fitted);
  EXPECT_TRUE(ExceedanceCurve(absent).empty());
  EXPECT_EQ(FittedFractiles(absent), FiveFractiles{});
  // Mean 10, SD 5, probability 0.5: the positive part would have mean 20 and
  // variance 50 - 0.5 x 400 < 0, for which no lognormal exists.
  const ExceedanceFit unfittable = FittedExceedance(ComponentBlock{10, 5, 0.5, 0, {}});
  EXPECT_TRUE(unfittable.Present);
  EXPECT_FALSE(unfittable.Fitted);
  EXPECT_EQ(unfittable.Failure, "SQRT of negative ARG in LognormParam");
  EXPECT_TRUE(ExceedanceCurve(unfittable).empty());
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
