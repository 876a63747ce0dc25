#pragma once
// The probabilities of a commodity's count of accumulations that the play
// potential model, the sweep of the count fractiles and its replay of the
// searches share: the binomial probabilities (given K accumulations in the
// play, each is of the commodity with probability x), the probability of each
// count, and the cumulative probabilities of the count fractiles.
#include <array>
#include <cstdint>

#include "play/engine/assessment_records.h"

// BinomProb takes Stirling's form from this many trials on; the bounds of the
// sweep and of the replay rest on the same limit.
constexpr int StirlingTrials = 50;
// The largest count of accumulations a play holds (a 16-bit count).
constexpr int MaxCount = 32767;

// Cumulative probabilities of the count fractiles F95, F75, F50, F25, F05.
extern const std::array<double, 5> NumCumProbs;

// x to the power n by repeated squaring; IntPower(0, n) is 1 for n = 0, else 0.
double IntPower(double x, std::int16_t n);
// C(K, n), the number of ways to choose n of K.
double BinomCoefficient(std::int16_t k, std::int16_t n);
// The probability that a binomial count of K trials equals n: exact below
// StirlingTrials, Stirling's form (which overstates it slightly) from there on.
double BinomProb(std::int16_t k, std::int16_t n, double x);
// BinomProb(k, n, x) summed over k = kLo .. kHi.
double SumBinomProb(std::int16_t kLo, std::int16_t kHi, std::int16_t n, double x);
// The probability that the commodity's count equals n.
double ProbNumEquals(std::int16_t n, const SevenCounts& counts, double x);
