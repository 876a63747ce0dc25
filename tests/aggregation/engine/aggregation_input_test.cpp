/*
 * Checks the reading side of an aggregation on small files written to a temporary folder, from the
 * inside out: the fractile order rule, one block of nine number lines, a component file of seven
 * blocks, the control file's header and name list, and then the loading of a whole list of
 * components. Texts are built by helpers, written to the folder and read back through a
 * TextReader. Calls that may stop the run go through RunUntilEnd, which hands the stop back as a
 * ProgramEnd whose kind and message are compared. A control file is read in two steps on one
 * reader, header first and names after it, so the order of these calls matters.
 */
#include "aggregation/engine/aggregation_input.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "aggregation/agg_test_files.h"
#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregate_computation.h"
#include "support/test_support.h"

namespace {

// The nine lines of a block in file order: mean, SD, probability, cutoff, then the five fractiles
// from F95 to F05. All zeros is a valid block, because a zero fractile puts no demand on the one
// after it.
const std::vector<std::string> ZeroBlock = {"0", "0", "0", "0", "0", "0", "0", "0", "0"};
// A block as the assessment writes it (23-character numbers): mean 12.5, SD 3, probability 0.5,
// cutoff 1, fractiles 0, 0, 2, 10, 25.
const std::vector<std::string> PlayBlock = {
    " 1.25000000000000E+0001", " 3.00000000000000E+0000", " 5.00000000000000E-0001",
    " 1.00000000000000E+0000", " 0.00000000000000E+0000", " 0.00000000000000E+0000",
    " 2.00000000000000E+0000", " 1.00000000000000E+0001", " 2.50000000000000E+0001"};
// The same block as an aggregation writes it (20-character numbers), mean 7.5.
const std::vector<std::string> AggregateBlock = {
    " 7.50000000000E+0000", " 3.00000000000E+0000", " 5.00000000000E-0001",
    " 1.00000000000E+0000", " 0.00000000000E+0000", " 0.00000000000E+0000",
    " 2.00000000000E+0000", " 1.00000000000E+0001", " 2.50000000000E+0001"};

// Keeps the label and the component numbers in one list, so a test can compare their order as well
// as their number. BeginReport is not overridden here, so the list starts with "label".
class RecordingProgress : public AggregationProgress {
 public:
  std::vector<std::string> events;
  void ShowCounterLabel() override { events.push_back("label"); }
  void ShowComponentNumber(int number) override { events.push_back(std::to_string(number)); }
};

struct LoadResult {
  ProgramEnd end;
  std::string report;
  AggregateRecord dep;
  std::vector<ComponentData> components;
  // Has to start from zero, because Load adds each component onto it.
  AllCommoditySums sums{};  // of the components read
  std::vector<std::string> events;
};

// Loads the named components with the report going to RUN.AGL.
LoadResult Load(const TempFolder& folder, const std::vector<std::string>& names) {
  LoadResult r;
  // This name and the dependency 0.5 are what InputSummary shows in its first line, so the two
  // must be changed together.
  r.dep.ProjectName = "PROJECT";
  r.dep.Dependency = 0.5;
  RecordingProgress progress;
  {
    // The writer lives in its own block, so it is gone before RUN.AGL is read back below, also
    // when the run was stopped halfway.
    TextWriter report;
    report.Create("RUN.AGL");
    // The lambda works on r by reference, so whatever was loaded before a stop is still there for
    // the test to look at.
    r.end = RunUntilEnd([&] { LoadComponents(names, report, r.dep, r.components, progress); });
  }
  // LoadComponents fills only the list; the sums are made here with AddComponent, commodity by
  // commodity.
  for (const ComponentData& component : r.components)
    for (int c = 0; c < CommodityCount; ++c) AddComponent(r.sums[c], component.Blocks[c]);
  r.report = folder.ReadFile("RUN.AGL");
  r.events = progress.events;
  return r;
}

// The report's beginning: input summary and component heading.
const std::string InputSummary =
    "I N P U T   S U M M A R Y          Project : PROJECT        Dependency = 0.5000\r\n"
    "\r\n"
    "Component              Resource       U.P.P.   Cutoff    Mean     S.D.         F95      F75      F50      F25"
    "      F05    Units\r\n"
    "--------------------   ----------     -------  -------  -------  -------     -------  -------  -------  -------"
    "  -------  ----------\r\n";

// Each neighbouring pair is judged alone: it passes if the earlier value is zero or the later one
// is larger. So 0, 0, 0, 5, 6 passes, while 0, 3, 0, 0, 0 fails at the pair 3, 0. Equal values
// pass only when they are zero.
TEST(FractilesOrdered, EachLaterFractileLargerUnlessTheEarlierIsZero) {
  struct Case {
    FiveFractiles f;
    bool ordered;
  } cases[] = {
      {{0, 0, 0, 0, 0}, true},  {{1, 2, 3, 4, 5}, true},
      {{0, 0, 0, 5, 6}, true},  {{1, 2, 2, 3, 4}, false},  // F50 equal to F75
      {{0, 0, 0, 5, 3}, false},                            // the last pair
      {{0, 3, 0, 0, 0}, false},                            // a zero after a non-zero
      {{2, 1, 3, 4, 5}, false},                            // the first pair
  };
  for (const Case& c : cases) {
    ComponentBlock block;
    block.Fractiles = c.f;
    EXPECT_EQ(FractilesOrdered(block), c.ordered)
        << c.f[0] << " " << c.f[1] << " " << c.f[2] << " " << c.f[3] << " " << c.f[4];
  }
}

// Reads one block from the given nine lines.
bool ReadBlock(const TempFolder& folder, const std::vector<std::string>& lines, ComponentBlock& block) {
  folder.WriteFile("BLOCK", CrLfLines(lines));
  TextReader file;
  file.Open("BLOCK");
  // Starts true, so a false result can only come from ReadComponentBlock.
  bool ok = true;
  BlockTexts texts;
  ReadComponentBlock(file, block, texts, ok);
  return ok;
}

TEST(ReadComponentBlock, NumberLinesConvertAfterTheirBlanksAreRemoved) {
  TempFolder folder;
  ComponentBlock block;
  // Covers blanks on both sides, a number without a leading digit, and exponents with and without
  // sign and padding; "2.5E+0001" gives 25.
  ASSERT_TRUE(ReadBlock(folder, {"  12.5  ", "3", " .5", "1e0", "0", "0", "2", "10", "2.5E+0001"}, block));
  EXPECT_EQ(block.Mean, 12.5);
  EXPECT_EQ(block.SD, 3);
  EXPECT_EQ(block.Prob, 0.5);
  EXPECT_EQ(block.Cutoff, 1);
  EXPECT_EQ(block.Fractiles, (FiveFractiles{0, 0, 2, 10, 25}));
}

TEST(ReadComponentBlock, NineZerosPass) {
  TempFolder folder;
  ComponentBlock block;
  EXPECT_TRUE(ReadBlock(folder, ZeroBlock, block));
}

// The first three cases have a line that is not a number; a tab is not removed as a blank is. In
// the last case all nine lines convert, but the fractiles 1, 2, 2, 3, 4 break the order at the
// pair 2, 2.
TEST(ReadComponentBlock, BadLinesOrUnorderedFractilesMakeItCorrupt) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  } cases[] = {
      {"two numbers", {"1.0 2.0", "3", "0.5", "1", "0", "0", "2", "10", "25"}},
      {"empty line", {"12.5", "3", "", "1", "0", "0", "2", "10", "25"}},
      {"a tab", {"12.5\t", "3", "0.5", "1", "0", "0", "2", "10", "25"}},
      {"fractiles out of order", {"12.5", "3", "0.5", "1", "1", "2", "2", "3", "4"}},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    ComponentBlock block;
    EXPECT_FALSE(ReadBlock(folder, c.lines, block)) << c.what;
  }
}

