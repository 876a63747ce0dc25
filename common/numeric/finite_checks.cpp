/*
 * Tests values with std::isfinite and passes the first failure to one shared message builder that
 * never returns, so a normal return means every value was finite.
 */
#include "common/numeric/finite_checks.h"

#include <cmath>
#include <string>

#include "common/platform/end/program_end.h"

namespace {

[[noreturn]] void NotFinite(std::string_view procedure, std::string_view commodity, std::string_view name) {
  std::string message = "Non-finite ";
  message += name;
  // Without this test an empty commodity would leave "of" with nothing after it.
  if (!commodity.empty()) {
    message += " of ";
    message += commodity;
  }
  message += " in ";
  message += procedure;
  FatalError(message);
}

}  // namespace

void RequireFinite(std::string_view procedure, std::string_view commodity, std::initializer_list<Quantity> quantities) {
  for (const Quantity& quantity : quantities)
    if (!std::isfinite(quantity.value)) NotFinite(procedure, commodity, quantity.name);
}

void RequireFinite(std::string_view procedure, std::string_view commodity, std::string_view name,
                   std::span<const double> values) {
  // An empty row passes; the message does not tell which position failed.
  for (double value : values)
    if (!std::isfinite(value)) NotFinite(procedure, commodity, name);
}
