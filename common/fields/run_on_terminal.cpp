#include <iostream>
#include <string>

#include "common/fields/program_handler.h"
#include "common/numeric/visible_text.h"
#include "common/platform/console/terminal_console.h"
#include "common/platform/files/ending_signals.h"

int RunOnTerminal(const ProgramLimits& limits, void (*body)()) {
  // A write past the file size limit or into a closed pipe then fails like
  // any other write and ends with its run-time error report, instead of
  // ending the program unannounced.
  IgnoreSignalsOfFailingWrites();
  TerminalConsole terminal;
  std::string why;
  if (!terminal.Start(&why)) {
    std::cerr << why << '\n';
    return 1;
  }
  const ProgramEnd end = RunProgram(limits, body);
  terminal.Finish();
  if (end.kind == EndKind::RuntimeError) std::cerr << VisibleText(end.message) << '\n';
  return end.code;
}
