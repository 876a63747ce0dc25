#include "aggregation/engine/aggregate_computation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "aggregation/engine/aggregation_input.h"
#include "common/numeric/finite_checks.h"
#include "common/numeric/formatting.h"
#include "common/platform/end/program_end.h"

void ResetSums(AllCommoditySums& sums) { sums.fill(CommoditySums{}); }

void AddComponent(CommoditySums& sums, const ComponentBlock& block) {
  const double m = block.Mean, s = block.SD, p = block.Prob, k = block.Cutoff;
  sums.SumMean += m;
  // Variances add when components are independent, standard deviations when they move in lockstep,
  // so both sums are kept for CombineCommodity to blend.
  sums.SumVar += s * s;
  sums.ProdNotProb = sums.ProdNotProb * (1 - p);
  sums.SumSD += s;
  // In lockstep the most probable component decides: nothing is present only when that one is
  // absent, so the smallest 1 - p is kept instead of a product.
  sums.MinNotProb = MinReal(sums.MinNotProb, 1 - p);
  sums.AllZeroProb = sums.AllZeroProb && (p == 0);
  sums.AllBelowOne = sums.AllBelowOne && (p < 1);
  for (int j = F95; j <= F05; ++j) sums.SumFractiles[j] += block.Fractiles[j];
  // A MinCutoff of 0 means that no positive cutoff has been seen yet; components with a zero
  // cutoff never lower the minimum.
  if (k > 0) sums.MinCutoff = sums.MinCutoff == 0 ? k : MinReal(sums.MinCutoff, k);
  if (p == 1) sums.SumCutoffCertain += k;
  // Sums the cutoffs of the components tied at the highest probability so far; a higher one
  // restarts the sum. Probabilities 0.3, 0.5, 0.5 with cutoffs 2, 4, 1 give 2, then 4, then 5.
  if (p > sums.MaxProb) {
    sums.MaxProb = p;
    sums.SumCutoffAtMax = k;
  } else if (p == sums.MaxProb) {
    sums.SumCutoffAtMax += k;
  }
}

namespace {

// The smallest value the aggregate takes when present: independently (a) and
// in lockstep (b).
void AggregateMinima(const CommoditySums& sums, double& a, double& b) {
  // Has to be tested first, because probabilities that are all zero are also all below one. In the
  // last case the certain components are present in every outcome, so their summed cutoffs are the
  // minimum for both a and b.
  if (sums.AllZeroProb) {
    a = 0;
    b = 0;
  } else if (sums.AllBelowOne) {
    a = sums.MinCutoff;
    b = sums.SumCutoffAtMax;
  } else {
    a = sums.SumCutoffCertain;
    b = a;
  }
}

void CombineCommodity(CommoditySums& sums, double d, AggCommodity& dep, AggCommodity& ind) {
  dep.UncondMean = sums.SumMean;
  ind.UncondMean = sums.SumMean;

  const double t = std::sqrt(sums.SumVar);
  const double u = sums.SumSD;
  // Component SDs of 3 and 4 give t = 5 and u = 7; a dependency of 0.5 makes the blended SD 6 and
  // the variance 36.
  dep.UncondSD = t + (u - t) * d;
  dep.UncondVar = dep.UncondSD * dep.UncondSD;
  ind.UncondSD = t;
  ind.UncondVar = t * t;

  sums.ProbIndep = 1 - sums.ProdNotProb;
  sums.ProbMax = 1 - sums.MinNotProb;
  // Dependency lowers this probability: for components at 0.2 and 0.5, ProbIndep is 0.6 and
  // ProbMax 0.5, so d = 0.5 gives 0.55.
  dep.Prob = sums.ProbIndep + (sums.ProbMax - sums.ProbIndep) * d;
  ind.Prob = sums.ProbIndep;

  double a = 0, b = 0;
  AggregateMinima(sums, a, b);
  dep.Cutoff = a + (b - a) * d;
  ind.Cutoff = a;
}

// The unconditional moments, probability and cutoff of one aggregate's
// commodity must be finite numbers (sums of large components overflow).
void RequireFiniteCombination(const AggCommodity& a, Commodity c) {
  RequireFinite("CombineSums", CommodityNames[c],
                {{"UncondMean", a.UncondMean},
                 {"UncondSD", a.UncondSD},
                 {"UncondVar", a.UncondVar},
                 {"Prob", a.Prob},
                 {"Cutoff", a.Cutoff}});
}

// The blended fractiles bounded by the sums of the component fractiles: F95
// and F75 at least, F25 and F05 at most the sums; F50 is not bounded. moved
// tells which values the bounds changed (at reduced precision, a value can
// change by rounding alone).
void BoundBySums(const FiveFractiles& sums, const FiveFractiles& blended, FiveFractiles& f,
                 std::array<bool, 5>& moved) {
  f[F95] = MaxReal(blended[F95], sums[F95]);
  f[F75] = MaxReal(blended[F75], sums[F75]);
  f[F50] = blended[F50];
  f[F25] = MinReal(blended[F25], sums[F25]);
  f[F05] = MinReal(blended[F05], sums[F05]);
  for (int j = F95; j <= F05; ++j) moved[j] = f[j] != blended[j];
}

// The first pair of neighbours out of order that holds a value the bounds
// moved: each such member of the pair gets its blended value back. False
// when no pair out of order has one.
bool RestoreOnePair(const FiveFractiles& blended, FiveFractiles& f, std::array<bool, 5>& moved) {
  for (int j = F75; j <= F05; ++j) {
    if (NeighboursOrdered(f[j - 1], f[j]) || !(moved[j - 1] || moved[j])) continue;
    for (int member : {j - 1, j}) {
      if (!moved[member]) continue;
      f[member] = blended[member];
      moved[member] = false;
    }
    return true;
  }
  return false;
}

}  // namespace

