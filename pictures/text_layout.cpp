/*
 * Estimates the room a text takes from a table of character widths, and uses it to cut texts and
 * place labels without collisions. TextWidth feeds both FittedText and the boxes that callers
 * build with BoxOfText; TakeFirstFree then tests such boxes against a LabelSpace. That space is
 * the only state carried from call to call, so labels placed earlier take precedence over later
 * ones. ExponentParts separately splits texts at carets.
 */
#include "pictures/text_layout.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr double Ascent = 0.85, Descent = 0.25;  // of the font size
constexpr double LabelGap = 1;                   // pixels between a placed label and what it must not touch
constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

// UTF-8 continuation bytes have the top bits 10; any other byte begins a character.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

// The last character of a UTF-8 text removed, all its bytes.
void PopCharacter(std::string& text) {
  // Continuation bytes come off first and the leading byte ends the loop, so no partial character
  // remains.
  while (!text.empty()) {
    const char last = text.back();
    text.pop_back();
    if (StartsCharacter(last)) return;
  }
}

// The estimated advance of one character in em, at or above Helvetica's:
// the narrow letters and punctuation, the wide letters and capitals apart,
// characters beyond ASCII (symbols, the minus sign, the middle dot) as wide ones.
double CharacterWidth(unsigned char c) {
  if (c >= 0x80) return 0.85;
  // The single letters must be tested before the range A to Z, which would otherwise give M, W and
  // I 0.67.
  if (c == 'M' || c == 'W') return 0.95;
  if (c == 'm' || c == 'w') return 0.84;
  if (c == 'I') return 0.3;
  if (std::string_view("CDGHNOQRU").find(static_cast<char>(c)) != std::string_view::npos) return 0.78;
  if (c >= 'A' && c <= 'Z') return 0.67;
  if (std::string_view(" .,:;'!|ijl").find(static_cast<char>(c)) != std::string_view::npos) return 0.3;
  if (std::string_view("ftr()[]-/\"").find(static_cast<char>(c)) != std::string_view::npos) return 0.36;
  return 0.56;
}

}  // namespace

double TextWidth(std::string_view text, double fontSize, bool bold) {
  double em = 0;
  for (char c : text)
    if (StartsCharacter(c)) em += CharacterWidth(static_cast<unsigned char>(c));
  return em * fontSize * (bold ? 1.1 : 1.0);
}

TextBox BoxOfText(double x, double baseline, double width, double fontSize, TextAnchor anchor) {
  const double left = anchor == TextAnchor::Start ? x : anchor == TextAnchor::Middle ? x - width / 2 : x - width;
  // y grows downwards, so the ascent is subtracted: baseline 100 at size 10 gives top 91.5 and
  // bottom 102.5.
  return {left, baseline - Ascent * fontSize, left + width, baseline + Descent * fontSize};
}

bool Overlap(const TextBox& a, const TextBox& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Inside(const TextBox& box, const TextBox& area) {
  return box.Left >= area.Left && box.Right <= area.Right && box.Top >= area.Top && box.Bottom <= area.Bottom;
}

TextBox Grown(const TextBox& box, double margin) {
  return {box.Left - margin, box.Top - margin, box.Right + margin, box.Bottom + margin};
}

std::string FittedText(const std::string& text, double maxWidth, double fontSize) {
  if (TextWidth(text, fontSize) <= maxWidth) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // Each pass drops at least one character, then any blanks before the ellipsis, so the loop
    // ends.
    PopCharacter(cut);
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    std::string fitted = cut + std::string(Ellipsis);
    if (TextWidth(fitted, fontSize) <= maxWidth) return fitted;
  }
  // Even a width too small for the ellipsis gets the ellipsis, never an empty text.
  return std::string(Ellipsis);
}

std::optional<std::size_t> TakeFirstFree(LabelSpace& space, const std::vector<TextBox>& candidates) {
  auto apart = [](const TextBox& box, const std::vector<TextBox>& others) {
    return std::none_of(others.begin(), others.end(), [&](const TextBox& b) { return Overlap(box, b); });
  };
  // All candidates are tried against the avoided places first, so a later one that keeps off them
  // beats an earlier one that does not.
  for (bool avoiding : {true, false})
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const TextBox grown = Grown(candidates[i], LabelGap);
      // The area is tested without the margin, so a label may touch its edge.
      if (!Inside(candidates[i], space.Area) || !apart(grown, space.Taken) ||
          (avoiding && !apart(grown, space.Avoided)))
        continue;
      // The box is stored without its margin; otherwise the gap would count twice against the next
      // label.
      space.Taken.push_back(candidates[i]);
      return i;
    }
  return std::nullopt;
}

std::vector<TextPart> ExponentParts(std::string_view text) {
  std::vector<TextPart> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    // Without a further caret, find gives npos, which min turns into the text's end.
    const std::size_t caret = std::min(text.find('^', i), text.size());
    if (caret > i) parts.push_back({std::string(text.substr(i, caret - i)), false});
    if (caret == text.size()) break;
    std::size_t end = caret + 1;
    if (end < text.size() && text[end] == '-') ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    std::string exponent(text.substr(caret + 1, end - caret - 1));
    if (!exponent.empty() && exponent[0] == '-') exponent.replace(0, 1, "\xE2\x88\x92");
    parts.push_back({exponent, true});
    // Plain text resumes after the exponent: "10^6 BBL" gives "10", raised "6" and " BBL".
    i = end;
  }
  return parts;
}
