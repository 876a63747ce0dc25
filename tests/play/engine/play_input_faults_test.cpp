// Hostile play data files given to the assessment's reader: numbers out of
// range or not numbers at all, files cut short at every line, Ctrl-Z, NUL
// bytes, very long lines, other line ends and generated random files. Every
// one ends with the message of the first line that fails (or reads cleanly),
// never with a crash or a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/numeric/conversion.h"
#include "play_fixture.h"
#include "support/fault_support.h"

using namespace fault_test;

namespace {

using LineChanges = std::vector<std::pair<int, std::string>>;  // line number (from 1), new text

std::string WorkedWith(const LineChanges& changes) {
  std::vector<std::string> lines = WorkedPlayLines();
  for (const auto& [line, text] : changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  return JoinCrLf(lines);
}

ProgramEnd ReadBytes(const std::string& bytes, PlayInput& play) {
  TempFolder folder;
  folder.WriteFile("PLAY.DAT", bytes);
  TextReader file;
  file.Open("PLAY.DAT");
  return RunUntilEnd([&] { ReadPlayInput(file, play); });
}

void ExpectRefused(const std::string& bytes, const std::string& message) {
  PlayInput play;
  const ProgramEnd end = ReadBytes(bytes, play);
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(end.message, message);
}

// The message of each number line of the layout when it fails, ‹t› to follow.
std::string OpeningOfLine(int line) {
  static const char* const probabilities[] = {"Illegal source probability ",
                                              "Illegal timing probability ",
                                              "Illegal migration probability ",
                                              "Illegal facies probability ",
                                              "Illegal conditional hydrocarbon probability ",
                                              "Illegal gas mix probability "};
  static const char* const depths[] = {
      "Illegal F100 for oil depth : ", "Illegal F50 for oil depth : ", "Illegal F0 for oil depth : ",
      "Illegal F100 for gas depth : ", "Illegal F50 for gas depth : ", "Illegal F0 for gas depth : "};
  static const char* const last[] = {
      "Illegal gas/oil ratio : ", "Illegal NGL/NAgas ratio : ", "Illegal NGL/Dgas ratio : ",
      "Illegal subplay % : ",     "Illegal oil cutoff : ",      "Illegal gas cutoff : "};
  if (line >= 8 && line <= 13) return probabilities[line - 8];
  if (line >= 14 && line <= 20) return "Illegal oil accum. size fractile ";
  if (line >= 21 && line <= 27) return "Illegal gas accum. size fractile ";
  if (line >= 28 && line <= 33) return depths[line - 28];
  if (line >= 34 && line <= 40) return "Illegal cond. number of accum. : ";
  return last[line - 41];
}

TEST(HostilePlayForAssessing, NumbersOutOfRangeOrNotNumbers) {
  struct Case {
    int line;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {8, "1e400", "Illegal source probability \"1e400\""},  // beyond any double
      {9, "nan", "Illegal timing probability \"nan\""},
      {10, "inf", "Illegal migration probability \"inf\""},
      {11, "-INF", "Illegal facies probability \"-INF\""},
      {12, "0x1", "Illegal conditional hydrocarbon probability \"0x1\""},
      {13, "99999999999", "Illegal gas mix probability \"99999999999\""},  // converts, but above 1
      {14, "1e400 ", "Illegal oil accum. size fractile \"1e400\""},
      {21, "NaN ", "Illegal gas accum. size fractile \"NaN\""},
      {28, "inf ", "Illegal F100 for oil depth : \"inf\""},
      {34, "99999999999 ", "Illegal cond. number of accum. : \"99999999999\""},
      {40, "32768 ", "Illegal cond. number of accum. : \"32768\""},   // one beyond 16 bits
      {35, "-0 ", "Number of accumulations fractiles not monotone"},  // -0 is 0, below F100 = 2
      {41, "1e400", "Illegal gas/oil ratio : \"1e400\""},
      {44, "-0", "Illegal subplay % : \"-0\""},  // -0 is zero, and a zero percent is refused
      {45, "nan", "Illegal oil cutoff : \"nan\""},
      {46, "-1e400", "Illegal gas cutoff : \"-1e400\""},
      {8, "\t0.9", "Illegal source probability \"\t0.9\""},  // only blanks are trimmed
      {8, std::string("0.9\0", 4), std::string("Illegal source probability \"0.9\0\"", 33)},
      // A line of 100,000 digits is read as its first 255 characters.
      {8, std::string(100000, '1'), "Illegal source probability \"" + std::string(255, '1') + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ExpectRefused(WorkedWith({{c.line, c.text}}), c.message);
  }
}

TEST(HostilePlayForAssessing, ExtremeNumbersThatPassTheirChecks) {
  PlayInput play;
  ProgramEnd end = ReadBytes(WorkedWith({{8, "-0"}, {46, "99999999999"}}), play);
  EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
  EXPECT_EQ(play.ProbSource, 0);
  EXPECT_EQ(play.MarginalPlayProb, 0);
  EXPECT_EQ(play.GasCutoff, 99999999999.0);
  EXPECT_EQ(play.GasExceedProb, 0);  // a cutoff above every gas size
  // 255 digits of 1 (the rest of the line skipped) are 1.11...E+254.
  end = ReadBytes(WorkedWith({{41, std::string(100000, '1')}}), play);
  EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
  EXPECT_NEAR(play.GasOilRatio / 1.1111111111111111e254, 1, 1e-15);
}

// A file that ends early reads its missing lines as empty: the first missing
// number line fails with empty quotes.
TEST(HostilePlayForAssessing, FilesCutShortAtEveryLine) {
  const std::vector<std::string> lines = WorkedPlayLines();
  for (int kept = 0; kept < 46; ++kept) {
    SCOPED_TRACE(kept);
    const std::vector<std::string> head(lines.begin(), lines.begin() + kept);
    const int missing = kept + 1;
    std::string message;
    if (missing == 1)
      message = "Invalid ZIRKA input file";
    else if (missing == 2)
      message = "Illegal units code";
    else
      message = OpeningOfLine(missing < 8 ? 8 : missing) + "\"\"";
    ExpectRefused(JoinCrLf(head), message);
  }
  // Cut inside line 44 after its first character: a subplay percent of 5, then no cutoffs.
  const std::string whole = JoinCrLf(lines);
  std::size_t line44 = 0;
  for (int i = 0; i < 43; ++i) line44 = whole.find("\r\n", line44) + 2;
  ExpectRefused(whole.substr(0, line44 + 1), "Illegal oil cutoff : \"\"");
}

TEST(HostilePlayForAssessing, CtrlZEndsTheFileWhereItStands) {
  const std::string whole = FixtureBytes("WORKED.DAT");
  std::size_t line20 = 0;
  for (int i = 0; i < 19; ++i) line20 = whole.find("\r\n", line20) + 2;
  ExpectRefused(whole.substr(0, line20) + "\x1A" + whole.substr(line20), "Illegal oil accum. size fractile \"\"");
  // Within a number: line 14 reads "1" and the file ends there.
  ExpectRefused(WorkedWith({{14,
                             "1\x1A"
                             "5 "}}),
                "Illegal oil accum. size fractile \"\"");
}

TEST(HostilePlayForAssessing, OtherLineEndsReadTheSame) {
  PlayInput expected;
  ASSERT_EQ(ReadBytes(FixtureBytes("WORKED.DAT"), expected).kind, EndKind::Normal);
  for (const char* lineEnd : {"\r", "\n"}) {
    SCOPED_TRACE(lineEnd[0] == '\r' ? "CR" : "LF");
    PlayInput play;
    const ProgramEnd end = ReadBytes(WithLineEnds(FixtureBytes("WORKED.DAT"), lineEnd), play);
    EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
    EXPECT_EQ(play.PlayName, expected.PlayName);
    EXPECT_EQ(play.OilSize, expected.OilSize);
    EXPECT_EQ(play.GasSize, expected.GasSize);
    EXPECT_EQ(play.NumAccum, expected.NumAccum);
    EXPECT_EQ(play.GasCutoff, expected.GasCutoff);
    EXPECT_EQ(play.AccumMean, expected.AccumMean);
    EXPECT_EQ(play.GasDepthMean, expected.GasDepthMean);
  }
}

// Random and binary files stop at the tag, at the units code, or at the first
// number line that fails, with that line's message.
TEST(HostilePlayForAssessing, GeneratedFilesEndWithTheMessageOfTheFirstBadLine) {
  const std::string leading = "ZIRKA90.10\r\n1\r\n";
  for (const HostileFile& file : GeneratedHostileFiles(leading)) {
    SCOPED_TRACE(file.title);
    PlayInput play;
    const ProgramEnd end = ReadBytes(file.bytes, play);
    ASSERT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.code, 0);
    if (file.bytes.compare(0, leading.size(), leading) != 0) {
      EXPECT_EQ(end.message, "Invalid ZIRKA input file");
      continue;
    }
    // Some number line of the layout failed: the message is its opening and the quoted line.
    bool known = false;
    for (int line = 8; line <= 46; ++line) {
      const std::string opening = OpeningOfLine(line) + "\"";
      known = known || (end.message.compare(0, opening.size(), opening) == 0 && end.message.back() == '"');
    }
    EXPECT_TRUE(known) << end.message;
  }
}

// The messages of the row rules and of the derivations, which quote nothing.
const char* const UnquotedMessages[] = {
    "Oil accum. size fractiles decreasing",
    "Gas accum. size fractiles decreasing",
    "Oil accum. size fractiles can't be level (unless all 0)",
    "Gas accum. size fractiles can't be level (unless all 0)",
    "Oil depth fractiles not monotone",
    "Gas depth fractiles not monotone",
    "Number of accumulations fractiles not monotone",
    "A number of accumulations fractile is zero",
    "Sqrt of negative Variance in VarMoments",
    "Two equal Fractiles in Pcutoff",
    "Sqrt of negative VM in CondNumAccumMoments",
    "SQRT of negative VM in HCaccumMoments",
    "Non-finite OilDepth in ExpandDepthFractiles",
    "Non-finite GasDepth in ExpandDepthFractiles",
    "Non-finite OilExceedProb in Pcutoff",
    "Non-finite GasExceedProb in Pcutoff",
    "Non-finite OilDepthMean in VarMoments",
    "Non-finite OilDepthVar in VarMoments",
    "Non-finite OilDepthSD in VarMoments",
    "Non-finite GasDepthMean in VarMoments",
    "Non-finite GasDepthVar in VarMoments",
    "Non-finite GasDepthSD in VarMoments",
};

// The line numbers named in a mutated file's title ("lines 12 40").
std::vector<int> ChangedLineNumbers(const std::string& title) {
  std::vector<int> numbers;
  std::size_t at = title.find(' ');
  while (at != std::string::npos) {
    numbers.push_back(std::stoi(title.substr(at + 1)));
    at = title.find(' ', at + 1);
  }
  return numbers;
}

// The worked example with hostile texts on some of its number lines: it reads
// cleanly, stops at a changed line with that line's message quoting its
// trimmed text, or stops at a row rule or derivation.
TEST(HostilePlayForAssessing, MutatedFilesEndWithTheMessageOfTheLineThatFails) {
  int refused = 0;
  for (const HostileFile& file : MutatedFiles(FixtureBytes("WORKED.DAT"), 8, 300)) {
    SCOPED_TRACE(file.title);
    PlayInput play;
    const ProgramEnd end = ReadBytes(file.bytes, play);
    if (end.kind == EndKind::Normal) continue;
    ++refused;
    ASSERT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.code, 0);
    bool known = false;
    for (const char* message : UnquotedMessages) known = known || end.message == message;
    const std::vector<std::string> lines = SplitCrLf(file.bytes);
    for (int line : ChangedLineNumbers(file.title)) {
      std::string text = lines.at(static_cast<std::size_t>(line - 1)).substr(0, 255);
      TrimBlanks(text);
      known = known || end.message == OpeningOfLine(line) + "\"" + text + "\"";
    }
    EXPECT_TRUE(known) << end.message;
  }
  EXPECT_GT(refused, 100);  // the changes do reach the checks (289 of the 300 are refused)
}

}  // namespace
