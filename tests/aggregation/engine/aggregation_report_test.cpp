/*
 * Checks, character for character, the lines that the report writers and the aggregation data file
 * writer put out for given records. Each test runs one writer on a new file in a temporary folder,
 * reads the file back and compares it whole, or splits it at CR LF to check single rows and
 * columns. The tests of the aggregate's writers share one filler whose values tell commodity and
 * column apart, so a swapped field shows up as a wrong number. The component tests also follow the
 * caller's block counter, which carries the page position from one call to the next.
 */
#include "aggregation/engine/aggregation_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/test_support.h"

namespace {

// Runs a writer on a fresh report file and gives back what it wrote.
template <typename Writer>
std::string Written(Writer write) {
  // The folder must exist before the report is created, because the report gets a bare name and is
  // read back from this folder.
  TempFolder folder;
  {
    // The inner block ends the writer's life before the file is read, so nothing is still pending
    // in the report when its text is compared.
    TextWriter report;
    report.Create("OUT.AGL");
    write(report);
  }
  return folder.ReadFile("OUT.AGL");
}

// Gives the lines without their CR LF. An empty line stays as an empty string, so "A\r\n\r\n"
// gives "A" and "". Text after the last CR LF is not returned; it only fails the check below, and
// the test goes on. An empty text gives no lines and passes.
std::vector<std::string> CrLfSplit(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
  return lines;
}

// The worked example's oil block: mean 11.7126, SD 17.7793, U.P.P. 0.42299,
// cutoff 1.5, fractiles 0, 0, 0, 20.4568, 46.215.
const ComponentBlock ExampleOil{11.7126, 17.7793, 0.42299, 1.5, {0, 0, 0, 20.4568, 46.215}};

TEST(WriteCommodityRow, LabelValuesInNineColumnsAndTheTableUnits) {
  // " " + label (10) + 3 blanks + four values in 9 columns (7 characters each,
  // cut, not rounded) + 3 blanks + five fractiles + 2 blanks + units.
  const std::string row = Written([](TextWriter& r) { WriteCommodityRow(r, Oil, ExampleOil, '1'); });
  // The block is initialised as mean, SD, probability, cutoff, but the row prints probability and
  // cutoff first. The point counts among the seven characters, so decimals shrink as the integer
  // part grows: 0.42299 keeps five, 11.7126 keeps four, and 46.215 is filled up to 46.2150.
  EXPECT_EQ(row, std::string(" Oil       ") + "   " + "  0.42299" + "  1.50000" + "  11.7126" + "  17.7793" + "   " +
                     "  0.00000" + "  0.00000" + "  0.00000" + "  20.4568" + "  46.2150" + "  " + "10^6 BBL\r\n");
}

// Code '1' gives barrels and cubic feet. Codes '2' and '3' give the same gas units and differ for
// the liquids, as the NGL cases show: tons against Sm^3.
TEST(WriteCommodityRow, UnitsLabelsByCommodityAndUnitsCode) {
  struct Case {
    int commodity;
    char units;
    const char* label;
    const char* tail;
  } cases[] = {
      {Oil, '2', " Oil       ", "  10^6 ton"},      {NaGas, '1', " NA-Gas    ", "  10^9 CF"},
      {AdGas, '2', " AD-Gas    ", "  10^9 Sm^3"},   {TotalGas, '3', " Gas       ", "  10^9 Sm^3"},
      {NglNa, '1', " NA-Gas-NGL", "  10^6 BBL"},    {NglAd, '3', " AD-Gas-NGL", "  10^6 Sm^3"},
      {TotalNgl, '2', " NGL       ", "  10^6 ton"},
  };
  for (const Case& c : cases) {
    const std::string row = Written([&](TextWriter& r) { WriteCommodityRow(r, c.commodity, ExampleOil, c.units); });
    EXPECT_EQ(row.substr(0, 11), c.label);
    // The units start at 98 = 11 (blank and label) + 3 + 4 x 9 + 3 + 5 x 9.
    EXPECT_EQ(row.substr(98), std::string(c.tail) + "\r\n") << c.label;
  }
}

TEST(WriteCommodityRow, SmallLargeAndCutValues) {
  // 0.000004 reads as zero in 7 characters: "<.00001"; 12345678.9 keeps its
  // eight integer digits in the nine columns; 101.6949 is cut to 101.694.
  const ComponentBlock values{101.6949, 12345678.9, 0.000004, 0, {0, 0.0000004, 1, 2, 3}};
  const std::string row = Written([&](TextWriter& r) { WriteCommodityRow(r, Oil, values, '1'); });
  // A true zero prints as 0.00000, while a positive value too small to show gets the "<" form, so
  // the reader can tell nothing from very little.
  EXPECT_EQ(row, std::string(" Oil       ") + "   " + "  <.00001" + "  0.00000" + "  101.694" + " 12345678" + "   " +
                     "  0.00000" + "  <.00001" + "  1.00000" + "  2.00000" + "  3.00000" + "  " + "10^6 BBL\r\n");
}

// The prefixes of the seven rows of one component block.
std::vector<std::string> Prefixes(std::string_view name, std::string_view fileName) {
  ComponentData component;
  component.Name = name;
  // A counter of 0 means a fresh page, so no heading comes before the rows and lines[c] is the row
  // of commodity c.
  std::int16_t blocks = 0;
  const std::vector<std::string> lines =
      CrLfSplit(Written([&](TextWriter& r) { WriteComponentRows(r, fileName, component, '1', blocks); }));
  // Seven commodity rows and the empty line that closes the block.
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines.back(), "");
  std::vector<std::string> prefixes;
  // 22 characters are the 20 of the name column and the two after it, which hold "- " when the
  // text goes on in the next row and blanks when it does not.
  for (int c = 0; c < CommodityCount; ++c) prefixes.push_back(lines[c].substr(0, 22));
  return prefixes;
}

