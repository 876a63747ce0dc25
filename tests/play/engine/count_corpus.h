#pragma once
// The seeded corpora of counts of accumulations that the count fractiles are
// checked on against the searches.
#include <algorithm>
#include <cstdint>
#include <random>

#include "play/engine/assessment_records.h"

// Seven counts that never fall: N(0) drawn from kind.firstLo .. kind.firstHi,
// each later fractile adding 0 .. kind.stepMax, none above 32767.
template <class Kind>
SevenCounts DrawCounts(const Kind& kind, std::mt19937_64& rng) {
  SevenCounts n{};
  int value = kind.firstLo + static_cast<int>(rng() % static_cast<unsigned>(kind.firstHi - kind.firstLo + 1));
  for (int i = 0; i <= 6; ++i) {
    if (i > 0) value += static_cast<int>(rng() % static_cast<unsigned>(kind.stepMax + 1));
    n[i] = static_cast<std::int16_t>(std::min(value, 32767));
  }
  return n;
}