// A bad line marks the block as bad but does not end the reading: the later lines still land in
// their own fields, down to F05.
TEST(ReadComponentBlock, ValueThatDoesNotConvertCountsZero) {
  TempFolder folder;
  ComponentBlock block;
  EXPECT_FALSE(ReadBlock(folder, {"12.5", "abc", "0.5", "1", "0", "0", "2", "10", "25"}, block));
  EXPECT_EQ(block.SD, 0);
  EXPECT_EQ(block.Prob, 0.5);
  EXPECT_EQ(block.Fractiles[F05], 25);
}

TEST(ReadComponentFile, BlocksComeInTheFileOrder) {
  // File order: oil, nonassociated gas, associated-dissolved gas, total gas,
  // total NGL, NGL of nonassociated gas, NGL of associated-dissolved gas.
  std::vector<std::string> values;
  // Block b gets the mean b and eight zeros, so a mean found later tells which place in the file
  // it came from.
  for (int b = 1; b <= 7; ++b) {
    values.push_back(std::to_string(b));
    values.insert(values.end(), 8, "0");
  }
  TempFolder folder;
  folder.WriteFile("ORDER.AGG", ComponentFileText("2", "ORDER PLAY", values));
  TextReader file;
  file.Open("ORDER.AGG");
  AggregateRecord dep;
  ComponentData component;
  // Starts false, so the true expected below shows that ReadComponentFile sets the flag itself.
  bool ok = false;
  ReadComponentFile("ORDER.AGG", file, 0, dep, component, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(dep.UnitsCode, '2');
  EXPECT_EQ(component.Name, "ORDER PLAY");
  // The first four blocks keep their places. The fifth in the file, total NGL, goes to the last
  // commodity, which moves the sixth and seventh one place forward: hence 6, 7, 5 at the end.
  const double expected[CommodityCount] = {1, 2, 3, 4, 6, 7, 5};  // Oil .. TotalNgl
  for (int c = 0; c < CommodityCount; ++c) EXPECT_EQ(component.Blocks[c].Mean, expected[c]) << "commodity " << c;
}

TEST(ReadComponentFile, ReadingGoesOnToTheSeventhBlockAfterABadValue) {
  // Seven blocks of nine lines give indexes 0 to 62: index 1 is the second line of the first
  // block, and 62 = 6 * 9 + 8 is the last line of the seventh.
  std::vector<std::string> values = SevenBlocks(PlayBlock);
  values[1] = "bad";              // oil SD
  values[62] = "3.00000000E+01";  // the last line: F05 of the last block
  TempFolder folder;
  folder.WriteFile("BAD.AGG", ComponentFileText("1", "BAD PLAY", values));
  TextReader file;
  file.Open("BAD.AGG");
  AggregateRecord dep;
  ComponentData component;
  bool ok = true;
  ReadComponentFile("BAD.AGG", file, 0, dep, component, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(component.Blocks[Oil].SD, 0);
  // PlayBlock has 25 here, so 30 proves that the replaced last line was really read after the bad
  // one.
  EXPECT_EQ(component.Blocks[NglAd].Fractiles[F05], 30);
  EXPECT_TRUE(file.AtEnd());
}

TEST(ReadComponentFile, NameIsCutAtFortyCharacters) {
  TempFolder folder;
  folder.WriteFile("LONG.AGG", ComponentFileText("1", std::string(40, 'N') + "CUT", SevenBlocks(ZeroBlock)));
  TextReader file;
  file.Open("LONG.AGG");
  AggregateRecord dep;
  ComponentData component;
  bool ok = true;
  ReadComponentFile("LONG.AGG", file, 0, dep, component, ok);
  EXPECT_EQ(component.Name.str(), std::string(40, 'N'));
}

// The header of a control file with the given lines 2 to 4.
ProgramEnd ReadHeader(const TempFolder& folder, const std::string& project, const std::string& aggregation,
                      const std::string& dependency, AggregateRecord& dep) {
  folder.WriteFile("RUN.CTL", ControlFileText(project, aggregation, dependency, {"A.AGG"}));
  // Passed on unopened: ReadRunHeader opens the file by its name and leaves the reader behind the
  // header.
  TextReader control;
  return RunUntilEnd([&] { ReadRunHeader("RUN.CTL", control, dep); });
}

TEST(ReadRunHeader, ReadsNamesAndDependency) {
  TempFolder folder;
  AggregateRecord dep;
  // The names are two characters longer than what is kept, 60 and 35; the blanks before 0.25 are
  // skipped.
  const ProgramEnd end = ReadHeader(folder, std::string(60, 'P') + "XX", std::string(35, 'A') + "XX", "  0.25", dep);
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_EQ(dep.ProjectName.str(), std::string(60, 'P'));
  EXPECT_EQ(dep.AggregationName.str(), std::string(35, 'A'));
  EXPECT_EQ(dep.Dependency, 0.25);
}

TEST(ReadRunHeader, DependencyOutsideZeroToOneIsUsedAsRead) {
  TempFolder folder;
  AggregateRecord dep;
  EXPECT_EQ(ReadHeader(folder, "P", "A", "1.5", dep).kind, EndKind::Normal);
  EXPECT_EQ(dep.Dependency, 1.5);
}

// The message quotes the line exactly as read, including a trailing blank, and an empty line gives
// an empty pair of quotes.
TEST(ReadRunHeader, DependencyThatDoesNotConvertStopsTheRun) {
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"0.5 ", "Illegal dependency input: \"0.5 \""},  // only leading blanks are skipped
      {"half", "Illegal dependency input: \"half\""},
      {"", "Illegal dependency input: \"\""},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    AggregateRecord dep;
    const ProgramEnd end = ReadHeader(folder, "P", "A", c.line, dep);
    EXPECT_EQ(end.kind, EndKind::Fatal);
    EXPECT_EQ(end.message, c.message);
  }
}

