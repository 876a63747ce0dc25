// A table of plays: inputs writes one row per play data file, import writes
// the play data files of a table back, each value checked by the play
// editor's rules; the round trip gives back the bytes the editor saves, and a
// refused value writes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/numeric/conversion.h"
#include "play/record/play_data_file.h"
#include "support/test_support.h"
#include "tool/csv_table.h"
#include "tool/tool_runs.h"

namespace {

// The columns of a table of plays, as the manual lists them.
const std::vector<std::string> DocumentedColumns = {"file",
                                                    "play",
                                                    "province",
                                                    "province_number",
                                                    "evaluator",
                                                    "assessment_date",
                                                    "units",
                                                    "prob_hydrocarbon_source",
                                                    "prob_timing",
                                                    "prob_migration",
                                                    "prob_reservoir_facies",
                                                    "prob_accumulation",
                                                    "prob_gas",
                                                    "oil_size_f100",
                                                    "oil_size_f95",
                                                    "oil_size_f75",
                                                    "oil_size_f50",
                                                    "oil_size_f25",
                                                    "oil_size_f05",
                                                    "oil_size_f0",
                                                    "gas_size_f100",
                                                    "gas_size_f95",
                                                    "gas_size_f75",
                                                    "gas_size_f50",
                                                    "gas_size_f25",
                                                    "gas_size_f05",
                                                    "gas_size_f0",
                                                    "oil_depth_f100",
                                                    "oil_depth_f50",
                                                    "oil_depth_f0",
                                                    "gas_depth_f100",
                                                    "gas_depth_f50",
                                                    "gas_depth_f0",
                                                    "count_f100",
                                                    "count_f95",
                                                    "count_f75",
                                                    "count_f50",
                                                    "count_f25",
                                                    "count_f05",
                                                    "count_f0",
                                                    "gas_oil_ratio",
                                                    "nglna_ratio",
                                                    "nglad_ratio",
                                                    "subplay_percent",
                                                    "oil_cutoff",
                                                    "gas_cutoff"};

// The worked example's row, read off tests/fixtures/WORKED.DAT line by line:
// lines 4, 6, 7, 3, 5 and 2 (play, province, its number, evaluator, date,
// units), 8 to 13 (the six probabilities), 14 to 40 (sizes, depths and
// counts, their trailing blank dropped), 41 to 46 (ratio, NGL ratios to
// nonassociated and associated-dissolved gas, subplay percent, cutoffs).
const std::vector<std::string> WorkedRow = {"WORKED.DAT",
                                            "Sample Play",
                                            "Sample Basin",
                                            "42",
                                            "A. Geologist",
                                            "1 Sep 1991",
                                            "1",
                                            "0.9",
                                            "0.8",
                                            "1",
                                            "1",
                                            "0.6",
                                            "0.4",  // probabilities
                                            "1",
                                            "2",
                                            "4",
                                            "8",
                                            "16",
                                            "32",
                                            "64",  // oil sizes
                                            "2",
                                            "4",
                                            "8",
                                            "16",
                                            "32",
                                            "64",
                                            "128",  // gas sizes
                                            "0",
                                            "2",
                                            "10",
                                            "0",
                                            "8",
                                            "10",  // depths
                                            "2",
                                            "4",
                                            "6",
                                            "8",
                                            "10",
                                            "12",
                                            "14",  // counts
                                            "1000",
                                            "20",
                                            "40",
                                            "50",
                                            "3",
                                            "5"};

// A table that fails to parse is recorded as a non-fatal failure with its text, and the caller
// still gets whatever rows were filled. A caller that indexes the result must therefore assert the
// number of rows first.
std::vector<CsvRow> Rows(const std::string& csv) {
  std::vector<CsvRow> rows;
  int faultRow = 0;
  EXPECT_TRUE(ParseCsv(csv, rows, faultRow)) << csv;
  return rows;
}

// Joins the rows in the order given. The tool's messages count rows from 1, so the header is row 1
// and the first play is row 2, and the tests below rely on that numbering.
std::string Table(const std::vector<CsvRow>& rows) {
  std::string csv;
  for (const CsvRow& row : rows) csv += CsvLine(row);
  return csv;
}

// Finds the place of a column by its name. WorkedRow keeps the order of DocumentedColumns, so the
// index serves for a header and for a row copied from WorkedRow alike; it no longer fits once
// cells are reversed, inserted or erased.
std::size_t ColumnOf(const std::string& name) {
  for (std::size_t i = 0; i < DocumentedColumns.size(); ++i)
    if (DocumentedColumns[i] == name) return i;
  // A misspelt name fails the test, but the 0 returned keeps the caller's indexing in range, so
  // the test runs on with the "file" cell in place of the one meant.
  ADD_FAILURE() << "no column " << name;
  return 0;
}

// The files of a folder but the table.
std::vector<std::string> PlayFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  // The iterator doesn't descend into subfolders and gives names in no fixed order. The callers
  // compare with an empty list, where order plays no part; a comparison with several names would
  // have to sort them.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != "plays.csv") names.push_back(entry.path().filename().string());
  return names;
}

