// The reader's checks on a play held in a record: a record changed in memory
// is refused with the message that a file holding the same values gets, and
// one that passes derives what the file's reading derives.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "play_fixture.h"

namespace {

using LineChanges = std::vector<std::pair<int, std::string>>;  // line number (from 1), new text

PlayInput WorkedPlay() {
  TempFolder folder;
  PlayInput play;
  ReadPlayLines(folder, WorkedPlayLines(), play);
  return play;
}

ProgramEnd ReadChangedFile(const LineChanges& changes, PlayInput& play) {
  std::vector<std::string> lines = WorkedPlayLines();
  for (const auto& [line, text] : changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  TempFolder folder;
  return RunUntilEnd([&] { ReadPlayLines(folder, lines, play); });
}

struct RecordCase {
  const char* name;
  std::function<void(PlayInput&)> change;  // the record's change
  LineChanges lines;                       // the same change in the file
  std::string message;                     // the reader's message, as its table of messages gives it
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class RecordChecks : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordChecks, RefuseARecordAsTheFileHoldingItIsRefused) {
  PlayInput record = WorkedPlay();
  GetParam().change(record);
  const ProgramEnd checked = RunUntilEnd([&] { CheckPlayInput(record); });
  EXPECT_EQ(checked.kind, EndKind::Fatal);
  EXPECT_EQ(checked.message, GetParam().message);

  PlayInput read;
  const ProgramEnd fromFile = ReadChangedFile(GetParam().lines, read);
  EXPECT_EQ(fromFile.kind, EndKind::Fatal);
  EXPECT_EQ(fromFile.message, GetParam().message);
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, RecordChecks,
    testing::Values(
        RecordCase{"SourceAboveOne",
                   [](PlayInput& p) { p.ProbSource = 1.5; },
                   {{8, "1.5"}},
                   "Illegal source probability \"1.5\""},
        RecordCase{"NegativeGasMix",
                   [](PlayInput& p) { p.ProbGas = -0.25; },
                   {{13, "-0.25"}},
                   "Illegal gas mix probability \"-0.25\""},
        RecordCase{"OilSizesFalling",
                   [](PlayInput& p) { p.OilSize[3] = 3; },
                   {{17, "3"}},
                   "Oil accum. size fractiles decreasing"},
        RecordCase{"GasSizesLevel",
                   [](PlayInput& p) { p.GasSize.fill(5); },
                   {{21, "5"}, {22, "5"}, {23, "5"}, {24, "5"}, {25, "5"}, {26, "5"}, {27, "5"}},
                   "Gas accum. size fractiles can't be level (unless all 0)"},
        RecordCase{"OilDepthsFalling",
                   [](PlayInput& p) { p.OilDepthF50 = 12; },
                   {{29, "12"}},
                   "Oil depth fractiles not monotone"},
        RecordCase{"CountsFalling",
                   [](PlayInput& p) { p.NumAccum[3] = 5; },
                   {{37, "5"}},
                   "Number of accumulations fractiles not monotone"},
        RecordCase{"ZeroCount",
                   [](PlayInput& p) { p.NumAccum[0] = 0; },
                   {{34, "0"}},
                   "A number of accumulations fractile is zero"},
        RecordCase{"InfiniteGasOilRatio",
                   [](PlayInput& p) { p.GasOilRatio = Infinity; },
                   {{41, "inf"}},
                   "Illegal gas/oil ratio : \"inf\""},
        RecordCase{"CutoffNotANumber",
                   [](PlayInput& p) { p.OilCutoff = std::nan(""); },
                   {{45, "nan"}},
                   "Illegal oil cutoff : \"nan\""},
        RecordCase{"ZeroSubplay", [](PlayInput& p) { p.SubplayPct = 0; }, {{44, "0"}}, "Illegal subplay % : \"0\""},
        RecordCase{"SubplayAboveAHundred",
                   [](PlayInput& p) { p.SubplayPct = 100.5; },
                   {{44, "100.5"}},
                   "Illegal subplay % : \"100.5\""},
        RecordCase{"UnitsCode", [](PlayInput& p) { p.UnitsCode = '4'; }, {{2, "4"}}, "Illegal units code"},
        // Two faults: the first in the file's order decides.
        RecordCase{"FirstFaultDecides",
                   [](PlayInput& p) {
                     p.SubplayPct = 0;
                     p.ProbTiming = 2;
                   },
                   {{44, "0"}, {9, "2"}},
                   "Illegal timing probability \"2\""},
        // A derivation's guard: the cutoff now lies in the sizes, whose F100 and F95 are equal.
        RecordCase{"EqualFractilesAtTheCutoff",
                   [](PlayInput& p) {
                     p.OilSize = {1, 1, 2, 4, 8, 16, 32};
                     p.OilCutoff = 1.5;
                   },
                   {{14, "1"}, {15, "1"}, {16, "2"}, {17, "4"}, {18, "8"}, {19, "16"}, {20, "32"}, {45, "1.5"}},
                   "Two equal Fractiles in Pcutoff"}),
    [](const testing::TestParamInfo<RecordCase>& param) { return std::string(param.param.name); });

// A record that passes is derived as the file holding it is: source 0.5 and an
// oil cutoff of 10 give a marginal play probability of 0.5 x 0.8 = 0.4 and an
// oil exceedance probability of 0.25 + (16 - 10) / (16 - 8) x (0.5 - 0.25) =
// 0.4375, the rest as in the worked example (7.5 accumulations on average).
TEST(RecordChecks, DeriveTheValuesThatTheFilesReadingDerives) {
  PlayInput record = WorkedPlay();
  record.ProbSource = 0.5;
  record.OilCutoff = 10;
  record.MarginalPlayProb = record.OilExceedProb = record.CondAccumMean = 0;  // derived anew
  const ProgramEnd checked = RunUntilEnd([&] { CheckPlayInput(record); });
  ASSERT_EQ(checked.kind, EndKind::Normal) << checked.message;
  EXPECT_DOUBLE_EQ(record.MarginalPlayProb, 0.4);
  EXPECT_DOUBLE_EQ(record.OilExceedProb, 0.4375);
  EXPECT_DOUBLE_EQ(record.GasExceedProb, 0.9);
  EXPECT_DOUBLE_EQ(record.CondAccumMean, 7.5);
  EXPECT_DOUBLE_EQ(record.CondAccumVar, 6.85);

  PlayInput read;
  ASSERT_EQ(ReadChangedFile({{8, "0.5"}, {45, "10"}}, read).kind, EndKind::Normal);
  EXPECT_EQ(record.MarginalPlayProb, read.MarginalPlayProb);
  EXPECT_EQ(record.OilExceedProb, read.OilExceedProb);
  EXPECT_EQ(record.AccumMean, read.AccumMean);
  EXPECT_EQ(record.AccumVar, read.AccumVar);
  EXPECT_EQ(record.OilDepth, read.OilDepth);
  EXPECT_EQ(record.GasDepthVar, read.GasDepthVar);
}

// A count's text converts as its line does: whole numbers within 16 bits.
TEST(CountOfText, ConvertsAsTheCountLinesAre) {
  EXPECT_EQ(CountOfText("32767"), 32767);
  EXPECT_EQ(CountOfText("12"), 12);
  for (const char* text : {"32768", "37500", "2.5", ""}) {
    const ProgramEnd end = RunUntilEnd([&] { CountOfText(text); });
    EXPECT_EQ(end.kind, EndKind::Fatal) << text;
    EXPECT_EQ(end.message, "Illegal cond. number of accum. : \"" + std::string(text) + "\"");
  }
}

}  // namespace