// At most 992 components: the 993rd line stops the run, whatever it holds (an
// empty line too), before a single component is looked at.
TEST(ReadComponentList, AtMost992Names) {
  // Both sides of the limit, and a list far beyond it, which must also leave no more than 992
  // names.
  for (const std::size_t lines : {991u, 992u, 993u, 20000u}) {
    SCOPED_TRACE(lines);
    TempFolder folder;
    // No NORTH.AGG is written to this folder: reading the list does not open the components.
    std::vector<std::string> components(lines, "NORTH.AGG");
    if (lines == 993u) components.back() = "";
    folder.WriteFile("RUN.CTL", ControlFileText("P", "A", "0", components));
    TextReader control;
    AggregateRecord dep;
    // Must come first: it opens the file and moves past the header, and ReadComponentList goes on
    // from there.
    ReadRunHeader("RUN.CTL", control, dep);
    std::vector<std::string> names;
    const ProgramEnd end = RunUntilEnd([&] { ReadComponentList(control, names); });
    if (lines <= 992u) {
      EXPECT_EQ(end.kind, EndKind::Normal);
      EXPECT_EQ(names.size(), lines);
    } else {
      EXPECT_EQ(end.kind, EndKind::Fatal);
      EXPECT_EQ(end.message, "Too many component files: at most 992 can be aggregated");
      EXPECT_EQ(names.size(), 992u);
    }
  }
}

