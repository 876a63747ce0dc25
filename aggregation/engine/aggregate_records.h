#pragma once
// The records of one aggregation run: what is read from each component file,
// the running sums over the components and the aggregate's results.
#include <array>
#include <cstdint>

#include "common/agg_file_layout.h"
#include "common/commodity.h"
#include "common/numeric/lognormal.h"
#include "common/numeric/text.h"

// The most components one run aggregates (the control file editor's slots).
constexpr int MaxComponents = 992;

// Slots of a FiveFractiles.
enum FractileSlot { F95 = 0, F75 = 1, F50 = 2, F25 = 3, F05 = 4 };

// One commodity block of a component file: the unconditional play potential.
using ComponentBlock = AggFileBlock;

// One component file: its name (line 3) and its blocks in commodity order.
struct ComponentData {
  Text<40> Name;
  std::array<ComponentBlock, CommodityCount> Blocks{};
};

// One commodity of an aggregate.
struct AggCommodity {
  double UncondMean = 0, UncondVar = 0, UncondSD = 0;
  double CondMean = 0, CondVar = 0, CondSD = 0;
  double Mu = 0, Sigma = 0;
  FiveFractiles Fractiles{};
  double Prob = 0;
  double Cutoff = 0;
};

struct AggregateRecord {
  double Dependency = 0;
  Text<60> ProjectName;
  Text<35> AggregationName;
  std::int16_t ComponentCount = 0;
  char UnitsCode = '1';
  std::array<AggCommodity, CommodityCount> Commodities{};
};

// The running sums of one commodity over the components.
struct CommoditySums {
  double SumMean = 0;
  double SumVar = 0;
  double ProdNotProb = 1;
  double MinNotProb = 1;
  double SumSD = 0;
  double ProbIndep = 0;
  double ProbMax = 0;
  double MinCutoff = 0;
  double MaxProb = 0;
  double SumCutoffCertain = 0;
  double SumCutoffAtMax = 0;
  bool AllZeroProb = true;
  bool AllBelowOne = true;
  FiveFractiles SumFractiles{};
};

using AllCommoditySums = std::array<CommoditySums, CommodityCount>;
