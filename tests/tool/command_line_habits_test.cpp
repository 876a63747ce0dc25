// The habits of zirkatool's command line: - for standard output and for
// standard input, an unknown or misplaced argument named, help as a command,
// -q, the progress line on a terminal, check --fail-on-flags, an output's
// extension, --run within its field and SOURCE_DATE_EPOCH.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"
#include "support/text_lines.h"
#include "tool/zirkatool_run.h"

namespace {

namespace fs = std::filesystem;

using Args = std::vector<std::string>;

// The inputs of the cases: the worked example P.DAT, the same with a source
// probability of 1.5 (line 8) that its checks refuse, the golden aggregation
// (NORTH.AGG, SOUTH.AGG and BASIN.CTL at dependency 0.5) and a correlation
// file of both components.
void WriteInputs(const TempFolder& folder) {
  folder.WriteFile("P.DAT", FixtureBytes("WORKED.DAT"));
  folder.WriteFile("BAD.DAT", WithLine(FixtureBytes("WORKED.DAT"), 8, "1.5"));
  WriteBasin(folder);
  folder.WriteFile("BASIN.COR", "component,group,correlation\r\nNORTH.AGG,g,0.5\r\nSOUTH.AGG,g,0.5\r\n");
}

// Every name in the folder with its bytes.
std::map<std::string, std::string> FolderState(const TempFolder& folder) {
  std::map<std::string, std::string> state;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.Path())) {
    const std::string name = fs::relative(entry.path(), folder.Path()).string();
    state[name] = entry.is_regular_file() ? folder.ReadFile(name) : "folder";
  }
  return state;
}

std::string Shown(const Args& args) {
  std::string shown;
  for (const std::string& arg : args) shown += (shown.empty() ? "" : " ") + arg;
  return shown;
}

// The commands as zirkatool lists them.
const std::string Commands =
    "assess, aggregate, export, check, plot, report, summary, inputs, import, diff, sensitivity";

// ---------------------------------------------------------------------------
// A command line refused: exit code 2, the message naming what is wrong,
// nothing on standard output and nothing written.

struct RefusedCase {
  Args args;
  std::string err;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << Shown(c.args); }

class RefusedCommandLine : public ZirkatoolTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCommandLine, NamesWhatIsWrongAndWritesNothing) {
  const RefusedCase& c = GetParam();
  WriteInputs(folder);
  const auto before = FolderState(folder);
  const ToolRun run = Zirkatool(c.args, ToolInput{FixtureBytes("WORKED.DAT")});
  EXPECT_EQ(run.code, 2) << Shown(c.args);
  EXPECT_EQ(run.err, c.err) << Shown(c.args);
  EXPECT_EQ(run.out, "") << Shown(c.args);
  EXPECT_EQ(FolderState(folder), before) << Shown(c.args);
}

const std::string OwnOptions = "zirkatool takes --help and --version, else a command first (" + Commands + ")\n";
const std::string TwentyOne = "ABCDEFGHIJKLMNOPQRSTU";

INSTANTIATE_TEST_SUITE_P(
    UnknownAndMisplaced, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{{}, "zirkatool: a command is required: " + Commands + " (zirkatool --help tells each)\n"},
        RefusedCase{{"--bogus"}, "zirkatool: unknown option --bogus: " + OwnOptions},
        RefusedCase{{"-V"}, "zirkatool: unknown option -V: " + OwnOptions},
        RefusedCase{{"--bogus", "assess", "P.DAT"}, "zirkatool: unknown option --bogus: " + OwnOptions},
        RefusedCase{{"-q", "assess", "P.DAT"},
                    "zirkatool: -q is an option of each command, after its name: zirkatool COMMAND -q ...\n"},
        RefusedCase{{"frobnicate"}, "zirkatool: unknown command frobnicate: the commands are " + Commands + "\n"},
        RefusedCase{{"help", "frobnicate"},
                    "zirkatool: unknown command frobnicate: the commands are " + Commands + "\n"},
        RefusedCase{{"assess", "--version"},
                    "zirkatool assess: --version is an option of zirkatool itself, not of its "
                    "commands: zirkatool --version\n"},
        RefusedCase{{"report", "P.DAT", "-o", "p.html", "--version"},
                    "zirkatool report: --version is an option of zirkatool itself, not of its commands: zirkatool "
                    "--version\n"},
        RefusedCase{{"assess", "--bogus", "PLAY.DAT"},
                    "zirkatool assess: unknown option --bogus (zirkatool assess --help lists its options)\n"},
        RefusedCase{{"assess", "P.DAT", "--bogus"},
                    "zirkatool assess: unknown option --bogus (zirkatool assess --help lists its options)\n"},
        RefusedCase{{"check", "P.DAT", "-x"},
                    "zirkatool check: unknown option -x (zirkatool check --help lists its options)\n"},
        RefusedCase{{"check", "P.DAT", "BAD.DAT"},
                    "zirkatool check: unexpected argument BAD.DAT (zirkatool check --help tells what it takes)\n"}));

