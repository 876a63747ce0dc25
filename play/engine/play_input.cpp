// Reading the play data file for an assessment: every value is converted and
// checked as soon as its line is read, and the first bad value ends the run.
#include "play/engine/play_input.h"

#include <cmath>
#include <string>
#include <string_view>

#include "common/constants.h"
#include "common/numeric/conversion.h"
#include "common/numeric/finite_checks.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/text_files.h"
#include "play/engine/geologic_moments.h"
#include "play/engine/play_file_layout.h"

namespace {

constexpr std::size_t NumberLineLength = 255;

// A number line as the messages quote it: read whole and trimmed of blanks.
std::string ReadNumberText(TextReader& file) {
  std::string text = file.ReadLine(NumberLineLength);
  TrimBlanks(text);
  return text;
}

[[noreturn]] void RefuseLine(std::string_view message, const std::string& text) {
  FatalError(std::string(message) + "\"" + text + "\"");
}

bool AnyValue(double) { return true; }
bool NonZeroPercent(double x) { return IsPercent(x) && x != 0; }

// Reads one real line; a text that does not convert, or a value that fails the
// check, ends the run with the message and the quoted text.
double ReadRealLine(TextReader& file, std::string_view message, bool (*check)(double) = AnyValue) {
  const std::string text = ReadNumberText(file);
  double value = 0;
  if (!ConvertReal(text, value) || !check(value)) RefuseLine(message, text);
  return value;
}

void ReadTag(TextReader& file) {
  if (file.ReadLine(NumberLineLength) != PlayFileTag) FatalError("Invalid ZIRKA input file");
}

void ReadUnitsCode(TextReader& file, char& unitsCode) {
  const std::string line = file.ReadLine(1);
  if (line != "1" && line != "2" && line != "3") FatalError("Illegal units code");
  unitsCode = line[0];
}

// The two size rows are walked in step, so the lowest falling index decides
// and, at the same index, the oil row is reported first. Then a row of seven
// equal values is refused unless they are all 0 (a play without that commodity).
void CheckSizeRows(const PlayInput& play) {
  bool oilLevel = true, gasLevel = true;
  for (int i = 1; i <= 6; ++i) {
    if (play.OilSize[i] < play.OilSize[i - 1]) FatalError("Oil accum. size fractiles decreasing");
    if (play.GasSize[i] < play.GasSize[i - 1]) FatalError("Gas accum. size fractiles decreasing");
    oilLevel = oilLevel && play.OilSize[i] == play.OilSize[0];
    gasLevel = gasLevel && play.GasSize[i] == play.GasSize[0];
  }
  if (oilLevel && play.OilSize[0] != 0) FatalError("Oil accum. size fractiles can't be level (unless all 0)");
  if (gasLevel && play.GasSize[0] != 0) FatalError("Gas accum. size fractiles can't be level (unless all 0)");
}

std::string_view ProbabilityMessage(PlayItem item) {
  switch (item) {
    case PlayItem::ProbSource: return "Illegal source probability ";
    case PlayItem::ProbTiming: return "Illegal timing probability ";
    case PlayItem::ProbMigration: return "Illegal migration probability ";
    case PlayItem::ProbFacies: return "Illegal facies probability ";
    case PlayItem::ProbCondHC: return "Illegal conditional hydrocarbon probability ";
    default: return "Illegal gas mix probability ";
  }
}

std::string_view ParameterMessage(PlayItem item) {
  switch (item) {
    case PlayItem::GasOilRatio: return "Illegal gas/oil ratio : ";
    case PlayItem::NglNaRatio: return "Illegal NGL/NAgas ratio : ";
    case PlayItem::NglAdRatio: return "Illegal NGL/Dgas ratio : ";
    case PlayItem::OilCutoff: return "Illegal oil cutoff : ";
    default: return "Illegal gas cutoff : ";
  }
}

// Reads each group of lines into the play and checks it at once.
struct PlayInputReader {
  TextReader& file;
  PlayInput& play;

