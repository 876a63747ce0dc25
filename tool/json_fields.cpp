/*
 * Builds the JSON objects for units and commodities from the program's naming tables; ordered_json
 * keeps the keys in the order in which they are written here.
 */
#include "tool/json_fields.h"

#include <string>

nlohmann::ordered_json UnitsJson(char unitsCode) {
  const UnitsNaming& units = UnitsOf(unitsCode);
  return {{"oil", units.OilQuantity},
          {"gas", units.GasQuantity},
          {"depth", units.Depth},
          {"gas_oil_ratio", units.GasOilRatio},
          {"ngl_ratio", units.NglRatio}};
}

nlohmann::ordered_json CommodityJson(Commodity k, char unitsCode) {
  return {
      {"commodity", CommodityTable[k].Key}, {"label", CommodityTable[k].Label}, {"units", QuantityUnits(k, unitsCode)}};
}
