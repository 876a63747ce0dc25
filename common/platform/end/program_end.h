#pragma once
// The one way either program ends: a ProgramEnd travels to the program's
// handler, which shows what it carries, restores the terminal and returns the
// exit code. Nothing else is thrown anywhere in the programs.
#include <optional>
#include <string>
#include <string_view>

enum class EndKind {
  Normal,        // an orderly end chosen by the user or by a finished run
  Fatal,         // FatalError: a failed check or an impossible computation
  RuntimeError,  // an input or output failure: "Runtime error N at <place>."
  Interrupted,   // the terminal was lost (a signal ends the program in its handler)
};

struct ProgramEnd {
  int code = 0;
  EndKind kind = EndKind::Normal;
  std::string message;
};

// Ends the program with an exit code (0 for every orderly end).
[[noreturn]] inline void EndProgram(int code = 0) { throw ProgramEnd{code, EndKind::Normal, {}}; }

// Ends the program with a one-line message; the exit code is 0. The program's
// handler shows the message in that program's own form.
[[noreturn]] inline void FatalError(std::string_view message) {
  throw ProgramEnd{0, EndKind::Fatal, std::string(message)};
}

// Ends the program after an input or output failure. The code follows the PC's
// numbers (2 file not found, 3 path not found, 4 too many open files, 5 access
// denied, 100 disk read error, 101 disk write error) and is the exit code.
[[noreturn]] inline void RuntimeError(int code, std::string_view place) {
  throw ProgramEnd{code, EndKind::RuntimeError,
                   "Runtime error " + std::to_string(code) + " at " + std::string(place) + "."};
}

// How a run that stopped early ended, as a value: a failed check or model
// guard (Fatal, with its message) or an input or output failure
// (RuntimeError, with its number and report). Empty when the run completed.
using RunFailure = std::optional<ProgramEnd>;

// Runs body to its end and gives back the failure that stopped it; every other
// end (an orderly end, an interruption) goes on to the program's handler.
template <class Body>
RunFailure CatchRunFailure(Body&& body) {
  try {
    body();
  } catch (const ProgramEnd& end) {
    if (end.kind != EndKind::Fatal && end.kind != EndKind::RuntimeError) throw;
    return end;
  }
  return std::nullopt;
}

// Ends the program as a run's failure says (the console programs show it).
[[noreturn]] inline void EndWith(const ProgramEnd& end) { throw end; }
