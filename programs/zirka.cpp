#include "common/fields/program_handler.h"
#include "play/entry/play_limits.h"
#include "play/entry/play_shell.h"

int main() { return RunOnTerminal(PlayLimits, RunPlayShell); }
