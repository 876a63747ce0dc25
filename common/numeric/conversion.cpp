#include "common/numeric/conversion.h"

#include <cctype>
#include <charconv>
#include <system_error>

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Skips the leading blanks and an optional sign; tells whether the sign was '-'.
std::string_view SkipBlanksAndSign(std::string_view text, bool& negative) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return text;
}

// Counts the digits at position i onwards and moves i past them.
std::size_t SkipDigits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i - start;
}

// Digits with at most one decimal point (at least one digit), then optionally
// E or e, an optional sign and digits; nothing after.
bool IsUnsignedReal(std::string_view text) {
  std::size_t i = 0;
  std::size_t digits = SkipDigits(text, i);
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += SkipDigits(text, i);
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (SkipDigits(text, i) == 0) return false;
  }
  return i == text.size();
}

bool IsUnsignedWhole(std::string_view text) {
  std::size_t i = 0;
  return SkipDigits(text, i) > 0 && i == text.size();
}

}  // namespace

void TrimBlanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
}

std::string Trimmed(std::string text) {
  TrimBlanks(text);
  return text;
}

bool ConvertReal(std::string_view text, double& value) {
  bool negative = false;
  const std::string_view number = SkipBlanksAndSign(text, negative);
  if (!IsUnsignedReal(number)) return false;
  double magnitude = 0;
  // Rounds to the nearest double; a magnitude no double can hold is out of range.
  const auto result = std::from_chars(number.data(), number.data() + number.size(), magnitude);
  if (result.ec != std::errc()) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}

bool ConvertInt(std::string_view text, std::int16_t& value) {
  bool negative = false;
  const std::string_view number = SkipBlanksAndSign(text, negative);
  if (!IsUnsignedWhole(number)) return false;
  long magnitude = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), magnitude);
  if (result.ec != std::errc()) return false;
  const long whole = negative ? -magnitude : magnitude;
  if (whole < INT16_MIN || whole > INT16_MAX) return false;
  value = static_cast<std::int16_t>(whole);
  return true;
}
