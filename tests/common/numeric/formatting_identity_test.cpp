// The number formatters round from a short correctly rounded conversion and
// fall back to the full exact expansion only at halfway digits. These tests
// hold them to the full expansion, character for character, on a seeded
// corpus: random bit patterns, report-sized values, values at and beside every
// halfway point of the places the formatters round at, exact halfway doubles,
// powers of ten, subnormals, the ends of the double and reduced-real ranges,
// their reduced-precision neighbours and their negatives.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/numeric/formatting.h"

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();

// One reduced-precision unit at x's magnitude (a 40-bit mantissa).
double ReducedUnit(double x) {
  int exponent = 0;
  std::frexp(x, &exponent);
  return std::ldexp(1.0, exponent - 40);
}

void AddWithNegative(std::vector<double>& values, double x) {
  if (!std::isfinite(x)) return;
  values.push_back(x);
  values.push_back(-x);
}

// x and its reduced real, each with its negative.
void AddWithReduced(std::vector<double>& values, double x) {
  AddWithNegative(values, x);
  AddWithNegative(values, ReducedReal(x));
}

// x, the doubles next to it, its reduced real and that real's neighbours, each
// with its negative.
void AddWithNeighbours(std::vector<double>& values, double x) {
  if (!std::isfinite(x)) return;
  const double reduced = ReducedReal(x);
  for (double v : {x, std::nextafter(x, Infinity), std::nextafter(x, -Infinity), reduced,
                   reduced + ReducedUnit(reduced), reduced - ReducedUnit(reduced)})
    AddWithNegative(values, v);
}

// The double nearest to (k + 1/2) x 10^place, k a random integer of `digits` digits.
double NearHalfway(std::mt19937_64& random, int digits, int place) {
  std::string text(1, static_cast<char>('1' + random() % 9));
  for (int i = 1; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
  text += "5e" + std::to_string(place - 1);
  return std::strtod(text.c_str(), nullptr);
}

// The same with k made of nines: rounding up there carries into a new digit.
double NearHalfwayBelowPowerOfTen(int digits, int place) {
  const std::string text = std::string(digits, '9') + "5e" + std::to_string(place - 1);
  return std::strtod(text.c_str(), nullptr);
}

// Values of every kind the formatters may meet.
std::vector<double> GeneralCorpus() {
  std::mt19937_64 random(20261226);
  std::vector<double> values;
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t bits = random();
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    AddWithReduced(values, x);
  }
  std::uniform_real_distribution<double> decade(-14, 16);
  for (int i = 0; i < 1000; ++i) AddWithReduced(values, std::pow(10.0, decade(random)));
  for (int i = 0; i < 300; ++i) {
    // Subnormals: random mantissa bits under the smallest exponent.
    const std::uint64_t bits = random() & ((std::uint64_t{1} << 52) - 1);
    double x = 0;
    std::memcpy(&x, &bits, sizeof x);
    AddWithNegative(values, x);
  }
  // Exact halfway doubles: odd multiples of powers of two end in a 5.
  for (int i = 0; i < 400; ++i) {
    const int bits = 1 + static_cast<int>(random() % 53);
    const std::uint64_t odd = (random() >> (64 - bits)) | 1;
    AddWithNeighbours(values, std::ldexp(static_cast<double>(odd), -static_cast<int>(random() % 70)));
  }
  for (int exponent = -324; exponent <= 308; ++exponent)
    AddWithNeighbours(values, std::strtod(("1e" + std::to_string(exponent)).c_str(), nullptr));
  for (int n = 0; n <= 200; ++n) AddWithNeighbours(values, n / 2.0);
  for (double x : {0.0,
                   DBL_TRUE_MIN,
                   DBL_MIN,
                   DBL_MAX,
                   std::ldexp(1.0, -128),
                   std::ldexp(1.0, -129),
                   std::ldexp(1.0, 127),
                   std::ldexp(2.0 - std::ldexp(1.0, -39), 127),
                   1.7e38,
                   0.05,
                   0.25,
                   0.75,
                   0.95,
                   0.1,
                   1e-11,
                   5e-12,
                   5e-13,
                   0.99999999999,
                   0.999999999995,
                   99999999999.5})
    AddWithNeighbours(values, x);
  return values;
}

