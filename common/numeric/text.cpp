/*
 * Cuts a name from the front: at width 10, "reports/input.dat" becomes "...put.dat".
 */
#include "common/numeric/text.h"

std::string ShownName(std::string_view name, std::size_t width) {
  constexpr std::string_view Lead = "...";
  if (name.size() <= width) return std::string(name);
  return std::string(Lead) + std::string(name.substr(name.size() - (width - Lead.size())));
}
