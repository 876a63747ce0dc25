#pragma once
// Shifted lognormal distributions: the variable is Shift + exp(Y), Y normal
// with mean Mu and standard deviation Sigma.
#include <array>
#include <cstdint>

// F100, F95, F75, F50, F25, F05, F0 in slots 0 to 6; results fill slots 1 to 5.
using FractileSet = std::array<double, 7>;
// F95 .. F05 in slots 0 to 4 (the aggregation's form).
using FiveFractiles = std::array<double, 5>;

// Exceedance probabilities of the reported fractiles F95, F75, F50, F25, F05.
extern const std::array<double, 5> FractileProbs;
// Upper-tail probabilities of the standard normal at z = -3.9 + 0.1 (k - 1),
// to four decimals; entries k = 1 to 70 (slot 0 unused).
extern const std::array<double, 71> NormalTailTable;

// Moment match of a three-parameter lognormal; its guards end the program
// through FatalError.
void LognormParam(double mean, double variance, double shift, double& mu, double& sigma);
double LognormAtGrid(int k, double sigma, double mu);
// The value exceeded with probability p by a quantity present with probability
// prob (< 1): 0 above prob, the shift at prob, below it linear in the tail
// probability between the two grid points that bracket p / prob.
double TableFractile(double mu, double sigma, double prob, double shift, double p);
// Prob is the probability that the quantity is present at all.
void LognormFractiles(double mu, double sigma, double prob, double shift, FractileSet& fractiles);
void LognormFractiles(double mu, double sigma, double prob, double shift, FiveFractiles& fractiles);
