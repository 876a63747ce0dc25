#pragma once
// The texts of the pictures: numbers as they are written, raised exponents,
// lines wrapped to a width, and a text element.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Raised parts of a text are this share of its size.
constexpr double SuperscriptScale = 0.7;
// The style rule of the raised parts (class "sup").
std::string SuperscriptRule();

// A size in pixels for a style sheet: "10px".
std::string Px(double size);
// A coordinate: one decimal, none for a whole number.
std::string Num(double v);
// A value for machines (a data attribute): six significant digits.
std::string ValueText(double v);
// A value as a picture writes it: three significant digits, whole numbers
// from 1,000 with thousands separators.
std::string ShownValue(double v);
// A part of a whole in per cent with one decimal: "17.8 %" (0 of nothing).
std::string PercentOf(double part, double whole);
// A probability as a picture writes it: up to three decimals, no trailing zeros.
std::string ShownProbability(double p);

// The opening tag of a picture: its classes and any further attributes
// (' data-units="1"'), its size and its font.
void OpenSvg(std::string_view classes, std::string_view attributes, double width, double height, std::ostream& out);

// Text whose "^" exponents ("10^6 BBL", "10^-2") are raised: the markup and its estimated width.
struct RichText {
  std::string Markup;
  double Width = 0;
};
RichText Raised(std::string_view text, double fontSize);

// The text in lines no wider than the width, broken at blanks (a word wider
// than a line cut to it).
std::vector<std::string> Wrapped(const std::string& text, double width, double fontSize);

// A text element of the classes at x on the baseline y.
void WriteText(std::ostream& out, std::string_view classes, double x, double y, const std::string& markup);

// Text as UTF-8 with its control characters visible (ShownUtf8Text), and
// &, <, > and " escaped, for XML and HTML.
std::string EscapedText(std::string_view text);
