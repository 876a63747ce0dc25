#include "common/fields/program_handler.h"
#include "play/entry/play_shell.h"

int main() { return RunOnTerminal(ProgramKind::Play, RunPlayShell); }
