// Reading the play data file for an assessment: every value is converted and
// checked as soon as its line is read, and the first bad value ends the run.
// The same checks, in the same order, apply to a play's values held in a
// record, so that a play changed in memory is refused where a file holding
// it would be.
#include "play/engine/play_input.h"

#include <charconv>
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

[[noreturn]] void RefuseLine(std::string_view message, const std::string& text) {
  FatalError(std::string(message) + "\"" + text + "\"");
}

bool AnyValue(double) { return true; }
bool NonZeroPercent(double x) { return IsPercent(x) && x != 0; }

// The lines of a play data file: each number line read whole, trimmed of
// blanks (the text a message quotes) and converted; a text that does not
// convert ends the run with the line's message.
struct FileLines {
  TextReader& file;

  std::string NumberText() {
    std::string text = file.ReadLine(NumberLineLength);
    TrimBlanks(text);
    return text;
  }
  void Tag() {
    if (file.ReadLine(NumberLineLength) != PlayFileTag) FatalError("Invalid ZIRKA input file");
  }
  void UnitsCode(char& code) {
    const std::string line = file.ReadLine(1);
    code = line.empty() ? '\0' : line[0];
  }
  template <std::size_t N>
  void Text(::Text<N>& text) {
    text = file.ReadLine(N);
  }
  std::string Real(double& value, std::string_view message) {
    std::string text = NumberText();
    if (!ConvertReal(text, value)) RefuseLine(message, text);
    return text;
  }
  void Count(std::int16_t& count) { count = CountOfText(NumberText()); }
};

// The values of a record, each read as the shortest text that converts back
// to it: what a file holding the record would say. A file holds only finite
// numbers, and a count of accumulations always fits its line.
struct RecordValues {
  void Tag() {}
  void UnitsCode(char&) {}
  template <std::size_t N>
  void Text(::Text<N>&) {}
  std::string Real(const double& value, std::string_view message) {
    char buffer[32];
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end.ptr);
    if (!std::isfinite(value)) RefuseLine(message, text);
    return text;
  }
  void Count(std::int16_t&) {}
};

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

// The checks of every group of lines, in the file's order, on the values
// that the source gives: a file's lines or a record's values.
template <class Source>
struct PlayChecks {
  Source& source;
  PlayInput& play;

  void Real(double& value, std::string_view message, bool (*check)(double) = AnyValue) {
    const std::string text = source.Real(value, message);
    if (!check(value)) RefuseLine(message, text);
  }

  void Tag() { source.Tag(); }
  void UnitsCode(char& code) {
    source.UnitsCode(code);
    if (code != '1' && code != '2' && code != '3') FatalError("Illegal units code");
  }
  template <std::size_t N>
  void Text(::Text<N>& text) {
    source.Text(text);
  }
  void Probability(double& value, PlayItem item) { Real(value, ProbabilityMessage(item), IsProbability); }
  void SizeRow(SevenReals& row, PlayItem item) {
    const std::string_view message =
        item == PlayItem::OilSize ? "Illegal oil accum. size fractile " : "Illegal gas accum. size fractile ";
    for (double& value : row) Real(value, message);
    if (item == PlayItem::GasSize) CheckSizeRows(play);
  }
  void DepthRow(double& f100, double& f50, double& f0, PlayItem item) {
    const bool oil = item == PlayItem::OilDepth;
    const std::string kind = oil ? "oil" : "gas";
    Real(f100, "Illegal F100 for " + kind + " depth : ");
    Real(f50, "Illegal F50 for " + kind + " depth : ");
    Real(f0, "Illegal F0 for " + kind + " depth : ");
    if (f100 > f50 || f50 > f0)
      FatalError(oil ? "Oil depth fractiles not monotone" : "Gas depth fractiles not monotone");
  }
  void CountRow(SevenCounts& counts) {
    for (std::int16_t& count : counts) source.Count(count);
    for (int i = 1; i <= 6; ++i)
      if (counts[i] < counts[i - 1]) FatalError("Number of accumulations fractiles not monotone");
    for (std::int16_t count : counts)
      if (count == 0) FatalError("A number of accumulations fractile is zero");
  }
  void Parameter(double& value, PlayItem item) { Real(value, ParameterMessage(item)); }
  void SubplayPercent(double& value) { Real(value, "Illegal subplay % : ", NonZeroPercent); }
};

template <class Source>
void CheckInOrder(Source& source, PlayInput& play) {
  PlayChecks<Source> checks{source, play};
  WalkPlayFile(play, checks);
}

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
  FileLines lines{file};
  CheckInOrder(lines, play);
  DeriveMoments(play);
}

void CheckPlayInput(PlayInput& play) {
  RecordValues values;
  CheckInOrder(values, play);
  DeriveMoments(play);
}

std::int16_t CountOfText(const std::string& text) {
  std::int16_t count = 0;
  if (!ConvertInt(text, count)) RefuseLine("Illegal cond. number of accum. : ", text);
  return count;
}

void ReadPlayFile(const std::string& fileName, PlayInput& play) {
  TextReader file;
  file.Open(fileName);
  ReadPlayInput(file, play);
  file.Close();
}
