#pragma once
// The play program's shell: title screen, file name entry and checks, file menu.
void RunPlayShell();