// "-" where a command cannot take standard input: each says why.
INSTANTIATE_TEST_SUITE_P(
    StandardInputRefused, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{{"assess", "-"},
                    "zirkatool assess: takes no input from standard input (-): a play's .LIS and .AGG are written "
                    "beside its play data file\n"},
        RefusedCase{{"assess", "P.DAT", "-"},
                    "zirkatool assess: takes no input from standard input (-): a play's .LIS and .AGG are written "
                    "beside its play data file\n"},
        RefusedCase{{"aggregate", "-"},
                    "zirkatool aggregate: takes no input from standard input (-): the components and outputs are "
                    "named beside the files\n"},
        RefusedCase{{"aggregate", "-o", "OUT", "--dependency", "0", "--project", "P", "--name", "N", "NORTH.AGG", "-"},
                    "zirkatool aggregate: takes no input from standard input (-): the components and outputs are "
                    "named beside the files\n"},
        RefusedCase{{"inputs", "-"},
                    "zirkatool inputs: takes no input from standard input (-): each row names its play data file, "
                    "which standard input has not\n"},
        RefusedCase{{"export", "-", "-"}, "zirkatool export: standard input (-) can be one input only\n"},
        RefusedCase{{"summary", "-", "NORTH.AGG", "-"},
                    "zirkatool summary: standard input (-) can be one input only\n"},
        RefusedCase{{"plot", "-", "-", "-o", "x.svg"}, "zirkatool plot: standard input (-) can be one input only\n"},
        RefusedCase{{"report", "-", "-", "-o", "r.html"},
                    "zirkatool report: standard input (-) can be one input only\n"},
        RefusedCase{{"sensitivity", "-", "-"}, "zirkatool sensitivity: standard input (-) can be one input only\n"},
        RefusedCase{{"diff", "-", "-"}, "zirkatool diff: standard input (-) can be one input only\n"}));

// "-o -" where the output cannot be standard output: the picture of the
// sensitivity beside its tables, the two files of an aggregation.
const std::string AggregationOutputs =
    "zirkatool aggregate: -o names the output files, each with its extension added: standard output (-) cannot be "
    "one\n";

INSTANTIATE_TEST_SUITE_P(
    StandardOutputRefused, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{{"sensitivity", "P.DAT", "-o", "-"},
                    "zirkatool sensitivity: -o - would put the picture among the tables on standard output\n"},
        RefusedCase{
            {"aggregate", "-o", "-", "--dependency", "0.5", "--project", "P", "--name", "N", "NORTH.AGG", "SOUTH.AGG"},
            AggregationOutputs},
        RefusedCase{{"aggregate", "BASIN.CTL", "--correlation", "BASIN.COR", "-o", "-"}, AggregationOutputs}));

// An output whose extension names another format than the command writes.
INSTANTIATE_TEST_SUITE_P(
    ExtensionOfAnotherFormat, RefusedCommandLine,
    ::testing::Values(
        RefusedCase{{"plot", "NORTH.AGG", "-o", "x.png"},
                    "zirkatool plot: -o x.png names a PNG file: this writes SVG (name it .svg, or - for standard "
                    "output)\n"},
        RefusedCase{{"plot", "NORTH.AGG", "-o", "X.PDF"},
                    "zirkatool plot: -o X.PDF names a PDF file: this writes SVG (name it .svg, or - for standard "
                    "output)\n"},
        RefusedCase{{"plot", "NORTH.AGG", "-o", "x.svg.png"},
                    "zirkatool plot: -o x.svg.png names a PNG file: this writes SVG (name it .svg, or - for "
                    "standard output)\n"},
        RefusedCase{{"plot", "NORTH.AGG", "-o", "x.html"},
                    "zirkatool plot: -o x.html names an HTML file: this writes SVG (name it .svg, or - for "
                    "standard output)\n"},
        RefusedCase{{"report", "NORTH.AGG", "-o", "r.pdf"},
                    "zirkatool report: -o r.pdf names a PDF file: this writes HTML (name it .html, or - for "
                    "standard output)\n"},
        // A browser reads a .xhtml file as XML: the page would show as a tree of its text.
        RefusedCase{{"report", "NORTH.AGG", "-o", "r.xhtml"},
                    "zirkatool report: -o r.xhtml names an XHTML file: this writes HTML (name it .html, or - for "
                    "standard output)\n"},
        RefusedCase{{"report", "NORTH.AGG", "-o", "r.svg"},
                    "zirkatool report: -o r.svg names an SVG file: this writes HTML (name it .html, or - for "
                    "standard output)\n"},
        RefusedCase{{"inputs", "P.DAT", "-o", "t.json"},
                    "zirkatool inputs: -o t.json names a JSON file: this writes CSV (name it .csv, or - for "
                    "standard output)\n"},
        RefusedCase{{"inputs", "P.DAT", "-o", "t.xlsx"},
                    "zirkatool inputs: -o t.xlsx names an Excel file: this writes CSV (name it .csv, or - for "
                    "standard output)\n"},
        RefusedCase{{"sensitivity", "P.DAT", "-o", "t.png"},
                    "zirkatool sensitivity: -o t.png names a PNG file: this writes SVG (name it .svg, or - for "
                    "standard output)\n"}));

