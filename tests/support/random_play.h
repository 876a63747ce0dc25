#pragma once
// Random play data files that pass every input check, from a seeded engine.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// A number as a user types it: four significant digits.
inline std::string TypedNumber(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", x);
  return text;
}

// The 46 lines of a random play data file that passes every input check:
// play attribute probabilities of 1 now and then, otherwise from 0.2 to 1;
// rising size fractiles that grow by 1.2 to 4 times per step from 0.05 to 20;
// 1 to 5 accumulations at F100, rising by 1.1 to 1.8 times per step; NGL
// ratios of 0 now and then; a subplay share; cutoffs of 0.5 to 20 times the
// smallest size (never 0: an aggregate's minimum is the smallest positive
// component minimum, which lies above the mean of some mixtures of plays
// with and without a cutoff).
inline std::vector<std::string> RandomPlayLines(std::mt19937_64& engine) {
  std::uniform_real_distribution<double> uniform(0, 1);
  auto logUniform = [&](double low, double high) { return low * std::pow(high / low, uniform(engine)); };
  auto percent = [&](double low) { return std::round((low + (1 - low) * uniform(engine)) * 100) / 100; };
  std::vector<std::string> lines = {"ZIRKA90.10", "1", "Sweep", "Random play", "1 Sep 1991", "Random basin", "7"};
  for (int i = 0; i < 5; ++i) lines.push_back(TypedNumber(uniform(engine) < 0.3 ? 1.0 : percent(0.2)));
  const double gas = uniform(engine);
  lines.push_back(TypedNumber(gas < 0.15 ? 0 : gas > 0.85 ? 1 : percent(0)));
  double smallest[2] = {};  // oil, gas
  for (double& f100 : smallest) {
    f100 = logUniform(0.05, 20);
    double size = f100;
    for (int i = 0; i < 7; ++i, size *= logUniform(1.2, 4)) lines.push_back(TypedNumber(size));
  }
  for (int depths = 0; depths < 2; ++depths) {
    const double f100 = logUniform(0.5, 5), f50 = f100 * logUniform(1.1, 2), f0 = f50 * logUniform(1.1, 2);
    for (double depth : {f100, f50, f0}) lines.push_back(TypedNumber(depth));
  }
  int count = 1 + static_cast<int>(uniform(engine) * 5);
  for (int i = 0; i < 7; ++i) {
    lines.push_back(std::to_string(count));
    count = std::max(count + 1, static_cast<int>(std::round(count * logUniform(1.1, 1.8))));
  }
  lines.push_back(TypedNumber(logUniform(300, 3000)));
  for (int ngl = 0; ngl < 2; ++ngl) lines.push_back(TypedNumber(uniform(engine) < 0.2 ? 0 : logUniform(1, 60)));
  lines.push_back(TypedNumber(uniform(engine) < 0.7 ? 100 : std::round(10 + 90 * uniform(engine))));
  for (double size : smallest) lines.push_back(TypedNumber(size * logUniform(0.5, 20)));
  return lines;
}