void CombineSums(AllCommoditySums& sums, AggregateRecord& depAggregate, AggregateRecord& indepAggregate) {
  for (int c = 0; c < CommodityCount; ++c) {
    AggCommodity& dep = depAggregate.Commodities[c];
    AggCommodity& ind = indepAggregate.Commodities[c];
    CombineCommodity(sums[c], depAggregate.Dependency, dep, ind);
    RequireFiniteCombination(dep, static_cast<Commodity>(c));
    RequireFiniteCombination(ind, static_cast<Commodity>(c));
  }
}

void CondAggParams(AggCommodity& commodity, double uncondVariance) {
  const double p = commodity.Prob;
  if (p == 0) FatalError("Zero divisor (marginal probability) in CondAggParams");
  commodity.CondMean = commodity.UncondMean / p;
  // Removes the part of the variance that comes from the aggregate being present or absent. With p
  // = 0.5, mean 2 and variance 6, CondMean is 4 and CondVar is 12 - 0.5 * 16 = 4.
  commodity.CondVar = uncondVariance / p - (1 - p) * (commodity.CondMean * commodity.CondMean);
  if (commodity.CondVar < 0) FatalError("SQRT of negative conditional variance in CondAggParams");
  commodity.CondSD = std::sqrt(commodity.CondVar);
}

void AggregateFractiles(AggregateRecord& aggregate, bool conditional) {
  for (int k = 0; k < CommodityCount; ++k) {
    AggCommodity& c = aggregate.Commodities[k];
    // A zero mean has no lognormal fit and may come with a zero probability, which CondAggParams
    // treats as fatal, so the results are set to 0 directly; Mu and Sigma keep their values.
    if (c.UncondMean == 0) {
      c.CondMean = 0;
      c.CondVar = 0;
      c.CondSD = 0;
      c.Fractiles.fill(0);
      continue;
    }
    const std::string_view name = CommodityNames[k];
    CondAggParams(c, c.UncondVar);
    RequireFinite("CondAggParams", name, {{"CondMean", c.CondMean}, {"CondVar", c.CondVar}, {"CondSD", c.CondSD}});
    LognormParam(c.CondMean, c.CondVar, c.Cutoff, c.Mu, c.Sigma);
    RequireFinite("LognormParam", name, {{"Sigma", c.Sigma}, {"Mu", c.Mu}});
    LognormFractiles(c.Mu, c.Sigma, conditional ? 1.0 : c.Prob, c.Cutoff, c.Fractiles);
    RequireFinite("LognormFractiles", name, "Fractiles", c.Fractiles);
  }
}

void BlendUncondFractiles(const AllCommoditySums& sums, AggregateRecord& indepAggregate, double dependency) {
  for (int c = 0; c < CommodityCount; ++c) {
    const FiveFractiles& s = sums[c].SumFractiles;
    FiveFractiles& f = indepAggregate.Commodities[c].Fractiles;
    for (int j = F95; j <= F05; ++j) f[j] = f[j] + (s[j] - f[j]) * dependency;
    const FiveFractiles blended = f;
    std::array<bool, 5> moved{};
    BoundBySums(s, blended, f, moved);
    // A bound that puts its fractile past a neighbour is one that does not
    // hold for this sum (most often F25 <= S25 below F50: a component of
    // probability below 0.25 has an F25 of 0, so S25 leaves out what it adds
    // to the sum). The fractiles the bounds moved get their blended values
    // back, pair by pair, until the neighbours are in order; bounds that keep
    // the order stay. Should the blended values themselves be out of order,
    // they are written ascending, so that the aggregate is a component that a
    // further aggregation accepts.
    while (RestoreOnePair(blended, f, moved)) {
    }
    if (!FractilesOrdered(f)) std::sort(f.begin(), f.end());
    RequireFinite("BlendUncondFractiles", CommodityNames[c], "Fractiles", f);
  }
}

void FloorCondFractiles(AggregateRecord& depAggregate, const AggregateRecord& indepAggregate) {
  for (int c = 0; c < CommodityCount; ++c) {
    AggCommodity& dep = depAggregate.Commodities[c];
    const FiveFractiles& uncond = indepAggregate.Commodities[c].Fractiles;
    // With certain presence, conditional and unconditional results coincide, so they are copied
    // and the fitted conditional values are dropped.
    if (dep.Prob == 1) {
      dep.CondMean = dep.UncondMean;
      dep.CondVar = dep.UncondVar;
      dep.CondSD = dep.UncondSD;
      dep.Fractiles = uncond;
    } else {
      for (int j = F95; j <= F05; ++j) dep.Fractiles[j] = MaxReal(dep.Fractiles[j], uncond[j]);
    }
  }
}

void ComputeAggregate(AllCommoditySums& sums, AggregateRecord& depAggregate, AggregateRecord& indepAggregate) {
  CombineSums(sums, depAggregate, indepAggregate);
  AggregateFractiles(depAggregate, true);
  AggregateFractiles(indepAggregate, false);
  // The degree comes from depAggregate, the record whose Dependency the run's header fills.
  BlendUncondFractiles(sums, indepAggregate, depAggregate.Dependency);
  FloorCondFractiles(depAggregate, indepAggregate);
}
