#pragma once
// The exceedance curve P(X >= x) of one commodity of an aggregation data file,
// from the block's distribution (the one the exports' steps come from): zero
// with probability 1 - presence, above the cutoff the lognormals through the
// block's fractiles, so the curve passes through every written fractile.
#include <array>
#include <string>
#include <vector>

#include "aggregation/engine/block_distribution.h"
#include "common/commodity.h"
#include "common/numeric/lognormal.h"

// One quantity as drawn: the block's distribution, or the same given that the
// quantity is present.
class Exceedance {
 public:
  Exceedance(const ComponentBlock& block, bool givenPresence);

  bool Present() const { return distribution_.Present(); }
  // The probability that the quantity is present: 1 given presence.
  double Presence() const { return givenPresence_ ? 1 : distribution_.Presence(); }
  // The probability of presence as the block writes it.
  double WrittenProbability() const { return writtenProbability_; }
  // The probability of presence the curve follows: the written one, unless
  // the block's positive fractiles show the quantity present more often
  // (an aggregate's blended fractiles can).
  double ImpliedPresence() const { return distribution_.Presence(); }
  // The mean of the quantity described (given presence, the block's mean over its probability).
  double Mean() const { return mean_; }
  // The value exceeded with probability p.
  double Fractile(double p) const;
  // F95, F75, F50, F25, F05.
  FiveFractiles Fractiles() const;

 private:
  BlockDistribution distribution_;
  bool givenPresence_;
  double writtenProbability_;
  double mean_;
};

struct CurvePoint {
  double X = 0;  // quantity, in the file's units
  double P = 0;  // probability of at least X
};
// The curve from the top (X = 0, P = 1) down the step at the probability of
// presence, along the cutoff and the tail up to z = 3 of the normal score
// given presence, ordered by decreasing P; the five fractile probabilities
// are among its points. Empty for a quantity that is not present.
std::vector<CurvePoint> ExceedanceCurve(const Exceedance& quantity);

// What a file's curves stand for among the others of a picture. An
// aggregate and a file the user names stand out: heavier, in colours no play
// has, on top of the plays. The caller says which files are aggregates: the
// aggregate of a control file is one, and so is an aggregation data file
// that an aggregation wrote (reading a file gives a play).
enum class CurveRole {
  Play,
  Aggregate,  // named "(aggregate)" in the legend
  Named,      // a file the user asked to stand out
};

// What the curves of one aggregation data file are drawn from: a file read,
// or a play or an aggregation computed for a page.
struct AggFileCurves {
  std::string HostPath;
  std::string Name;  // line 3: the play or aggregation name
  char UnitsCode = '1';
  std::array<ComponentBlock, CommodityCount> Blocks{};  // indexed by Commodity
  CurveRole Role = CurveRole::Play;
};
