// Reading and checking the play data file. Each case changes lines of the
// worked example; messages are the system's own, with the trimmed line quoted.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "play_fixture.h"

namespace {

using LineChanges = std::vector<std::pair<int, std::string>>;  // line number (from 1), new text

std::vector<std::string> ChangedLines(const LineChanges& changes) {
  std::vector<std::string> lines = WorkedPlayLines();
  for (const auto& [line, text] : changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  return lines;
}

// Lines 14 to 20 (oil) or 21 to 27 (gas) set to seven values, each with the
// writer's trailing blank.
void SetRow(LineChanges& changes, int firstLine, const std::vector<std::string>& values) {
  for (std::size_t i = 0; i < values.size(); ++i)
    changes.emplace_back(firstLine + static_cast<int>(i), values[i] + " ");
}

ProgramEnd ReadLines(const std::vector<std::string>& lines, PlayInput& play) {
  TempFolder folder;
  return RunUntilEnd([&] { ReadPlayLines(folder, lines, play); });
}

struct RefusedCase {
  LineChanges changes;
  std::string message;
};

void ExpectRefused(const RefusedCase& c) {
  PlayInput play;
  const ProgramEnd end = ReadLines(ChangedLines(c.changes), play);
  EXPECT_EQ(end.kind, EndKind::Fatal) << c.message;
  EXPECT_EQ(end.message, c.message);
}

void ExpectAccepted(const LineChanges& changes, PlayInput& play) {
  const ProgramEnd end = ReadLines(ChangedLines(changes), play);
  EXPECT_EQ(end.kind, EndKind::Normal) << end.message;
}

TEST(ReadPlayInput, WorkedExampleValuesAndDerivations) {
  PlayInput play;
  ExpectAccepted({}, play);
  EXPECT_EQ(play.UnitsCode, '1');
  EXPECT_EQ(play.Evaluator, "A. Geologist");
  EXPECT_EQ(play.PlayName, "Sample Play");
  EXPECT_EQ(play.AssessDate, "1 Sep 1991");
  EXPECT_EQ(play.ProvinceName, "Sample Basin");
  EXPECT_EQ(play.ProvinceNumber, "42");
  EXPECT_EQ(play.ProbSource, 0.9);
  EXPECT_EQ(play.ProbGas, 0.4);
  EXPECT_EQ(play.OilSize, (SevenReals{1, 2, 4, 8, 16, 32, 64}));
  EXPECT_EQ(play.GasSize, (SevenReals{2, 4, 8, 16, 32, 64, 128}));
  EXPECT_EQ(play.NumAccum, (SevenCounts{2, 4, 6, 8, 10, 12, 14}));
  EXPECT_EQ(play.GasOilRatio, 1000);
  EXPECT_EQ(play.NglNaRatio, 20);  // line 42 holds the nonassociated ratio
  EXPECT_EQ(play.NglAdRatio, 40);
  EXPECT_EQ(play.SubplayPct, 50);
  EXPECT_EQ(play.OilCutoff, 3);
  EXPECT_EQ(play.GasCutoff, 5);

  EXPECT_NEAR(play.MarginalPlayProb, 0.72, 1e-15);
  EXPECT_NEAR(play.ProbOil, 0.6, 1e-15);
  EXPECT_NEAR(play.CondAccumMean, 7.5, 1e-12);
  EXPECT_NEAR(play.CondAccumVar, 6.85, 1e-12);
  EXPECT_NEAR(play.AccumMean, 4.5, 1e-12);   // 0.6 x 7.5
  EXPECT_NEAR(play.AccumVar, 17.61, 1e-12);  // 0.6 x (0.4 x 56.25 + 6.85)
  EXPECT_NEAR(play.AccumSD, std::sqrt(17.61), 1e-12);
  EXPECT_NEAR(play.OilExceedProb, 0.85, 1e-15);
  EXPECT_NEAR(play.GasExceedProb, 0.9, 1e-15);  // 5 halfway in [4, 8]

  // Depths 0, 2, 10 and 0, 8, 10; moments summed in exact fractions.
  const SevenReals oilDepth = {0, 2.0 / 3, 4.0 / 3, 2, 4, 22.0 / 3, 10};
  const SevenReals gasDepth = {0, 8.0 / 3, 6, 8, 26.0 / 3, 28.0 / 3, 10};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(play.OilDepth[i], oilDepth[i], 1e-12);
    EXPECT_NEAR(play.GasDepth[i], gasDepth[i], 1e-12);
  }
  EXPECT_NEAR(play.OilDepthMean, 2.95, 1e-12);
  EXPECT_NEAR(play.OilDepthVar, 4.9419444444444, 1e-12);
  EXPECT_NEAR(play.OilDepthSD, 2.2230484575115, 1e-12);
  EXPECT_NEAR(play.GasDepthMean, 7.05, 1e-12);
  EXPECT_NEAR(play.GasDepthVar, 4.9419444444444, 1e-12);
}

TEST(ReadPlayInput, AcceptedVariants) {
  PlayInput play;
  ExpectAccepted({{2, "1abc"}}, play);  // only the first character counts
  EXPECT_EQ(play.UnitsCode, '1');
  ExpectAccepted({{2, "3"}}, play);
  EXPECT_EQ(play.UnitsCode, '3');
  ExpectAccepted({{8, "  0.35  "}, {9, "0"}, {10, "1"}}, play);
  EXPECT_EQ(play.ProbSource, 0.35);
  EXPECT_EQ(play.ProbTiming, 0);
  ExpectAccepted({{4, std::string(60, 'P')}}, play);  // cut to 40
  EXPECT_EQ(play.PlayName.str(), std::string(40, 'P'));
  ExpectAccepted({{44, "100"}, {45, "-3"}, {46, "-5"}, {41, "-1"}, {42, "0"}, {43, "-40"}}, play);
  EXPECT_EQ(play.SubplayPct, 100);
  EXPECT_EQ(play.OilCutoff, -3);
  EXPECT_EQ(play.NglAdRatio, -40);

  LineChanges sizes;
  SetRow(sizes, 14, {"0", "0", "0", "0", "0", "0", "0"});  // a play without oil
  ExpectAccepted(sizes, play);
  EXPECT_EQ(play.OilExceedProb, 0);
  sizes.clear();
  SetRow(sizes, 14, {"1", "2", "2", "3", "4", "5", "6"});  // equal neighbours pass the checks;
  sizes.emplace_back(45, "1");                             // a cutoff inside the row would stop at the level interval
  ExpectAccepted(sizes, play);
  EXPECT_EQ(play.OilExceedProb, 1);

  ExpectAccepted({{28, "2 "}, {29, "2 "}, {30, "2 "}}, play);
  EXPECT_EQ(play.OilDepth, (SevenReals{2, 2, 2, 2, 2, 2, 2}));
  ExpectAccepted({{34, "1 "}, {35, "2 "}, {36, "3 "}, {37, "5 "}, {38, "8 "}, {39, "12 "}, {40, "20 "}}, play);
  EXPECT_EQ(play.NumAccum, (SevenCounts{1, 2, 3, 5, 8, 12, 20}));
  ExpectAccepted(
      {{34, "32767 "}, {35, "32767 "}, {36, "32767 "}, {37, "32767 "}, {38, "32767 "}, {39, "32767 "}, {40, "32767 "}},
      play);
  EXPECT_EQ(play.NumAccum[6], 32767);
}

TEST(ReadPlayInput, LevelDepthRowIsAccepted) {
  // A level row such as 0.3, 0.3, 0.3 leaves a variance of -1.4E-17 in doubles.
  PlayInput play;
  ExpectAccepted({{31, "0.3 "}, {32, "0.3 "}, {33, "0.3 "}}, play);
  EXPECT_EQ(play.GasDepthVar, 0);
  EXPECT_EQ(play.GasDepthSD, 0);
}

TEST(ReadPlayInput, TagAndUnitsCode) {
  const RefusedCase cases[] = {
      {{{1, "ZIRKA90.10 "}}, "Invalid ZIRKA input file"},
      {{{1, "zirka90.10"}}, "Invalid ZIRKA input file"},
      {{{1, "ZIRKSUM.918"}}, "Invalid ZIRKA input file"},
      {{{2, "4"}}, "Illegal units code"},
      {{{2, ""}}, "Illegal units code"},
      {{{2, " 1"}}, "Illegal units code"},
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(ReadPlayInput, Probabilities) {
  const RefusedCase cases[] = {
      {{{8, "1.0001"}}, "Illegal source probability \"1.0001\""},
      {{{9, " -0.1 "}}, "Illegal timing probability \"-0.1\""},
      {{{10, "abc"}}, "Illegal migration probability \"abc\""},
      {{{11, ""}}, "Illegal facies probability \"\""},
      {{{12, "2"}}, "Illegal conditional hydrocarbon probability \"2\""},
      {{{13, "0.4x"}}, "Illegal gas mix probability \"0.4x\""},
      {{{9, "5"}, {8, "7"}}, "Illegal source probability \"7\""},  // the first failing line decides
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(ReadPlayInput, SizeConversions) {
  const RefusedCase cases[] = {
      {{{14, "abc "}}, "Illegal oil accum. size fractile \"abc\""},
      {{{20, " "}}, "Illegal oil accum. size fractile \"\""},
      {{{21, "1..2 "}}, "Illegal gas accum. size fractile \"1..2\""},
      // a gas conversion error comes before the order test of the oil row
      {{{15, "0 "}, {27, "x "}}, "Illegal gas accum. size fractile \"x\""},
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(ReadPlayInput, SizeRowOrderAndLevel) {
  std::vector<RefusedCase> cases;
  auto add = [&cases](const std::vector<std::string>& oil, const std::vector<std::string>& gas,
                      const std::string& message) {
    RefusedCase c;
    if (!oil.empty()) SetRow(c.changes, 14, oil);
    if (!gas.empty()) SetRow(c.changes, 21, gas);
    c.message = message;
    cases.push_back(std::move(c));
  };
  // Oil falls between F50 and F25, gas between F95 and F75: the lower index decides.
  add({"1", "2", "4", "8", "7", "32", "64"}, {"2", "4", "3", "16", "32", "64", "128"},
      "Gas accum. size fractiles decreasing");
  // At the same index the oil row is reported first.
  add({"1", "2", "1", "8", "16", "32", "64"}, {"2", "4", "3", "16", "32", "64", "128"},
      "Oil accum. size fractiles decreasing");
  add({"1", "2", "4", "8", "16", "32", "31"}, {}, "Oil accum. size fractiles decreasing");
  // The walk ends before the level test: a falling gas row beats a level oil row.
  add({"5", "5", "5", "5", "5", "5", "5"}, {"2", "4", "8", "16", "32", "64", "63"},
      "Gas accum. size fractiles decreasing");
  add({"5", "5", "5", "5", "5", "5", "5"}, {}, "Oil accum. size fractiles can't be level (unless all 0)");
  add({"5", "5", "5", "5", "5", "5", "5"}, {"3", "3", "3", "3", "3", "3", "3"},
      "Oil accum. size fractiles can't be level (unless all 0)");
  add({}, {"3", "3", "3", "3", "3", "3", "3"}, "Gas accum. size fractiles can't be level (unless all 0)");
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(ReadPlayInput, Depths) {
  const RefusedCase cases[] = {
      {{{28, "a "}}, "Illegal F100 for oil depth : \"a\""},
      {{{29, "b "}}, "Illegal F50 for oil depth : \"b\""},
      {{{30, " "}}, "Illegal F0 for oil depth : \"\""},
      {{{28, "3 "}}, "Oil depth fractiles not monotone"},  // 3 > 2
      {{{30, "1 "}}, "Oil depth fractiles not monotone"},  // 2 > 1
      {{{31, "a "}}, "Illegal F100 for gas depth : \"a\""},
      {{{32, "b "}}, "Illegal F50 for gas depth : \"b\""},
      {{{33, "c "}}, "Illegal F0 for gas depth : \"c\""},
      {{{32, "11 "}}, "Gas depth fractiles not monotone"},
      // the oil row is checked before the gas lines are read
      {{{30, "1 "}, {31, "x "}}, "Oil depth fractiles not monotone"},
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(ReadPlayInput, NumberOfAccumulations) {
  const RefusedCase cases[] = {
      {{{36, "2.5 "}}, "Illegal cond. number of accum. : \"2.5\""},
      {{{40, "40000 "}}, "Illegal cond. number of accum. : \"40000\""},
      {{{34, "-40000 "}}, "Illegal cond. number of accum. : \"-40000\""},
      {{{34, "3 "}, {35, "2 "}}, "Number of accumulations fractiles not monotone"},
      {{{34, "3 "}, {35, "2 "}, {36, "4 "}, {37, "5 "}, {38, "6 "}, {39, "7 "}, {40, "8 "}},
       "Number of accumulations fractiles not monotone"},
      {{{34, "0 "}, {35, "1 "}, {36, "2 "}, {37, "3 "}, {38, "4 "}, {39, "5 "}, {40, "6 "}},
       "A number of accumulations fractile is zero"},
      // the order test comes before the zero test
      {{{34, "3 "}, {35, "0 "}}, "Number of accumulations fractiles not monotone"},
      // a conversion error on the last line comes before the order test
      {{{34, "9 "}, {40, "x "}}, "Illegal cond. number of accum. : \"x\""},
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(ReadPlayInput, RatiosSubplayAndCutoffs) {
  const RefusedCase cases[] = {
      {{{41, "x"}}, "Illegal gas/oil ratio : \"x\""},      {{{42, ""}}, "Illegal NGL/NAgas ratio : \"\""},
      {{{43, "4O"}}, "Illegal NGL/Dgas ratio : \"4O\""},   {{{44, "0"}}, "Illegal subplay % : \"0\""},
      {{{44, "100.5"}}, "Illegal subplay % : \"100.5\""},  {{{44, "-5"}}, "Illegal subplay % : \"-5\""},
      {{{45, "three"}}, "Illegal oil cutoff : \"three\""}, {{{46, "5 5"}}, "Illegal gas cutoff : \"5 5\""},
  };
  for (const RefusedCase& c : cases) ExpectRefused(c);
}

TEST(ReadPlayInput, DerivationFailures) {
  RefusedCase c;
  SetRow(c.changes, 14, {"1", "1", "2", "3", "4", "5", "6"});  // passes the row checks; cutoff 3 inside
  c.message = "Two equal Fractiles in Pcutoff";
  ExpectRefused(c);
}

TEST(ReadPlayInput, ShortFileReadsEmptyLines) {
  std::vector<std::string> lines = WorkedPlayLines();
  PlayInput play;
  lines.resize(7);
  ProgramEnd end = ReadLines(lines, play);
  EXPECT_EQ(end.message, "Illegal source probability \"\"");
  lines.resize(1);
  end = ReadLines(lines, play);
  EXPECT_EQ(end.message, "Illegal units code");
  lines.resize(3);  // a file that ends inside the texts
  lines[1] = "2";
  lines[2] = "Evaluator";
  end = ReadLines(lines, play);
  EXPECT_EQ(end.message, "Illegal source probability \"\"");
  EXPECT_EQ(play.PlayName, "");
}

TEST(ReadPlayInput, ExtraLinesAreIgnored) {
  std::vector<std::string> lines = WorkedPlayLines();
  lines.push_back("anything");
  PlayInput play;
  const ProgramEnd end = ReadLines(lines, play);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(play.GasCutoff, 5);
}

TEST(ExpandDepthFractiles, ThreeCases) {
  struct Case {
    double a, m, b;
    SevenReals expected;
  };
  const Case cases[] = {
      // m below the middle: F25 a quarter of the way up from m
      {0, 2, 10, {0, 2.0 / 3, 4.0 / 3, 2, 4, 22.0 / 3, 10}},
      // m above the middle: F75 three quarters of the way from a
      {0, 8, 10, {0, 8.0 / 3, 6, 8, 26.0 / 3, 28.0 / 3, 10}},
      // nearly symmetric: |5.4 - 5| < 10 / 20, thirds on both sides
      {0, 5.4, 10, {0, 1.8, 3.6, 5.4, 5.4 + 4.6 / 3, 5.4 + 9.2 / 3, 10}},
      // level: the strict test fails, every value equals a
      {2, 2, 2, {2, 2, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    PlayInput play;
    play.OilDepthF100 = c.a, play.OilDepthF50 = c.m, play.OilDepthF0 = c.b;
    play.GasDepthF100 = c.a, play.GasDepthF50 = c.m, play.GasDepthF0 = c.b;
    ExpandDepthFractiles(play);
    for (int i = 0; i < 7; ++i) {
      EXPECT_NEAR(play.OilDepth[i], c.expected[i], 1e-12) << c.m << " " << i;
      EXPECT_NEAR(play.GasDepth[i], c.expected[i], 1e-12) << c.m << " " << i;
    }
  }
}

}  // namespace
