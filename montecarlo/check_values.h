#pragma once
// Analytic values beside simulated ones: each with the simulation's estimate
// and 95 % interval, fractiles flagged where the analytic value lies outside
// the interval by more than a tolerance.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "montecarlo/sample_statistics.h"

// What a check simulates and how strictly it flags.
struct CheckOptions {
  std::int64_t trials = 100000;
  std::uint64_t seed = 1;
  int jobs = 1;             // threads; 0 for one per core. The results do not depend on it.
  double tolerance = 0.05;  // share of the analytic fractile by which it may lie outside the interval
};

// The fractiles of the reports, F95 .. F05, by their exceedance percent.
constexpr std::array<int, 5> ReportedPercents = {95, 75, 50, 25, 5};
using ReportedFractiles = std::array<double, 5>;  // F95 .. F05

struct CheckedValue {
  double analytic = 0;
  Estimate simulated;
  bool flagged = false;  // fractiles only
};

// One quantity that is present with a probability: the probability, mean,
// standard deviation and fractiles of the quantity.
struct CheckedPotential {
  std::int64_t sampleSize = 0;  // the simulated trials it is estimated from
  CheckedValue probability, mean, sd;
  std::array<CheckedValue, 5> fractiles;  // F95 .. F05
  std::vector<double> exceedance;         // the simulated curve: ExceedanceQuantiles of the sample
};

// True when the analytic value lies outside the interval by more than
// tolerance times its own magnitude.
bool FractileFlagged(double analytic, const Interval& simulated, double tolerance);

// How far outside the interval the analytic value lies, as a share of its
// magnitude (0 within it); none for a value of 0 outside it.
std::optional<double> OutsideShare(double analytic, const Interval& simulated);

// The analytic values of a potential beside those of its simulated sample
// (sorted here), with the simulated probability given.
struct AnalyticPotential {
  double probability = 0, mean = 0, sd = 0;
  ReportedFractiles fractiles{};
};
CheckedPotential CheckPotential(std::vector<double>& sample, const Estimate& probability,
                                const AnalyticPotential& analytic, double tolerance);

// The flagged fractiles of a potential.
int FlagsOf(const CheckedPotential& p);
