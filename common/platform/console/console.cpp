/*
 * Keeps the text screen as a grid of cells in memory and hands it to a back end for display. One
 * static state holds the grid, window, cursor and attribute; writing a glyph changes only that
 * state, and the picture goes out through PresentScreen, which reading a key and sounding the bell
 * call first. UseConsoleBackend has to connect a back end before keys, bell, printing or clock are
 * used, since those go straight through its pointer.
 */
#include "common/platform/console/console.h"

#include <chrono>

namespace {

struct ConsoleState {
  ConsoleBackend* backend = nullptr;
  ScreenCells cells{};
  int winLeft = 1, winTop = 1, winRight = ScreenCols, winBottom = ScreenRows;
  int col = 1, row = 1;  // screen-absolute cursor
  unsigned char attr = 0x07;
  unsigned char startAttr = 0x07;
  std::chrono::steady_clock::time_point lastUpdate{};
};

ConsoleState& State() {
  static ConsoleState state;
  return state;
}

ConsoleBackend& Backend() { return *State().backend; }

void ScrollWindowUp() {
  ConsoleState& s = State();
  // Runs from top to bottom so that each row is copied up before it is itself overwritten; cells
  // outside the window stay as they are.
  for (int r = s.winTop; r < s.winBottom; ++r)
    for (int c = s.winLeft; c <= s.winRight; ++c) s.cells[r - 1][c - 1] = s.cells[r][c - 1];
  for (int c = s.winLeft; c <= s.winRight; ++c) s.cells[s.winBottom - 1][c - 1] = Cell{' ', s.attr};
}

// The column is kept, which is why WriteLine sends CR as well as LF.
void LineFeed() {
  ConsoleState& s = State();
  if (s.row < s.winBottom)
    ++s.row;
  else
    ScrollWindowUp();
}

void FillRow(int row, int fromCol, int toCol) {
  ConsoleState& s = State();
  for (int c = fromCol; c <= toCol; ++c) s.cells[row - 1][c - 1] = Cell{' ', s.attr};
}

}  // namespace

void UseConsoleBackend(ConsoleBackend* backend) {
  ConsoleState& s = State();
  s.backend = backend;
  s.startAttr = backend ? backend->StartAttr() : 0x07;
  s.attr = s.startAttr;
  s.winLeft = 1, s.winTop = 1, s.winRight = ScreenCols, s.winBottom = ScreenRows;
  for (auto& r : s.cells) r.fill(Cell{' ', s.startAttr});
  s.col = 1, s.row = 1;
  s.lastUpdate = {};
}

ConsoleBackend* CurrentConsoleBackend() { return State().backend; }

void Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > ScreenCols || y2 > ScreenRows || x1 > x2 || y1 > y2) return;
  ConsoleState& s = State();
  s.winLeft = x1, s.winTop = y1, s.winRight = x2, s.winBottom = y2;
  s.col = x1, s.row = y1;
}

void GotoXY(int x, int y) {
  ConsoleState& s = State();
  // With winLeft 11, x = 5 gives screen column 15.
  const int col = s.winLeft + x - 1, row = s.winTop + y - 1;
  if (x < 1 || y < 1 || col > s.winRight || row > s.winBottom) return;
  s.col = col, s.row = row;
}

int WhereX() { return State().col - State().winLeft + 1; }
int WhereY() { return State().row - State().winTop + 1; }
int CursorScreenCol() { return State().col; }
int CursorScreenRow() { return State().row; }
void SetTextAttr(unsigned char attr) { State().attr = attr; }
unsigned char TextAttr() { return State().attr; }
unsigned char StartAttr() { return State().startAttr; }

void WriteChar(unsigned char ch) {
  ConsoleState& s = State();
  switch (ch) {
    case '\r': s.col = s.winLeft; return;
    case '\n': LineFeed(); return;
    case 8:
      if (s.col > s.winLeft) --s.col;
      return;
    case 7: SoundBell(); return;
    default: WriteGlyph(ch); return;
  }
}

void WriteGlyph(unsigned char ch) {
  ConsoleState& s = State();
  s.cells[s.row - 1][s.col - 1] = Cell{ch, s.attr};
  // The wrap comes as soon as the last column is filled, so a glyph in the window's bottom right
  // corner scrolls it at once.
  if (++s.col > s.winRight) {
    s.col = s.winLeft;
    LineFeed();
  }
}

void WriteText(std::string_view text) {
  for (char c : text) WriteChar(static_cast<unsigned char>(c));
}

void WriteLine(std::string_view text) {
  WriteText(text);
  WriteText("\r\n");
}

void ClrScr() {
  ConsoleState& s = State();
  for (int r = s.winTop; r <= s.winBottom; ++r) FillRow(r, s.winLeft, s.winRight);
  s.col = s.winLeft, s.row = s.winTop;
}

void ClrEol() { FillRow(State().row, State().col, State().winRight); }

const ScreenCells& Screen() { return State().cells; }

void PresentScreen() {
  ConsoleState& s = State();
  if (s.backend) s.backend->Present(s.cells, s.col, s.row);
  s.lastUpdate = std::chrono::steady_clock::now();
}

void UpdateScreen() {
  const auto now = std::chrono::steady_clock::now();
  // A call that comes too early is dropped, not queued; its changes stay in the cells until the
  // next present.
  if (now - State().lastUpdate >= std::chrono::milliseconds(50)) PresentScreen();
}

int ReadKey() {
  PresentScreen();
  return Backend().NextKey();
}

std::string ReadLine() {
  std::string line;
  for (;;) {
    const int key = ReadKey();
    if (key == 0) {  // an extended key takes no part in line input
      // The scan code has to be consumed too, or a code such as 72 would be entered as the letter
      // H.
      ReadKey();
      continue;
    }
    if (key == '\r') return line;
    if (key == 8) {
      if (!line.empty()) {
        line.pop_back();
        // BackSpace only moves the cursor, so the echo steps back, blanks the cell and steps back
        // again.
        WriteText("\b \b");
      }
      continue;
    }
    if (key >= 32 && key <= 126) {
      line.push_back(static_cast<char>(key));
      WriteChar(static_cast<unsigned char>(key));
    }
  }
}

void SoundBell() {
  PresentScreen();
  Backend().Bell();
}

void SubmitPrintJob(const std::string& hostPath) { Backend().Print(hostPath); }

ClockReading ClockNow() { return Backend().Now(); }
