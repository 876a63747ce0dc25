#pragma once
// The aggregation data file, written by both programs and read by the
// aggregation: the tag, the units code and the name on lines 1 to 3, then one
// block of nine lines for each commodity in AggFileBlockOrder.
#include <array>

#include "common/commodity.h"
#include "common/numeric/lognormal.h"

// One commodity block: the unconditional play potential.
struct AggFileBlock {
  double Mean = 0, SD = 0;
  double Prob = 0;  // the unconditional play probability ("U.P.P.")
  double Cutoff = 0;
  FiveFractiles Fractiles{};  // F95, F75, F50, F25, F05
};

// The nine values of a block in the order of their lines: mean, standard
// deviation, probability, cutoff, then the fractiles F95 to F05.
template <class Block>  // AggFileBlock or const AggFileBlock
constexpr auto BlockLines(Block& block) {
  return std::array{&block.Mean,         &block.SD,           &block.Prob,
                    &block.Cutoff,       &block.Fractiles[0], &block.Fractiles[1],
                    &block.Fractiles[2], &block.Fractiles[3], &block.Fractiles[4]};
}
