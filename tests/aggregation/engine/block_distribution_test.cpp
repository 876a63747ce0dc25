// The distribution of a commodity block: its own fractiles, the lognormals
// through neighbouring fractiles between and beyond them, the presence.
#include "aggregation/engine/block_distribution.h"

#include <gtest/gtest.h>

#include <cmath>

#include "aggregation/engine/aggregation_input.h"
#include "common/numeric/lognormal.h"
#include "common/platform/files/text_files.h"
#include "support/test_support.h"

namespace {

ComponentData ReadFixtureBlocks(const std::string& name) {
  const std::string path = std::string(ZK_SOURCE_DIR) + "/tests/fixtures/" + name;
  TextReader file;
  file.Open(path);
  AggregateRecord units;
  ComponentData data;
  bool ok = true;
  ReadComponentFile(path, file, 0, units, data, ok);
  file.Close();
  EXPECT_TRUE(ok) << name;
  return data;
}

TEST(UpperNormalScore, KnownPointsOfTheStandardNormal) {
  const struct {
    double g, z;
  } cases[] = {{0.5, 0}, {0.05, 1.6448536}, {0.95, -1.6448536}, {0.025, 1.9599640}, {0.8413447, -1.0}};
  for (const auto& c : cases) EXPECT_NEAR(UpperNormalScore(c.g), c.z, 1e-6) << c.g;
  EXPECT_EQ(UpperNormalScore(1), -INFINITY);
  EXPECT_EQ(UpperNormalScore(0), INFINITY);
}

// Plays and aggregates, BASIN.AGG's blended fractiles among them: the written
// fractiles are the distribution's values at their probabilities, and the
// quantity falls as the probability rises.
TEST(BlockDistribution, GivesBackEveryWrittenFractile) {
  for (const char* name : {"WORKED.AGG", "aggregation/NORTH.AGG", "aggregation/SOUTH.AGG", "aggregation/BASIN.AGG"}) {
    const ComponentData data = ReadFixtureBlocks(name);
    for (int c = 0; c < CommodityCount; ++c) {
      const BlockDistribution distribution(data.Blocks[c]);
      for (std::size_t i = 0; i < FractileProbs.size(); ++i)
        EXPECT_EQ(distribution.Exceeded(FractileProbs[i]), data.Blocks[c].Fractiles[i]) << name << " " << c << " " << i;
      double last = distribution.Exceeded(0.001);
      for (int k = 1; k <= 1000; ++k) {
        const double value = distribution.Exceeded(k / 1000.0);
        EXPECT_LE(value, last) << name << " " << c << " p " << k / 1000.0;
        last = value;
      }
    }
  }
}

// Fractiles of Cutoff + exp(Y): Y = 0 at F50, slope 2 in z up to F25, slope 1
// beyond it. z(0.25) = 0.6744898, z(0.05) = 1.6448536.
TEST(BlockDistribution, LognormalThroughNeighbouringFractiles) {
  ComponentBlock block;
  block.Prob = 1;
  block.Cutoff = 1;
  block.Mean = 3;
  block.SD = 2;
  const double z25 = 0.6744898, z05 = 1.6448536;
  block.Fractiles = {1 + std::exp(-2 * z05), 1 + std::exp(-2 * z25), 2, 1 + std::exp(2 * z25),
                     1 + std::exp(2 * z25 + (z05 - z25))};
  const BlockDistribution distribution(block);
  // Between F50 and F25: z(0.40) = 0.2533471 on the slope 2.
  EXPECT_NEAR(distribution.Exceeded(0.40), 1 + std::exp(2 * 0.2533471), 1e-6);
  // Between F25 and F05: z(0.10) = 1.2815516 on the slope 1 from F25.
  EXPECT_NEAR(distribution.Exceeded(0.10), 1 + std::exp(2 * z25 + (1.2815516 - z25)), 1e-6);
  // Beyond F05 the last lognormal: z(0.01) = 2.3263479.
  EXPECT_NEAR(distribution.Exceeded(0.01), 1 + std::exp(2 * z25 + (2.3263479 - z25)), 1e-5);
  // Beyond F95 the first: z(0.99) = -2.3263479 on the slope 2.
  EXPECT_NEAR(distribution.Exceeded(0.99), 1 + std::exp(-2 * 2.3263479), 1e-6);
  // A quantity present for sure starts at its cutoff.
  EXPECT_EQ(distribution.Exceeded(1), 1);
  EXPECT_TRUE(distribution.Present());
  EXPECT_EQ(distribution.Presence(), 1);
}

// The worked example's oil: present with probability 0.42299 above the cutoff
// 1.5; only F25 = 20.4568 and F05 = 46.215 lie above the cutoff, so the
// distribution is the lognormal through those two.
TEST(BlockDistribution, StepAtTheProbabilityOfPresence) {
  const ComponentBlock oil = ReadFixtureBlocks("WORKED.AGG").Blocks[Oil];
  const BlockDistribution distribution(oil);
  EXPECT_EQ(distribution.Presence(), oil.Prob);
  EXPECT_NEAR(oil.Prob, 0.42299, 5e-6);
  EXPECT_EQ(distribution.Exceeded(0.43), 0);
  EXPECT_EQ(distribution.Exceeded(oil.Prob), 1.5);
  // z(0.25 / 0.42299) = -0.2302 and z(0.05 / 0.42299) = 1.1840; at p = 0.15,
  // z(0.15 / 0.42299) = 0.3729 and ln(F - 1.5) = 2.9422 + (0.3729 + 0.2302) (3.8003 - 2.9422) / 1.4142.
  const double y25 = std::log(20.4568 - 1.5), y05 = std::log(46.215 - 1.5);
  const double z25 = UpperNormalScore(0.25 / 0.42299), z05 = UpperNormalScore(0.05 / 0.42299);
  EXPECT_NEAR(z25, -0.2302, 1e-4);
  EXPECT_NEAR(z05, 1.1840, 1e-4);
  const double z15 = UpperNormalScore(0.15 / 0.42299);
  EXPECT_NEAR(z15, 0.3729, 1e-4);
  EXPECT_NEAR(distribution.Exceeded(0.15), 1.5 + std::exp(y25 + (z15 - z25) * (y05 - y25) / (z05 - z25)), 1e-4);
  EXPECT_NEAR(distribution.Exceeded(0.15), 1.5 + std::exp(2.9422 + (0.3729 + 0.2302) * (3.8003 - 2.9422) / 1.4142),
              0.01);
}

// An aggregate whose positive F50 shows it present more often than its
// probability 0.3 says: present with 0.625, halfway between 0.5 and 0.75,
// where F75 is zero.
TEST(BlockDistribution, PresenceThatTheFractilesShow) {
  ComponentBlock block;
  block.Mean = 4;
  block.SD = 5;
  block.Prob = 0.3;
  block.Fractiles = {0, 0, 1, 6, 15};
  const BlockDistribution distribution(block);
  EXPECT_EQ(distribution.Presence(), 0.625);
  EXPECT_EQ(distribution.Exceeded(0.7), 0);
  EXPECT_EQ(distribution.Exceeded(0.625), 0);  // the cutoff
  EXPECT_GT(distribution.Exceeded(0.6), 0);
  EXPECT_LT(distribution.Exceeded(0.6), 1);
  const BlockDistribution absent(ComponentBlock{});
  EXPECT_FALSE(absent.Present());
  for (double p : {0.0, 0.05, 0.5, 1.0}) EXPECT_EQ(absent.Exceeded(p), 0);
}

}  // namespace
