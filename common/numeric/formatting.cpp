#include "common/numeric/formatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/constants.h"

namespace {

// The reduced-precision real keeps 40 mantissa bits and nothing smaller than 2^-128.
constexpr int ReducedMantissaBits = 40;
const double SmallestReduced = std::ldexp(1.0, -128);

// Significant digits and decimals of the number text behind FixedTrunc and FixedRound.
constexpr int FixedTextDigits = 11;

// A decimal value, exact or rounded: 0.digits x 10^point. The digits have no
// leading or trailing zeros and are empty for zero.
struct DecimalDigits {
  bool negative = false;
  std::string digits;
  int point = 0;
};

void DropTrailingZeros(DecimalDigits& value) {
  const std::size_t last = value.digits.find_last_not_of('0');
  value.digits.resize(last == std::string::npos ? 0 : last + 1);
  if (value.digits.empty()) value.point = 0;
}

DecimalDigits ExactDigits(double x) {
  DecimalDigits value;
  value.negative = x < 0;
  if (x == 0) return value;
  // A double's exact decimal expansion has at most 767 significant digits, so
  // this many digits are the exact value, not a rounding of it.
  char buffer[800];
  std::snprintf(buffer, sizeof buffer, "%.770e", std::fabs(x));
  const std::string text(buffer);
  const std::size_t e = text.find('e');
  value.digits = text.substr(0, 1) + text.substr(2, e - 2);
  value.point = std::stoi(text.substr(e + 1)) + 1;
  DropTrailingZeros(value);
  return value;
}

// Keeps the first n digits (n may be 0 or negative), rounding half up at the
// first dropped digit.
void RoundToDigits(DecimalDigits& value, int n) {
  if (static_cast<int>(value.digits.size()) <= n) return;
  if (n < 0) {
    value.digits.clear();
    value.point = 0;
    return;
  }
  const bool up = value.digits[n] >= '5';
  value.digits.resize(n);
  if (up) {
    int i = n - 1;
    while (i >= 0 && value.digits[i] == '9') value.digits[i--] = '0';
    if (i >= 0) {
      ++value.digits[i];
    } else {
      value.digits.insert(0, "1");
      ++value.point;
    }
  }
  DropTrailingZeros(value);
}

// Where a value is rounded: after min(point + decimals, significant)
// significant digits, the point being that of the exact value.
struct RoundingPlace {
  int decimals;
  int significant;
  int DigitsKept(int point) const { return std::min(point + decimals, significant); }
};

// Larger than any digit count a double can need (its point lies within -330 and 310).
constexpr int Unlimited = 100000;

// Rounds the exact decimal value of x half up at `place`.
using HalfUpRounding = DecimalDigits (*)(double x, RoundingPlace place);

// The reference way: the full exact expansion, hundreds of digits for most doubles.
DecimalDigits HalfUpByFullExpansion(double x, RoundingPlace place) {
  DecimalDigits value = ExactDigits(x);
  RoundToDigits(value, place.DigitsKept(value.point));
  return value;
}

// |x| correctly rounded to `precision` significant digits (either way at a tie).
DecimalDigits NearestDigits(double x, int precision) {
  char buffer[512];
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, precision - 1);
  char* e = std::find(buffer, end.ptr, 'e');
  DecimalDigits value;
  value.negative = x < 0;
  value.digits.reserve(precision);
  value.digits += buffer[0];
  if (precision > 1) value.digits.append(buffer + 2, e);
  int exponent = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end.ptr, exponent);
  value.point = exponent + 1;
  DropTrailingZeros(value);
  return value;
}

// 10^0 to 10^22 are doubles; no other power of ten is.
constexpr int LargestExactPowerOfTen = 22;

// Digits beyond the rounding place in a conversion, the digits of the first
// conversion, and the most a conversion may give before the full expansion is
// used instead.
constexpr int TailDigits = 8;
constexpr int FirstPrecision = 24;
constexpr int MostPrecision = 500;