TEST(ReadComponentList, TheRestOfTheControlFileCutToFortyCharacters) {
  TempFolder folder;
  // The second name has 44 characters, so the cut takes off exactly its extension.
  folder.WriteFile("RUN.CTL", ControlFileText("P", "A", "0", {"A.AGG", std::string(40, 'B') + ".AGG", "C.AGG"}));
  TextReader control;
  AggregateRecord dep;
  ReadRunHeader("RUN.CTL", control, dep);
  std::vector<std::string> names;
  ReadComponentList(control, names);
  EXPECT_EQ(names, (std::vector<std::string>{"A.AGG", std::string(40, 'B'), "C.AGG"}));
}

// The run aggregates what LoadComponents read: nothing stops it there.
TEST(LoadComponents, NoComponentStopsAfterTheInputSummary) {
  TempFolder folder;
  LoadResult r = Load(folder, {});
  // An empty list is no error for LoadComponents; the stop comes from AggregateComponents below.
  ASSERT_EQ(r.end.kind, EndKind::Normal);
  AggregateRecord indep;
  const ProgramEnd end = RunUntilEnd([&] { AggregateComponents(r.components, r.dep.Dependency, r.dep, indep); });
  EXPECT_EQ(end.kind, EndKind::Fatal);
  EXPECT_EQ(end.message, "No aggregation");
  EXPECT_EQ(r.report, InputSummary);
  EXPECT_EQ(r.events, (std::vector<std::string>{"label"}));
}

