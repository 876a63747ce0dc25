#include "play/entry/play_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/constants.h"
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

void Report(std::string_view message) { ShowFileMessage(message, PlayLimits.fileMessage); }

// A number line: its first characters up to the field's length, trimmed.
void ReadNumberLine(TextReader& file, FractileText& field) {
  std::string text = file.ReadLine(FractileText::MaxLength);
  TrimBlanks(text);
  field = text;
}

// A number line that must hold a real not below 0; value is the real read.
bool ReadParameter(TextReader& file, FractileText& field, double& value) {
  ReadNumberLine(file, field);
  const bool legal = ConvertReal(field, value) && value >= 0;
  if (!legal) Report(Quoted("Illegal parameter ", field));
  return legal;
}

void ReadRealFractile(TextReader& file, FractileText& field, std::string_view message) {
  ReadNumberLine(file, field);
  double value = 0;
  if (!ConvertReal(field, value)) Report(Quoted(message, field));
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

// Reads each group of lines into the record for editing: a doubtful value is
// reported and reading goes on; a units code other than 1, 2 or 3 ends the program.
struct PlayFileLoader {
  TextReader& file;

  void Tag() { file.ReadLine(0); }  // checked by the shell
  void UnitsCode(char& code) {
    const std::string line = file.ReadLine(1);
    if (line.empty() || !IsUnitsCode(line[0])) {
      Report("Units code is corrupt - file unusable");
      EndProgram(0);
    }
    code = line[0];
  }
  template <std::size_t N>
  void Text(::Text<N>& text) {
    text = file.ReadLine(N);
  }
  void Probability(FractileText& field, PlayItem item) {
    double value = 0;
    if (!ReadParameter(file, field, value) || value > 1) Report(Quoted(ProbabilityMessage(item), field));
  }
  void SizeRow(SevenTexts& row, PlayItem) {
    const RowCells cells = SevenCells(row);
    for (FractileText* field : cells) ReadRealFractile(file, *field, "Illegal accum. size fractile ");
    const std::vector<double> values = RealValues(cells);
    if (IsLevelNonZero(values) || !IsNonDecreasing(values)) Report("Accum. size fractiles not increasing");
  }
  void DepthRow(FractileText& f100, FractileText& f50, FractileText& f0, PlayItem) {
    const RowCells cells = {&f100, &f50, &f0};
    for (FractileText* field : cells) ReadRealFractile(file, *field, "Illegal depth fractile ");
    if (!IsNonDecreasing(RealValues(cells))) Report("Illegal depth fractiles");
  }
  void CountRow(SevenTexts& row) {
    const RowCells cells = SevenCells(row);
    for (FractileText* field : cells) {
      ReadNumberLine(file, *field);
      std::int16_t value = 0;
      if (!ConvertInt(*field, value)) Report(Quoted("Illegal number of accum. fractile ", *field));
    }
    if (!IsNonDecreasing(WholeValues(cells))) Report("Number of accum. fractiles not monotone");
  }
  void Parameter(FractileText& field, PlayItem) {
    double value = 0;
    ReadParameter(file, field, value);
  }
  void SubplayPercent(FractileText& field) {
    double value = 0;
    if (!ReadParameter(file, field, value) || value <= 0 || value > 100)
      Report(Quoted("Illegal subplay percent ", field));
  }
};

// The record's lines as written: the number lines of the fractile rows end in a blank.
struct PlayFileWriter {
  std::vector<std::string>& lines;

  void Tag() { lines.emplace_back(PlayFileTag); }
  void UnitsCode(char code) { lines.emplace_back(1, code); }
  template <std::size_t N>
  void Text(const ::Text<N>& text) {
    lines.push_back(text.str());
  }
  void Probability(const FractileText& field, PlayItem) { lines.push_back(field.str()); }
  void SizeRow(const SevenTexts& row, PlayItem) { CountRow(row); }
  void DepthRow(const FractileText& f100, const FractileText& f50, const FractileText& f0, PlayItem) {
    for (const FractileText* field : {&f100, &f50, &f0}) lines.push_back(field->str() + ' ');
  }
  void CountRow(const SevenTexts& row) {
    for (const FractileText& field : row) lines.push_back(field.str() + ' ');
  }
  void Parameter(const FractileText& field, PlayItem) { lines.push_back(field.str()); }
  void SubplayPercent(const FractileText& field) { lines.push_back(field.str()); }
};

}  // namespace

void LoadPlayFile(TextReader& file, PlayRecord& record) {
  NormalStyle(10);
  ClrScr();
  GotoXY(29, 12);
  WriteText("Reading input file ...");
  PlayFileLoader loader{file};
  WalkPlayFile(record, loader);
}

void WritePlayFile(std::string_view fileName, const PlayRecord& record) {
  std::vector<std::string> lines;
  PlayFileWriter writer{lines};
  WalkPlayFile(record, writer);
  SaveTextFile(fileName, lines);
}