// Values at and beside the halfway points of the place 10^place, from k of 1
// to 17 digits, and the nines that carry.
std::vector<double> HalfwayCorpus(std::mt19937_64& random, int place) {
  std::vector<double> values;
  for (int digits = 1; digits <= 17; ++digits) {
    AddWithNeighbours(values, NearHalfway(random, digits, place));
    AddWithNeighbours(values, NearHalfwayBelowPowerOfTen(digits, place));
  }
  return values;
}

// Values at and beside the halfway points of `digits` significant digits, at
// decimal exponents across the whole range of the double.
std::vector<double> SignificantHalfwayCorpus(std::mt19937_64& random, int digits) {
  std::vector<double> values;
  for (int exponent = -325; exponent <= 309; exponent += 1 + static_cast<int>(random() % 16)) {
    AddWithNeighbours(values, NearHalfway(random, digits, exponent - digits + 1));
    AddWithNeighbours(values, NearHalfwayBelowPowerOfTen(digits, exponent - digits + 1));
  }
  return values;
}

// Compares the fast text with the full expansion's for every value; reports
// how many differ and the first few.
void ExpectSameTexts(const std::vector<double>& values, const std::string& what,
                     const std::function<std::string(double)>& fast,
                     const std::function<std::string(double)>& reference) {
  int differing = 0;
  std::ostringstream firstFew;
  for (double x : values) {
    const std::string a = fast(x), b = reference(x);
    if (a == b) continue;
    if (++differing <= 5)
      firstFew << "\n  " << std::hexfloat << x << std::defaultfloat << " (" << x << "): \"" << a << "\" instead of \""
               << b << "\"";
  }
  EXPECT_EQ(differing, 0) << what << " differs on " << differing << " of " << values.size()
                          << " values:" << firstFew.str();
}

struct Field {
  int w, d;
};

// The fields of the reports.
constexpr Field ReportFields[] = {{7, 7},  {9, 7},  {10, 7}, {11, 7}, {12, 7}, {13, 7},
                                  {10, 8}, {29, 8}, {26, 8}, {8, 6},  {13, 6}, {10, 6}};

// The whole number text of every value, and each value in one report field
// picked at random, cut and rounded.
void ExpectSameFixedTexts(const std::vector<double>& values) {
  ExpectSameTexts(
      values, "FixedTrunc of the whole text", [](double x) { return FixedTrunc(x, 0, 400); },
      [](double x) { return FixedTruncByFullExpansion(x, 0, 400); });
  constexpr int fields = sizeof ReportFields / sizeof ReportFields[0];
  std::vector<double> ofField[fields];
  std::mt19937 pick(5);
  for (double x : values) ofField[pick() % fields].push_back(x);
  for (int i = 0; i < fields; ++i) {
    const Field f = ReportFields[i];
    const std::vector<double>& some = ofField[i];
    const std::string where = "(" + std::to_string(f.w) + ", " + std::to_string(f.d) + ")";
    ExpectSameTexts(
        some, "FixedTrunc" + where, [f](double x) { return FixedTrunc(x, f.w, f.d); },
        [f](double x) { return FixedTruncByFullExpansion(x, f.w, f.d); });
    ExpectSameTexts(
        some, "FixedRound" + where, [f](double x) { return FixedRound(x, f.w, f.d); },
        [f](double x) { return FixedRoundByFullExpansion(x, f.w, f.d); });
  }
}

void ExpectSameDecimalTexts(const std::vector<double>& values, int d) {
  ExpectSameTexts(
      values, "DecimalText(" + std::to_string(d) + ")", [d](double x) { return DecimalText(x, 6, d); },
      [d](double x) { return DecimalTextByFullExpansion(x, 6, d); });
}

