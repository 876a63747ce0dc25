#pragma once
// A Monte Carlo simulation of one play's own model: the model whose moments
// the assessment computes in closed form, drawn trial by trial. Every draw
// follows the distribution that one of the assessment's moment formulas takes
// for granted, so the simulated moments converge to the analytic ones while
// the simulated fractiles show the distribution that the fitted shifted
// lognormals only approximate.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/commodity.h"
#include "montecarlo/trial_blocks.h"
#include "play/engine/assessment_records.h"

// One trial. The play is simulated in every trial as if present, and whether
// it is present is drawn beside it: presence is independent of everything
// else, so the play potential given the play (the "(B)" and count samples)
// uses every trial, and the unconditional play potential is the same trial's
// potential when the play is present and 0 otherwise. A trial keeps only its
// oil and nonassociated gas accumulations: the other commodities follow from
// them (CommodityOfTrial).
struct PlayTrial {
  double oilSum = 0, gasSum = 0;            // the total size of each kind's accumulations, given the play
  std::int16_t oilCount = 0, gasCount = 0;  // their numbers (at most the largest count fractile)
  bool present = false;
};

// The number of accumulations of a commodity and their total quantity in
// one trial, given the play.
struct CommodityDraw {
  std::int32_t count = 0;
  double potential = 0;
};
CommodityDraw CommodityOfTrial(const PlayInput& play, const PlayTrial& t, Commodity k);

// The commodity whose potentials k's repeat in order, trial by trial, with
// the same accumulations: oil for associated-dissolved gas and its NGL,
// nonassociated gas for its NGL, where their ratios are positive (so that
// they are positive multiples of it); k itself otherwise.
Commodity OrderingOf(const PlayInput& play, Commodity k);

// A commodity's potential from the potential of the commodity whose order it
// repeats, computed as CommodityOfTrial computes it (so with the same bits).
double RepeatedPotential(const PlayInput& play, Commodity k, double base);

// Sources of uncertainty a simulation can switch off, to show how much of the
// variance each carries. The draws stay the same, so a trial with a source
// switched off differs from the full trial only in what that source decides.
struct SimulationSwitches {
  // Every accumulation above its cutoff at its kind's mean size above the
  // cutoff (the mean that VarMomentCutoff gives) instead of its own.
  bool FixedSizes = false;
  // This number of accumulations in every trial instead of one drawn from
  // the count fractiles.
  std::optional<std::int32_t> FixedAccumulations;
};

// Simulates the play as the commodity setup left it (sizes and cutoffs scaled
// to the subplay, the gas/oil ratio converted), in blocks of trials on jobs
// threads; trial i of the result is the same for every jobs >= 1. done is
// told as each block ends.
std::vector<PlayTrial> SimulatePlay(const PlayInput& play, std::int64_t trials, std::uint64_t seed, int jobs,
                                    const SimulationSwitches& switches = {}, const TrialsDone& done = {});

// The value of a size (or depth) fractile set that is exceeded with
// probability e, 0 <= e <= 1: the inverse of the exceedance curve that runs
// linearly through the seven fractiles (the continuous histogram whose
// exceedance probabilities and moments the assessment uses).
double SizeAtExceedance(const FractileSet& f, double e);

// The number of accumulations of the count histogram of the seven count
// fractiles N whose exceedance (the probability of a count above it, read as
// for sizes) is e, 0 <= e <= 1: e picks the interval i with its probability,
// and its place within the interval one of the integers N(i) .. N(i+1) - 1,
// each as likely (N(i) itself for a level interval).
std::int32_t CountAtExceedance(const SevenCounts& n, double e);
