#pragma once
// Reading typed or stored text as numbers, and trimming blanks.
#include <cstdint>
#include <string>
#include <string_view>

// Removes every blank (the space character only) at the start and the end.
void TrimBlanks(std::string& text);
// The text without its blanks at the start and the end.
std::string Trimmed(std::string text);

// Real: leading blanks, an optional sign, digits with at most one decimal
// point, optionally E or e with an optional sign and digits; nothing may
// follow. A value outside the range of a double (above about 1.8E308, or
// nonzero below about 4.9E-324) does not convert. On failure value is unchanged.
bool ConvertReal(std::string_view text, double& value);
// Whole number: leading blanks, an optional sign, digits, nothing after; the
// value must fit a 16-bit signed integer. On failure value is unchanged.
bool ConvertInt(std::string_view text, std::int16_t& value);
