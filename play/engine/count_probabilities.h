#pragma once
// The probabilities of a commodity's count of accumulations that the play
// potential model and the sweep of the count fractiles share: the binomial
// probabilities (given K accumulations in the play, each is of the commodity
// with probability x) and the cumulative probabilities of the count fractiles.
#include <array>
#include <cstdint>

// Cumulative probabilities of the count fractiles F95, F75, F50, F25, F05.
extern const std::array<double, 5> NumCumProbs;

// x to the power n by repeated squaring; IntPower(0, n) is 1 for n = 0, else 0.
double IntPower(double x, std::int16_t n);
// C(K, n), the number of ways to choose n of K.
double BinomCoefficient(std::int16_t k, std::int16_t n);
// The probability that a binomial count of K trials equals n: exact below 50
// trials, Stirling's form (which overstates it slightly) from 50 on.
double BinomProb(std::int16_t k, std::int16_t n, double x);