TEST(WriteComponentRows, NameAndFileNameInTheirPrefixes) {
  const std::string blank(22, ' ');
  // A 25-character name: 20 characters and "- ", then the other 5; the file
  // name in parentheses (19 characters) right-aligned after one blank.
  EXPECT_EQ(Prefixes("ABCDEFGHIJKLMNOPQRSTUVWXY", "C:\\WORK\\NORTH.AGG"),
            (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST- ", "UVWXY                 ", blank,
                                      " (C:\\WORK\\NORTH.AGG)  ", blank, blank, blank}));
  // A 20-character name fits the first row; a 29-character file name text goes on.
  EXPECT_EQ(Prefixes("ABCDEFGHIJKLMNOPQRST", "C:\\DATA\\BASINS\\NORTHERN.AGG"),
            (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRST  ", blank, blank, "(C:\\DATA\\BASINS\\NORT- ",
                                      "           HERN.AGG)  ", blank, blank}));
  // "(" name ")" is cut to 40 characters: the closing parenthesis is lost.
  const std::vector<std::string> cut = Prefixes("", std::string(40, 'F'));
  // With its parentheses the text has 42 characters, so 39 of the 40 F remain: 19 after the
  // opening parenthesis and 20 in the next row.
  EXPECT_EQ(cut[TotalGas], "(" + std::string(19, 'F') + "- ");
  EXPECT_EQ(cut[NglNa], std::string(20, 'F') + "  ");
  EXPECT_EQ(Prefixes("", "")[TotalGas], "                  ()  ");
}

TEST(WriteComponentRows, SeventhBlockStartsANewPage) {
  ComponentData component;
  component.Name = "PLAY";
  std::int16_t blocks = 0;
  const std::vector<std::string> lines = CrLfSplit(Written([&](TextWriter& r) {
    for (int i = 0; i < 7; ++i) WriteComponentRows(r, "P.AGG", component, '1', blocks);
  }));
  // The page break sets the counter back before the seventh block is counted, so it ends at 1 and
  // not at 7.
  EXPECT_EQ(blocks, 1);
  // Six blocks of eight lines, then the form feed with the heading.
  ASSERT_EQ(lines.size(), 7u * 8u + 2u);
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].find('\f'), i == 48 ? 0 : std::string::npos);
  EXPECT_EQ(lines[48].substr(0, 20), "\fComponent          ");
  EXPECT_EQ(lines[49].substr(0, 20), std::string(20, '-'));
  EXPECT_EQ(lines[50].substr(0, 26), "PLAY                   Oil");
}

// The break is decided on entry, from the counter alone: with 6 blocks already on the page the
// heading comes first, even in an otherwise empty file.
TEST(WriteComponentRows, PageBreakComesBeforeTheBlockOnAFullPage) {
  ComponentData component;
  std::int16_t blocks = 6;
  const std::string text = Written([&](TextWriter& r) { WriteComponentRows(r, "P.AGG", component, '1', blocks); });
  EXPECT_EQ(text.substr(0, 10), "\fComponent");
  EXPECT_EQ(blocks, 1);
}

