#include "play/entry/play_editor.h"

#include "common/platform/console/console.h"
#include "common/platform/program_end.h"

// Until the editor is built, choosing it clears the screen and ends the program.
void EditPlayFile(const std::string&) {
  ClrScr();
  EndProgram(0);
}
