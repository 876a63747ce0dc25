#pragma once
// The play potential of one commodity: from the size of its accumulations above
// the cutoff and its number of accumulations to the moments of its play
// potential, and the binomial treatment of the commodity's count of
// accumulations (given K accumulations in the play, each is of the commodity
// with probability x). Every guard ends the program through FatalError.
#include <array>
#include <cstdint>
#include <vector>

#include "common/numeric/lognormal.h"
#include "play/engine/assessment_records.h"
#include "play/engine/count_probabilities.h"
#include "play/engine/progress.h"

// Moments of the size above the cutoff; a cutoff below F100 is raised to F100.
// At a cutoff of F100 with F100 = F95 they are the whole histogram's (VarMoments).
void VarMomentCutoff(const FractileSet& f, double& cutoff, double pcutoffValue, double& mean, double& variance,
                     double& sd);
void CondBAccumParam(double m, double v, double p, double& mean, double& vz, double& sd);
void CondPlayParam(double m, double v, double nm, double nv, double& mean, double& vu, double& sd);
void CondBPlayMoments(double m, double v, double p3, double& mean, double& vv, double& sd);
void UncondPlayMoments(double m, double v, double p, double& mean, double& vw, double& sd);

// The cumulative probabilities ProbNumEquals(0), + ProbNumEquals(1), ... as far
// as the searches of one call of StepwiseNumFractiles have needed them, so that
// each value is computed once while every search sums exactly as on its own.
struct CountCumulation {
  const SevenCounts* counts = nullptr;
  double x = 0;
  std::vector<double> sums;  // sums[n] = probability of a count of at most n
};

// The smallest count whose cumulative probability reaches the threshold. Each
// step raises the shared counter and shows it on the progress sink.
std::int16_t NumFractileSearch(CountCumulation& cumulation, double threshold, int& counter,
                               AssessmentProgress& progress);
// The five searches, one step at a time, each step shown: the count fractiles
// F95 .. F05 unscaled into slots 1 to 5. They define the count fractiles;
// FindNumFractiles gives their results at a small part of their cost.
void StepwiseNumFractiles(const SevenCounts& counts, double x, SevenCounts& out, AssessmentProgress& progress);
// The count fractiles found so far in one assessment, by counts and
// probability: commodities that share both (associated-dissolved gas and its
// NGL have oil's probability) find them once.
struct CountFractileMemo {
  struct Entry {
    SevenCounts counts;
    double x;
    SevenCounts fractiles;  // F95 .. F05 in slots 1 to 5, unscaled
  };
  std::vector<Entry> entries;
};

// Count fractiles F95 .. F05 into slots 1 to 5 (all seven slots when x = 1),
// those of the searches, found by FindNumFractiles (or taken from the memo,
// where an earlier commodity found them) for 0 < x < 1 and by the searches
// for any other x. The progress sink sees only the counter the searches end
// on, or every step of the searches where they run.
void NumAccumFractiles(const SevenCounts& counts, double x, double scale, SevenCounts& out,
                       AssessmentProgress& progress, CountFractileMemo& memo);

double SumPowers(double x, std::int16_t a, std::int16_t b);
// The probability of at least one accumulation of the commodity.
double ProbAtLeastOne(const SevenCounts& counts, double x);