// The fast way. A few more digits than kept, correctly rounded, lie within half
// a unit of their last digit from x; unless they are exactly halfway between
// two kept values, x lies on the same side of every halfway point as they do,
// so rounding them half up gives what rounding x does. Halfway digits are
// settled by the full expansion.
DecimalDigits HalfUp(double x, RoundingPlace place) {
  if (x == 0) return {};
  DecimalDigits value = NearestDigits(x, FirstPrecision);
  // Nearest digits that read as a power of ten may have carried into a new
  // leading digit, so that x has one integer digit fewer. Near 10^0 to 10^22
  // the doubles lie much farther apart than half a unit of the 24th digit, so
  // x is that power itself; near any other power the full expansion decides.
  const bool powerOfTen = value.digits == "1";
  if (powerOfTen && (value.point < 1 || value.point > LargestExactPowerOfTen + 1))
    return HalfUpByFullExpansion(x, place);
  const int kept = place.DigitsKept(value.point);
  if (kept < 0) return {x < 0, "", 0};
  if (kept + TailDigits > FirstPrecision) {
    if (kept + TailDigits > MostPrecision) return HalfUpByFullExpansion(x, place);
    // x does not reach the next power of ten by half a unit of the first
    // conversion, so more digits keep the point.
    value = NearestDigits(x, kept + TailDigits);
  }
  const bool halfway = static_cast<int>(value.digits.size()) == kept + 1 && value.digits.back() == '5';
  if (halfway) return HalfUpByFullExpansion(x, place);
  RoundToDigits(value, kept);
  return value;
}

// The digit of the place 10^place.
char DigitAt(const DecimalDigits& value, int place) {
  const int i = value.point - 1 - place;
  return i >= 0 && i < static_cast<int>(value.digits.size()) ? value.digits[i] : '0';
}

// Plain decimal notation with exactly `decimals` decimals ('-' before negatives).
std::string PlainText(const DecimalDigits& value, int decimals) {
  std::string text = value.negative ? "-" : "";
  for (int place = std::max(value.point - 1, 0); place >= 0; --place) text += DigitAt(value, place);
  if (decimals > 0) {
    text += '.';
    for (int place = -1; place >= -decimals; --place) text += DigitAt(value, place);
  }
  return text;
}

std::string Blanks(int n) { return std::string(std::max(n, 0), ' '); }

std::string RightAligned(const std::string& text, int w) { return Blanks(w - static_cast<int>(text.size())) + text; }

// Infinities and NaNs have no digits; they are shown by name in the field.
std::string NonFiniteText(double x) {
  if (std::isnan(x)) return "NAN";
  return x < 0 ? "-INF" : "INF";
}

// The number text of the fixed-width formatters: 11 decimals, at most 11
// significant digits, at least one digit before the point.
std::string FixedNumberText(double x, HalfUpRounding halfUp) {
  return PlainText(halfUp(x, {FixedTextDigits, FixedTextDigits}), FixedTextDigits);
}

int IntegerLength(const std::string& text) {
  const std::size_t point = text.find('.');
  return static_cast<int>(point == std::string::npos ? text.size() : point);
}

bool ReadsAsZero(const std::string& text) { return text.find_first_of("123456789") == std::string::npos; }

// A nonzero value whose kept characters read as zero: "<." then zeros and a 1.
std::string LessThanText(int d) { return "<." + std::string(std::max(d - 3, 0), '0') + "1"; }

std::string FixedField(double x, int w, int d, const std::string& kept) {
  if (ReadsAsZero(kept) && x != 0) return Blanks(w - d) + LessThanText(d);
  return Blanks(w - d) + kept;
}

// Adds one to the last digit of a number text, carrying across the point; a
// carry out of the first digit adds a digit in front (after a sign).
void RaiseLastDigit(std::string& text) {
  int i = static_cast<int>(text.size()) - 1;
  for (;; --i) {
    if (i < 0 || text[i] == '-') {
      text.insert(i + 1, "1");
      return;
    }
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return;
    }
    text[i] = '0';
  }
}

std::string FixedTruncWith(HalfUpRounding halfUp, double x, int w, int d) {
  x = ReducedReal(x);
  if (!std::isfinite(x)) return RightAligned(NonFiniteText(x), w);
  const std::string text = FixedNumberText(x, halfUp);
  const int integerLength = IntegerLength(text);
  d = std::max(d, integerLength);
  w = std::max(w, integerLength);
  return FixedField(x, w, d, text.substr(0, d));
}

