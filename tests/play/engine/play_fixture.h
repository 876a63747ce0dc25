#pragma once
// The worked-example play data file (tests/fixtures/WORKED.DAT) as lines that a
// test can change, reading such lines through ReadPlayInput, and a progress
// sink that records what the assessment reports.
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/files/text_files.h"
#include "play/engine/assessment.h"
#include "play/engine/play_input.h"
#include "support/test_support.h"

// The 46 lines of the worked example, without their CR LF.
inline std::vector<std::string> WorkedPlayLines() {
  const std::string bytes = FixtureBytes("WORKED.DAT");
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Writes the lines as PLAY.DAT in the folder and reads them into play.
inline void ReadPlayLines(const TempFolder& folder, const std::vector<std::string>& lines, PlayInput& play) {
  folder.WriteFile("PLAY.DAT", JoinCrLf(lines));
  TextReader file;
  file.Open("PLAY.DAT");
  ReadPlayInput(file, play);
}

// Every call, as text: "begin <name>", "label <label>", "count <n>", "end", "done".
class RecordingProgress : public AssessmentProgress {
 public:
  std::vector<std::string> events;
  std::vector<int> counters;  // every counter shown, in order
  void BeginAssessment(std::string_view name) override { events.push_back("begin " + std::string(name)); }
  void BeginCommodity(std::string_view label) override { events.push_back("label " + std::string(label)); }
  void ShowCounter(int counter) override { counters.push_back(counter); }
  void EndCommodity() override { events.push_back("end"); }
  void EndAssessment() override { events.push_back("done"); }
};
