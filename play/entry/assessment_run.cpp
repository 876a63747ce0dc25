#include "play/entry/assessment_run.h"

#include <string_view>

#include "common/console/screen_helpers.h"
#include "common/fields/fields.h"
#include "common/platform/console/console.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/program_end.h"
#include "play/engine/agg_data_file.h"
#include "play/engine/assessment.h"
#include "play/engine/summary_report.h"
#include "play/entry/console_progress.h"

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

// Row 19 or 21 of the end screen: the label in white, the name on a green bar.
void ShowOutputName(int row, std::string_view label, std::string_view name) {
  GotoXY(1, row);
  NormalStyle(15);
  WriteText(label);
  BarStyle(10);
  WriteText("  ");
  WriteText(name);
  WriteText("  ");
}

char AskNumAccumChoice() {
  for (;;) {
    GotoXY(18, 20);
    WriteText("Include number-of-accumulations computation? (Y/N) ");
    int key = UpperKey(ReadSingleKey());
    if (key == 'Y') {
      WriteText("YES");
      return 'Y';
    }
    if (key == 'N') {
      WriteText("NO");
      return 'N';
    }
    Beep();
  }
}

}  // namespace

void AskRunOptions(const std::string& fileName, char& numAccumChoice, Text<10>& runNumber) {
  Window(1, 1, 80, 24);
  NormalStyle(10);
  ClrScr();
  Window(10, 10, 70, 14);
  BarStyle(10);
  ClrScr();
  GotoXY(30 - static_cast<int>(fileName.size()) / 2, 2);
  WriteText(fileName);
  GotoXY(1, 3);
  WriteText(std::string(61, '\xCD'));
  GotoXY(18, 4);
  WriteText("COMPUTATION OF ESTIMATES");
  NormalStyle(10);
  Window(1, 1, 80, 24);
  numAccumChoice = AskNumAccumChoice();
  GotoXY(44, 22);
  WriteText("This is run number : ");
  runNumber = ReadLine();
}

void OpenRunFiles(const std::string& fileName, RunFiles& files) {
  files.PlayFile.Open(fileName);
  files.SummaryName = OutputFileName(fileName, ".LIS");
  files.AggName = OutputFileName(fileName, ".AGG");
  RefuseOutputOverInput(fileName, files);
  files.SummaryFile.Create(files.SummaryName);
  files.AggFile.CreateWhole(files.AggName);
}

void FinishRun(RunFiles& files) {
  ShowOutputName(19, "  Output summary file : ", files.SummaryName);
  ShowOutputName(21, "Aggregation data file : ", files.AggName);
  NormalStyle(10);
  files.PlayFile.Close();
  files.SummaryFile.Close();
  files.AggFile.Close();
  GotoXY(1, 23);
  OfferPrintCopies(files.SummaryName);
}

void RunAssessment(const std::string& fileName) {
  char numAccumChoice = 'N';
  Text<10> runNumber;
  AskRunOptions(fileName, numAccumChoice, runNumber);
  RunFiles files;
  OpenRunFiles(fileName, files);
  PlayInput play;
  ReadPlayInput(files.PlayFile, play);
  const ClockReading now = ClockNow();
  WriteInputSummary(files.SummaryFile, files.SummaryName, play, runNumber, DateText(now), TimeText(now));
  CommodityResults results;
  CommoditySetup(play, results);
  ConsoleProgress progress;
  AssessCommodities(play, fileName, numAccumChoice, results, progress);
  WriteGeologicTable(files.SummaryFile, play, results);
  WriteResourceTables(files.SummaryFile, results, play, numAccumChoice);
  WriteAggFile(files.AggFile, play, results);
  FinishRun(files);
  SetTextAttr(StartAttr());
  EndProgram(0);
}