// The framework builds a new fixture object for each test, so each has a folder of its own. The
// tests pass the tool bare names and expect them to be looked up, and written, in this folder.
class PlayTableTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

TEST_F(PlayTableTest, InputsWritesTheDocumentedColumnsAndTheFilesValues) {
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  // Typed in lower case while the folder holds WORKED.DAT, so the tool has to find the file
  // whatever the case of the name.
  const ToolRun run = Zirkatool({"inputs", "worked.dat"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<CsvRow> rows = Rows(run.out);
  // Fatal, because rows[0] and rows[1] are read next and don't exist if the parse gave fewer.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], DocumentedColumns);
  EXPECT_EQ(rows[1], WorkedRow);  // the file's own name as the folder holds it, not as typed
  // Line ends are gone once the table is parsed, so CR LF has to be looked for in the raw output.
  EXPECT_NE(run.out.find("\r\n"), std::string::npos);
}

TEST_F(PlayTableTest, TheTemplateIsTheHeaderAndTheWorkedExamplesRow) {
  const ToolRun run = Zirkatool({"inputs", "--template"});
  ASSERT_EQ(run.code, 0) << run.err;
  // The parentheses around the braced list are needed: without them the macro would take the comma
  // between the two rows as one between its own arguments.
  EXPECT_EQ(Rows(run.out), (std::vector<CsvRow>{DocumentedColumns, WorkedRow}));
  // Imported, it is the worked example's file byte for byte.
  folder.WriteFile("plays.csv", run.out);
  // Without -C the file lands beside the table, under the name that stands in the row's "file"
  // cell. Nothing of that name is there yet, so no --force is needed.
  ASSERT_EQ(Zirkatool({"import", "plays.csv"}).code, 0);
  EXPECT_EQ(folder.ReadFile("WORKED.DAT"), FixtureBytes("WORKED.DAT"));
}

TEST_F(PlayTableTest, EveryPlayFixtureComesBackByteForByte) {
  const std::vector<std::string> fixtures = {"WORKED.DAT", "NEWPLAY.DAT"};
  // Here -o comes before the file names, while the refusal test of inputs further down puts it
  // after them; both orders have to work.
  std::vector<std::string> args = {"inputs", "-o", "plays.csv"};
  for (const std::string& fixture : fixtures) {
    folder.WriteFile(fixture, FixtureBytes(fixture));
    args.push_back(fixture);
  }
  ASSERT_EQ(Zirkatool(args).code, 0);
  // Made beforehand, because import refuses a folder that doesn't exist. A separate folder also
  // keeps the originals for comparison, and without it import would refuse the names as already
  // taken.
  std::filesystem::create_directory(folder.HostPath("back"));
  const ToolRun run = Zirkatool({"import", "plays.csv", "-C", "back"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  for (const std::string& fixture : fixtures) EXPECT_EQ(folder.ReadFile("back/" + fixture), FixtureBytes(fixture));
}

// ---------------------------------------------------------------- random plays

// A number as a user may type it, at most 10 characters: plain, with an
// exponent, a sign or without the zero before the point.
std::string TypedNumber(double value, std::mt19937_64& engine) {
  char text[32];
  switch (std::uniform_int_distribution<int>(0, 3)(engine)) {
    case 0: std::snprintf(text, sizeof text, "%.4g", value); break;
    case 1: std::snprintf(text, sizeof text, "%.2E", value); break;
    case 2: std::snprintf(text, sizeof text, "+%.3g", value); break;
    default: {
      std::snprintf(text, sizeof text, "%.5g", value);
      std::string shown = text;
      // Drops the zero of "0.25" to give ".25". A plain "0" has no point and stays whole, as does
      // a text in exponent form such as "1.2345e-05".
      if (shown.starts_with("0.")) shown.erase(0, 1);
      return shown;
    }
  }
  return text;
}

// A text of printable characters of up to length characters: letters,
// blanks (also first and last), commas, quotes and the other signs.
std::string TypedText(std::size_t length, std::mt19937_64& engine) {
  const std::string alphabet = " ,\"'ABCxyz019;=-+()#.\\/&%$!?~`{}[]<>|^*@_:";
  // Both bounds of the distribution are included, so the empty text and one of the full length
  // occur. The blanks are mere placeholders, each overwritten by the loop below.
  std::string text(std::uniform_int_distribution<std::size_t>(0, length)(engine), ' ');
  for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(engine)];
  return text;
}

// A rising row: from its first value, each at least 1.2 times the one before,
// so that four typed digits keep the order.
void RisingRow(const std::vector<FractileText*>& cells, double first, std::mt19937_64& engine) {
  std::uniform_real_distribution<double> growth(1.2, 3);
  double value = first;
  for (FractileText* cell : cells) {
    *cell = TypedNumber(value, engine);
    // The unrounded value is carried on, not the text just written, so rounding errors don't add
    // up along the row.
    value *= growth(engine);
  }
}

// A play the editor accepts everywhere, its texts and numbers spelt at random.
PlayRecord RandomPlay(std::mt19937_64& engine) {
  std::uniform_real_distribution<double> unit(0, 1);
  PlayRecord play;
  // Adds 0, 1 or 2 to the character '1', which gives the codes 1, 2 and 3, the ones import takes.
  play.UnitsCode = static_cast<char>('1' + std::uniform_int_distribution<int>(0, 2)(engine));
  play.PlayName = TypedText(40, engine);
  play.ProvinceName = TypedText(30, engine);
  play.ProvinceNumber = TypedText(10, engine);
  play.Evaluator = TypedText(20, engine);
  play.AssessDate = TypedText(15, engine);
  // About a fifth are exactly 1, the upper end, which the half-open distribution is not meant to
  // give. The others lie below 1 and can round up to 1 at most, so none becomes an illegal
  // probability.
  for (FractileText* probability :
       {&play.ProbSource, &play.ProbTiming, &play.ProbMigration, &play.ProbFacies, &play.ProbCondHC, &play.ProbGas})
    *probability = unit(engine) < 0.2 ? "1" : TypedNumber(unit(engine), engine);
  // From 0 up to 100: these fields refuse negative numbers.
  for (FractileText* real : {&play.GasOilRatio, &play.NglNaRatio, &play.NglAdRatio, &play.OilCutoff, &play.GasCutoff})
    *real = TypedNumber(100 * unit(engine), engine);
  // Starts at 1 because a percentage of zero is refused, and stays below 100, which rounding to
  // text may reach but not pass.
  play.SubplayPct = TypedNumber(1 + 99 * unit(engine), engine);
  RisingRow(OilSizeCells(play), 0.05 + 20 * unit(engine), engine);
  // All zeros is the one level row the rules allow. RisingRow can't produce it, since it starts
  // above zero and multiplies, so it is set here for about one play in ten.
  if (unit(engine) < 0.1)
    play.GasSize.fill("0");  // a play without gas: a row of zeros holds
  else
    RisingRow(GasSizeCells(play), 0.05 + 20 * unit(engine), engine);
  RisingRow(OilDepthCells(play), 0.1 + 3 * unit(engine), engine);
  RisingRow(GasDepthCells(play), 0.1 + 3 * unit(engine), engine);
  // Gives 1 to 5, never 0, because a count of zero is refused.
  int count = 1 + static_cast<int>(5 * unit(engine));
  for (FractileText& cell : play.NumAccum) {
    cell = unit(engine) < 0.2 ? "+" + std::to_string(count) : std::to_string(count);
    // Adds 0 to 3, so the counts never fall. From a start of 5, six steps of 3 bring the last of
    // seven cells to 23 at most. The step stays a whole number because a count such as 2.5 is
    // refused.
    count += static_cast<int>(4 * unit(engine));  // level steps allowed
  }
  return play;
}

TEST_F(PlayTableTest, TwoHundredRandomPlaysComeBackByteForByte) {
  // The seed is fixed so that a failing play comes up again on the next run. Adding or reordering
  // a draw in RandomPlay changes all the plays that follow from it.
  std::mt19937_64 engine(20260305);
  constexpr int PlayCount = 200;
  std::vector<std::string> args = {"inputs", "-o", "plays.csv"};
  for (int i = 0; i < PlayCount; ++i) {
    const std::string name = "P" + std::to_string(i) + ".DAT";
    const PlayRecord play = RandomPlay(engine);
    // The originals are written straight from the record, without passing through a table, so they
    // are an independent measure for the files that import writes later.
    RunUntilEnd([&] { WritePlayFile(name, play); });  // as the editor saves it
    args.push_back(name);
  }
  const ToolRun inputs = Zirkatool(args);
  ASSERT_EQ(inputs.code, 0) << inputs.err;
  // One row per play and one for the header, 201 in all. A comma or quote in a random text that
  // wasn't quoted properly could split or merge cells and rows, and a wrong number of rows would
  // show here.
  EXPECT_EQ(Rows(folder.ReadFile("plays.csv")).size(), static_cast<std::size_t>(PlayCount + 1));
  std::filesystem::create_directory(folder.HostPath("back"));
  const ToolRun import = Zirkatool({"import", "plays.csv", "-C", "back"});
  ASSERT_EQ(import.code, 0) << import.err;
  for (int i = 0; i < PlayCount; ++i) {
    const std::string name = "P" + std::to_string(i) + ".DAT";
    // Stops at the first file that differs and names it, instead of printing up to 200 pairs of
    // files.
    ASSERT_EQ(folder.ReadFile("back/" + name), folder.ReadFile(name)) << name;
  }
}

// ---------------------------------------------------------------- what a spreadsheet saves

TEST_F(PlayTableTest, ASpreadsheetsHabitsAreAccepted) {
  // The columns in reverse, every cell quoted, two empty columns at the end
  // of every row, an empty row at the end, a byte-order mark and LF line
  // ends; then the same with CR LF and a blank number padded.
  std::vector<CsvRow> rows = {DocumentedColumns, WorkedRow};
  // The three bytes are the UTF-8 byte-order mark. They stand directly before the first quoted
  // column name, so a reader that kept them would not recognise that name.
  std::string lf = "\xEF\xBB\xBF";
  // Copies each row on purpose: the reversal must not touch rows, which is used again below in the
  // documented order.
  for (CsvRow row : rows) {
    std::reverse(row.begin(), row.end());
    // The cells are put between quotes as they are, without doubling inner quotes, which is enough
    // because neither the column names nor the worked example's cells hold any.
    for (std::size_t i = 0; i < row.size(); ++i) lf += (i ? ",\"" : "\"") + row[i] + "\"";
    lf += ",,\n";
  }
  // 47 commas separate 48 empty cells, the same width as the rows above with their 46 columns and
  // two empty ones.
  lf += std::string(DocumentedColumns.size() + 1, ',') + "\n";
  folder.WriteFile("plays.csv", lf);
  ToolRun run = Zirkatool({"import", "plays.csv"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(folder.ReadFile("WORKED.DAT"), FixtureBytes("WORKED.DAT"));

  rows[1][ColumnOf("prob_timing")] = "  0.8 ";  // the editor trims a number
  folder.WriteFile("plays.csv", Table(rows));
  // The first import has left WORKED.DAT in the folder, so this one would be refused without
  // --force.
  run = Zirkatool({"import", "plays.csv", "--force"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(folder.ReadFile("WORKED.DAT"), FixtureBytes("WORKED.DAT"));
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
  // Becomes the last part of the test's name, so it must differ from case to case and hold no
  // blanks or punctuation.
  std::string name;
  // Several cells may change at once, as a level row needs all seven of its sizes set. A key that
  // is no documented column fails the test through ColumnOf.
  std::map<std::string, std::string> cells;  // changed from the worked example's row
  // Kept apart from the changed cells, because a rule about a whole row changes several cells and
  // reports one of them.
  std::string column;                        // the column the refusal names
  // The full text after the column's name, compared exactly, so a change of wording in the tool
  // has to be made here too.
  std::string message;
};

// Takes its base from the parameter classes and not from PlayTableTest, so the test body has to
// make its own TempFolder.
class ImportRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ImportRefusal, NamesTheRowAndColumnAndWritesNothing) {
  TempFolder folder;
  CsvRow row = WorkedRow;
  for (const auto& [column, value] : GetParam().cells) row[ColumnOf(column)] = value;
  folder.WriteFile("plays.csv", Table({DocumentedColumns, row}));
  const ToolRun run = Zirkatool({"import", "plays.csv"});
  EXPECT_EQ(run.code, 1);
  // Row 2 is the one play below the header. The whole error output is compared, so a second
  // message about the same row would fail the case as well.
  EXPECT_EQ(run.err, "zirkatool: plays.csv:2:" + GetParam().column + ": " + GetParam().message + "\n");
  // No file at all may appear, whatever its name; this matters for the cases that change the
  // "file" cell.
  EXPECT_EQ(PlayFilesIn(folder.Path()), std::vector<std::string>{});
}

// The messages are the editor's (its real and whole-number fields, the
// further checks of screens 1 and 2, the row rules of screen 3, which name
// the first cell that falls, or F100 for a level row) and, where a table can
// hold what no field of the editor takes, the table's own.
INSTANTIATE_TEST_SUITE_P(
    PlayTable, ImportRefusal,
    ::testing::Values(
        RefusalCase{"ProbabilityAboveOne", {{"prob_timing", "1.5"}}, "prob_timing", "Illegal probability"},
        RefusalCase{"GasTypeProbability", {{"prob_gas", "1.2"}}, "prob_gas", "Illegal probability"},
        RefusalCase{"NegativeProbability", {{"prob_migration", "-1"}}, "prob_migration", "No negative numbers"},
        RefusalCase{"NotANumber", {{"prob_accumulation", "abc"}}, "prob_accumulation", "Illegal real number"},
        RefusalCase{"EmptyNumber", {{"prob_reservoir_facies", ""}}, "prob_reservoir_facies", "Illegal real number"},
        RefusalCase{"NegativeRatio", {{"gas_oil_ratio", "-5"}}, "gas_oil_ratio", "No negative numbers"},
        RefusalCase{"StrayCharacter", {{"oil_cutoff", "3x"}}, "oil_cutoff", "Illegal real number"},
        RefusalCase{"SubplayPercentZero", {{"subplay_percent", "0"}}, "subplay_percent", "Must be non-zero"},
        RefusalCase{"SubplayPercentAbove100", {{"subplay_percent", "150"}}, "subplay_percent", "Illegal percent"},
        RefusalCase{"CountNotWhole", {{"count_f50", "2.5"}}, "count_f50", "Illegal integer"},
        RefusalCase{"CountZero", {{"count_f100", "0"}}, "count_f100", "Zero not allowed"},
        RefusalCase{"CountNegative", {{"count_f95", "-1"}}, "count_f95", "No negative numbers"},
        // 2, 4, 6, 8, 10, 12, 1: the last count falls.
        RefusalCase{"CountsFall", {{"count_f0", "1"}}, "count_f0", "Fractiles must be non-decreasing"},
        // 1, 2, 1, 8, ...: F75 falls below F95.
        RefusalCase{"SizesFall", {{"oil_size_f75", "1"}}, "oil_size_f75", "Fractiles must be non-decreasing"},
        RefusalCase{"SizesLevel",
                    {{"gas_size_f100", "5"},
                     {"gas_size_f95", "5"},
                     {"gas_size_f75", "5"},
                     {"gas_size_f50", "5"},
                     {"gas_size_f25", "5"},
                     {"gas_size_f05", "5"},
                     {"gas_size_f0", "5"}},
                    "gas_size_f100",
                    "Fractiles can't be level (unless all 0)"},
        // 0, 2, 1: the oil depth's F0 lies above its F50.
        RefusalCase{"DepthsFall", {{"oil_depth_f0", "1"}}, "oil_depth_f0", "Fractiles must be non-decreasing"},
        RefusalCase{"NumberTooLong",
                    {{"prob_hydrocarbon_source", "0.12345678901"}},
                    "prob_hydrocarbon_source",
                    "More than 10 characters"},
        RefusalCase{"PlayNameTooLong", {{"play", std::string(41, 'P')}}, "play", "More than 40 characters"},
        RefusalCase{"ProvinceTooLong", {{"province", std::string(31, 'B')}}, "province", "More than 30 characters"},
        RefusalCase{
            "NotPrintable", {{"evaluator", "J. M\xC3\xBCller"}}, "evaluator", "Printable ASCII characters only"},
        RefusalCase{
            "TabInAText", {{"assessment_date", "1\tSep"}}, "assessment_date", "Printable ASCII characters only"},
        RefusalCase{"UnitsCode", {{"units", "4"}}, "units", "Units code must be 1, 2 or 3"},
        RefusalCase{"NoUnitsCode", {{"units", ""}}, "units", "Units code must be 1, 2 or 3"},
        RefusalCase{"NoFileName", {{"file", ""}}, "file", "No file name"},
        RefusalCase{
            "FileInAFolder", {{"file", "../WORKED.DAT"}}, "file", "A file name without a folder (-C names the folder)"},
        RefusalCase{"DeviceName", {{"file", "nul.dat"}}, "file", "Conflicts with a reserved DOS name"}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

TEST_F(PlayTableTest, EveryRefusalOfEveryRowIsReportedAndNoFileWritten) {
  // The rows stand in the table as second, good, fourth, so second is row 2 and fourth row 4, as
  // their names say. Each gets its own file name, or the repeated name would be refused too and
  // add messages.
  CsvRow good = WorkedRow, second = WorkedRow, fourth = WorkedRow;
  second[ColumnOf("file")] = "SECOND.DAT";
  second[ColumnOf("prob_timing")] = "2";
  second[ColumnOf("count_f50")] = "0";
  good[ColumnOf("file")] = "GOOD.DAT";
  fourth[ColumnOf("file")] = "FOURTH.DAT";
  fourth[ColumnOf("subplay_percent")] = "0";
  folder.WriteFile("plays.csv", Table({DocumentedColumns, second, good, fourth}));
  const ToolRun run = Zirkatool({"import", "plays.csv"});
  EXPECT_EQ(run.code, 1);
  // Messages come by row and, within a row, in the order of the columns. Row 3 has no fault and
  // isn't mentioned, yet its GOOD.DAT must not be written either: one refused row holds back the
  // whole table.
  EXPECT_EQ(run.err,
            "zirkatool: plays.csv:2:prob_timing: Illegal probability\n"
            "zirkatool: plays.csv:2:count_f50: Zero not allowed\n"
            "zirkatool: plays.csv:4:subplay_percent: Must be non-zero\n");
  EXPECT_EQ(PlayFilesIn(folder.Path()), std::vector<std::string>{});
}

TEST_F(PlayTableTest, ABrokenRowRuleIsLeftUnsaidWhileACellOfTheRowIsRefused) {
  CsvRow row = WorkedRow;
  row[ColumnOf("oil_size_f50")] = "x";  // 1, 2, 4, x, 16, ...: the row is not checked as a whole
  // A last value of 3 after 32 would be refused as falling if the row were complete. The exact
  // comparison below shows that this second message stays away while F50 can't be read.
  row[ColumnOf("oil_size_f0")] = "3";
  folder.WriteFile("plays.csv", Table({DocumentedColumns, row}));
  const ToolRun run = Zirkatool({"import", "plays.csv"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "zirkatool: plays.csv:2:oil_size_f50: Illegal real number\n");
}

TEST_F(PlayTableTest, TheHeaderNamesEveryColumnOnce) {
  struct Case {
    std::vector<std::string> header;
    std::string err;
  };
  std::vector<std::string> unknown = DocumentedColumns, missing = DocumentedColumns, twice = DocumentedColumns,
                           unnamed = DocumentedColumns;
  // Renaming a column causes two faults, a name that isn't known and one that is absent, and the
  // message expected for the unknown name comes first.
  unknown[ColumnOf("prob_gas")] = "prob_gas_type";
  missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(ColumnOf("evaluator")));
  // The first "units" stays in its place, so no column is missing and the repetition is the sole
  // fault.
  twice.push_back("units");
  // Inserted at index 1, which is column 2 in the message, since columns are counted from 1. The
  // documented columns are all still there, so no missing one is reported.
  unnamed.insert(unnamed.begin() + 1, "");
  const Case cases[] = {
      {unknown,
       "zirkatool: plays.csv:1: Unknown column \"prob_gas_type\"\nzirkatool: plays.csv:1: Missing column "
       "\"prob_gas\"\n"},
      {missing, "zirkatool: plays.csv:1: Missing column \"evaluator\"\n"},
      {twice, "zirkatool: plays.csv:1: Column \"units\" given twice\n"},
      {unnamed, "zirkatool: plays.csv:1: Column 2 has no name\n"},
  };
  for (const Case& c : cases) {
    // The table is a header with no play below it, so the messages can come from the header alone.
    // Each pass overwrites the table of the one before.
    folder.WriteFile("plays.csv", Table({c.header}));
    const ToolRun run = Zirkatool({"import", "plays.csv"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST_F(PlayTableTest, ARowMustFillTheHeadersColumnsAndNoMore) {
  CsvRow shortRow = WorkedRow, longRow = WorkedRow;
  shortRow.pop_back();
  // Cell 47 is empty and passes, like the empty columns a spreadsheet adds at the end of its rows.
  // The "9" after it is cell 48, the first with something in it beyond the 46 columns, and that is
  // the one named.
  longRow.push_back("");
  longRow.push_back("9");
  folder.WriteFile("plays.csv", Table({DocumentedColumns, shortRow, longRow}));
  const ToolRun run = Zirkatool({"import", "plays.csv"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "zirkatool: plays.csv:2: 45 cells where the header names 46 columns\n"
            "zirkatool: plays.csv:3: Cell 48 lies beyond the header's columns\n");
  EXPECT_EQ(PlayFilesIn(folder.Path()), std::vector<std::string>{});
}

TEST_F(PlayTableTest, AQuoteOutOfPlaceIsRefusedAtItsRow) {
  // The last row is added as raw text, because the fault lies in how a cell is spelt and a CsvRow
  // holds cells without their spelling. The sound row 2 above it must not be written either.
  folder.WriteFile("plays.csv", Table({DocumentedColumns, WorkedRow}) + "WORKED.DAT,Sample \"Play\",x\r\n");
  const ToolRun run = Zirkatool({"import", "plays.csv"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "zirkatool: plays.csv:3: A quote out of place, or one not closed\n");
  EXPECT_EQ(PlayFilesIn(folder.Path()), std::vector<std::string>{});
}

TEST_F(PlayTableTest, TwoRowsOfOneFileAreRefused) {
  // worked.dat becomes WORKED.DAT as the programs name a new file.
  CsvRow lower = WorkedRow;
  // Differs from row 2 in case alone, so the two names must be compared after they are brought to
  // the form used on disk. Otherwise the second play would replace the first without a word.
  lower[ColumnOf("file")] = "worked.dat";
  folder.WriteFile("plays.csv", Table({DocumentedColumns, WorkedRow, lower}));
  const ToolRun run = Zirkatool({"import", "plays.csv"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "zirkatool: plays.csv:3:file: The same file as row 2\n");
  EXPECT_EQ(PlayFilesIn(folder.Path()), std::vector<std::string>{});
}

TEST_F(PlayTableTest, AnExistingFileIsKeptUnlessForceReplacesIt) {
  // Another valid play file, so that its bytes tell whether WORKED.DAT was kept or replaced.
  const std::string old = FixtureBytes("NEWPLAY.DAT");
  folder.WriteFile("WORKED.DAT", old);
  CsvRow other = WorkedRow;
  other[ColumnOf("file")] = "OTHER.DAT";
  // The row without a conflict comes first. That OTHER.DAT is absent afterwards shows that
  // existing files are looked for in all rows before the first one is written.
  folder.WriteFile("plays.csv", Table({DocumentedColumns, other, WorkedRow}));
  ToolRun run = Zirkatool({"import", "plays.csv"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "zirkatool: plays.csv:3:file: The file exists (--force replaces it)\n");
  EXPECT_EQ(folder.ReadFile("WORKED.DAT"), old);
  EXPECT_FALSE(folder.Exists("OTHER.DAT"));

  // --force saves as the editor saves: the file keeps its permission bits and
  // its second name.
  chmod(folder.HostPath("WORKED.DAT").c_str(), 0640);
  // A hard link: both names lead to one file. Writing a new file and renaming it over WORKED.DAT
  // would leave the old bytes under SECOND.NAM and lower the link count to 1.
  ASSERT_EQ(link(folder.HostPath("WORKED.DAT").c_str(), folder.HostPath("SECOND.NAM").c_str()), 0);
  run = Zirkatool({"import", "plays.csv", "--force"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(folder.ReadFile("WORKED.DAT"), FixtureBytes("WORKED.DAT"));
  EXPECT_EQ(folder.ReadFile("SECOND.NAM"), FixtureBytes("WORKED.DAT"));
  EXPECT_EQ(folder.ReadFile("OTHER.DAT"), FixtureBytes("WORKED.DAT"));
  struct stat info {};
  ASSERT_EQ(stat(folder.HostPath("WORKED.DAT").c_str(), &info), 0);
  // The mask cuts off the bits of st_mode that tell the type of file and leaves the permissions,
  // with set-ID and sticky bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(info.st_nlink, 2u);
}

TEST_F(PlayTableTest, ForceReplacesNothingButAPlayDataFile) {
  // An aggregation file under a play file's name: the tool has to judge by the contents, as the
  // name gives no hint.
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.AGG"));
  folder.WriteFile("plays.csv", Table({DocumentedColumns, WorkedRow}));
  const ToolRun run = Zirkatool({"import", "plays.csv", "--force"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "zirkatool: plays.csv:2:file: The file exists and is no play data file: not replaced\n");
  EXPECT_EQ(folder.ReadFile("WORKED.DAT"), FixtureBytes("WORKED.AGG"));
}

TEST_F(PlayTableTest, TheFolderMustExist) {
  folder.WriteFile("plays.csv", Table({DocumentedColumns, WorkedRow}));
  const ToolRun run = Zirkatool({"import", "plays.csv", "-C", "nowhere"});
  // In these tests 2 stands for a command line that can't be carried out and 1 for refused data.
  // The message differs as well, starting with "zirkatool import:" and naming no row.
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "zirkatool import: nowhere is no folder\n");
}

TEST_F(PlayTableTest, InputsRefusesWhatIsNoPlayAndWritesNothing) {
  folder.WriteFile("WORKED.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("PLAY.AGG", FixtureBytes("WORKED.AGG"));
  std::string corrupt = FixtureBytes("WORKED.DAT");
  corrupt[12] = '7';  // line 2, the units code
  folder.WriteFile("BADUNITS.DAT", corrupt);
  // The sound file is named first, so the tool has already met a usable play when it reaches the
  // two bad ones, and still may not leave a table. Both bad files are reported, not just the
  // first.
  const ToolRun run = Zirkatool({"inputs", "WORKED.DAT", "PLAY.AGG", "BADUNITS.DAT", "-o", "plays.csv"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "zirkatool: PLAY.AGG: An aggregation data file, not a play data file\n"
            "zirkatool: BADUNITS.DAT:2: Units code is corrupt - file unusable\n");
  EXPECT_FALSE(folder.Exists("plays.csv"));
}

TEST_F(PlayTableTest, InputsNamesEachFileOnceAndNeverWritesOverOne) {
  std::filesystem::create_directory(folder.HostPath("a"));
  std::filesystem::create_directory(folder.HostPath("b"));
  folder.WriteFile("a/WORKED.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("b/WORKED.DAT", FixtureBytes("WORKED.DAT"));
  ToolRun run = Zirkatool({"inputs", "a/WORKED.DAT", "b/WORKED.DAT"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err,
            "zirkatool inputs: a/WORKED.DAT and b/WORKED.DAT have the same file name: a table names each play's "
            "file once\n");
  EXPECT_EQ(run.out, "");
  // The output's name differs from the input's in case alone and must still count as the same
  // file, or the table would be written over the play it is made from.
  run = Zirkatool({"inputs", "a/WORKED.DAT", "-o", "a/worked.dat"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(folder.ReadFile("a/WORKED.DAT"), FixtureBytes("WORKED.DAT"));
  EXPECT_EQ(Zirkatool({"inputs"}).code, 2);
  // --template brings its own row, so a file name beside it is refused, just as the line above
  // refuses a call with neither.
  EXPECT_EQ(Zirkatool({"inputs", "--template", "a/WORKED.DAT"}).code, 2);
}

}  // namespace
