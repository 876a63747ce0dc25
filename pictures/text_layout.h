#pragma once
// The room that texts take in a picture, so that they can be placed apart.
// A text's width is estimated from its characters, generously: at least the
// advance widths of Helvetica and the fonts that stand in for it (0.3 em for
// the narrowest characters, 0.56 em for digits); its box reaches 0.85 em
// above the baseline and 0.25 em below it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TextBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

enum class TextAnchor { Start, Middle, End };

// The estimated width of a UTF-8 text at a font size in pixels (bold a tenth wider).
double TextWidth(std::string_view text, double fontSize, bool bold = false);

// The box of a text of the given width whose anchor point is at x on the baseline.
TextBox BoxOfText(double x, double baseline, double width, double fontSize, TextAnchor anchor);

// The two boxes share more than an edge.
bool Overlap(const TextBox& a, const TextBox& b);
// The box lies within the area, edges included.
bool Inside(const TextBox& box, const TextBox& area);
// The box grown by a margin on every side.
TextBox Grown(const TextBox& box, double margin);

// A unit or tick text such as "10^6 BBL" or "10^-2" in its parts, plain or
// raised: the digits after a "^", with the minus sign (U+2212) for a "-"
// before them, are an exponent.
struct TextPart {
  std::string Text;
  bool Raised = false;
};
std::vector<TextPart> ExponentParts(std::string_view text);

// The text cut at a character boundary and ended with "…" so that it fits
// the width; whole when it already fits.
std::string FittedText(const std::string& text, double maxWidth, double fontSize);

// The boxes a picture's texts and marks already take in an area that labels
// must stay within, and the places (such as the points of lines) they had
// better keep off.
struct LabelSpace {
  TextBox Area;
  std::vector<TextBox> Taken;
  std::vector<TextBox> Avoided;
};

// The index of the first candidate that lies inside the space's area, apart
// (by a margin of one pixel) from every box taken and every place avoided, or
// failing that from every box taken; its box is then taken too. None when no
// candidate fits.
std::optional<std::size_t> TakeFirstFree(LabelSpace& space, const std::vector<TextBox>& candidates);
