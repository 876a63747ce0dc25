#include "play/entry/assessment_run.h"

#include "common/platform/console/console.h"
#include "common/platform/program_end.h"

// Until the run is built, choosing it clears the screen and ends the program.
void RunAssessment(const std::string&) {
  ClrScr();
  EndProgram(0);
}
