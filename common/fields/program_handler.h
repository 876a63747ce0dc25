#pragma once
// How each program ends: the body runs until a ProgramEnd arrives; the handler
// shows a FatalError message or a run-time error report in the program's own
// form and hands the end back.
#include "common/fields/program_limits.h"
#include "common/platform/end/program_end.h"

// Runs the body on the current console and shows how it ended, in the form
// the program's limits give.
ProgramEnd RunProgram(const ProgramLimits& limits, void (*body)());

// main() of either program: starts the terminal (a terminal smaller than
// 80 x 24, or standard input that is not a terminal: one line on standard
// error and exit code 1), runs the program, restores the terminal with the
// last screen left visible, repeats a run-time error report on standard error
// (control characters of its names in a visible form) and returns the exit
// code. SIGPIPE and SIGXFSZ are ignored, so such a write fails and is reported.
int RunOnTerminal(const ProgramLimits& limits, void (*body)());
