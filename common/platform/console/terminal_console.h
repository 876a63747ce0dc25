#pragma once
// The terminal back end: raw mode, ECMA-48 rendering of the changed cells with
// UTF-8 glyphs for code page 437, the PC key stream decoded from the terminal's
// bytes (ESC alone after ESCDELAY milliseconds), redraw on resize, and a
// restored terminal at every end. A signal that ends the program restores the
// terminal, removes the temporary files and ends it with 128 + its number;
// Ctrl-C (SIGINT) ends it with 255.
#include <chrono>
#include <deque>
#include <string>

#include "common/platform/console/console.h"
#include "common/platform/console/key_decoder.h"
#include "common/platform/console/terminal_render.h"

class TerminalConsole : public ConsoleBackend {
 public:
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Checks that standard input and output are a terminal of at least 80 x 24,
  // enters raw mode and becomes the console's back end. On failure: false,
  // with the one-line explanation in *why.
  bool Start(std::string* why);
  // Shows the last screen, restores the terminal's modes, cursor and colours
  // and puts the cursor below the screen. Safe to call twice.
  void Finish();

  int NextKey() override;
  void Present(const ScreenCells& cells, int cursorCol, int cursorRow) override;
  void Bell() override;
  void Print(const std::string& hostPath) override;
  ClockReading Now() override;
  unsigned char StartAttr() override;

 private:
  void WaitForInput();
  void ReadInput();
  void DecodeInput(std::string_view bytes);
  int MillisecondsSinceInput() const;
  bool KeyWaiting() const;  // a key, or bytes of one, already arrived

  bool started_ = false;
  bool drawAll_ = true;  // the terminal's contents are not known (start, resize)
  TerminalSize size_;
  ScreenCells shown_{};  // what the terminal shows
  int shownCol_ = 1, shownRow_ = 1;
  KeyDecoder decoder_;
  std::deque<int> keys_;
  std::chrono::steady_clock::time_point lastInput_{};
};
