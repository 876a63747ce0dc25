/*
 * Turns bytes of uncertain encoding into text that can be shown. Shown cuts its input from the
 * front with NextPiece and hands each piece, with its own bytes, to a callback. The three public
 * text functions differ only in that callback, which decides what becomes of controls and of bytes
 * that are not UTF-8. No state is kept between calls.
 */
#include "common/numeric/visible_text.h"

namespace {

// Code page 437 in UTF-8: the PC's pictures for 1-31, ASCII, the house for
// 127, then the accented letters, line drawing and mathematical signs.
constexpr std::string_view Cp437Glyphs[256] = {
    " ", "☺", "☻",  "♥", "♦",  "♣", "♠", "•",
    "◘", "○", "◙",  "♂", "♀",  "♪", "♫", "☼",  // 0-15
    "►", "◄", "↕",  "‼", "¶",  "§", "▬", "↨",
    "↑", "↓", "→",  "←", "∟",  "↔", "▲", "▼",  // 16-31
    " ", "!", "\"", "#", "$",  "%", "&", "'",
    "(", ")", "*",  "+", ",",  "-", ".", "/",  // 32-47
    "0", "1", "2",  "3", "4",  "5", "6", "7",
    "8", "9", ":",  ";", "<",  "=", ">", "?",  // 48-63
    "@", "A", "B",  "C", "D",  "E", "F", "G",
    "H", "I", "J",  "K", "L",  "M", "N", "O",  // 64-79
    "P", "Q", "R",  "S", "T",  "U", "V", "W",
    "X", "Y", "Z",  "[", "\\", "]", "^", "_",  // 80-95
    "`", "a", "b",  "c", "d",  "e", "f", "g",
    "h", "i", "j",  "k", "l",  "m", "n", "o",  // 96-111
    "p", "q", "r",  "s", "t",  "u", "v", "w",
    "x", "y", "z",  "{", "|",  "}", "~", "⌂",  // 112-127
    "Ç", "ü", "é",  "â", "ä",  "à", "å", "ç",
    "ê", "ë", "è",  "ï", "î",  "ì", "Ä", "Å",  // 128-143
    "É", "æ", "Æ",  "ô", "ö",  "ò", "û", "ù",
    "ÿ", "Ö", "Ü",  "¢", "£",  "¥", "₧", "ƒ",  // 144-159
    "á", "í", "ó",  "ú", "ñ",  "Ñ", "ª", "º",
    "¿", "⌐", "¬",  "½", "¼",  "¡", "«", "»",  // 160-175
    "░", "▒", "▓",  "│", "┤",  "╡", "╢", "╖",
    "╕", "╣", "║",  "╗", "╝",  "╜", "╛", "┐",  // 176-191
    "└", "┴", "┬",  "├", "─",  "┼", "╞", "╟",
    "╚", "╔", "╩",  "╦", "╠",  "═", "╬", "╧",  // 192-207
    "╨", "╤", "╥",  "╙", "╘",  "╒", "╓", "╫",
    "╪", "┘", "┌",  "█", "▄",  "▌", "▐", "▀",  // 208-223
    "α", "ß", "Γ",  "π", "Σ",  "σ", "µ", "τ",
    "Φ", "Θ", "Ω",  "δ", "∞",  "φ", "ε", "∩",  // 224-239
    "≡", "±", "≥",  "≤", "⌠",  "⌡", "÷", "≈",
    "°", "∙", "·",  "√", "ⁿ",  "²", "■", "\xC2\xA0",  // 240-255 (255 is a no-break space)
};

// One piece of a text: a well-formed UTF-8 character (shortest form, no
// surrogate, at most U+10FFFF), ASCII included, or a single byte that begins
// none.
struct TextPiece {
  std::size_t length = 1;
  char32_t code = 0;
  // While this is false, code stays 0 and says nothing about the byte.
  bool character = false;
};

// Needs at least one byte. Every failure returns the default piece of length 1, so a broken
// sequence is given up one byte at a time and reading resumes at the very next byte.
TextPiece NextPiece(std::string_view bytes) {
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {1, lead, true};
  std::size_t length = 0;
  char32_t code = 0, smallest = 0;
  // 0xC0 and 0xC1 are left out because they could only encode values below 0x80. For "ö", C3 B6,
  // the lead gives 3, and 3 << 6 | 0x36 is 0xF6.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  if (bytes.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return {};
    code = (code << 6) | (next & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 gives 0, below 0x800, and F4 90 80 80
  // gives 0x110000.
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  return {length, code, true};
}

bool IsCaretControl(char32_t code) { return code < 0x20 || code == 0x7F; }
bool IsC1Control(char32_t code) { return code >= 0x80 && code < 0xA0; }

void AppendCaret(char32_t code, std::string& out) {
  out += '^';
  // Flipping bit 6 maps 0x1B to '[' and 0x7F to '?'.
  out += static_cast<char>(code ^ 0x40);
}

void AppendHexBytes(std::string_view bytes, std::string& out) {
  constexpr char Digits[] = "0123456789ABCDEF";
  for (char c : bytes) {
    // Without the cast, a byte from 0x80 up could be negative where char is signed and index
    // before Digits.
    const unsigned char byte = static_cast<unsigned char>(c);
    out += {'<', Digits[byte >> 4], Digits[byte & 0x0F], '>'};
  }
}

// Walks the text piece by piece, each appended as show makes it.
template <class Show>
std::string Shown(std::string_view text, Show show) {
  std::string out;
  // Only a first estimate: a byte shown in hexadecimal grows to four characters.
  out.reserve(text.size());
  while (!text.empty()) {
    const TextPiece piece = NextPiece(text);
    show(piece, text.substr(0, piece.length), out);
    // The length is at least 1 and never beyond the text, so the loop ends.
    text.remove_prefix(piece.length);
  }
  return out;
}

}  // namespace

std::string_view Cp437Glyph(unsigned char code) { return Cp437Glyphs[code]; }

// Bytes that happen to form valid UTF-8 are taken as such, even if code page 437 was meant. ASCII
// controls pass through unchanged.
std::string Utf8Text(std::string_view bytes) {
  return Shown(bytes, [](const TextPiece& piece, std::string_view pieceBytes, std::string& out) {
    if (piece.character)
      out += pieceBytes;
    else
      out += Cp437Glyph(static_cast<unsigned char>(pieceBytes[0]));
  });
}

std::string VisibleText(std::string_view text) {
  return Shown(text, [](const TextPiece& piece, std::string_view pieceBytes, std::string& out) {
    // An encoded U+009B falls through to the last branch and becomes <C2><9B>, a raw 0x9B becomes
    // <9B>.
    if (piece.character && IsCaretControl(piece.code))
      AppendCaret(piece.code, out);
    else if (piece.character && !IsC1Control(piece.code))
      out += pieceBytes;
    else
      AppendHexBytes(pieceBytes, out);
  });
}

std::string ShownUtf8Text(std::string_view bytes) {
  return Shown(bytes, [](const TextPiece& piece, std::string_view pieceBytes, std::string& out) {
    // Tested first because a malformed byte has code 0, which would otherwise show as ^@. A raw
    // 0x9B thus becomes "¢".
    if (!piece.character)
      out += Cp437Glyph(static_cast<unsigned char>(pieceBytes[0]));
    else if (IsCaretControl(piece.code))
      AppendCaret(piece.code, out);
    else if (IsC1Control(piece.code) || piece.code == 0xFFFE || piece.code == 0xFFFF)
      AppendHexBytes(pieceBytes, out);
    else
      out += pieceBytes;
  });
}