// The file name is not padded, so the columns after it move with its length. Date and time are
// printed as passed, and their leading blank keeps one-digit days and hours in line. An empty run
// number leaves its label with a trailing blank.
TEST(WriteReportHeader, HeaderLineAndAnEmptyLine) {
  EXPECT_EQ(
      Written([](TextWriter& r) { WriteReportHeader(r, "C:\\WORK\\BASIN.AGL", " 5-Mar-2026", " 9:05:07", "R-12"); }),
      "ZIRKSUM  91.09    Aggregation     C:\\WORK\\BASIN.AGL       5-Mar-2026   9:05:07    Run No. R-12\r\n\r\n");
  EXPECT_EQ(Written([](TextWriter& r) { WriteReportHeader(r, "B.AGL", "12-Dec-1991", "14:30:00", ""); }),
            "ZIRKSUM  91.09    Aggregation     B.AGL      12-Dec-1991  14:30:00    Run No. \r\n\r\n");
}

// The values 12.5 and -0.5 lie outside 0 to 1 and are still printed as they are: the writer
// formats the dependency and does not check its range.
TEST(WriteAggInputSummary, DependencyWithFourDecimals) {
  struct Case {
    double d;
    const char* text;
  } cases[] = {{0.5, "0.5000"}, {0.25, "0.2500"}, {0, "0.0000"}, {1, "1.0000"}, {12.5, "12.5000"}, {-0.5, "-0.5000"}};
  for (const Case& c : cases) {
    AggregateRecord dep;
    dep.ProjectName = "NORTH SEA";
    dep.Dependency = c.d;
    const std::vector<std::string> lines = CrLfSplit(Written([&](TextWriter& r) { WriteAggInputSummary(r, dep); }));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0],
              std::string("I N P U T   S U M M A R Y          Project : NORTH SEA        Dependency = ") + c.text);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].substr(0, 9), "Component");
    EXPECT_EQ(lines[3].size(), 132u);
  }
}

// An aggregate whose commodity c has mean c + 1 and so on, so that every value names its place.
void NumberedAggregate(AggregateRecord& dep, AggregateRecord& ind) {
  // All values come from dep except the unconditional fractiles, which the writers take from ind.
  // For total NGL (c = 6) the mean is 7, the SD 8 and the unconditional fractiles 70 to 74.
  dep.UnitsCode = '2';
  dep.AggregationName = "NORTHERN AND SOUTHERN PLAY";  // 26 characters
  for (int c = 0; c < CommodityCount; ++c) {
    AggCommodity& d = dep.Commodities[c];
    d.UncondMean = c + 1;
    d.UncondSD = c + 2;
    d.Prob = 0.5;
    d.Cutoff = 0.25;
    d.CondMean = 1000 * (c + 1);
    d.CondSD = 12.3456789;
    for (int j = 0; j < 5; ++j) {
      d.Fractiles[j] = 0.0004 + j;
      ind.Commodities[c].Fractiles[j] = 10 * (c + 1) + j;
    }
  }
}

TEST(WriteAggregateRows, RuleAndSevenRowsOfTheAggregate) {
  AggregateRecord dep, ind;
  NumberedAggregate(dep, ind);
  const std::vector<std::string> lines = CrLfSplit(Written([&](TextWriter& r) { WriteAggregateRows(r, dep, ind); }));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], std::string(132, '-'));
  // Probability, cutoff, mean, SD of the blend; unconditional fractiles.
  EXPECT_EQ(lines[1], std::string("NORTHERN AND SOUTHER- ") + " Oil       " + "   " + "  0.50000" + "  0.25000" +
                          "  1.00000" + "  2.00000" + "   " + "  10.0000" + "  11.0000" + "  12.0000" + "  13.0000" +
                          "  14.0000" + "  " + "10^6 ton");
  EXPECT_EQ(lines[2], std::string("N PLAY") + std::string(14, ' ') + "  " + " NA-Gas    " + "   " + "  0.50000" +
                          "  0.25000" + "  2.00000" + "  3.00000" + "   " + "  20.0000" + "  21.0000" + "  22.0000" +
                          "  23.0000" + "  24.0000" + "  " + "10^9 Sm^3");
  // The name takes two rows at most here, so the other five start with 22 blanks and the blank
  // that leads the label.
  for (int c = AdGas; c < CommodityCount; ++c) EXPECT_EQ(lines[1 + c].substr(0, 23), std::string(23, ' '));
  EXPECT_EQ(lines[8], "");
}

