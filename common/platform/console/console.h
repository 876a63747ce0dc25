#pragma once
// The PC text console: 25 rows x 80 columns of cells, each a code page 437
// character and an attribute byte (background x 16 + foreground, + 128 for
// blink); a current window, a cursor relative to it, a current attribute and
// the attribute that was in force at start. A back end shows the cells and
// supplies keys, the bell, the clock and the print queue.
#include <array>
#include <string>
#include <string_view>

#include "common/clock_reading.h"

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;

struct Cell {
  unsigned char ch = ' ';
  unsigned char attr = 0x07;
  bool operator==(const Cell&) const = default;
};
using ScreenCells = std::array<std::array<Cell, ScreenCols>, ScreenRows>;  // [row - 1][col - 1]

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // The next code of the PC key stream: an ordinary key is one code, an
  // extended key a 0 followed by its scan code. Blocks until a key comes.
  virtual int NextKey() = 0;
  // Shows the cells and the cursor (screen column and row, from 1).
  virtual void Present(const ScreenCells& cells, int cursorCol, int cursorRow) = 0;
  virtual void Bell() = 0;                              // the bell, then a 300 ms pause unless a key is already waiting
  virtual void Print(const std::string& hostPath) = 0;  // one print job, not waited for
  virtual ClockReading Now() = 0;
  virtual unsigned char StartAttr() = 0;
};

// Connects the console to a back end and resets it: full-screen window, the
// back end's start attribute current, blank screen, cursor at 1, 1.
void UseConsoleBackend(ConsoleBackend* backend);
ConsoleBackend* CurrentConsoleBackend();

// Window in screen coordinates (columns x1..x2, rows y1..y2); the cursor goes
// to its top-left corner. Invalid rectangles are ignored, as on the PC.
void Window(int x1, int y1, int x2, int y2);
void GotoXY(int x, int y);  // window-relative; positions outside the window are ignored
int WhereX();
int WhereY();
int CursorScreenCol();  // the cursor in screen coordinates
int CursorScreenRow();
void SetTextAttr(unsigned char attr);
unsigned char TextAttr();
unsigned char StartAttr();

// Writes code page 437 bytes at the cursor in the current attribute. CR goes to
// column 1, LF to the next row (scrolling the window at its bottom), BackSpace
// one column left (not past the window's edge), BEL sounds the bell; the
// cursor wraps at the window's right edge.
void WriteText(std::string_view text);
void WriteChar(unsigned char ch);
// Writes the character's picture at the cursor, also for CR, LF, BackSpace and
// BEL (a key shown in a message), and moves on as for any other character.
void WriteGlyph(unsigned char ch);
void WriteLine(std::string_view text = {});  // text, CR, LF
void ClrScr();                               // the window blank in the current attribute, cursor at 1, 1
void ClrEol();                               // from the cursor to the window's right edge

const ScreenCells& Screen();

// Keyboard.
int ReadKey();  // shows the screen, then the next code of the key stream
// Line input with echo: printable characters echoed in the current attribute,
// BackSpace erases, Return ends (nothing is written for it). The caller cuts
// the line to its field.
std::string ReadLine();

void SoundBell();      // shows the screen, then the back end's bell
void UpdateScreen();   // shows the screen at most 20 times a second (progress counters)
void PresentScreen();  // shows the screen now
void SubmitPrintJob(const std::string& hostPath);
ClockReading ClockNow();