// The two blocks differ only in their mean, so the sums are 12.5 + 7.5 = 20 for the mean, 3 + 3 =
// 6 for the SD, and twice the fractiles, 0, 0, 4, 20, 50. The units code in dep comes from the
// files, as Load does not set it.
TEST(LoadComponents, ReadsEveryComponentIntoTheSumsAndTheReport) {
  // Components of both number widths can be mixed.
  TempFolder folder;
  folder.WriteFile("PLAY.AGG", ComponentFileText("3", "PLAY", SevenBlocks(PlayBlock)));
  folder.WriteFile("AGGR.AGG", ComponentFileText("3", "AGGREGATE", SevenBlocks(AggregateBlock)));
  const LoadResult r = Load(folder, {"PLAY.AGG", "AGGR.AGG"});
  EXPECT_EQ(r.end.kind, EndKind::Normal);
  EXPECT_EQ(r.components.size(), 2u);
  EXPECT_EQ(r.dep.UnitsCode, '3');
  EXPECT_EQ(r.events, (std::vector<std::string>{"label", "1", "2"}));
  for (int c = 0; c < CommodityCount; ++c) {
    EXPECT_EQ(r.sums[c].SumMean, 20);
    EXPECT_EQ(r.sums[c].SumSD, 6);
    EXPECT_EQ(r.sums[c].SumFractiles, (FiveFractiles{0, 0, 4, 20, 50}));
  }
  EXPECT_EQ(r.report.find(InputSummary), 0u);
  EXPECT_NE(r.report.find("\r\nPLAY                   Oil            0.50000  1.00000  12.5000"), std::string::npos);
  EXPECT_NE(r.report.find("\r\nAGGREGATE              Oil            0.50000  1.00000  7.50000"), std::string::npos);
}

TEST(LoadComponents, ReadOnlyComponentAggregates) {
  // The 0444 mode below does not hold back the superuser, so the test would prove nothing there.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser opens a read-only file for writing as well";
  TempFolder folder;
  folder.WriteFile("RO.AGG", ComponentFileText("1", "READ ONLY", SevenBlocks(PlayBlock)));
  chmod(folder.HostPath("RO.AGG").c_str(), 0444);
  const LoadResult r = Load(folder, {"RO.AGG"});
  EXPECT_EQ(r.end.kind, EndKind::Normal);
  EXPECT_EQ(r.components.size(), 1u);
}

TEST(LoadComponents, ComponentThatCannotBeOpenedForWritingIsStillRead) {
  // A running program cannot be opened for writing, not even by the superuser:
  // named as a component it is read (and refused for its first line), not
  // reported missing.
  TempFolder folder;
  char self[4096] = {};
  // readlink writes no terminating zero; the zeroed buffer and the one byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  // The whole path may be long, but the cut to forty characters belongs to ReadComponentList,
  // which is not used here.
  const std::string name = std::string("C:") + self;
  const LoadResult r = Load(folder, {name});
  EXPECT_EQ(r.end.message, "Illegal aggregation file \"" + name + "\"");
}

