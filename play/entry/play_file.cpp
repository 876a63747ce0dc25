#include "play/entry/play_file.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/console/screen_helpers.h"
#include "common/constants.h"
#include "common/fields/fields.h"
#include "common/numeric/conversion.h"
#include "common/platform/console/console.h"
#include "common/platform/program_end.h"

namespace {

// The literal followed by the text between double quotes.
std::string Quoted(std::string_view literal, std::string_view text) {
  std::string message(literal);
  message += '"';
  message += text;
  message += '"';
  return message;
}

template <std::size_t N>
void ReadTextLine(TextReader& file, Text<N>& field) {
  field = file.ReadLine(N);
}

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
  if (!legal) ShowFileMessage(Quoted("Illegal parameter ", field));
  return legal;
}

void ReadParameter(TextReader& file, FractileText& field) {
  double value = 0;
  ReadParameter(file, field, value);
}

void ReadProbability(TextReader& file, FractileText& field, std::string_view message) {
  double value = 0;
  if (!ReadParameter(file, field, value) || value > 1) ShowFileMessage(Quoted(message, field));
}

void ReadSubplayPercent(TextReader& file, FractileText& field) {
  double value = 0;
  if (!ReadParameter(file, field, value) || value <= 0 || value > 100)
    ShowFileMessage(Quoted("Illegal subplay percent ", field));
}

void ReadRealFractile(TextReader& file, FractileText& field, std::string_view message) {
  ReadNumberLine(file, field);
  double value = 0;
  if (!ConvertReal(field, value)) ShowFileMessage(Quoted(message, field));
}

void ReadSizeRow(TextReader& file, const RowCells& row) {
  for (FractileText* field : row) ReadRealFractile(file, *field, "Illegal accum. size fractile ");
  const std::vector<double> values = RealValues(row);
  if (IsLevelNonZero(values) || !IsNonDecreasing(values)) ShowFileMessage("Accum. size fractiles not increasing");
}

void ReadDepthRow(TextReader& file, const RowCells& row) {
  for (FractileText* field : row) ReadRealFractile(file, *field, "Illegal depth fractile ");
  if (!IsNonDecreasing(RealValues(row))) ShowFileMessage("Illegal depth fractiles");
}

void ReadNumAccumRow(TextReader& file, const RowCells& row) {
  for (FractileText* field : row) {
    ReadNumberLine(file, *field);
    std::int16_t value = 0;
    if (!ConvertInt(*field, value)) ShowFileMessage(Quoted("Illegal number of accum. fractile ", *field));
  }
  if (!IsNonDecreasing(WholeValues(row))) ShowFileMessage("Number of accum. fractiles not monotone");
}

void ReadUnitsCode(TextReader& file, PlayRecord& record) {
  const std::string line = file.ReadLine(1);
  if (line.empty() || !IsUnitsCode(line[0])) {
    ShowFileMessage("Units code is corrupt - file unusable");
    EndProgram(0);
  }
  record.UnitsCode = line[0];
}

void AddTrailingBlank(std::vector<std::string>& lines, std::string_view text) {
  lines.push_back(std::string(text) + ' ');
}

}  // namespace

void LoadPlayFile(TextReader& file, PlayRecord& record) {
  NormalStyle(10);
  ClrScr();
  GotoXY(29, 12);
  WriteText("Reading input file ...");
  file.ReadLine(0);  // the tag, checked by the shell
  ReadUnitsCode(file, record);
  ReadTextLine(file, record.Evaluator);
  ReadTextLine(file, record.PlayName);
  ReadTextLine(file, record.AssessDate);
  ReadTextLine(file, record.ProvinceName);
  ReadTextLine(file, record.ProvinceNumber);
  ReadProbability(file, record.ProbSource, "Illegal hydrocarbon source prob. ");
  ReadProbability(file, record.ProbTiming, "Illegal timing prob. ");
  ReadProbability(file, record.ProbMigration, "Illegal migration prob. ");
  ReadProbability(file, record.ProbFacies, "Illegal facies prob. ");
  ReadProbability(file, record.ProbCondHC, "Illegal hydrocarbon accum. prob. ");
  ReadProbability(file, record.ProbGas, "Illegal gas type prob. ");
  ReadSizeRow(file, OilSizeCells(record));
  ReadSizeRow(file, GasSizeCells(record));
  ReadDepthRow(file, OilDepthCells(record));
  ReadDepthRow(file, GasDepthCells(record));
  ReadNumAccumRow(file, NumAccumCells(record));
  ReadParameter(file, record.GasOilRatio);
  ReadParameter(file, record.NglNaRatio);
  ReadParameter(file, record.NglAdRatio);
  ReadSubplayPercent(file, record.SubplayPct);
  ReadParameter(file, record.OilCutoff);
  ReadParameter(file, record.GasCutoff);
}

void WritePlayFile(std::string_view fileName, const PlayRecord& record) {
  std::vector<std::string> lines = {std::string(PlayFileTag), std::string(1, record.UnitsCode)};
  const std::initializer_list<std::string_view> plain = {
      record.Evaluator,   record.PlayName,   record.AssessDate,    record.ProvinceName,
      record.ProvinceNumber, record.ProbSource, record.ProbTiming, record.ProbMigration,
      record.ProbFacies,  record.ProbCondHC, record.ProbGas};
  for (std::string_view text : plain) lines.emplace_back(text);
  for (const FractileText& text : record.OilSize) AddTrailingBlank(lines, text);
  for (const FractileText& text : record.GasSize) AddTrailingBlank(lines, text);
  for (const FractileText* text : {&record.OilDepthF100, &record.OilDepthF50, &record.OilDepthF0,
                                   &record.GasDepthF100, &record.GasDepthF50, &record.GasDepthF0})
    AddTrailingBlank(lines, *text);
  for (const FractileText& text : record.NumAccum) AddTrailingBlank(lines, text);
  // The NGL ratio to nonassociated gas comes before the one to associated-dissolved gas.
  for (const FractileText* text : {&record.GasOilRatio, &record.NglNaRatio, &record.NglAdRatio, &record.SubplayPct,
                                   &record.OilCutoff, &record.GasCutoff})
    lines.emplace_back(std::string_view(*text));
  SaveTextFile(fileName, lines);
}
