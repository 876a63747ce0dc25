#pragma once
// main() of both console programs: --help and --version print and end
// without touching the terminal; an optional file name starts the shell as
// if it had been typed at the title screen; anything else is a usage error
// (exit code 2).
#include <string_view>

#include "common/fields/program_handler.h"

struct ConsoleProgram {
  std::string_view name;         // "zirka"
  std::string_view description;  // the first line of --help
  std::string_view fileHelp;     // what the file name argument is
  const ProgramLimits& limits;
  void (*shell)();
};

int RunConsoleProgram(const ConsoleProgram& program, int argc, const char* const* argv);
