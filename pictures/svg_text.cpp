/*
 * Formats numbers and text for an SVG picture and writes its opening tag and text elements to a
 * stream. Nothing is kept between calls. Raised and Wrapped measure with the same layout functions
 * that place labels elsewhere, so widths agree across a picture. WriteText puts its markup out
 * unchanged, so plain text has to pass through EscapedText or Raised first.
 */
#include "pictures/svg_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/numeric/visible_text.h"
#include "pictures/text_layout.h"

std::string Px(double size) { return std::to_string(static_cast<int>(size)) + "px"; }

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  std::string text = buffer;
  // A whole number loses its decimal, and -0.04, printed as -0.0, becomes -0 here and 0 in the
  // next step.
  if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  if (text == "-0") text = "0";
  return text;
}

std::string ValueText(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

std::string ShownValue(double v) {
  char buffer[48];
  if (v >= 999.5) {
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    std::string digits = buffer, grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
      // A comma precedes a digit when the digits left are a multiple of three: 1234567 gets them
      // at i = 1 and 4.
      if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
      grouped += digits[i];
    }
    return grouped;
  }
  if (v <= 0) return "0";
  // 12.34 has power of ten 1, so one decimal gives 12.3; 0.05 has power -2, so four give 0.0500.
  // The logarithm needs v above zero, hence the return before it.
  const int decimals = std::max(0, 2 - static_cast<int>(std::floor(std::log10(v))));
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

std::string ShownProbability(double p) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", p);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  // The zeros stop at the point at the latest: 1.000 is down to "1." here, and 0.250 is already
  // 0.25.
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string PercentOf(double part, double whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", whole > 0 ? 100 * part / whole : 0.0);
  return text;
}

std::string SuperscriptRule() {
  return ".sup{font-size:" + std::to_string(static_cast<int>(SuperscriptScale * 100)) + "%;baseline-shift:super}";
}

void OpenSvg(std::string_view classes, std::string_view attributes, double width, double height, std::ostream& out) {
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"" << classes << "\"" << attributes << " width=\""
      << Num(width) << "\" height=\"" << Num(height) << "\" viewBox=\"0 0 " << Num(width) << " " << Num(height)
      << "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"11\">\n";
}

RichText Raised(std::string_view text, double fontSize) {
  RichText rich;
  for (const TextPart& part : ExponentParts(text)) {
    if (part.Raised) {
      // A raised part holds only digits and perhaps a minus sign, so it needs no escaping.
      rich.Markup += "<tspan class=\"sup\">" + part.Text + "</tspan>";
      rich.Width += TextWidth(part.Text, fontSize * SuperscriptScale);
    } else {
      rich.Markup += EscapedText(part.Text);
      rich.Width += TextWidth(part.Text, fontSize);
    }
  }
  return rich;
}

std::vector<std::string> Wrapped(const std::string& text, double width, double fontSize) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(longer, fontSize) > width) {
      lines.push_back(line);
      line = FittedText(word, width, fontSize);
    } else {
      // Only a first word can be cut here, since a longer line was just found to fit.
      line = FittedText(longer, width, fontSize);
    }
    start = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void WriteText(std::ostream& out, std::string_view classes, double x, double y, const std::string& markup) {
  out << "<text class=\"" << classes << "\" x=\"" << Num(x) << "\" y=\"" << Num(y) << "\">" << markup << "</text>\n";
}

std::string EscapedText(std::string_view text) {
  std::string escaped;
  for (char c : ShownUtf8Text(text)) {
    if (c == '&')
      escaped += "&amp;";
    else if (c == '<')
      escaped += "&lt;";
    else if (c == '>')
      escaped += "&gt;";
    else if (c == '"')
      escaped += "&quot;";
    else
      escaped += c;
  }
  return escaped;
}
