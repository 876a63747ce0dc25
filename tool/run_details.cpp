#include "tool/run_details.h"

#include <regex>

#include "aggregation/engine/aggregation_report.h"
#include "common/constants.h"
#include "common/numeric/conversion.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"
#include "play/engine/summary_report.h"

namespace {

// The reports' lines are at most this long (a name of 40 characters, the
// date and time, a run number of 20).
constexpr std::size_t ReportLineLength = 512;

// The first lines of the report: its header, and the input summary's line
// of the identification (a play's line 9) or of the project (an aggregate's line 3).
bool ReadReportLines(const std::string& dosName, int lines, std::vector<std::string>& read) {
  const RunFailure failure = CatchRunFailure([&] {
    TextReader file;
    if (!file.TryOpen(dosName)) return;
    for (int i = 0; i < lines && !file.AtEnd(); ++i) read.push_back(file.ReadLine(ReportLineLength));
    file.Close();
  });
  return !failure && static_cast<int>(read.size()) == lines;
}

// The run number at the end of a header whose date and time are laid out as
// the reports lay them out; the name before them is matched greedily, so the
// date is the last that is followed by the run number's label.
std::optional<std::string> RunNumberOf(const std::string& header, const std::string& program,
                                       const std::string& dateGap, const std::string& runGap) {
  const std::regex layout("^" + program + " " + std::string(VersionText) + " .* [ 0-9][0-9]-[A-Z][a-z][a-z]-[0-9]{4}" +
                          dateGap + "[ 0-9][0-9]:[0-9][0-9]:[0-9][0-9]" + runGap + "Run No\\. (.*)$");
  std::smatch match;
  if (!std::regex_match(header, match, layout)) return std::nullopt;
  return match[1].str();
}

std::string TrimmedEnd(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A field of the input summary's identification line: its columns, without the blanks that pad it.
std::string Field(const std::string& line, std::size_t first, std::size_t width) {
  return first < line.size() ? TrimmedEnd(line.substr(first, width)) : std::string();
}

void PlayDetails(const std::string& aggDosName, RunDetails& details) {
  std::vector<std::string> lines;
  if (!ReadReportLines(OutputFileName(aggDosName, ".LIS"), 9, lines)) return;
  details.RunNumber = RunNumberOf(lines[0], "ZIRKA", "    ", "      ");
  if (!details.RunNumber) return;
  const std::string& id = lines[8];
  constexpr std::size_t province = PlayNameColumns, number = province + ProvinceNameColumns,
                        evaluator = number + ProvinceNumberColumns, date = evaluator + EvaluatorColumns;
  details.Province = Field(id, province, ProvinceNameColumns);
  details.ProvinceNumber = Field(id, number, ProvinceNumberColumns);
  details.Evaluator = Field(id, evaluator, EvaluatorColumns);
  details.AssessmentDate = Field(id, date, std::string::npos);
}

void AggregateDetails(const std::string& aggDosName, RunDetails& details) {
  std::vector<std::string> lines;
  if (!ReadReportLines(OutputFileName(aggDosName, ".AGL"), 3, lines)) return;
  details.RunNumber = RunNumberOf(lines[0], "ZIRKSUM ", "  ", "    ");
  std::smatch match;
  static const std::regex summary("^" + std::string(ProjectLead) + "(.*)" + std::string(DependencyLead) + "(.*)$");
  double dependency = 0;
  if (!details.RunNumber || !std::regex_match(lines[2], match, summary) || !ConvertReal(match[2].str(), dependency))
    return;
  details.Project = match[1].str();
  details.Dependency = dependency;
}

}  // namespace

RunDetails ReadRunDetails(const std::string& aggDosName, AggFileKind kind) {
  RunDetails details;
  if (kind == AggFileKind::Play) PlayDetails(aggDosName, details);
  if (kind == AggFileKind::Aggregate) AggregateDetails(aggDosName, details);
  return details;
}
