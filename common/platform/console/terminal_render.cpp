#include "common/platform/console/terminal_render.h"

#include <algorithm>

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

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey)
// to ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The length of the printable UTF-8 character at the start of bytes (well
// formed, shortest form, no surrogate, from U+00A0 up, so no C1 control); 0
// when there is none.
std::size_t PrintableUtf8Length(std::string_view bytes) {
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  char32_t code = 0, smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, smallest = 0xA0;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string HexByte(unsigned char byte) {
  constexpr char Digits[] = "0123456789ABCDEF";
  return {'<', Digits[byte >> 4], Digits[byte & 0x0F], '>'};
}

std::string CursorTo(int col, int row) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H"; }

}  // namespace

std::string_view Cp437Glyph(unsigned char ch) { return Cp437Glyphs[ch]; }

std::string AttrSgr(unsigned char attr) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  const int fgCode = (fg < 8 ? 30 : 90) + AnsiColour[fg & 0x07];
  std::string sgr = "\x1b[0;" + std::to_string(fgCode) + ";" + std::to_string(40 + AnsiColour[bg]);
  if (attr & 0x80) sgr += ";5";
  return sgr + "m";
}

std::string RenderScreen(const ScreenCells* shown, const ScreenCells& cells, int cursorCol, int cursorRow,
                         TerminalSize size) {
  const int cols = std::min(ScreenCols, size.cols), rows = std::min(ScreenRows, size.rows);
  std::string out = "\x1b[?25l";
  if (!shown) out += "\x1b[0m\x1b[2J";
  int attr = -1;             // the terminal's attribute, unknown at first
  int atCol = 0, atRow = 0;  // where the terminal's next glyph goes; 0 when unknown
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const Cell& cell = cells[r - 1][c - 1];
      if (shown && (*shown)[r - 1][c - 1] == cell) continue;
      if (atCol != c || atRow != r) out += CursorTo(c, r);
      if (attr != cell.attr) out += AttrSgr(cell.attr);
      out += Cp437Glyph(cell.ch);
      attr = cell.attr;
      atRow = r;
      atCol = c < size.cols ? c + 1 : 0;  // after the last column the terminal waits to wrap
    }
  }
  out += CursorTo(std::clamp(cursorCol, 1, cols), std::clamp(cursorRow, 1, rows));
  return out + "\x1b[?25h";
}

std::string FinishBytes(TerminalSize size) {
  const std::string below = size.rows > ScreenRows - 1 ? CursorTo(1, ScreenRows) : CursorTo(1, size.rows) + "\r\n";
  return "\x1b[0m\x1b[?25h" + below;
}

std::string VisibleText(std::string_view text) {
  std::string visible;
  while (!text.empty()) {
    const unsigned char byte = static_cast<unsigned char>(text[0]);
    std::size_t length = byte < 0x80 ? 1 : PrintableUtf8Length(text);
    if (byte < 0x20 || byte == 0x7F) {
      visible += '^';
      visible += static_cast<char>(byte ^ 0x40);
    } else if (length > 0) {
      visible += text.substr(0, length);
    } else {
      visible += HexByte(byte);
      length = 1;
    }
    text.remove_prefix(length);
  }
  return visible;
}