void ExpectSameExponentTexts(const std::vector<double>& values, int digits) {
  ExpectSameTexts(
      values, "ExponentText(" + std::to_string(digits) + ")", [digits](double x) { return ExponentText(x, digits); },
      [digits](double x) { return ExponentTextByFullExpansion(x, digits); });
}

TEST(FastFormatting, FixedTextsEqualTheFullExpansion) {
  ExpectSameFixedTexts(GeneralCorpus());
  // The number text rounds below 1 at 11 decimals, from 1 on at 11
  // significant digits, and the reduced real is what is rounded.
  std::mt19937_64 random(11);
  std::vector<double> halfway;
  for (int i = 0; i < 10; ++i) {
    const std::vector<double> decimals = HalfwayCorpus(random, -11);
    const std::vector<double> significant = SignificantHalfwayCorpus(random, 11);
    halfway.insert(halfway.end(), decimals.begin(), decimals.end());
    halfway.insert(halfway.end(), significant.begin(), significant.end());
  }
  // The report fields round the number text again at their last character.
  for (int place = -8; place <= 0; ++place) {
    const std::vector<double> fields = HalfwayCorpus(random, place);
    halfway.insert(halfway.end(), fields.begin(), fields.end());
  }
  ExpectSameFixedTexts(halfway);
}

TEST(FastFormatting, DecimalTextsEqualTheFullExpansion) {
  const std::vector<double> general = GeneralCorpus();
  for (int d : {3, 4}) ExpectSameDecimalTexts(general, d);
  std::mt19937_64 random(3);
  for (int d = 0; d <= 20; ++d) ExpectSameDecimalTexts(HalfwayCorpus(random, -d), d);
}

TEST(FastFormatting, ExponentTextsEqualTheFullExpansion) {
  const std::vector<double> general = GeneralCorpus();
  for (int digits : {12, 15}) ExpectSameExponentTexts(general, digits);
  std::mt19937_64 random(15);
  for (int digits = 1; digits <= 17; ++digits)
    ExpectSameExponentTexts(SignificantHalfwayCorpus(random, digits), digits);
}

// Doubles 2^(L-1) above or below a halfway point (K + 1/2) x 10^L, found by
// solving m 2^(e-L+1) = (2K + 1) 5^L +- 1: their first 24 or 25 correctly
// rounded digits read exactly halfway, so only the exact value decides. The
// expected texts were rounded half up from the exact integers m 2^e, given in
// the comments.
struct HalfwayLookalike {
  double mantissa;
  int exponent, digits;
  const char* expected;
};

constexpr HalfwayLookalike HalfwayLookalikes[] = {
    {5686400411576642, 44, 12, " 1.00036213964E+0029"},        // 100036213963500000000000131072
    {5685212137251483, 44, 12, " 1.00015309620E+0029"},        // 100015309620499999999999868928
    {7275958091619068, 37, 15, " 1.00000006561826E+0027"},     // 1000000065618255000000004096
    {7275958412287182, 37, 15, " 1.00000010969054E+0027"},     // 1000000109690544999999995904
    {4547473574396299, 41, 17, " 1.0000000144105640E+0028"},   // 10000000144105639500000002048
    {4547473691228701, 41, 17, " 1.0000000401022808E+0028"}};  // 10000000401022808499999997952

TEST(FastFormatting, DigitsThatReadAsHalfwayAreSettledByTheExactValue) {
  for (const HalfwayLookalike& c : HalfwayLookalikes) {
    const double x = std::ldexp(c.mantissa, c.exponent);
    EXPECT_EQ(ExponentText(x, c.digits), c.expected) << c.mantissa << " " << c.exponent;
    EXPECT_EQ(ExponentText(-x, c.digits), "-" + std::string(c.expected + 1)) << c.mantissa << " " << c.exponent;
    EXPECT_EQ(ExponentTextByFullExpansion(x, c.digits), c.expected) << c.mantissa << " " << c.exponent;
  }
}

}  // namespace
