#include "tool/option_values.h"

#include <cmath>
#include <cstdio>

#include "common/numeric/conversion.h"

namespace {

std::string NumberText(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", x);
  return text;
}

}  // namespace

bool OptionValues::ReadWholeNumber(const std::string& text, std::uint64_t& number) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

void OptionValues::Number(std::string_view option, const std::optional<std::string>& text, double low, double high,
                          std::string_view unit, double& value) {
  if (!text || refusal_) return;
  double number = 0;
  if (ConvertReal(*text, number) && std::isfinite(number) && number >= low && number <= high) {
    value = number;
    return;
  }
  std::string message = std::string(option) + " needs a number";
  if (!unit.empty()) message += " of " + std::string(unit);
  message += " from " + NumberText(low) + (std::isinf(high) ? " up" : " to " + NumberText(high));
  Refuse(message);
}

void OptionValues::OutputName(std::string_view option, const std::optional<std::string>& text, bool cutAtExtension) {
  if (!text || refusal_) return;
  const std::size_t separator = text->find_last_of("/\\");
  const std::string own = separator == std::string::npos ? *text : text->substr(separator + 1);
  if (own.empty())
    Refuse(std::string(option) + " needs the name of a file");
  else if (cutAtExtension && own.find_last_of('.') == 0)
    Refuse(std::string(option) + " needs a name before its extension");
}

bool OptionValues::Refused(Streams& s, std::string_view command) const {
  if (refusal_) s.err << "zirkatool " << command << ": " << *refusal_ << '\n';
  return refusal_.has_value();
}

void OptionValues::Refuse(std::string message) {
  if (!refusal_) refusal_ = std::move(message);
}
