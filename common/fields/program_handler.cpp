#include "common/fields/program_handler.h"

#include <string_view>

#include "common/console/screen_helpers.h"
#include "common/platform/console/console.h"

namespace {

ProgramKind currentKind = ProgramKind::Play;

void WriteFatalMessage(std::string_view message) {
  BlinkBarStyle(15);
  GotoXY(37 - static_cast<int>(message.size()) / 2, 24);
  WriteText("  ");
  WriteText(message);
  WriteText("  ");
}

// The play program's fatal-error line: at most 60 characters, the row cleared
// white on black first, the beep before the start attribute comes back.
void ShowPlayFatalError(std::string_view message) {
  const std::string_view shown = message.substr(0, 60);
  NormalStyle(15);
  GotoXY(1, 24);
  ClrEol();
  WriteFatalMessage(shown);
  Beep();
  SetTextAttr(StartAttr());
}

// The aggregation program's fatal-error line: up to 255 characters, the row
// cleared in the colours of the moment, the start attribute back before the beep.
void ShowAggregationFatalError(std::string_view message) {
  const std::string_view shown = message.substr(0, 255);
  GotoXY(1, 24);
  ClrEol();
  WriteFatalMessage(shown);
  SetTextAttr(StartAttr());
  Beep();
}

void ShowFatalError(std::string_view message) {
  // Row 24 of the screen, whatever window the program was working in; row 25 stays unused.
  Window(1, 1, 80, 24);
  if (currentKind == ProgramKind::Play)
    ShowPlayFatalError(message);
  else
    ShowAggregationFatalError(message);
}

void ShowRuntimeErrorReport(std::string_view report) {
  Window(1, 1, 80, 25);
  SetTextAttr(StartAttr());
  GotoXY(1, 24);
  ClrEol();
  WriteText(report);
}

void ShowEnd(const ProgramEnd& end) {
  if (end.kind == EndKind::Fatal) ShowFatalError(end.message);
  if (end.kind == EndKind::RuntimeError) ShowRuntimeErrorReport(end.message);
}

}  // namespace

void SetProgramKind(ProgramKind kind) { currentKind = kind; }
ProgramKind CurrentProgramKind() { return currentKind; }

ProgramEnd RunProgram(ProgramKind kind, void (*body)()) {
  SetProgramKind(kind);
  try {
    body();
  } catch (const ProgramEnd& end) {
    ShowEnd(end);
    return end;
  }
  return ProgramEnd{};
}