// The cases show the order of the checks: a reserved name is refused although no such file was
// written, so the name is judged before the file is looked for. A folder or an extension does not
// hide a reserved name. TAGX.AGG has one character too many in its first line, and SHORT.AGG holds
// one block where seven are needed.
TEST(LoadComponents, FailedChecksStopTheRunWithTheirMessages) {
  const std::string good = ComponentFileText("1", "GOOD", SevenBlocks(PlayBlock));
  struct Case {
    const char* name;
    std::string bytes;  // empty: the file is not written
    const char* message;
  } cases[] = {
      {"CON", "", "Bad aggregation file \"CON\" - DOS reserved name"},
      {"SUB\\LPT1.AGG", "", "Bad aggregation file \"SUB\\LPT1.AGG\" - DOS reserved name"},
      {"MISSING.AGG", "", "Aggregation input file : \"MISSING.AGG\" does not exist"},
      {"PLAY7", "ZIRKA90.10\r\n1\r\nA PLAY\r\n", "Illegal aggregation file \"PLAY7\""},
      {"TAGX.AGG", "ZIRKSUM.918X" + good.substr(11), "Illegal aggregation file \"TAGX.AGG\""},
      {"UNITS4.AGG", ComponentFileText("4", "U", SevenBlocks(PlayBlock)), "Illegal units code in file \"UNITS4.AGG\""},
      {"NOUNITS.AGG", ComponentFileText("", "U", SevenBlocks(PlayBlock)), "Illegal units code in file \"NOUNITS.AGG\""},
      {"SHORT.AGG", ComponentFileText("1", "S", ZeroBlock), "Input file \"SHORT.AGG\" is corrupt"},
      {"ORDER.AGG", ComponentFileText("1", "O", SevenBlocks({"1", "1", "0.5", "1", "0", "0", "0", "5", "3"})),
       "Input file \"ORDER.AGG\" is corrupt"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    if (!c.bytes.empty()) folder.WriteFile(c.name, c.bytes);
    const LoadResult r = Load(folder, {c.name});
    EXPECT_EQ(r.end.kind, EndKind::Fatal) << c.name;
    EXPECT_EQ(r.end.message, c.message);
    // Nothing of the refused component reaches the report, because its lines are written only
    // after its file has passed.
    EXPECT_EQ(r.report, InputSummary) << c.name;
  }
}

TEST(LoadComponents, DirectoryAsComponentDoesNotExist) {
  TempFolder folder;
  // Something with this name does exist, but a directory gets the same message as a missing file.
  mkdir(folder.HostPath("DIR.AGG").c_str(), 0755);
  const LoadResult r = Load(folder, {"DIR.AGG"});
  EXPECT_EQ(r.end.message, "Aggregation input file : \"DIR.AGG\" does not exist");
}

// Codes 1 and 3 are both legal alone; the second file is refused because the first has already
// fixed the units.
TEST(LoadComponents, OtherUnitsStopTheRunAfterTheEarlierComponentsAreReported) {
  TempFolder folder;
  folder.WriteFile("A.AGG", ComponentFileText("1", "FIRST", SevenBlocks(PlayBlock)));
  folder.WriteFile("B.AGG", ComponentFileText("3", "SECOND", SevenBlocks(PlayBlock)));
  const LoadResult r = Load(folder, {"A.AGG", "B.AGG"});
  EXPECT_EQ(r.end.message, "Units in \"B.AGG\" inconsistent with other files");
  // The 2 is there although B.AGG is refused: a component's number is shown before its file is
  // checked.
  EXPECT_EQ(r.events, (std::vector<std::string>{"label", "1", "2"}));
  EXPECT_NE(r.report.find("\r\nFIRST                  Oil"), std::string::npos);
  EXPECT_EQ(r.report.find("SECOND"), std::string::npos);
}

}  // namespace
