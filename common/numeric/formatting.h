#pragma once
// Number texts of the reports and the exchange files, and the reduced-precision
// helpers. Every rounding to decimal digits is half up from the exact value of
// the double.
#include <cstdint>
#include <string>

#include "common/clock_reading.h"

// The library's reduced-precision real: a 40-bit mantissa (counting the leading
// bit), rounded to nearest with ties to even, and an 8-bit exponent
// (magnitudes below 2^-128, about 2.9E-39, become 0). Above the largest such
// real, about 1.7E38, the mantissa is still rounded to 40 bits but the value
// keeps the double's own range, so nothing overflows; infinities and NaNs pass
// unchanged.
double ReducedReal(double x);

// Fixed-width number texts (W columns of which D hold the number), cut or
// rounded; the argument is first taken to reduced precision.
std::string FixedTrunc(double x, int w, int d);
std::string FixedRound(double x, int w, int d);

int MaxInt(int a, int b);            // the larger of the two
double MinReal(double a, double b);  // at reduced precision
double MaxReal(double a, double b);  // at reduced precision

// x in plain decimal notation with exactly d decimals, right-aligned in w
// columns ('-' in front of negatives, also when they round to zero). A longer
// text is written whole.
std::string DecimalText(double x, int w, int d);
// n right-aligned in w columns.
std::string IntegerText(long n, int w);

// The exchange files' exponential form: a sign position (blank or '-'), one
// digit, '.', digits - 1 further digits, 'E', the exponent's sign and four
// exponent digits. 15 digits give the 23-character field, 12 the 20-character one.
std::string ExponentText(double x, int digits);

// Every formatter shows an infinity or a NaN as INF, -INF or NAN, right-aligned
// in its field.

// The same four formatters rounding from the full exact decimal expansion of
// the value (hundreds of digits for most doubles): slow, kept as the reference
// the fast ones above are checked and measured against.
std::string FixedTruncByFullExpansion(double x, int w, int d);
std::string FixedRoundByFullExpansion(double x, int w, int d);
std::string DecimalTextByFullExpansion(double x, int w, int d);
std::string ExponentTextByFullExpansion(double x, int digits);

// The report headers' date (" 5-Mar-2026"; "???" for a month outside 1 to 12)
// and time (" 9:05:07") of one reading of the clock.
std::string DateText(const ClockReading& now);
std::string TimeText(const ClockReading& now);
