#pragma once
// The seven commodities that an assessment estimates and an aggregation adds
// up, and the one table of what every program, report, file and picture
// calls them and of the units their quantities are in.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// In the order of computation and reporting.
enum Commodity { Oil = 0, NaGas = 1, AdGas = 2, TotalGas = 3, NglNa = 4, NglAd = 5, TotalNgl = 6 };
constexpr int CommodityCount = 7;

// Each spelling of a commodity, by where it stands. zirkatool's outputs use
// two of them: Key for scripts, Label for readers.
struct CommodityNaming {
  std::string_view Name;             // the model's messages: "NaGas"
  std::string_view Announced;        // the assessment's progress line: "NONASSOCIATED GAS"
  std::string_view PlayReportTitle;  // the play report's estimated resources: "     NONASSOCIATED GAS"
  std::string_view AggReportTitle;   // the aggregation report's estimated resources: "    Non-Associated Gas"
  std::string_view ShortLabel;       // the aggregation report's rows (10 characters)
  std::string_view
      Key;  // for scripts: the CSV cells, JSON values and keys, --commodity and the pictures' data: "nagas"
  std::string_view Label;  // for readers: the pages, pictures and text tables: "Nonassociated gas"
  bool Gas;                // in the gas unit; oil and the NGL are in the oil unit
};

constexpr std::array<CommodityNaming, CommodityCount> CommodityTable = {{
    {"Oil", "OIL", "             OIL", "           Oil", "Oil       ", "oil", "Oil", false},
    {"NaGas", "NONASSOCIATED GAS", "     NONASSOCIATED GAS", "    Non-Associated Gas", "NA-Gas    ", "nagas",
     "Nonassociated gas", true},
    {"AdGas", "ASSOCIATED-DISSOLVED GAS", " ASSOCIATED-DISSOLVED GAS", " Associated-Dissolved Gas", "AD-Gas    ",
     "adgas", "Associated-dissolved gas", true},
    {"TotalGas", "TOTAL GAS", "          TOTAL GAS", "       Total Gas", "Gas       ", "totalgas", "Total gas", true},
    {"NglNa", "NGL for NONASSOCIATED GAS", " NGL for NONASSOCIATED GAS", " Non-Associated Gas NGL", "NA-Gas-NGL",
     "nglna", "NGL from nonassociated gas", false},
    {"NglAd", "NGL for ASSOCIATED-DISSOLVED GAS", "  NGL for ASSOC-DISS GAS", " Assoc-Dissolved Gas NGL", "AD-Gas-NGL",
     "nglad", "NGL from associated-dissolved gas", false},
    {"TotalNgl", "TOTAL NGL", "         TOTAL NGL", "       Total NGL", "NGL       ", "totalngl", "Total NGL", false},
}};

// Their names in the messages of the model.
constexpr std::array<std::string_view, CommodityCount> CommodityNames = [] {
  std::array<std::string_view, CommodityCount> names{};
  for (int k = 0; k < CommodityCount; ++k) names[k] = CommodityTable[k].Name;
  return names;
}();

