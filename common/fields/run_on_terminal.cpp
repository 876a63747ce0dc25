#include <iostream>
#include <string>

#include "common/fields/program_handler.h"
#include "common/platform/console/terminal_console.h"

int RunOnTerminal(const ProgramLimits& limits, void (*body)()) {
  TerminalConsole terminal;
  std::string why;
  if (!terminal.Start(&why)) {
    std::cerr << why << '\n';
    return 1;
  }
  const ProgramEnd end = RunProgram(limits, body);
  terminal.Finish();
  if (end.kind == EndKind::RuntimeError) std::cerr << end.message << '\n';
  return end.code;
}
