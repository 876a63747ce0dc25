/*
 * Hands the play program's name, texts, limits and shell to RunConsoleProgram, whose result
 * becomes the exit status.
 */
#include "common/fields/command_line.h"
#include "play/entry/play_limits.h"
#include "play/entry/play_shell.h"

int main(int argc, char** argv) {
  return RunConsoleProgram({"zirka", "zirka: the assessment of one geologic play on an 80 x 25 console screen.",
                            "Play data file to open, as if typed at the title screen", PlayLimits, RunPlayShell},
                           argc, argv);
}