// A run number longer than the field of the report it goes into: 10
// characters in a play's .LIS, 20 in an aggregation's .AGL.
const std::string PlayRunField = "zirkatool assess: --run takes at most 10 characters, the room of its field\n";
const std::string AggregationRunField =
    "zirkatool aggregate: --run takes at most 20 characters, the room of its field\n";

INSTANTIATE_TEST_SUITE_P(
    RunLongerThanItsField, RefusedCommandLine,
    ::testing::Values(RefusedCase{{"assess", "P.DAT", "--run", "ABCDEFGHIJK"}, PlayRunField},
                      RefusedCase{{"aggregate", "BASIN.CTL", "--run", TwentyOne}, AggregationRunField},
                      RefusedCase{{"aggregate", "-o", "OUT", "--dependency", "0.5", "--project", "P", "--name", "N",
                                   "NORTH.AGG", "SOUTH.AGG", "--run", TwentyOne},
                                  AggregationRunField},
                      RefusedCase{{"aggregate", "BASIN.CTL", "--correlation", "BASIN.COR", "--run", TwentyOne},
                                  AggregationRunField}));

// ---------------------------------------------------------------------------
// help as a command: what --help prints, exit code 0.

struct HelpCase {
  Args asked, same;
};

void PrintTo(const HelpCase& c, std::ostream* os) { *os << Shown(c.asked); }

class HelpAsACommand : public ZirkatoolTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpAsACommand, PrintsTheHelpOfItsOption) {
  const ToolRun asked = Zirkatool(GetParam().asked), same = Zirkatool(GetParam().same);
  EXPECT_EQ(asked.code, 0) << Shown(GetParam().asked);
  EXPECT_EQ(asked.err, "");
  EXPECT_NE(asked.out.find("Usage: zirkatool"), std::string::npos) << asked.out;
  EXPECT_EQ(asked.out, same.out);
}

INSTANTIATE_TEST_SUITE_P(HelpAndItsCommand, HelpAsACommand,
                         ::testing::Values(HelpCase{{"help"}, {"--help"}}, HelpCase{{"help"}, {"-h"}},
                                           HelpCase{{"help", "help"}, {"--help"}},
                                           HelpCase{{"help", "assess"}, {"assess", "--help"}},
                                           HelpCase{{"help", "check"}, {"check", "--help"}},
                                           HelpCase{{"--help", "report"}, {"report", "--help"}}));

TEST_F(ZirkatoolTest, TheHelpOfACommandIsItsOwn) {
  const ToolRun assess = Zirkatool({"help", "assess"});
  EXPECT_NE(assess.out.find("Usage: zirkatool assess [OPTIONS] PLAY.DAT..."), std::string::npos) << assess.out;
  EXPECT_NE(assess.out.find("-q,--quiet"), std::string::npos);
  EXPECT_NE(Zirkatool({"help"}).out.find("zirkatool help COMMAND"), std::string::npos);
}

// ---------------------------------------------------------------------------
// -o -: the output on standard output, the same bytes as in a file, and no
// file named "-".

struct StandardOutputCase {
  Args args;         // with -o -
  std::string file;  // the output's name instead of -
  std::string begins;
};

void PrintTo(const StandardOutputCase& c, std::ostream* os) { *os << Shown(c.args); }

class StandardOutputForMinusO : public ZirkatoolTest, public ::testing::WithParamInterface<StandardOutputCase> {};

TEST_P(StandardOutputForMinusO, WritesTheOutputThere) {
  const StandardOutputCase& c = GetParam();
  WriteInputs(folder);
  const auto before = FolderState(folder);
  const ToolRun run = Zirkatool(c.args);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.rfind(c.begins, 0), 0u) << run.out.substr(0, 200);
  EXPECT_EQ(FolderState(folder), before);  // nothing named "-"
  Args named = c.args;
  *std::find(named.begin(), named.end(), "-") = c.file;
  ASSERT_EQ(Zirkatool(named).code, 0);
  EXPECT_EQ(folder.ReadFile(c.file), run.out);
}

