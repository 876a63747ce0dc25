#pragma once
// How the console's cells appear on an ECMA-48 terminal: UTF-8 glyphs for the
// code page 437 characters, SGR colours for the PC attributes, and the bytes
// that bring the terminal from the cells it shows to new ones.
#include <string>
#include <string_view>

#include "common/platform/console/console.h"

struct TerminalSize {
  int cols = ScreenCols;
  int rows = ScreenRows;
};

// The SGR sequence that selects a PC attribute: foreground 30-37 or 90-97,
// background 40-47, 5 for blink.
std::string AttrSgr(unsigned char attr);

// The bytes that bring a terminal showing `shown` to `cells`, with the cursor
// at cursorCol, cursorRow afterwards. Only the cells that differ are written;
// with shown null the terminal is cleared and every cell is written. Cells
// outside the terminal are not drawn.
std::string RenderScreen(const ScreenCells* shown, const ScreenCells& cells, int cursorCol, int cursorRow,
                         TerminalSize size);

// The bytes that leave the terminal in its ordinary state after the last
// screen: colours reset, cursor shown, on column 1 of the line below the rows
// the programs use (row 25, or a new line scrolled in on a terminal of 24 rows).
std::string FinishBytes(TerminalSize size);
