#pragma once
// "Assess the play": the whole assessment run on the play data file as stored.
#include <string>

#include "common/numeric/text.h"

// Asks the options, assesses the play, writes both outputs, offers printing
// and ends the program. Never returns.
[[noreturn]] void RunAssessment(const std::string& fileName);

// The run's two questions: whether the number of accumulations gets its
// fractiles ('Y' or 'N') and the run number printed in the report.
void AskRunOptions(const std::string& fileName, char& numAccumChoice, Text<10>& runNumber);

// Shows the names of the two outputs (written and closed) and queues the copies asked for.
void FinishRun(const std::string& summaryName, const std::string& aggName);
