#pragma once
// The pieces the JSON outputs share, so that each says a thing one way:
// fractiles labelled by their keys, the units of a units code, a commodity's
// key and label.
#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "common/commodity.h"

// The keys of a row of seven fractiles, F100 (smallest) to F0 (largest).
constexpr std::array<std::string_view, 7> SevenFractileKeys = {"f100", "f95", "f75", "f50", "f25", "f05", "f0"};
// The keys of the five fractiles that results hold, F95 to F05.
constexpr std::array<std::string_view, 5> FiveFractileKeys = {"f95", "f75", "f50", "f25", "f05"};

// The keys of a block's moments, the first four of its lines.
constexpr std::array<std::string_view, 4> BlockMomentKeys = {"mean", "sd", "probability", "cutoff"};
// The key of the value on line i (from 0) of a block's nine: a moment, then a fractile.
constexpr std::string_view BlockLineKey(std::size_t i) {
  return i < BlockMomentKeys.size() ? BlockMomentKeys[i] : FiveFractileKeys[i - BlockMomentKeys.size()];
}

// A row of seven fractiles as {"f100": ..., "f0": ...}.
template <class Value>
nlohmann::ordered_json SevenFractilesJson(const std::array<Value, 7>& row) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < row.size(); ++i) j[std::string(SevenFractileKeys[i])] = row[i];
  return j;
}
// Five fractiles F95 to F05 from the first, as {"f95": ..., "f05": ...}.
template <class Value>
nlohmann::ordered_json FiveFractilesJson(const Value* f95) {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < FiveFractileKeys.size(); ++i) j[std::string(FiveFractileKeys[i])] = f95[i];
  return j;
}

// The units of a units code as the files and reports state them:
// {"oil": "10^6 BBL", "gas": "10^9 CF", "depth": "10^3 Ft", "gas_oil_ratio":
// "CF/BBL", "ngl_ratio": "BBL/10^6 CF"}.
nlohmann::ordered_json UnitsJson(char unitsCode);

// {"commodity": key, "label": label, "units": the unit of its quantities}.
nlohmann::ordered_json CommodityJson(Commodity k, char unitsCode);
