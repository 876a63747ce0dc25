#include "play/engine/assess_play.h"

#include <string_view>

#include "common/numeric/formatting.h"
#include "common/platform/files/dos_names.h"
#include "play/engine/agg_data_file.h"
#include "play/engine/play_assessment.h"
#include "play/engine/play_input.h"
#include "play/engine/summary_report.h"

namespace {

// The last component of a name, which is what tells one file of a folder
// from another.
std::string_view LastComponent(std::string_view name) {
  std::size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

// A run must never write over its own play data file (for example a play
// data file named PLAY7.LIS), nor write both outputs into one file (an .AGG
// linked to the .LIS): the host files are compared, not the spellings.
void RefuseOutputOverInput(const std::string& fileName, const RunFiles& files) {
  for (const std::string& output : {files.SummaryName, files.AggName}) {
    if (SameHostFile(output, fileName))
      FatalError("Output file is the play data file : \"" + std::string(LastComponent(output)) + "\"");
  }
  if (SameOutputFile(files.SummaryName, files.AggName))
    FatalError("Output file is the output summary file : \"" + std::string(LastComponent(files.AggName)) + "\"");
}

// The run in its order: files, input, the first page, setup, the seven
// estimates, the rest of the report, the data file, the files closed.
void RunInOrder(const AssessmentRequest& request, AssessmentProgress& progress, RunFiles& files, bool& inputRead,
                AssessmentOutcome& outcome) {
  OpenRunFiles(request, files);
  ReadPlayInput(files.PlayFile, outcome.Play);
  outcome.Entered = outcome.Play;
  inputRead = true;
  WriteInputSummary(files.SummaryFile, files.SummaryName, outcome.Play, request.RunNumber, DateText(request.Clock),
                    TimeText(request.Clock));
  AssessPlayInput(outcome.Play, request.PlayFileName, request.NumAccumChoice, outcome.Results, progress);
  WriteGeologicTable(files.SummaryFile, outcome.Play, outcome.Results);
  WriteResourceTables(files.SummaryFile, outcome.Results, outcome.Play, request.NumAccumChoice);
  WriteAggFile(files.AggFile, outcome.Play, outcome.Results);
  CloseRunFiles(files);
}

}  // namespace

AssessmentRequest AssessmentRequestFor(const std::string& playFileName) {
  AssessmentRequest request;
  request.PlayFileName = playFileName;
  request.SummaryName = OutputFileName(playFileName, ".LIS");
  request.AggName = OutputFileName(playFileName, ".AGG");
  return request;
}

AssessmentOutcome AssessPlay(const AssessmentRequest& request, AssessmentProgress& progress) {
  AssessmentOutcome outcome;
  RunFiles files;
  bool inputRead = false;
  outcome.Failure = CatchRunFailure([&] { RunInOrder(request, progress, files, inputRead, outcome); });
  WriteOutAfter(outcome.Failure, files.SummaryFile);  // what the report got stays on disk, incomplete
  if (outcome.Failure && outcome.Failure->kind == EndKind::Fatal && !inputRead)
    outcome.FailedLine = files.PlayFile.LinesRead();
  return outcome;
}

void OpenRunFiles(const AssessmentRequest& request, RunFiles& files) {
  files.PlayFile.Open(request.PlayFileName);
  files.SummaryName = request.SummaryName;
  files.AggName = request.AggName;
  RefuseOutputOverInput(request.PlayFileName, files);
  files.SummaryFile.Create(files.SummaryName);
  files.AggFile.CreateWhole(files.AggName);
}

void CloseRunFiles(RunFiles& files) {
  files.PlayFile.Close();
  files.SummaryFile.Close();
  files.AggFile.Close();
}
