/*
 * Starts the play program by handing RunConsoleProgram its name, help texts, limits and the shell
 * to run.
 */
#include "common/fields/command_line.h"
#include "play/entry/play_limits.h"
#include "play/entry/play_shell.h"

int main(int argc, char** argv) {
  return RunConsoleProgram(
      {"zirka", "zirka: the assessment of one geologic play, full screen in a terminal of at least 80 x 24.",
       "Play data file to open, as if typed at the title screen", PlayLimits, RunPlayShell},
      argc, argv);
}
