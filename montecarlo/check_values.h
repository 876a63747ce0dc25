#pragma once
// Analytic values beside simulated ones: each with the simulation's estimate
// and 95 % interval. A fractile, which comes from a fitted distribution, is
// flagged where it lies outside its interval by more than a tolerance; a
// mean, standard deviation or probability, which the analytic model gives
// exactly, is marked where it lies outside the wide (99.9 %) interval, which
// sampling error alone leaves about once in a thousand values.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "montecarlo/sample_statistics.h"

// How the simulated model of an aggregation's components depends between
// the bounds: the mixture that the degree of dependency describes (each
// trial lockstep with probability D, else independent), or a Gaussian
// copula of equal correlation D between every two components.
enum class DependenceModel { Mixture, GaussianCopula };

// What a check simulates and how strictly it flags.
struct CheckOptions {
  std::int64_t trials = 100000;
  std::uint64_t seed = 1;
  int jobs = 1;                 // threads; 0 for one per core. The results do not depend on it.
  double tolerancePercent = 5;  // per cent of the analytic fractile by which it may lie outside the interval
  DependenceModel model = DependenceModel::Mixture;
  bool curves = false;  // also the simulated unconditional exceedance curves, for pictures
  // Told as each block of trials ends, from the thread that simulated it
  // (an aggregation simulates its cases one after the other).
  std::function<void(std::int64_t trials)> trialsDone{};
};

using ReportedFractiles = std::array<double, 5>;  // F95 .. F05

// A check holds at most this many samples of potentials at once beside its
// trials (8 bytes a trial each), on as many threads.
constexpr int HeldSamples = 4;

// What an analytic value is to the simulated model: a fractile of a fitted
// distribution; a value that the model gives exactly; an upper bound of the
// simulated quantity (an aggregate's lockstep standard deviation, the sum of
// the components' ones); an interpolation without an exact counterpart in
// the simulated model (a blend's standard deviation); or the 0 of an
// estimate that the assessment skips (the number of accumulations of
// associated-dissolved gas at a gas/oil ratio of 0, whose accumulations are
// all of size 0).
enum class ValueKind { Fractile, Exact, UpperBound, Interpolated, NotEstimated };

struct CheckedValue {
  double analytic = 0;
  Estimate simulated;
  ValueKind kind = ValueKind::Exact;
  bool flagged = false;  // a fractile outside its interval by more than the tolerance
  bool marked = false;   // an exact value outside the wide interval, or an upper bound below it
};

// One quantity that is present with a probability: the probability, mean,
// standard deviation and fractiles of the quantity.
struct CheckedPotential {
  std::int64_t sampleSize = 0;  // the simulated trials it is estimated from
  CheckedValue probability, mean, sd;
  std::array<CheckedValue, 5> fractiles;  // F95 .. F05
  std::vector<double> exceedance;         // the simulated curve (ExceedanceQuantiles), when asked for
};

// True when the analytic value lies outside the interval by more than
// tolerance times its own magnitude.
bool FractileFlagged(double analytic, const Interval& simulated, double tolerance);

// How far outside the interval the analytic value lies, as a share of its
// magnitude (0 within it); none for a value of 0 outside it.
std::optional<double> OutsideShare(double analytic, const Interval& simulated);

// True when a value of the kind lies where sampling error does not explain
// it: an exact one outside the wide interval, an upper bound below it (a
// margin of 1e-9 of the magnitudes allows for the rounding of the analytic
// computation); never a fractile or an interpolated value.
bool ValueMarked(double analytic, const Interval& wide, ValueKind kind);

// A mean, standard deviation or probability of the kind beside its estimate,
// and a fractile beside its estimate.
CheckedValue CheckValue(double analytic, const Estimate& simulated, ValueKind kind);
CheckedValue CheckFractile(double analytic, const Estimate& simulated, double tolerance);

// The analytic values of a potential and what each of the probability, mean
// and standard deviation is to the simulated model.
struct AnalyticPotential {
  double probability = 0, mean = 0, sd = 0;
  ReportedFractiles fractiles{};
  ValueKind probabilityKind = ValueKind::Exact, meanKind = ValueKind::Exact, sdKind = ValueKind::Exact;
};

// The probability, mean and standard deviation of a potential from its
// sample's moments and size and its simulated probability.
CheckedPotential CheckMoments(const SampleMoments& moments, std::int64_t sampleSize, const Estimate& probability,
                              const AnalyticPotential& analytic);

// The fractiles (and with curve the exceedance curve) of a potential from
// its sample, whose NeededRanks(curve) are in place.
void CheckFractiles(const std::vector<double>& ranked, const AnalyticPotential& analytic, double tolerance, bool curve,
                    CheckedPotential& c);

// The whole potential from its sample, whose order it uses for the moments
// and then changes: the needed ranks are selected in place.
CheckedPotential CheckPotential(std::vector<double>& sample, const Estimate& probability,
                                const AnalyticPotential& analytic, double tolerance, bool curve);

// The flagged fractiles of a potential, and its marked values.
int FlagsOf(const CheckedPotential& p);
int MarksOf(const CheckedPotential& p);
