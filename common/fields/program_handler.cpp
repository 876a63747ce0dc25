#include "common/fields/program_handler.h"

#include <string_view>

#include "common/platform/console/console.h"
#include "common/screen/screen_helpers.h"

namespace {

void WriteFatalMessage(std::string_view message) {
  BlinkBarStyle(15);
  GotoXY(37 - static_cast<int>(message.size()) / 2, 24);
  WriteText("  ");
  WriteText(message);
  WriteText("  ");
}

// The row cleared white on black first, the beep before the start attribute comes back.
void ShowWhiteFatalLine(std::string_view shown) {
  NormalStyle(15);
  GotoXY(1, 24);
  ClrEol();
  WriteFatalMessage(shown);
  Beep();
  SetTextAttr(StartAttr());
}

// The row cleared in the colours of the moment, the start attribute back before the beep.
void ShowFatalLineBeepLast(std::string_view shown) {
  GotoXY(1, 24);
  ClrEol();
  WriteFatalMessage(shown);
  SetTextAttr(StartAttr());
  Beep();
}

void ShowFatalError(const ProgramLimits& limits, std::string_view message) {
  // Row 24 of the screen, whatever window the program was working in; row 25 stays unused.
  Window(1, 1, 80, 24);
  const std::string_view shown = message.substr(0, limits.fatalMessage);
  if (limits.fatalLine == FatalLineForm::WhiteRowBeepFirst)
    ShowWhiteFatalLine(shown);
  else
    ShowFatalLineBeepLast(shown);
}

void ShowRuntimeErrorReport(std::string_view report) {
  Window(1, 1, 80, 25);
  SetTextAttr(StartAttr());
  GotoXY(1, 24);
  ClrEol();
  WriteText(report);
}

void ShowEnd(const ProgramLimits& limits, const ProgramEnd& end) {
  if (end.kind == EndKind::Fatal) ShowFatalError(limits, end.message);
  if (end.kind == EndKind::RuntimeError) ShowRuntimeErrorReport(end.message);
}

}  // namespace

ProgramEnd RunProgram(const ProgramLimits& limits, void (*body)()) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    ShowEnd(limits, end);
    return end;
  }
  return ProgramEnd{};
}
