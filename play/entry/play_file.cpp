/*
 * Loads a play data file into the record and tells the user about doubtful values without changing
 * them. ReadPlayRecord fills the record first; WalkPlayFile then passes its items to a
 * PlayFileFindings, whose methods test them and add messages to a list. The list is shown once the
 * walk is over, so a doubtful value does not stop the load.
 */
#include "play/entry/play_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/fields/fields.h"
#include "common/numeric/conversion.h"
#include "common/platform/console/console.h"
#include "common/platform/end/program_end.h"
#include "common/screen/screen_helpers.h"
#include "play/engine/play_file_layout.h"
#include "play/entry/play_limits.h"

namespace {

// The literal followed by the text between double quotes.
std::string Quoted(std::string_view literal, std::string_view text) {
  std::string message(literal);
  message += '"';
  message += text;
  message += '"';
  return message;
}

std::string_view ProbabilityMessage(PlayItem item) {
  switch (item) {
    case PlayItem::ProbSource: return "Illegal hydrocarbon source prob. ";
    case PlayItem::ProbTiming: return "Illegal timing prob. ";
    case PlayItem::ProbMigration: return "Illegal migration prob. ";
    case PlayItem::ProbFacies: return "Illegal facies prob. ";
    case PlayItem::ProbCondHC: return "Illegal hydrocarbon accum. prob. ";
    default: return "Illegal gas type prob. ";
  }
}

// The messages of a doubtful value, in the order the lines are read: a
// line's own checks, then a row's rule after its last value.
struct PlayFileFindings {
  // The list belongs to the caller and must outlive this collector.
  std::vector<std::string>& findings;

  void Add(std::string message) { findings.push_back(std::move(message)); }
  // A number line that must hold a real not below 0; value is the real read.
  bool LegalParameter(const FractileText& field, double& value) {
    // The sign is tested only once the conversion has succeeded.
    const bool legal = ConvertReal(field, value) && value >= 0;
    if (!legal) Add(Quoted("Illegal parameter ", field));
    return legal;
  }
  void RealFractile(const FractileText& field, std::string_view message) {
    double value = 0;
    if (!ConvertReal(field, value)) Add(Quoted(message, field));
  }

  // These items have nothing to test, but the walk hands them over as well. A units code that
  // cannot be used has already ended the load.
  void Tag() {}
  void UnitsCode(char) {}
  // The leading :: reaches the class template, whose name this method hides inside the struct.
  template <std::size_t N>
  void Text(const ::Text<N>&) {}
  // Text that is not a number, or is below 0, gets two messages, the general one and the one
  // naming the probability; 1.5 gets only the second.
  void Probability(const FractileText& field, PlayItem item) {
    double value = 0;
    if (!LegalParameter(field, value) || value > 1) Add(Quoted(ProbabilityMessage(item), field));
  }
  void SizeRow(SevenTexts& row, PlayItem) {
    const RowCells cells = SevenCells(row);
    for (const FractileText* field : cells) RealFractile(*field, "Illegal accum. size fractile ");
    const std::vector<double> values = RealValues(cells);
    // Values that cannot be converted count as 0 here, so a row starting 1, x, 3 is read as 1, 0,
    // 3 and gets this message besides the one for x.
    if (IsLevelNonZero(values) || !IsNonDecreasing(values)) Add("Accum. size fractiles not increasing");
  }
  void DepthRow(FractileText& f100, FractileText& f50, FractileText& f0, PlayItem) {
    const RowCells cells = {&f100, &f50, &f0};
    for (const FractileText* field : cells) RealFractile(*field, "Illegal depth fractile ");
    // Equal depths such as 500, 500, 500 pass; the level test applies to sizes only.
    if (!IsNonDecreasing(RealValues(cells))) Add("Illegal depth fractiles");
  }
  void CountRow(SevenTexts& row) {
    const RowCells cells = SevenCells(row);
    for (const FractileText* field : cells) {
      std::int16_t value = 0;
      if (!ConvertInt(*field, value)) Add(Quoted("Illegal number of accum. fractile ", *field));
    }
    if (!IsNonDecreasing(WholeValues(cells))) Add("Number of accum. fractiles not monotone");
  }
  void Parameter(const FractileText& field, PlayItem) {
    double value = 0;
    LegalParameter(field, value);
  }
  void SubplayPercent(const FractileText& field) {
    double value = 0;
    // 0 passes the general test and is refused here, 100 is accepted, and -5 gets both messages.
    if (!LegalParameter(field, value) || value <= 0 || value > 100) Add(Quoted("Illegal subplay percent ", field));
  }
};

}  // namespace

void LoadPlayFile(TextReader& file, PlayRecord& record) {
  NormalStyle(10);
  ClrScr();
  GotoXY(29, 12);
  WriteText("Reading input file ...");
  auto report = [](std::string_view message) { ShowFileMessage(message, PlayLimits.fileMessage); };
  if (!ReadPlayRecord(file, record)) {
    report("Units code is corrupt - file unusable");
    EndProgram(0);
  }
  // Gathered in the order of the walk, which is also the order of the messages.
  std::vector<std::string> findings;
  PlayFileFindings collect{findings};
  WalkPlayFile(record, collect);
  for (const std::string& finding : findings) report(finding);
}
