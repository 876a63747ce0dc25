#include "pictures/svg_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "common/numeric/visible_text.h"
#include "pictures/text_layout.h"

std::string Px(double size) { return std::to_string(static_cast<int>(size)) + "px"; }

std::string Num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", v);
  std::string text = buffer;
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
      if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
      grouped += digits[i];
    }
    return grouped;
  }
  if (v <= 0) return "0";
  const int decimals = std::max(0, 2 - static_cast<int>(std::floor(std::log10(v))));
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

std::string ShownProbability(double p) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", p);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string PercentOf(double part, double whole) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", whole > 0 ? 100 * part / whole : 0.0);
  return text;
}

RichText Raised(std::string_view text, double fontSize) {
  RichText rich;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t caret = std::min(text.find('^', i), text.size());
    const std::string plain(text.substr(i, caret - i));
    rich.Markup += EscapedText(plain);
    rich.Width += TextWidth(plain, fontSize);
    if (caret == text.size()) break;
    std::size_t end = caret + 1;
    if (end < text.size() && text[end] == '-') ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    std::string exponent(text.substr(caret + 1, end - caret - 1));
    if (!exponent.empty() && exponent[0] == '-') exponent.replace(0, 1, "\xE2\x88\x92");  // the minus sign
    rich.Markup += "<tspan class=\"sup\">" + exponent + "</tspan>";
    rich.Width += TextWidth(exponent, fontSize * SuperscriptScale);
    i = end;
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
