#pragma once
// The distribution that one commodity block of an aggregation data file
// describes: a quantity that is zero with probability 1 - presence and
// otherwise lies above the block's cutoff as a shifted lognormal. Between two
// neighbouring fractiles of the block the lognormal through those two is used
// (ln(F - Cutoff) is linear in the standard normal score of the exceedance
// probability given presence), beyond the outermost ones the nearest such
// lognormal, so every fractile of the block comes back exactly, also an
// aggregate's, whose fractiles are blended between the independent and the
// lockstep sums and lie on no lognormal of its moments. With fewer than two
// fractiles above the cutoff the spread comes from the block's mean and
// standard deviation, as the lognormal fit of the moments gives it. Where an
// aggregate's positive fractiles show it present more often than its
// probability says, the probability they show is the presence.
#include <vector>

#include "aggregation/engine/aggregate_records.h"

class BlockDistribution {
 public:
  explicit BlockDistribution(const ComponentBlock& block);

  // Something above zero with a positive probability.
  bool Present() const;
  // The probability that the quantity is present.
  double Presence() const { return block_.Prob; }
  // The quantity exceeded with probability p (0 <= p <= 1): the block's own
  // fractile at 0.95, 0.75, 0.50, 0.25 and 0.05, zero above the presence, the
  // cutoff at it.
  double Exceeded(double p) const;

 private:
  // One fractile above the cutoff: the normal score of its exceedance
  // probability given presence, and ln(F - Cutoff).
  struct ScorePoint {
    double z, y;
  };
  double LogAboveCutoff(double z) const;

  ComponentBlock block_;            // its Prob the presence
  std::vector<ScorePoint> points_;  // z rises as the probability falls
};

// The standard normal z that is exceeded with probability g: -infinity at 1
// and above, +infinity at 0 and below.
double UpperNormalScore(double g);
