#pragma once
// Means, variances and exceedance probabilities of the geologic variables,
// read from their seven fractiles. A fractile set is read either as a
// continuous histogram (sizes, depths: each of the six intervals carries its
// probability spread evenly over it) or as a count histogram (numbers of
// accumulations: spread evenly over the integers N(i) .. N(i+1) - 1).
// Every guard ends the program through FatalError.
#include <array>

#include "common/numeric/lognormal.h"
#include "play/engine/assessment_records.h"

// The probabilities of the six intervals between neighbouring fractiles.
extern const std::array<double, 6> IntervalProbs;
// The probability of exceeding each of the seven fractiles.
extern const std::array<double, 7> ExceedProbs;

bool IsProbability(double x);
bool IsPercent(double x);

// secondMoment - mean * mean. The formulas make this non-negative; rounding
// alone can leave it a few units in the last place below zero, and a negative
// value no larger in magnitude than 1e-12 times the second moment is taken as 0.
double MomentVariance(double secondMoment, double mean);

void VarMoments(const FractileSet& f, double& mean, double& variance, double& sd);
double Pcutoff(const FractileSet& f, double cutoff);
double SumInts(std::int16_t a, std::int16_t b);
double SumSquares(std::int16_t a, std::int16_t b);
void CondNumAccumMoments(const SevenCounts& n, double& mean, double& vm, double& sd);
void HCaccumMoments(double meanN, double varN, double p, double& mean, double& vm, double& sd);
void AccumParam(double meanN, double varN, double p, double scale, double& mean, double& vn, double& sd);
void GasAccumSizeMoments(double pa, double pb, double meanB, double varB, double meanA, double varA, double& mean,
                         double& varY, double& sd);
// The variance of the same mixture in its two parts: within, the two sizes'
// own variances weighted, and between, from their two means differing. The
// two add up to GasAccumSizeMoments's VarY.
void MixtureVarianceParts(double pa, double pb, double meanB, double varB, double meanA, double varA, double& within,
                          double& between);