INSTANTIATE_TEST_SUITE_P(
    PlotReportInputs, StandardOutputForMinusO,
    ::testing::Values(
        StandardOutputCase{{"plot", "NORTH.AGG", "SOUTH.AGG", "-o", "-"}, "x.svg", "<?xml version=\"1.0\""},
        StandardOutputCase{{"report", "P.DAT", "NORTH.AGG", "-o", "-"}, "r.html", "<!DOCTYPE html>\n"},
        StandardOutputCase{{"inputs", "P.DAT", "-o", "-"}, "t.csv", "file,play,province,province_number,"},
        StandardOutputCase{{"inputs", "--template", "-o", "-"}, "t.csv", "file,play,province,province_number,"}));

// ---------------------------------------------------------------------------
// - as the one input: standard input read as the file would be, and named
// "-" as given, or "standard input" where the output names its file.

struct StandardInputCase {
  Args args;          // with - for the input
  std::string input;  // the file in the folder whose bytes come on standard input
  // How an output names the input: each text of the file's run that the run
  // on standard input gives instead; in them @ stands for the file's host
  // path, % for its DOS name.
  std::vector<std::pair<std::string, std::string>> named;
};

void PrintTo(const StandardInputCase& c, std::ostream* os) { *os << Shown(c.args); }

class StandardInputForOneInput : public ZirkatoolTest, public ::testing::WithParamInterface<StandardInputCase> {};

std::string Placed(std::string text, const TempFolder& folder, const std::string& file) {
  for (const auto& [mark, value] : {std::pair<std::string, std::string>{"@", folder.HostPath(file)},
                                    std::pair<std::string, std::string>{"%", InFolderAsTyped(file)}})
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  return text;
}

