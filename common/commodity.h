#pragma once
// The seven commodities that an assessment estimates and an aggregation adds up.
#include <array>
#include <string_view>

// In the order of computation and reporting.
enum Commodity { Oil = 0, NaGas = 1, AdGas = 2, TotalGas = 3, NglNa = 4, NglAd = 5, TotalNgl = 6 };
constexpr int CommodityCount = 7;
// Their names in the messages of the model.
constexpr std::array<std::string_view, CommodityCount> CommodityNames = {"Oil",   "NaGas", "AdGas",   "TotalGas",
                                                                         "NglNa", "NglAd", "TotalNgl"};

// Nonassociated, associated-dissolved and total gas are in the gas unit; oil
// and the NGL in the oil unit.
constexpr bool IsGas(int commodity) { return commodity == NaGas || commodity == AdGas || commodity == TotalGas; }

// The order of the commodity blocks in an aggregation data file: total NGL
// comes before its two parts.
constexpr std::array<Commodity, CommodityCount> AggFileBlockOrder = {Oil,      NaGas, AdGas, TotalGas,
                                                                     TotalNgl, NglNa, NglAd};
