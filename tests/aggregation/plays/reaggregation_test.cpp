// Aggregates are components again: a sweep of seeded random aggregations of
// random plays, each aggregate then aggregated with another play.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregation_input.h"
#include "aggregation/engine/aggregation_report.h"
#include "aggregation/plays/random_plays.h"
#include "support/test_support.h"

namespace {

// Both callbacks do nothing, so loading components needs no console output.
class NoCounter : public AggregationProgress {
 public:
  void ShowCounterLabel() override {}
  void ShowComponentNumber(int) override {}
};

// The records hold a complete aggregate only when end.kind is Normal; an earlier end leaves them
// as far as the run got.
struct Aggregation {
  ProgramEnd end;
  AggregateRecord dep, ind;
};

// Reads the components, computes the aggregate and writes its aggregation
// data file as the run does.
Aggregation Aggregate(const std::vector<std::string>& components, double dependency, const std::string& output) {
  Aggregation a;
  // Set before the run because both LoadComponents and AggregateComponents are handed a.dep.
  a.dep.Dependency = dependency;
  a.dep.AggregationName = "SWEEP";
  NoCounter progress;
  std::vector<ComponentData> read;
  TextWriter report, dataFile;
  report.Create("SWEEP.AGL");
  dataFile.Create(output);
  // A refusal ends the run inside the lambda and comes back in a.end, so the caller decides
  // whether it fails the test.
  a.end = RunUntilEnd([&] {
    LoadComponents(components, report, a.dep, read, progress);
    AggregateComponents(read, a.dep.Dependency, a.dep, a.ind);
    WriteAggDataFile(dataFile, a.dep, a.ind);
  });
  return a;
}

// The commodities whose reported fractiles, unconditional or conditional, are
// out of order.
std::string CommoditiesOutOfOrder(const Aggregation& a) {
  std::string out;
  for (int c = 0; c < CommodityCount; ++c) {
    // ind carries the unconditional fractiles, dep the conditional ones.
    if (!FractilesOrdered(a.ind.Commodities[c].Fractiles)) out += " uncond " + std::to_string(c);
    if (!FractilesOrdered(a.dep.Commodities[c].Fractiles)) out += " cond " + std::to_string(c);
  }
  return out;
}

// The first draw picks the kind: below 0.25 gives 0, from there to below 0.35 gives 1, the rest a
// second draw from [0, 1). A draw of 0.30 thus gives 1, an end point the second draw excludes.
double RandomDependency(std::mt19937_64& engine) {
  const double kind = std::uniform_real_distribution<double>(0, 1)(engine);
  if (kind < 0.25) return 0;
  if (kind < 0.35) return 1;
  return std::uniform_real_distribution<double>(0, 1)(engine);
}

TEST(Reaggregation, EveryAggregateOfRandomPlaysIsAcceptedAgainAsAComponent) {
  TempFolder folder;
  // The fixed seed repeats the same sweep; adding or moving a draw changes every case after it.
  std::mt19937_64 engine(19910918);
  const std::vector<std::string> plays = AssessRandomPlays(folder, 40, engine);
  auto anyPlay = [&] { return plays[std::uniform_int_distribution<std::size_t>(0, plays.size() - 1)(engine)]; };

  constexpr int Aggregations = 300;
  int outOfOrder = 0, refused = 0;
  std::ostringstream failures;
  for (int i = 0; i < Aggregations; ++i) {
    // Two to eight components, and the same play may be drawn more than once.
    std::vector<std::string> components(std::uniform_int_distribution<int>(2, 8)(engine));
    for (std::string& name : components) name = anyPlay();
    const Aggregation first = Aggregate(components, RandomDependency(engine), "FIRST.AGG");
    // Stops the whole test, since the next step reads FIRST.AGG as a component.
    ASSERT_EQ(first.end.kind, EndKind::Normal) << "aggregation " << i << ": " << first.end.message;
    const std::string firstOrder = CommoditiesOutOfOrder(first);

    // Drawn in its own statement, as the order in which call arguments draw from the engine is
    // unspecified.
    const std::string otherPlay = anyPlay();
    const Aggregation again = Aggregate({"FIRST.AGG", otherPlay}, RandomDependency(engine), "AGAIN.AGG");
    // After a refusal only the end's message is reported, not the order of unfinished fractiles.
    const std::string againOrder = again.end.kind == EndKind::Normal ? CommoditiesOutOfOrder(again) : "";
    outOfOrder += !firstOrder.empty();
    refused += again.end.kind != EndKind::Normal;
    if (!firstOrder.empty() || again.end.kind != EndKind::Normal || !againOrder.empty())
      failures << "aggregation " << i << " D " << first.dep.Dependency << ":" << firstOrder << " | again D "
               << again.dep.Dependency << ": " << again.end.message << againOrder << "\n";
  }
  // Failures are gathered over the sweep, so one run lists every bad case with its dependencies.
  EXPECT_EQ(failures.str(), "") << outOfOrder << " of " << Aggregations << " aggregates out of order, " << refused
                                << " refused when aggregated again";
}

}  // namespace
