/*
 * Turns the command line into either printed output with an exit code or a terminal run, leaving
 * an optional file name for the shell to pick up.
 */
#include "common/fields/command_line.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "common/constants.h"
#include "common/fields/shell_steps.h"

int RunConsoleProgram(const ConsoleProgram& program, int argc, const char* const* argv) {
  CLI::App app{std::string(program.description), std::string(program.name)};
  app.set_version_flag("--version", std::string(program.name) + " " + std::string(VersionText));
  std::string fileName;
  app.add_option("FILE", fileName, std::string(program.fileHelp));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help and --version too, with exit code 0; its various error codes all
    // become 2.
    return app.exit(e, std::cout, std::cerr) == 0 ? 0 : 2;
  }
  if (!fileName.empty()) TypeFileNameAhead(fileName);
  return RunOnTerminal(program.limits, program.shell);
}
