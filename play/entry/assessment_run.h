#pragma once
// "Assess the play": the whole assessment run on the play data file as stored.
#include <string>

#include "common/numeric/text.h"
#include "common/platform/files/text_files.h"

// The three files of a run: the play data file (read) and the two outputs.
struct RunFiles {
  TextReader PlayFile;
  TextWriter SummaryFile;  // the output summary report (.LIS)
  TextWriter AggFile;      // the aggregation data file (.AGG)
  std::string SummaryName;
  std::string AggName;
};

// Asks the options, assesses the play, writes both outputs, offers printing
// and ends the program. Never returns.
[[noreturn]] void RunAssessment(const std::string& fileName);

// The run's two questions: whether the number of accumulations gets its
// fractiles ('Y' or 'N') and the run number printed in the report.
void AskRunOptions(const std::string& fileName, char& numAccumChoice, Text<10>& runNumber);

// Opens the play data file, derives the output names and creates both
// outputs empty. An output that would be the play data file itself refuses
// the run before anything is created.
void OpenRunFiles(const std::string& fileName, RunFiles& files);

// Shows the output names, closes the three files and queues the copies asked for.
void FinishRun(RunFiles& files);
