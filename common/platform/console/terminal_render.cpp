#include "common/platform/console/terminal_render.h"

#include <algorithm>

#include "common/numeric/visible_text.h"

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, light grey)
// to ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int AnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string CursorTo(int col, int row) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H"; }

}  // namespace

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
