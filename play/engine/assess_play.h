#pragma once
// One whole assessment run, without a screen: the play data file is read and
// checked, the seven commodities are estimated, and the output summary report
// and the aggregation data file are written and closed. Every front end runs
// an assessment through AssessPlay.
#include <string>

#include "common/clock_reading.h"
#include "common/numeric/text.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/text_files.h"
#include "play/engine/assessment_records.h"
#include "play/engine/progress.h"

struct AssessmentRequest {
  std::string PlayFileName;          // a DOS name, as the programs complete it
  char NumAccumChoice = 'N';         // 'Y': the count fractiles are computed and printed
  Text<10> RunNumber;                // printed in the report's header only
  std::string SummaryName, AggName;  // the output summary file (.LIS) and the aggregation data file (.AGG)
  ClockReading Clock;                // the report's date and time
};

// A request for the play data file with both outputs beside it, named after it.
AssessmentRequest AssessmentRequestFor(const std::string& playFileName);

// What a run ends with: the failure that stopped it, if any, and the records
// the report and the data file were written from (complete only without a failure).
struct AssessmentOutcome {
  RunFailure Failure;
  int FailedLine = 0;  // the play data file's line that a check refused; 0 for a failure elsewhere
  PlayInput Entered;   // as read, before the commodity setup scaled it
  PlayInput Play;      // as the commodity setup left it
  CommodityResults Results{};
};

AssessmentOutcome AssessPlay(const AssessmentRequest& request, AssessmentProgress& progress);

// The three files of a run: the play data file (read) and the two outputs.
struct RunFiles {
  TextReader PlayFile;
  TextWriter SummaryFile;  // the output summary report (.LIS)
  TextWriter AggFile;      // the aggregation data file (.AGG)
  std::string SummaryName;
  std::string AggName;
};

// Opens the play data file and creates both outputs empty. An output that
// would be the play data file itself refuses the run before anything is created.
void OpenRunFiles(const AssessmentRequest& request, RunFiles& files);
// Closes the play data file, the output summary file and the aggregation data file, in this order.
void CloseRunFiles(RunFiles& files);