std::string FixedRoundWith(HalfUpRounding halfUp, double x, int w, int d) {
  x = ReducedReal(x);
  if (!std::isfinite(x)) return RightAligned(NonFiniteText(x), w);
  const std::string text = FixedNumberText(x, halfUp);
  d = std::max(d, IntegerLength(text));
  std::string kept = text.substr(0, d);
  std::size_t firstDropped = d;
  if (firstDropped < text.size() && text[firstDropped] == '.') ++firstDropped;
  if (firstDropped < text.size() && text[firstDropped] >= '5') RaiseLastDigit(kept);
  // A carry may have added an integer digit, which then takes a decimal's place.
  const int integerLength = IntegerLength(kept);
  d = std::max(d, integerLength);
  w = std::max(w, integerLength);
  return FixedField(x, w, d, kept.substr(0, d));
}

std::string DecimalTextWith(HalfUpRounding halfUp, double x, int w, int d) {
  if (!std::isfinite(x)) return RightAligned(NonFiniteText(x), w);
  return RightAligned(PlainText(halfUp(x, {d, Unlimited}), d), w);
}

std::string ExponentTextWith(HalfUpRounding halfUp, double x, int digits) {
  const int width = digits + 8;  // sign, point, 'E', exponent sign, four exponent digits
  if (!std::isfinite(x)) return RightAligned(NonFiniteText(x), width);
  const DecimalDigits value = halfUp(x, {Unlimited, digits});
  const int exponent = value.digits.empty() ? 0 : value.point - 1;
  std::string text = value.negative ? "-" : " ";
  text += DigitAt(value, exponent);
  text += '.';
  for (int place = exponent - 1; place > exponent - digits; --place) text += DigitAt(value, place);
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return text + exponentText;
}

}  // namespace

std::string FixedTrunc(double x, int w, int d) { return FixedTruncWith(HalfUp, x, w, d); }
std::string FixedRound(double x, int w, int d) { return FixedRoundWith(HalfUp, x, w, d); }
std::string DecimalText(double x, int w, int d) { return DecimalTextWith(HalfUp, x, w, d); }
std::string ExponentText(double x, int digits) { return ExponentTextWith(HalfUp, x, digits); }

std::string FixedTruncByFullExpansion(double x, int w, int d) { return FixedTruncWith(HalfUpByFullExpansion, x, w, d); }
std::string FixedRoundByFullExpansion(double x, int w, int d) { return FixedRoundWith(HalfUpByFullExpansion, x, w, d); }
std::string DecimalTextByFullExpansion(double x, int w, int d) {
  return DecimalTextWith(HalfUpByFullExpansion, x, w, d);
}
std::string ExponentTextByFullExpansion(double x, int digits) {
  return ExponentTextWith(HalfUpByFullExpansion, x, digits);
}

double ReducedReal(double x) {
  if (x == 0) return 0.0;
  if (!std::isfinite(x)) return x;
  int exponent = 0;
  const double mantissa = std::frexp(x, &exponent);
  // nearbyint rounds to nearest with ties to even.
  const double reduced =
      std::ldexp(std::nearbyint(std::ldexp(mantissa, ReducedMantissaBits)), exponent - ReducedMantissaBits);
  if (std::fabs(reduced) < SmallestReduced) return 0.0;
  // Only a double at the very top of its range can round beyond it; it stays as it is.
  if (std::isinf(reduced)) return x;
  return reduced;
}

int MaxInt(int a, int b) { return a > b ? a : b; }

double MinReal(double a, double b) {
  a = ReducedReal(a);
  b = ReducedReal(b);
  return a < b ? a : b;
}

double MaxReal(double a, double b) {
  a = ReducedReal(a);
  b = ReducedReal(b);
  return a > b ? a : b;
}

std::string IntegerText(long n, int w) { return RightAligned(std::to_string(n), w); }

std::string TimeText(const ClockReading& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%02d:%02d", now.hour, now.minute, now.second);
  return text;
}

std::string DateText(const ClockReading& now) {
  // The clock gives months 1 to 12; entry 0 stands for anything else.
  const int month = now.month >= 1 && now.month <= 12 ? now.month : 0;
  char text[24];
  std::snprintf(text, sizeof text, "%2d-%s-%4d", now.day, MonthNames[month].data(), now.year);
  return text;
}
