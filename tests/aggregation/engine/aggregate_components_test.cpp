// The aggregation's computation on components already read: the sums, the
// refusal of an empty aggregation, and the block an aggregate's commodity
// writes to its aggregation data file.
#include "aggregation/engine/aggregate_components.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace {

// A component whose seven commodities are the same block.
ComponentData Component(const char* name, const ComponentBlock& block) {
  ComponentData component;
  component.Name = name;
  component.Blocks.fill(block);
  return component;
}

TEST(AggregateComponents, NoComponentIsNoAggregation) {
  AggregateRecord dep, indep;
  const ProgramEnd end = RunUntilEnd([&] { AggregateComponents({}, 0.5, dep, indep); });
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "No aggregation");
}

// Two components of means 10 and 20, standard deviations 12 and 16 and
// probability 0.5 each, cutoffs 2 and 1, at dependency 0.5: the mean is 30;
// the independent standard deviation sqrt(144 + 256) = 20, the lockstep one
// 12 + 16 = 28, blended 24; the probability 1 - 0.5 x 0.5 = 0.75
// independently, 1 - 0.5 in lockstep, blended 0.625; the cutoff the smallest,
// 1, independently, both at the largest probability, 3, in lockstep, blended 2.
TEST(AggregateComponents, SumsTheComponentsAtTheDependency) {
  const std::vector<ComponentData> components = {Component("A", {10, 12, 0.5, 2, {0, 0, 4, 12, 25}}),
                                                 Component("B", {20, 16, 0.5, 1, {0, 0, 6, 20, 40}})};
  AggregateRecord dep, indep;
  dep.ProjectName = "PROJECT";
  dep.AggregationName = "BOTH";
  dep.UnitsCode = '2';
  const ProgramEnd end = RunUntilEnd([&] { AggregateComponents(components, 0.5, dep, indep); });
  ASSERT_EQ(end.kind, EndKind::Normal) << end.message;
  EXPECT_EQ(dep.Dependency, 0.5);
  EXPECT_EQ(dep.ComponentCount, 2);
  EXPECT_EQ(dep.ProjectName.str(), "PROJECT");
  EXPECT_EQ(dep.AggregationName.str(), "BOTH");
  EXPECT_EQ(dep.UnitsCode, '2');
  for (int k = 0; k < CommodityCount; ++k) {
    EXPECT_DOUBLE_EQ(dep.Commodities[k].UncondMean, 30) << k;
    EXPECT_DOUBLE_EQ(dep.Commodities[k].UncondSD, 24) << k;
    EXPECT_DOUBLE_EQ(indep.Commodities[k].UncondSD, 20) << k;
    EXPECT_DOUBLE_EQ(dep.Commodities[k].Prob, 0.625) << k;
    EXPECT_DOUBLE_EQ(indep.Commodities[k].Prob, 0.75) << k;
    EXPECT_DOUBLE_EQ(dep.Commodities[k].Cutoff, 2) << k;
    EXPECT_DOUBLE_EQ(indep.Commodities[k].Cutoff, 1) << k;

    // The block: the dependent aggregate's unconditional values, the independent one's fractiles.
    AggFileBlock block;
    AggregateResultBlock(dep, indep, k, block);
    EXPECT_DOUBLE_EQ(block.Mean, 30) << k;
    EXPECT_DOUBLE_EQ(block.SD, 24) << k;
    EXPECT_DOUBLE_EQ(block.Prob, 0.625) << k;
    EXPECT_DOUBLE_EQ(block.Cutoff, 2) << k;
    EXPECT_EQ(block.Fractiles, indep.Commodities[k].Fractiles) << k;
    EXPECT_NE(block.Fractiles, dep.Commodities[k].Fractiles) << k;
  }
}

}  // namespace