  void Tag() { ReadTag(file); }
  void UnitsCode(char& code) { ReadUnitsCode(file, code); }
  template <std::size_t N>
  void Text(::Text<N>& text) {
    text = file.ReadLine(N);
  }
  void Probability(double& value, PlayItem item) {
    value = ReadRealLine(file, ProbabilityMessage(item), IsProbability);
  }
  void SizeRow(SevenReals& row, PlayItem item) {
    const std::string_view message =
        item == PlayItem::OilSize ? "Illegal oil accum. size fractile " : "Illegal gas accum. size fractile ";
    for (double& value : row) value = ReadRealLine(file, message);
    if (item == PlayItem::GasSize) CheckSizeRows(play);
  }
  void DepthRow(double& f100, double& f50, double& f0, PlayItem item) {
    const bool oil = item == PlayItem::OilDepth;
    const std::string kind = oil ? "oil" : "gas";
    f100 = ReadRealLine(file, "Illegal F100 for " + kind + " depth : ");
    f50 = ReadRealLine(file, "Illegal F50 for " + kind + " depth : ");
    f0 = ReadRealLine(file, "Illegal F0 for " + kind + " depth : ");
    if (f100 > f50 || f50 > f0)
      FatalError(oil ? "Oil depth fractiles not monotone" : "Gas depth fractiles not monotone");
  }
  void CountRow(SevenCounts& counts) {
    for (std::int16_t& count : counts) {
      const std::string text = ReadNumberText(file);
      if (!ConvertInt(text, count)) RefuseLine("Illegal cond. number of accum. : ", text);
    }
    for (int i = 1; i <= 6; ++i)
      if (counts[i] < counts[i - 1]) FatalError("Number of accumulations fractiles not monotone");
    for (std::int16_t count : counts)
      if (count == 0) FatalError("A number of accumulations fractile is zero");
  }
  void Parameter(double& value, PlayItem item) { value = ReadRealLine(file, ParameterMessage(item)); }
  void SubplayPercent(double& value) { value = ReadRealLine(file, "Illegal subplay % : ", NonZeroPercent); }
};

// The play-level values that the report shows and the estimates use. Each
// must be a finite number; those from the probabilities and the counts of
// accumulations always are.
void DeriveMoments(PlayInput& play) {
  ExpandDepthFractiles(play);
  RequireFinite("ExpandDepthFractiles", {}, "OilDepth", play.OilDepth);
  RequireFinite("ExpandDepthFractiles", {}, "GasDepth", play.GasDepth);
  play.MarginalPlayProb = play.ProbSource * play.ProbTiming * play.ProbMigration * play.ProbFacies;
  play.ProbOil = 1 - play.ProbGas;
  CondNumAccumMoments(play.NumAccum, play.CondAccumMean, play.CondAccumVar, play.CondAccumSD);
  HCaccumMoments(play.CondAccumMean, play.CondAccumVar, play.ProbCondHC, play.AccumMean, play.AccumVar, play.AccumSD);
  play.OilExceedProb = Pcutoff(play.OilSize, play.OilCutoff);
  play.GasExceedProb = Pcutoff(play.GasSize, play.GasCutoff);
  RequireFinite("Pcutoff", {}, {{"OilExceedProb", play.OilExceedProb}, {"GasExceedProb", play.GasExceedProb}});
  VarMoments(play.OilDepth, play.OilDepthMean, play.OilDepthVar, play.OilDepthSD);
  RequireFinite(
      "VarMoments", {},
      {{"OilDepthMean", play.OilDepthMean}, {"OilDepthVar", play.OilDepthVar}, {"OilDepthSD", play.OilDepthSD}});
  VarMoments(play.GasDepth, play.GasDepthMean, play.GasDepthVar, play.GasDepthSD);
  RequireFinite(
      "VarMoments", {},
      {{"GasDepthMean", play.GasDepthMean}, {"GasDepthVar", play.GasDepthVar}, {"GasDepthSD", play.GasDepthSD}});
}

// Seven depth fractiles from F100 = a, F50 = m and F0 = b.
SevenReals DepthFractiles(double a, double m, double b) {
  if (std::abs(m - (a + b) / 2) < (b - a) / 20)
    return {a, a + (m - a) / 3, a + 2 * (m - a) / 3, m, m + (b - m) / 3, m + 2 * (b - m) / 3, b};
  if (m < (a + b) / 2) return {a, a + (m - a) / 3, a + 2 * (m - a) / 3, m, m + (b - m) / 4, m + 2 * (b - m) / 3, b};
  return {a, a + (m - a) / 3, a + 3 * (m - a) / 4, m, m + (b - m) / 3, m + 2 * (b - m) / 3, b};
}

}  // namespace

void ExpandDepthFractiles(PlayInput& play) {
  play.OilDepth = DepthFractiles(play.OilDepthF100, play.OilDepthF50, play.OilDepthF0);
  play.GasDepth = DepthFractiles(play.GasDepthF100, play.GasDepthF50, play.GasDepthF0);
}

void ReadPlayInput(TextReader& file, PlayInput& play) {
  PlayInputReader reader{file, play};
  WalkPlayFile(play, reader);
  DeriveMoments(play);
}

void ReadPlayFile(const std::string& fileName, PlayInput& play) {
  TextReader file;
  file.Open(fileName);
  ReadPlayInput(file, play);
  file.Close();
}