TEST_P(StandardInputForOneInput, ReadsItAsTheFile) {
  const StandardInputCase& c = GetParam();
  WriteInputs(folder);
  Args withFile = c.args;
  *std::find(withFile.begin(), withFile.end(), "-") = c.input;
  const ToolRun fromFile = Zirkatool(withFile);
  // The copy of standard input goes to TMPDIR, a folder of this test's own.
  const char* temporary = std::getenv("TMPDIR");
  const std::string previous = temporary ? temporary : "";
  fs::create_directory(folder.HostPath("tmp"));
  setenv("TMPDIR", folder.HostPath("tmp").c_str(), 1);
  const ToolRun fromInput = Zirkatool(c.args, ToolInput{folder.ReadFile(c.input)});
  if (temporary)
    setenv("TMPDIR", previous.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_TRUE(fs::is_empty(folder.HostPath("tmp")));  // the copy is gone
  EXPECT_EQ(fromInput.code, fromFile.code) << fromInput.err;
  EXPECT_EQ(fromInput.err, fromFile.err);
  ASSERT_NE(fromFile.out, "");
  std::string expected = fromFile.out;
  for (const auto& [asFile, asInput] : c.named) {
    const std::string shown = Placed(asFile, folder, c.input);
    const std::size_t at = expected.find(shown);
    ASSERT_NE(at, std::string::npos) << shown;
    expected.replace(at, shown.size(), asInput);
  }
  EXPECT_EQ(fromInput.out, expected);
}

INSTANTIATE_TEST_SUITE_P(
    EachCommandThatTakesIt, StandardInputForOneInput,
    ::testing::Values(
        StandardInputCase{
            {"export", "-", "--format", "json"},
            "NORTH.AGG",
            {{"\"file\": \"NORTH.AGG\"", "\"file\": \"-\""}, {"\"file_on_disk\": \"@\"", "\"file_on_disk\": \"\""}}},
        StandardInputCase{{"summary", "SOUTH.AGG", "-"}, "P.DAT", {{"P.DAT,@,", "-,,"}}},
        StandardInputCase{{"check", "-", "--trials", "500"}, "P.DAT", {{"(P.DAT)", "(standard input)"}}},
        StandardInputCase{{"check", "-", "--trials", "500"}, "BASIN.CTL", {{"(BASIN.CTL)", "(standard input)"}}},
        StandardInputCase{{"plot", "-", "-o", "-"}, "NORTH.AGG", {}},
        StandardInputCase{{"report", "-", "-o", "-"},
                          "P.DAT",
                          {{"<dt>Play data file</dt><dd>%</dd>", "<dt>Play data file</dt><dd>standard input</dd>"}}},
        StandardInputCase{{"sensitivity", "-", "--commodity", "oil"}, "P.DAT", {{"(P.DAT)", "(-)"}}},
        StandardInputCase{{"diff", "-", "SOUTH.AGG"}, "NORTH.AGG", {}}));

// A table of plays on standard input gives the play data files its file gives.
TEST_F(ZirkatoolTest, ImportReadsTheTableFromStandardInput) {
  WriteInputs(folder);
  const std::string table = Zirkatool({"inputs", "P.DAT"}).out;
  fs::create_directory(folder.HostPath("one"));
  fs::create_directory(folder.HostPath("two"));
  folder.WriteFile("plays.csv", table);
  ASSERT_EQ(Zirkatool({"import", "plays.csv", "-C", "one"}).code, 0);
  const ToolRun run = Zirkatool({"import", "-", "-C", "two"}, ToolInput{table});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(folder.ReadFile("two/P.DAT"), folder.ReadFile("one/P.DAT"));
  EXPECT_EQ(folder.ReadFile("two/P.DAT"), FixtureBytes("WORKED.DAT"));
  // A refusal names standard input as given.
  const ToolRun refused = Zirkatool({"import", "-", "-C", "two"}, ToolInput{"file,bogus\r\n"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(refused.err.rfind("zirkatool: -:1:", 0), 0u) << refused.err;
}

// ---------------------------------------------------------------------------
// -q: no message about the files and no progress line, the exit code and
// standard output as without it.

struct QuietCase {
  Args args;  // -q goes after the command's name
  int code;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << Shown(c.args); }

class Quiet : public ZirkatoolTest, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(Quiet, SaysNothingOnStandardErrorAndKeepsTheExitCode) {
  const QuietCase& c = GetParam();
  WriteInputs(folder);
  folder.WriteFile("BAD.COR", "component,group,correlation\r\nNORTH.AGG,g,2\r\nSOUTH.AGG,g,2\r\n");
  folder.WriteFile("BAD.CSV", Zirkatool({"inputs", "P.DAT"}).out + "Q.DAT,x\r\n");
  fs::create_directory(folder.HostPath("out"));
  const ToolInput terminal{"", true, std::chrono::milliseconds(0)};
  const ToolRun loud = Zirkatool(c.args, terminal);
  Args quiet = c.args;
  quiet.insert(quiet.begin() + 1, "-q");
  const ToolRun run = Zirkatool(quiet, terminal);
  EXPECT_EQ(loud.code, c.code) << loud.err;
  EXPECT_NE(loud.err, "");
  EXPECT_EQ(run.code, c.code) << Shown(quiet);
  EXPECT_EQ(run.err, "") << Shown(quiet);
  EXPECT_EQ(run.out, loud.out);
  // --quiet is the same option.
  quiet[1] = "--quiet";
  EXPECT_EQ(Zirkatool(quiet, terminal).err, "");
}

// Exit codes: 1 a refusal, 2 a missing file (the run-time error of its opening).
INSTANTIATE_TEST_SUITE_P(
    EachCommand, Quiet,
    ::testing::Values(
        QuietCase{{"assess", "P.DAT", "BAD.DAT"}, 1}, QuietCase{{"assess", "GONE.DAT"}, 2},
        QuietCase{{"aggregate", "GONE.CTL"}, 2}, QuietCase{{"aggregate", "BASIN.CTL", "--correlation", "BAD.COR"}, 1},
        QuietCase{{"export", "NORTH.AGG", "GONE.AGG"}, 2}, QuietCase{{"check", "BAD.DAT", "--trials", "100"}, 1},
        QuietCase{{"check", "P.DAT", "--trials", "100"}, 0},  // the progress line alone
        QuietCase{{"plot", "NORTH.AGG", "GONE.AGG", "-o", "x.svg"}, 2},
        QuietCase{{"report", "BAD.DAT", "-o", "r.html"}, 1}, QuietCase{{"summary", "NORTH.AGG", "BAD.DAT"}, 1},
        QuietCase{{"inputs", "GONE.DAT"}, 2}, QuietCase{{"import", "BAD.CSV", "-C", "out"}, 1},
        QuietCase{{"diff", "P.DAT", "GONE.DAT"}, 2}, QuietCase{{"sensitivity", "BAD.DAT"}, 1}));

// A usage error is no message about a file: -q does not hide it.
TEST_F(ZirkatoolTest, QuietStillTellsAUsageError) {
  const ToolRun run = Zirkatool({"assess", "-q", "P.DAT", "--jobs", "0"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "zirkatool assess: --jobs needs a whole number from 1 to 1024\n");
}

// ---------------------------------------------------------------------------
// The progress line: on standard error when it is a terminal, once a work
// has taken progressAfter (here at once), "\rzirkatool COMMAND: ..." rewritten
// in place and cleared ("\r" and erase to the end of the line) at the work's
// end; never when standard error is no terminal. Standard output is the same.

struct ProgressCase {
  Args args;
  std::string line;  // a line the progress shows
};

void PrintTo(const ProgressCase& c, std::ostream* os) { *os << Shown(c.args); }

class ProgressLineOnATerminal : public ZirkatoolTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ProgressLineOnATerminal, IsShownThenClearedAndNeverElsewhere) {
  const ProgressCase& c = GetParam();
  WriteInputs(folder);
  const ToolRun terminal = Zirkatool(c.args, ToolInput{"", true, std::chrono::milliseconds(0)});
  EXPECT_EQ(terminal.code, 0) << terminal.err;
  EXPECT_NE(terminal.err.find("\r" + c.line + "\x1b[K"), std::string::npos) << terminal.err;
  const std::string cleared = "\r\x1b[K";
  ASSERT_GE(terminal.err.size(), cleared.size());
  EXPECT_EQ(terminal.err.substr(terminal.err.size() - cleared.size()), cleared);
  const ToolRun plain = Zirkatool(c.args, ToolInput{"", false, std::chrono::milliseconds(0)});
  EXPECT_EQ(plain.code, 0);
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(plain.out, terminal.out);
}

// Without --count-fractiles no count is searched: its counter stays 0. The
// check's trials in all: a play's once; a control file at a dependency
// between 0 and 1 three times (the independent case, the lockstep one and
// the one at its dependency): 3 x 400 = 1200. The last step is always shown.
INSTANTIATE_TEST_SUITE_P(
    EachLongWork, ProgressLineOnATerminal,
    ::testing::Values(
        ProgressCase{{"assess", "P.DAT", "--jobs", "1"}, "zirkatool assess: 1 of 1 plays done, count fractiles 0"},
        ProgressCase{{"check", "P.DAT", "--trials", "400"}, "zirkatool check: 400 of 400 trials simulated"},
        ProgressCase{{"check", "BASIN.CTL", "--trials", "400"}, "zirkatool check: 1200 of 1200 trials simulated"},
        ProgressCase{{"report", "P.DAT", "NORTH.AGG", "-o", "r.html"}, "zirkatool report: 0 of 2 inputs"},
        ProgressCase{{"summary", "P.DAT", "NORTH.AGG"}, "zirkatool summary: 0 of 2 inputs"},
        ProgressCase{{"sensitivity", "P.DAT"}, "zirkatool sensitivity: 0 of 1 plays"}));

// A message about a file clears the line first, so it starts a line of its own.
TEST_F(ZirkatoolTest, AMessageClearsTheProgressLineFirst) {
  WriteInputs(folder);
  const ToolRun run =
      Zirkatool({"report", "P.DAT", "BAD.DAT", "-o", "r.html"}, ToolInput{"", true, std::chrono::milliseconds(0)});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("\r\x1b[Kzirkatool: BAD.DAT: Illegal source probability \"1.5\"\n"), std::string::npos)
      << run.err;
}

// ---------------------------------------------------------------------------
// check --fail-on-flags: 20 when a fractile is flagged, the report printed all
// the same; 0 when none is; a refusal keeps its own code.
//
// One trial flags the worked example: its conditional (B) oil sample holds at
// most that trial's value, so each of the five fractiles' 95 % intervals is
// that one value x (or 0 when the trial has no oil). The report's analytic
// Cond. (B) oil F95 is 9.53577 and F05 60.5914: x within 5 % of F95 is at most
// 10.0126, within 5 % of F05 at least 57.562, so no x passes both, and 0 is
// more than 5 % below 9.53577. At --tolerance 1000 a positive analytic
// fractile is flagged only when the interval lies beyond 11 times it, and
// every fractile of the worked example lies within a factor of 2 of the
// simulation (its lower tail the farthest).

struct FlagsCase {
  Args args;
  int code;
  bool flagged;
};

void PrintTo(const FlagsCase& c, std::ostream* os) { *os << Shown(c.args); }

class FailOnFlags : public ZirkatoolTest, public ::testing::WithParamInterface<FlagsCase> {};

int FlaggedIn(const std::string& text) {
  std::smatch match;
  static const std::regex flagged("\n([0-9]+) fractiles? flagged\\.\n");
  if (!std::regex_search(text, match, flagged)) return -1;
  return std::stoi(match[1]);
}

TEST_P(FailOnFlags, ExitsWithItsOwnCodeWhenAFractileIsFlagged) {
  const FlagsCase& c = GetParam();
  WriteInputs(folder);
  const ToolRun run = Zirkatool(c.args);
  EXPECT_EQ(run.code, c.code) << Shown(c.args) << run.err;
  if (c.code == 1) return;
  const bool json = std::find(c.args.begin(), c.args.end(), "--json") != c.args.end();
  const int flagged = json ? nlohmann::json::parse(run.out).at("flagged").get<int>() : FlaggedIn(run.out);
  if (c.flagged)
    EXPECT_GT(flagged, 0) << run.out;
  else
    EXPECT_EQ(flagged, 0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    FlaggedOrNot, FailOnFlags,
    ::testing::Values(FlagsCase{{"check", "P.DAT", "--trials", "1", "--fail-on-flags"}, 20, true},
                      FlagsCase{{"check", "P.DAT", "--trials", "1", "--fail-on-flags", "--json"}, 20, true},
                      FlagsCase{{"check", "P.DAT", "--trials", "1"}, 0, true},  // without the option: 0
                      FlagsCase{
                          {"check", "P.DAT", "--trials", "4000", "--tolerance", "1000", "--fail-on-flags"}, 0, false},
                      FlagsCase{{"check", "BAD.DAT", "--trials", "1", "--fail-on-flags"}, 1, false}));

// ---------------------------------------------------------------------------
// An output's extension: the command's own format in any case, one no
// format is known by, or none, is taken, and the file has the name as given.

struct TakenOutputCase {
  Args args;
  std::string file;
};

void PrintTo(const TakenOutputCase& c, std::ostream* os) { *os << Shown(c.args); }

class OutputNameTaken : public ZirkatoolTest, public ::testing::WithParamInterface<TakenOutputCase> {};

TEST_P(OutputNameTaken, WritesTheFileAsNamed) {
  WriteInputs(folder);
  const ToolRun run = Zirkatool(GetParam().args);
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(folder.Exists(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(OwnFormatOrUnknown, OutputNameTaken,
                         ::testing::Values(TakenOutputCase{{"plot", "NORTH.AGG", "-o", "x.svg"}, "x.svg"},
                                           TakenOutputCase{{"plot", "NORTH.AGG", "-o", "x.SVG"}, "x.SVG"},
                                           TakenOutputCase{{"plot", "NORTH.AGG", "-o", "x.Svg"}, "x.Svg"},
                                           TakenOutputCase{{"plot", "NORTH.AGG", "-o", "x"}, "x"},
                                           TakenOutputCase{{"plot", "NORTH.AGG", "-o", "x.v2"}, "x.v2"},
                                           TakenOutputCase{{"report", "NORTH.AGG", "-o", "r.html"}, "r.html"},
                                           TakenOutputCase{{"report", "NORTH.AGG", "-o", "r.htm"}, "r.htm"},
                                           TakenOutputCase{{"report", "NORTH.AGG", "-o", "r.HTM"}, "r.HTM"},
                                           TakenOutputCase{{"report", "NORTH.AGG", "-o", "r.2024"}, "r.2024"},
                                           TakenOutputCase{{"inputs", "P.DAT", "-o", "t.CSV"}, "t.CSV"},
                                           TakenOutputCase{{"inputs", "P.DAT", "-o", "t.txt"}, "t.txt"},
                                           TakenOutputCase{{"sensitivity", "P.DAT", "-o", "t.svg"}, "t.svg"}));

// ---------------------------------------------------------------------------
// --run of exactly its field's length is taken whole; where the run number
// goes into no field (a picture's or a page's title), a longer one is shown
// whole, never cut.

TEST_F(ZirkatoolTest, ARunNumberOfItsFieldsLengthIsTakenWhole) {
  WriteInputs(folder);
  ASSERT_EQ(Zirkatool({"assess", "P.DAT", "--run", "ABCDEFGHIJ"}).code, 0);
  const std::string lis = folder.ReadFile("P.LIS");
  EXPECT_EQ(lis.substr(0, lis.find("\r\n")).substr(lis.find("Run No.")), "Run No. ABCDEFGHIJ");
  ASSERT_EQ(Zirkatool({"aggregate", "BASIN.CTL", "--run", "ABCDEFGHIJKLMNOPQRST"}).code, 0);
  const std::string agl = folder.ReadFile("BASIN.AGL");
  EXPECT_EQ(agl.substr(0, agl.find("\r\n")).substr(agl.find("Run No.")), "Run No. ABCDEFGHIJKLMNOPQRST");
  const std::string longRun = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789";
  const ToolRun plot = Zirkatool({"plot", "NORTH.AGG", "-o", "-", "--run", longRun});
  EXPECT_NE(plot.out.find("Run " + longRun), std::string::npos);
  const ToolRun report = Zirkatool({"report", "NORTH.AGG", "-o", "-", "--run", longRun});
  EXPECT_NE(report.out.find("<dt>Run No.</dt><dd>" + longRun + "</dd>"), std::string::npos);
}

// ---------------------------------------------------------------------------
// SOURCE_DATE_EPOCH: a whole number of seconds from 0 to the last second of
// 9999 written in decimal digits alone, or refused (exit code 2, nothing
// written) before the command does anything; empty counts as unset.

class SourceDateEpochRefused : public ZirkatoolTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(SourceDateEpochRefused, BeforeAnythingIsWritten) {
  WriteInputs(folder);
  const auto before = FolderState(folder);
  setenv("SOURCE_DATE_EPOCH", GetParam().c_str(), 1);
  for (const Args& args : {Args{"assess", "P.DAT"}, Args{"report", "P.DAT", "-o", "r.html"}}) {
    const ToolRun run = Zirkatool(args);
    EXPECT_EQ(run.code, 2) << GetParam();
    EXPECT_EQ(run.err,
              "zirkatool: SOURCE_DATE_EPOCH needs a whole number of seconds since 1970-01-01 00:00:00 UTC, from 0 "
              "to 253402300799, not \"" +
                  GetParam() + "\"\n");
    EXPECT_EQ(FolderState(folder), before);
  }
}

// 253402300799 is 9999-12-31 23:59:59 UTC: 2932897 days from 1970-01-01 to
// 10000-01-01 (8030 years of 365 days and 1947 leap days: from year 1 to
// 9999, 2499 by four, less 99 by 100, plus 24 by 400, less the 477 before
// 1970) times 86400, less a second.
INSTANTIATE_TEST_SUITE_P(NotAWholeNumberOfSeconds, SourceDateEpochRefused,
                         ::testing::Values(" 1", "1 ", "1e9", "-1", "+1", "1.5", "0x10", "one", "253402300800",
                                           "99999999999999999999999"));

TEST_F(ZirkatoolTest, ASourceDateEpochThatIsVisiblyWrongIsShownVisibly) {
  setenv("SOURCE_DATE_EPOCH", "1\x1b[2J", 1);
  const ToolRun run = Zirkatool({"export", "NORTH.AGG"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("not \"1^[[2J\""), std::string::npos) << run.err;
}

struct EpochCase {
  std::string epoch;
  std::string lisTime;  // in the .LIS header, the hour without its leading zero
  std::string pageDate;
};

void PrintTo(const EpochCase& c, std::ostream* os) { *os << c.epoch; }

class SourceDateEpochTaken : public ZirkatoolTest, public ::testing::WithParamInterface<EpochCase> {};

TEST_P(SourceDateEpochTaken, GivesTheReportsDateAndTime) {
  const EpochCase& c = GetParam();
  WriteInputs(folder);
  setenv("SOURCE_DATE_EPOCH", c.epoch.c_str(), 1);
  ASSERT_EQ(Zirkatool({"assess", "P.DAT"}).code, 0);
  const std::string lis = folder.ReadFile("P.LIS");
  EXPECT_NE(lis.substr(0, lis.find("\r\n")).find(c.lisTime), std::string::npos) << lis.substr(0, 120);
  const ToolRun page = Zirkatool({"report", "P.DAT", "-o", "-"});
  EXPECT_NE(page.out.find("Made on " + c.pageDate + "."), std::string::npos);
}

// 1000000000 s = 11574 days and 6400 s: 1970-01-01 plus 11574 days is
// 2001-09-09 (31 years of 365 days and the 8 leap days of 1972 to 2000 make
// 11323 days to 2001-01-01, then 251 days: January to August hold 243, so
// 9 September),
// and 6400 s is 01:46:40.
INSTANTIATE_TEST_SUITE_P(WholeSeconds, SourceDateEpochTaken,
                         ::testing::Values(EpochCase{"0", " 1-Jan-1970     0:00:00", "1970-01-01"},
                                           EpochCase{"0001", " 1-Jan-1970     0:00:01", "1970-01-01"},
                                           EpochCase{"1000000000", " 9-Sep-2001     1:46:40", "2001-09-09"},
                                           EpochCase{"253402300799", "31-Dec-9999    23:59:59", "9999-12-31"}));

// An empty SOURCE_DATE_EPOCH is as if unset: the local time of now.
TEST_F(ZirkatoolTest, AnEmptySourceDateEpochIsUnset) {
  WriteInputs(folder);
  setenv("SOURCE_DATE_EPOCH", "", 1);
  const ToolRun run = Zirkatool({"assess", "P.DAT"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(folder.Exists("P.LIS"));
}

}  // namespace