TEST(WriteEstimatedResources, PotentialInReportUnits) {
  AggregateRecord dep, ind;
  NumberedAggregate(dep, ind);
  const std::vector<std::string> lines =
      CrLfSplit(Written([&](TextWriter& r) { WriteEstimatedResources(r, dep, ind); }));
  // Five heading lines, seven blocks of five lines (title, units, rule, conditional and
  // unconditional row) and the six empty lines between the blocks.
  ASSERT_EQ(lines.size(), 5u + 7u * 5u + 6u);
  EXPECT_EQ(lines[0], "\fE S T I M A T E D   R E S O U R C E S   for   NORTHERN AND SOUTHERN PLAY");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], std::string(29, ' ') + "  Mean    Std Dev     F95       F75       F50       F25       F05  ");
  EXPECT_EQ(lines[4], std::string(29, ' ') + "--------  --------  --------  --------  --------  --------  -------- ");
  // Values x 0.001, rounded to 8 characters in 10 columns: 1000 -> 1.000000,
  // 12.3456789 -> 0.0123456789 -> 0.012346, 0.0004 -> 4E-7 reads as zero -> <.000001,
  // 1.0004 -> 0.0010004 -> 0.001000; unconditional 10 -> 0.010000.
  EXPECT_EQ(lines[5], "           Oil");
  // The factor 0.001 on the values is matched by the units: 10^6 ton in the aggregate's rows
  // becomes 10^9 ton here. Both must change together.
  EXPECT_EQ(lines[6], "       (10^9 ton)");
  EXPECT_EQ(lines[7], std::string(26, '-'));
  EXPECT_EQ(lines[8],
            "  Cond Aggregate Potential   1.000000  0.012346  <.000001  0.001000  0.002000  0.003000  0.004000");
  EXPECT_EQ(lines[9],
            "Uncond Aggregate Potential   0.001000  0.002000  0.010000  0.011000  0.012000  0.013000  0.014000");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], "    Non-Associated Gas");
  EXPECT_EQ(lines[12], "       (10^12 Sm^3)");
  const char* titles[] = {" Associated-Dissolved Gas", "       Total Gas", " Non-Associated Gas NGL",
                          " Assoc-Dissolved Gas NGL", "       Total NGL"};
  const char* units[] = {"       (10^12 Sm^3)", "       (10^12 Sm^3)", "       (10^9 ton)", "       (10^9 ton)",
                         "       (10^9 ton)"};
  for (int k = 0; k < 5; ++k) {
    // A block and its empty line take six lines, so the third block's title is at 5 + 2 x 6 = 17,
    // with the separator just before it.
    EXPECT_EQ(lines[16 + 6 * k], "");
    EXPECT_EQ(lines[17 + 6 * k], titles[k]);
    EXPECT_EQ(lines[18 + 6 * k], units[k]);
  }
  EXPECT_EQ(lines.back(),
            "Uncond Aggregate Potential   0.007000  0.008000  0.070000  0.071000  0.072000  0.073000  0.074000");
}

TEST(WriteAggDataFile, SixtySixLinesOfTwentyCharacterNumbers) {
  AggregateRecord dep, ind;
  NumberedAggregate(dep, ind);
  const std::vector<std::string> lines = CrLfSplit(Written([&](TextWriter& r) { WriteAggDataFile(r, dep, ind); }));
  // Three header lines and seven blocks of nine numbers: 3 + 7 x 9 = 66.
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(lines[0], "ZIRKSUM.918");
  EXPECT_EQ(lines[1], "2");
  EXPECT_EQ(lines[2], "NORTHERN AND SOUTHERN PLAY");
  // Oil: mean 1, SD 2, probability 0.5, cutoff 0.25, fractiles 10 .. 14.
  const std::vector<std::string> oil(lines.begin() + 3, lines.begin() + 12);
  EXPECT_EQ(oil, (std::vector<std::string>{" 1.00000000000E+0000", " 2.00000000000E+0000", " 5.00000000000E-0001",
                                           " 2.50000000000E-0001", " 1.00000000000E+0001", " 1.10000000000E+0001",
                                           " 1.20000000000E+0001", " 1.30000000000E+0001", " 1.40000000000E+0001"}));
  // Block order: oil, NA gas, AD gas, total gas, total NGL (mean 7), NGL NA (5), NGL AD (6).
  const char* means[] = {" 1.00000000000E+0000", " 2.00000000000E+0000", " 3.00000000000E+0000", " 4.00000000000E+0000",
                         " 7.00000000000E+0000", " 5.00000000000E+0000", " 6.00000000000E+0000"};
  // The file puts total NGL before its two parts, unlike the commodity order of the report, so the
  // means run 4, 7, 5, 6. Writing the blocks in plain index order would fail here.
  for (int b = 0; b < 7; ++b) EXPECT_EQ(lines[3 + 9 * b], means[b]) << "block " << b;
  // Block 4 starts at 3 + 4 x 9 = 39, and its first fractile follows mean, SD, probability and
  // cutoff.
  EXPECT_EQ(lines[39 + 4], " 7.00000000000E+0001");  // total NGL F95 = 70
}

}  // namespace
