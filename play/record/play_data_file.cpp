#include "play/record/play_data_file.h"

#include "common/constants.h"
#include "common/numeric/conversion.h"
#include "play/engine/play_file_layout.h"

namespace {

// Reads each value of lines 3 to 46 into the record: a text line up to its
// field's length, a number line up to 10 characters and trimmed.
struct PlayRecordReader {
  TextReader& file;

  void Tag() {}             // read before the walk
  void UnitsCode(char&) {}  // read before the walk
  template <std::size_t N>
  void Text(::Text<N>& text) {
    text = file.ReadLine(N);
  }
  void Number(FractileText& field) {
    std::string text = file.ReadLine(FractileText::MaxLength);
    TrimBlanks(text);
    field = text;
  }
  void Probability(FractileText& field, PlayItem) { Number(field); }
  void SizeRow(SevenTexts& row, PlayItem) { CountRow(row); }
  void DepthRow(FractileText& f100, FractileText& f50, FractileText& f0, PlayItem) {
    for (FractileText* field : {&f100, &f50, &f0}) Number(*field);
  }
  void CountRow(SevenTexts& row) {
    for (FractileText& field : row) Number(field);
  }
  void Parameter(FractileText& field, PlayItem) { Number(field); }
  void SubplayPercent(FractileText& field) { Number(field); }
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

bool ReadPlayRecord(TextReader& file, PlayRecord& record) {
  file.ReadLine(0);
  const std::string units = file.ReadLine(1);
  if (units.empty() || !IsUnitsCode(units[0])) return false;
  record.UnitsCode = units[0];
  PlayRecordReader reader{file};
  WalkPlayFile(record, reader);
  return true;
}

std::vector<std::string> PlayFileLines(const PlayRecord& record) {
  std::vector<std::string> lines;
  PlayFileWriter writer{lines};
  WalkPlayFile(record, writer);
  return lines;
}

void WritePlayFile(std::string_view fileName, const PlayRecord& record) {
  SaveTextFile(fileName, PlayFileLines(record));
}