namespace commodity_detail {
// A spelling reduced to what tells it apart: letters lower-cased, blanks,
// hyphens, underscores and dots dropped ("NA-Gas-NGL" is "nagasngl").
constexpr bool SameSpelling(std::string_view a, std::string_view b) {
  auto next = [](std::string_view s, std::size_t& i) -> char {
    while (i < s.size() && (s[i] == ' ' || s[i] == '-' || s[i] == '_' || s[i] == '.')) ++i;
    if (i == s.size()) return '\0';
    const char c = s[i++];
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  std::size_t i = 0, j = 0;
  for (;;) {
    const char x = next(a, i), y = next(b, j);
    if (x != y) return false;
    if (x == '\0') return true;
  }
}
}  // namespace commodity_detail

// The commodity that a name given in an option or a table means: any of its
// spellings above, in any case, with or without blanks, hyphens or
// underscores ("nagas", "NA-Gas", "Nonassociated gas"; "gas" is total gas,
// as the aggregation report's rows call it, and "ngl" total NGL). -1 for a
// name that is none of them.
constexpr int CommodityOfName(std::string_view name) {
  bool letters = false;
  for (char c : name) letters = letters || (c != ' ' && c != '-' && c != '_' && c != '.');
  if (!letters) return -1;
  for (int k = 0; k < CommodityCount; ++k) {
    const CommodityNaming& n = CommodityTable[k];
    for (std::string_view spelling :
         {n.Name, n.Announced, n.PlayReportTitle, n.AggReportTitle, n.ShortLabel, n.Key, n.Label})
      if (commodity_detail::SameSpelling(name, spelling)) return k;
  }
  return -1;
}

// Nonassociated, associated-dissolved and total gas are in the gas unit; oil
// and the NGL in the oil unit.
constexpr bool IsGas(int commodity) { return CommodityTable[commodity].Gas; }

// The order of the commodity blocks in an aggregation data file: total NGL
// comes before its two parts.
constexpr std::array<Commodity, CommodityCount> AggFileBlockOrder = {Oil,      NaGas, AdGas, TotalGas,
                                                                     TotalNgl, NglNa, NglAd};

// The units of one units code: '1' English, '2' metric with oil by weight,
// '3' metric with oil by volume.
struct UnitsNaming {
  std::string_view OilUnit, GasUnit;          // "BBL", "CF"
  std::string_view OilQuantity, GasQuantity;  // the quantities of the files, tables and screens: "10^6 BBL", "10^9 CF"
  std::string_view OilResource,
      GasResource;               // the aggregation report's resources, 0.001 of those: "10^9 BBL", "10^12 CF"
  std::string_view Depth;        // reservoir depths: "10^3 Ft"
  std::string_view GasOilRatio;  // "CF/BBL"
  std::string_view NglRatio;     // NGL to gas: "BBL/10^6 CF"
};

constexpr std::array<UnitsNaming, 3> UnitsTable = {{
    {"BBL", "CF", "10^6 BBL", "10^9 CF", "10^9 BBL", "10^12 CF", "10^3 Ft", "CF/BBL", "BBL/10^6 CF"},
    {"ton", "Sm^3", "10^6 ton", "10^9 Sm^3", "10^9 ton", "10^12 Sm^3", "10^3 m", "Sm^3/ton", "ton/10^6 Sm^3"},
    {"Sm^3", "Sm^3", "10^6 Sm^3", "10^9 Sm^3", "10^9 Sm^3", "10^12 Sm^3", "10^3 m", "Sm^3/Sm^3", "Sm^3/10^6 Sm^3"},
}};

// The units of a units code; a code other than '2' and '3' reads as '1'.
constexpr const UnitsNaming& UnitsOf(char unitsCode) {
  return UnitsTable[unitsCode == '2' ? 1 : unitsCode == '3' ? 2 : 0];
}
// The unit of a commodity's quantities: "10^6 BBL", "10^9 CF" and so on.
constexpr std::string_view QuantityUnits(int commodity, char unitsCode) {
  return IsGas(commodity) ? UnitsOf(unitsCode).GasQuantity : UnitsOf(unitsCode).OilQuantity;
}
// A commodity's label with the unit of its quantities: "Oil (10^6 BBL)".
inline std::string CommodityWithUnits(int commodity, char unitsCode) {
  return std::string(CommodityTable[static_cast<std::size_t>(commodity)].Label) + " (" +
         std::string(QuantityUnits(commodity, unitsCode)) + ")";
}
// The unit of a commodity's resources in the aggregation report: "10^9 BBL", "10^12 CF" and so on.
constexpr std::string_view ResourceUnits(int commodity, char unitsCode) {
  return IsGas(commodity) ? UnitsOf(unitsCode).GasResource : UnitsOf(unitsCode).OilResource;
}
