// The aggregation data file, written from hand-made records.
#include "play/engine/agg_data_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/platform/files/text_files.h"
#include "support/test_support.h"
#include "support/text_lines.h"

namespace {

std::vector<std::string> WrittenAggFile(const PlayInput& play, const CommodityResults& results) {
  TempFolder folder;
  {
    TextWriter file;
    file.Create("PLAY7.AGG");
    WriteAggFile(file, play, results);
    file.Close();
  }
  return StrictCrLfLines(folder.ReadFile("PLAY7.AGG"));
}

// Every number of commodity k gets its own value 100 (k + 1) + line in block,
// so the lines show which field of which record they came from.
CommodityResults NumberedResults() {
  CommodityResults results{};
  for (int k = 0; k < CommodityCount; ++k) {
    const double base = 100.0 * (k + 1);
    CommodityResult& r = results[k];
    r.UncondPlayMean = base + 1;
    r.UncondPlaySD = base + 2;
    r.UncondPlayProb = base + 3;
    r.PlayPotentialCutoff = base + 4;
    for (int f = 1; f <= 5; ++f) r.UncondFractiles[f] = base + 4 + f;
    // Fields the file does not carry.
    r.CondBPlayMean = r.UncondPlayVar = r.UncondFractiles[0] = r.UncondFractiles[6] = -1;
  }
  return results;
}

TEST(AggFile, HeadLinesAndBlocksInFileOrder) {
  PlayInput play;
  play.UnitsCode = '3';
  play.PlayName = "North Slope Play";
  std::vector<std::string> lines = WrittenAggFile(play, NumberedResults());
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0], "ZIRKSUM.918");
  EXPECT_EQ(lines[1], "3");
  EXPECT_EQ(lines[2], "North Slope Play");
  // Oil, NaGas, AdGas, TotalGas, TotalNgl, NglNa, NglAd.
  const int fileOrder[] = {0, 1, 2, 3, 6, 4, 5};
  for (int block = 0; block < 7; ++block) {
    for (int j = 1; j <= 9; ++j) {
      const std::string& line = lines[3 + 9 * block + (j - 1)];
      EXPECT_EQ(line.size(), 23u) << line;
      EXPECT_EQ(std::strtod(line.c_str(), nullptr), 100.0 * (fileOrder[block] + 1) + j)
          << "block " << block + 1 << " line " << j << ": " << line;
    }
  }
}

TEST(AggFile, EmptyPlayNameGivesAnEmptyThirdLine) {
  PlayInput play;
  std::vector<std::string> lines = WrittenAggFile(play, CommodityResults{});
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[1], "1");
  EXPECT_EQ(lines[2], "");
  // A record of zeros gives nine zero lines.
  for (std::size_t i = 3; i < lines.size(); ++i) EXPECT_EQ(lines[i], " 0.00000000000000E+0000") << "line " << i + 1;
}

// The 23-character numbers: sign position, 15 significant digits rounded half
// up from the exact value of the double, four exponent digits.
TEST(AggFile, NumbersInTheTwentyThreeCharacterForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {12.5, " 1.25000000000000E+0001"},
      {0, " 0.00000000000000E+0000"},
      {-0.25, "-2.50000000000000E-0001"},
      // The double just below 10 is 9.99999999999999822...: the 15th digit rounds up and carries.
      {std::nextafter(10.0, 0.0), " 1.00000000000000E+0001"},
      // 1000000000000005 is exact: the tie goes up (round to even would give ...000E+0015).
      {1000000000000005.0, " 1.00000000000001E+0015"},
      // The double of 0.1 is 0.1000000000000000055...: no stray last digit.
      {0.1, " 1.00000000000000E-0001"},
      {-123456.7890123456, "-1.23456789012346E+0005"},
      {0.00042299, " 4.22990000000000E-0004"},
  };
  for (const Case& c : cases) {
    CommodityResults results{};
    results[Oil].UncondPlayMean = c.value;
    std::vector<std::string> lines = WrittenAggFile(PlayInput{}, results);
    ASSERT_EQ(lines.size(), 66u);
    EXPECT_EQ(lines[3], c.text) << c.value;
  }
}

}  // namespace
