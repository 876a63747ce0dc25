#pragma once
// What a play's potential depends on most: the variance of a commodity's
// unconditional play potential split exactly into the parts that its four
// sources of uncertainty carry, from the records of an assessed play.
#include <array>
#include <string_view>

#include "common/commodity.h"
#include "play/engine/assessment_records.h"

// The four parts of a commodity's UncondPlayVar; they add up to it.
struct VarianceShares {
  double AccumSize = 0;    // the sizes of the accumulations above the cutoff
  double AccumNumber = 0;  // the number of accumulations in the play
  double AccumKind = 0;    // which accumulations are of the commodity and above its cutoff
  double PlayRisk = 0;     // the play attributes and the conditional probability of at least one accumulation
};
using CommodityShares = std::array<VarianceShares, CommodityCount>;

// How the four parts are named, in their order.
struct VarianceShareNaming {
  std::string_view Field;  // the record's member: "AccumSize"
  std::string_view Label;  // "Accumulation sizes"
  std::string_view Short;  // for a picture's key: "sizes"
};
constexpr std::array<VarianceShareNaming, 4> VarianceShareNames = {{
    {"AccumSize", "Accumulation sizes", "sizes"},
    {"AccumNumber", "Number of accumulations", "number"},
    {"AccumKind", "Which are of the commodity and above its cutoff", "kind and cutoff"},
    {"PlayRisk", "Play risk", "play risk"},
}};

// The four parts in their order.
constexpr std::array<double, 4> PartsOf(const VarianceShares& shares) {
  return {shares.AccumSize, shares.AccumNumber, shares.AccumKind, shares.PlayRisk};
}

// The parts of every commodity, from the play as the assessment left it and
// its results (AssessPlayInput). A commodity that was not estimated has
// four zeros.
void PlayVarianceShares(const PlayInput& play, const CommodityResults& results, CommodityShares& shares);

// The sum of the four parts.
double VarianceOf(const VarianceShares& shares);
