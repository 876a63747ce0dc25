// What zirkatool makes of what it is given: texts that are no UTF-8 or hold
// control characters, options outside what they take, values that are not
// finite, files of another kind and components that cannot be read.
#include <stdio.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/text_lines.h"
#include "tool/zirkatool_run.h"

namespace {

namespace fs = std::filesystem;

// A text as a PC and a hostile user leave it: "Köln" with the PC's ö (0x94),
// then a control character, an escape sequence that clears a terminal and
// the PC's cent sign (0x9B, a terminal's CSI when sent raw).
const std::string Hostile = "K\x94ln\x01\x1b[2J\x9b";
// It as JSON holds it, each byte that is no UTF-8 read by code page 437:
// ö U+00F6 is C3 B6, ¢ U+00A2 is C2 A2; the controls stay (JSON escapes them).
const std::string HostileUtf8 = "K\xC3\xB6ln\x01\x1b[2J\xC2\xA2";
// It as a picture or a page shows it: the same, the controls in caret form.
const std::string HostileShown = "K\xC3\xB6ln^A^[[2J\xC2\xA2";

// The worked example with the hostile text in each of its five text fields
// (evaluator, play name, assessment date, province name and number, lines 3
// to 7); NORTH.AGG with it as its name (line 3); a control file with it as
// project and aggregation name.
void WriteHostileInputs(const TempFolder& folder) {
  std::string play = FixtureBytes("WORKED.DAT");
  for (int line = 3; line <= 7; ++line) play = WithLine(play, line, Hostile);
  folder.WriteFile("H.DAT", play);
  folder.WriteFile("H.AGG", WithLine(FixtureBytes("aggregation/NORTH.AGG"), 3, Hostile));
  folder.WriteFile("SOUTH.AGG", FixtureBytes("aggregation/SOUTH.AGG"));
  folder.WriteFile("H.CTL", ControlFileText(Hostile, Hostile, "0.5", {"H.AGG", "SOUTH.AGG"}));
}

// JSON is valid whatever the texts hold, and the run goes on to its end.
TEST_F(ZirkatoolTest, JsonHoldsTextsThatAreNoUtf8ByCodePage437) {
  WriteHostileInputs(folder);
  const ToolRun assess = Zirkatool({"assess", "H.DAT", "--json"});
  ASSERT_EQ(assess.code, 0) << assess.err;
  const nlohmann::json plays = nlohmann::json::parse(assess.out);
  for (const char* field : {"evaluator", "play", "assessment_date", "province", "province_number"})
    EXPECT_EQ(plays[0]["input"][field], HostileUtf8) << field;
  const ToolRun exported = Zirkatool({"export", "H.AGG", "--format", "json"});
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_EQ(nlohmann::json::parse(exported.out)[0]["name"], HostileUtf8);
  const ToolRun play = Zirkatool({"check", "H.DAT", "--trials", "200", "--json"});
  ASSERT_EQ(play.code, 0) << play.err;
  EXPECT_EQ(nlohmann::json::parse(play.out)["play"], HostileUtf8);
  const ToolRun aggregation = Zirkatool({"check", "H.CTL", "--trials", "200", "--json"});
  ASSERT_EQ(aggregation.code, 0) << aggregation.err;
  const nlohmann::json checked = nlohmann::json::parse(aggregation.out);
  EXPECT_EQ(checked["project"], HostileUtf8);
  EXPECT_EQ(checked["aggregation"], HostileUtf8);
  // The refusal of a play quotes its bytes; the batch goes on past it.
  folder.WriteFile("BAD.DAT", WithLine(FixtureBytes("WORKED.DAT"), 8, "\x94"));
  const ToolRun batch = Zirkatool({"assess", "BAD.DAT", "H.DAT", "--json"});
  EXPECT_EQ(batch.code, 1);
  const nlohmann::json both = nlohmann::json::parse(batch.out);
  EXPECT_EQ(both[0]["message"], "Illegal source probability \"\xC3\xB6\"");
  EXPECT_EQ(both[1]["status"], "assessed");
}

// What an XML parser finds wrong with a file: empty when it is well-formed.
std::string XmlProblems(const std::string& path) {
  const std::string command = "xmllint --noout '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "xmllint did not start";
  std::string problems;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe)) problems += buffer;
  const int status = pclose(pipe);
  return status == 0 ? problems : problems + "(exit status " + std::to_string(status) + ")";
}

bool XmllintPresent() { return std::system("command -v xmllint > /dev/null 2>&1") == 0; }

// The picture and the page are well-formed UTF-8 for an XML parser, each
// name shown with its controls visible.
TEST_F(ZirkatoolTest, PicturesAndPagesShowTextsThatAreNoUtf8AndControlsVisibly) {
  if (!XmllintPresent()) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
  WriteHostileInputs(folder);
  ASSERT_EQ(Zirkatool({"plot", "H.AGG", "SOUTH.AGG", "-o", "h.svg"}).code, 0);
  EXPECT_EQ(XmlProblems(folder.HostPath("h.svg")), "");
  EXPECT_NE(folder.ReadFile("h.svg").find(">" + HostileShown + "</text>"), std::string::npos);
  const ToolRun report = Zirkatool({"report", "H.DAT", "H.CTL", "H.AGG", "-o", "h.html"});
  ASSERT_EQ(report.code, 0) << report.err;
  EXPECT_EQ(XmlProblems(folder.HostPath("h.html")), "");
  const std::string page = folder.ReadFile("h.html");
  EXPECT_NE(page.find("<h2>" + HostileShown + "</h2>"), std::string::npos);
  EXPECT_NE(page.find("<dd>" + HostileShown + "</dd>"), std::string::npos);
  for (char c : page) EXPECT_FALSE(c != '\n' && static_cast<unsigned char>(c) < 0x20) << int(c);
  // The same page with the check's curves.
  ASSERT_EQ(Zirkatool({"report", "H.DAT", "H.CTL", "-o", "c.html", "--check", "--trials", "200"}).code, 0);
  EXPECT_EQ(XmlProblems(folder.HostPath("c.html")), "");
}

// A name with escape sequences and a C1 control on standard error: ESC, BEL
// in caret form, the raw 0x9B as <9B>, as the console programs show them.
TEST_F(ZirkatoolTest, StandardErrorShowsTheControlsOfNamesVisibly) {
  const std::string name = "A\x1b]0;X\x07\x9b.AGG";
  const ToolRun run = Zirkatool({"export", name});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err,
            "zirkatool: A^[]0;X^G<9B>.AGG: Runtime error 2 at open " + InFolderAsTyped("A") + "^[]0;X^G<9B>.AGG.\n");
  // A usage message that quotes the name shows it so too.
  folder.WriteFile("A.DAT", FixtureBytes("WORKED.DAT"));
  const ToolRun usage = Zirkatool({"assess", "A.DAT", "a.\x1b[2J"});
  EXPECT_EQ(usage.code, 2);
  EXPECT_EQ(usage.err, "zirkatool assess: A.DAT and a.^[[2J would write the same output files\n");
}

// The check's text table is read on a terminal too: its names are shown as
// standard error shows them (0x94 and 0x9B as <94> and <9B>).
TEST_F(ZirkatoolTest, TheChecksTextTableShowsTheControlsOfNamesVisibly) {
  WriteHostileInputs(folder);
  const ToolRun play = Zirkatool({"check", "H.DAT", "--trials", "200"});
  ASSERT_EQ(play.code, 0) << play.err;
  EXPECT_EQ(play.out.substr(0, play.out.find('\n')), "Monte Carlo check of K<94>ln^A^[[2J<9B> (H.DAT)");
  const ToolRun aggregation = Zirkatool({"check", "H.CTL", "--trials", "200"});
  ASSERT_EQ(aggregation.code, 0) << aggregation.err;
  EXPECT_EQ(aggregation.out.substr(0, aggregation.out.find('\n')),
            "Monte Carlo check of the aggregation K<94>ln^A^[[2J<9B> of K<94>ln^A^[[2J<9B> (H.CTL)");
}

struct UsageCase {
  std::vector<std::string> args;
  std::string err;
};

class OptionOutsideWhatItTakes : public ZirkatoolTest, public ::testing::WithParamInterface<UsageCase> {};

// Refused with what the option takes, exit code 2, nothing written.
TEST_P(OptionOutsideWhatItTakes, IsRefusedSayingWhatItTakes) {
  const UsageCase& c = GetParam();
  folder.WriteFile("P.DAT", FixtureBytes("WORKED.DAT"));
  WriteBasin(folder);
  const auto before = fs::directory_iterator(folder.Path());
  const std::size_t files = static_cast<std::size_t>(std::distance(before, fs::directory_iterator()));
  const ToolRun run = Zirkatool(c.args);
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator())),
            files);
}

const std::string Jobs = "--jobs needs a whole number from 1 to 1024\n";
const std::string Trials = "--trials needs a whole number from 1 to 10000000\n";
const std::string Seed = "--seed needs a whole number from 0 to 18446744073709551615\n";  // 2^64 - 1
const std::string Tolerance = "--tolerance needs a number of percent from 0 up\n";

INSTANTIATE_TEST_SUITE_P(
    JobsTrialsSeedToleranceOutput, OptionOutsideWhatItTakes,
    ::testing::Values(
        UsageCase{{"check", "P.DAT", "--jobs", "0"}, "zirkatool check: " + Jobs},
        UsageCase{{"check", "P.DAT", "--jobs", "-1"}, "zirkatool check: " + Jobs},
        UsageCase{{"check", "P.DAT", "--jobs", "100000"}, "zirkatool check: " + Jobs},
        UsageCase{{"assess", "P.DAT", "--jobs", "0"}, "zirkatool assess: " + Jobs},
        UsageCase{{"assess", "P.DAT", "-j", "1025"}, "zirkatool assess: " + Jobs},
        UsageCase{{"report", "P.DAT", "-o", "p.html", "--check", "--jobs", "0"}, "zirkatool report: " + Jobs},
        UsageCase{{"check", "P.DAT", "--trials", "0"}, "zirkatool check: " + Trials},
        UsageCase{{"check", "P.DAT", "--trials", "1e12"}, "zirkatool check: " + Trials},
        UsageCase{{"check", "P.DAT", "--trials", "99999999999999999999999"}, "zirkatool check: " + Trials},
        UsageCase{{"check", "P.DAT", "--trials", "10000001"}, "zirkatool check: " + Trials},
        UsageCase{{"report", "P.DAT", "-o", "p.html", "--check", "--trials", "-5"}, "zirkatool report: " + Trials},
        UsageCase{{"check", "P.DAT", "--seed", "-1"}, "zirkatool check: " + Seed},
        UsageCase{{"check", "P.DAT", "--seed", "18446744073709551616"}, "zirkatool check: " + Seed},
        UsageCase{{"check", "P.DAT", "--seed", "99999999999999999999999"}, "zirkatool check: " + Seed},
        UsageCase{{"check", "P.DAT", "--seed", "x"}, "zirkatool check: " + Seed},
        UsageCase{{"check", "P.DAT", "--tolerance", "nan"}, "zirkatool check: " + Tolerance},
        UsageCase{{"check", "P.DAT", "--tolerance", "-1"}, "zirkatool check: " + Tolerance},
        UsageCase{{"check", "P.DAT", "--tolerance", "1e400"}, "zirkatool check: " + Tolerance},
        UsageCase{{"aggregate", "-o", "", "--dependency", "0", "NORTH.AGG"},
                  "zirkatool aggregate: -o needs the name of a file\n"},
        UsageCase{{"aggregate", "-o", "out/", "--dependency", "0", "NORTH.AGG"},
                  "zirkatool aggregate: -o needs the name of a file\n"},
        UsageCase{{"aggregate", "-o", ".", "--dependency", "0", "NORTH.AGG"},
                  "zirkatool aggregate: -o needs a name before its extension\n"},
        UsageCase{{"aggregate", "-o", "OUT", "--dependency", "nan", "NORTH.AGG"},
                  "zirkatool aggregate: --dependency needs a number from 0 to 1\n"},
        UsageCase{{"plot", "NORTH.AGG", "-o", ""}, "zirkatool plot: -o needs the name of a file\n"},
        UsageCase{{"report", "NORTH.AGG", "-o", ""}, "zirkatool report: -o needs the name of a file\n"}));

// The edges of what the options take are taken.
TEST_F(ZirkatoolTest, TheEdgesOfWhatTheOptionsTakeAreTaken) {
  folder.WriteFile("P.DAT", FixtureBytes("WORKED.DAT"));
  const ToolRun edges = Zirkatool(
      {"check", "P.DAT", "--trials", "1", "--jobs", "1024", "--seed", "18446744073709551615", "--tolerance", "0"});
  EXPECT_EQ(edges.code, 0) << edges.err;
  EXPECT_NE(edges.out.find("1 trials, seed 18446744073709551615."), std::string::npos);
}

// A play whose oil sizes are near 1e150 assesses (every result finite), but
// the simulated sizes' fourth powers (about 1e600) overflow, so the interval
// of the simulated standard deviation, which needs the fourth moment, is not
// a number: the first such value in the rows' order (the probability, the
// mean and their intervals come first and are finite) is named, and nothing
// is printed, as the assessment names its quantity.
TEST_F(ZirkatoolTest, CheckNamesTheFirstValueThatIsNotFinite) {
  std::string play = FixtureBytes("WORKED.DAT");
  const char* sizes[] = {"1e150 ", "2e150 ", "4e150 ", "8e150 ", "16e150 ", "32e150 ", "64e150 "};
  for (int i = 0; i < 7; ++i)
    play = WithLine(play, 14 + i, sizes[static_cast<std::size_t>(i)]);  // lines 14-20: the oil sizes
  folder.WriteFile("BIG.DAT", play);
  ASSERT_EQ(Zirkatool({"assess", "BIG.DAT"}).code, 0);
  const std::string message =
      "zirkatool: BIG.DAT: Non-finite 95 % interval of the simulated Cond. (B) std. dev. of Oil in the Monte Carlo "
      "check\n";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"check", "BIG.DAT", "--trials", "2000"},
                                             {"check", "BIG.DAT", "--trials", "2000", "--json"},
                                             {"report", "BIG.DAT", "-o", "big.html", "--check", "--trials", "2000"}}) {
    const ToolRun run = Zirkatool(args);
    EXPECT_EQ(run.code, 1) << args.back();
    EXPECT_EQ(run.err, message) << args.back();
    EXPECT_EQ(run.out, "") << args.back();
  }
  EXPECT_FALSE(folder.Exists("big.html"));
}

struct UnreadableComponent {
  const char* title;
  void (*make)(const std::string& hostPath);
};

class ComponentThatCannotBeRead : public ZirkatoolTest, public ::testing::WithParamInterface<UnreadableComponent> {};

// A component that names something that is no file to read (a FIFO, a
// folder) is the failure of its opening, by number, in every command that
// aggregates; only a name that names nothing "does not exist".
TEST_P(ComponentThatCannotBeRead, IsAnInputFailureNotAMissingFile) {
  WriteBasin(folder);
  GetParam().make(folder.HostPath("PIPE.AGG"));
  folder.WriteFile("P.CTL", ControlFileText("P", "A", "0", {"NORTH.AGG", "PIPE.AGG", "GONE.AGG"}));
  const std::string opening = ": Runtime error 5 at open PIPE.AGG.\n";
  const std::vector<std::pair<std::vector<std::string>, std::string>> runs = {
      {{"aggregate", "P.CTL"}, "zirkatool: P.CTL" + opening},
      {{"aggregate", "-o", "OUT", "--dependency", "0", "NORTH.AGG", "PIPE.AGG"}, "zirkatool: OUT" + opening},
      {{"check", "P.CTL", "--trials", "100"}, "zirkatool: P.CTL" + opening},
      {{"report", "P.CTL", "-o", "p.html"}, "zirkatool: P.CTL" + opening},
  };
  for (const auto& [args, err] : runs) {
    const ToolRun run = Zirkatool(args);
    EXPECT_EQ(run.code, 5) << GetParam().title << " " << args[0];
    EXPECT_EQ(run.err, err) << GetParam().title << " " << args[0];
  }
  for (const char* output : {"P.AGL", "P.AGG", "OUT.AGL", "OUT.AGG", "p.html"}) EXPECT_FALSE(folder.Exists(output));
  // Before it, a component that names nothing is reported as the aggregation reports it.
  folder.WriteFile("G.CTL", ControlFileText("P", "A", "0", {"GONE.AGG", "PIPE.AGG"}));
  EXPECT_EQ(Zirkatool({"check", "G.CTL"}).err,
            "zirkatool: G.CTL: Aggregation input file : \"GONE.AGG\" does not exist\n");
}

INSTANTIATE_TEST_SUITE_P(
    FifoAndFolder, ComponentThatCannotBeRead,
    ::testing::Values(UnreadableComponent{"a FIFO", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
                      UnreadableComponent{"a folder", [](const std::string& path) { fs::create_directory(path); }}));

struct KindCase {
  std::vector<std::string> args;
  std::string err;
};

class FileOfAnotherKind : public ZirkatoolTest, public ::testing::WithParamInterface<KindCase> {};

// Each command tells a file's kind by its first line; a file of no kind (empty,
// or foreign) gets one message whatever the command, and so does each kind
// that a command does not take. Exit code 1, nothing written.
TEST_P(FileOfAnotherKind, GetsOneMessageWhateverTheCommand) {
  const KindCase& c = GetParam();
  folder.WriteFile("EMPTY.CTL", "");
  folder.WriteFile("NOTES.DAT", "Notes on the north slope\r\n");
  WriteBasin(folder);
  const ToolRun run = Zirkatool(c.args);
  EXPECT_EQ(run.code, 1) << c.args[0];
  EXPECT_EQ(run.err, c.err) << c.args[0];
  EXPECT_EQ(run.out, "") << c.args[0];
  for (const char* output : {"EMPTY.AGL", "EMPTY.AGG", "NOTES.LIS", "NOTES.AGG", "o.html", "o.svg", "NORTH.AGL"})
    EXPECT_FALSE(folder.Exists(output)) << output;
}

const std::string NoKind = ": Not a play data file, control file or aggregation data file\n";

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, FileOfAnotherKind,
    ::testing::Values(
        KindCase{{"aggregate", "EMPTY.CTL"}, "zirkatool: EMPTY.CTL" + NoKind},
        KindCase{{"check", "EMPTY.CTL"}, "zirkatool: EMPTY.CTL" + NoKind},
        KindCase{{"report", "EMPTY.CTL", "-o", "o.html"}, "zirkatool: EMPTY.CTL" + NoKind},
        KindCase{{"assess", "EMPTY.CTL"}, "zirkatool: EMPTY.CTL" + NoKind},
        KindCase{{"export", "EMPTY.CTL"}, "zirkatool: EMPTY.CTL" + NoKind},
        KindCase{{"plot", "EMPTY.CTL", "-o", "o.svg"}, "zirkatool: EMPTY.CTL" + NoKind},
        KindCase{{"aggregate", "NOTES.DAT"}, "zirkatool: NOTES.DAT" + NoKind},
        KindCase{{"check", "NOTES.DAT"}, "zirkatool: NOTES.DAT" + NoKind},
        KindCase{{"report", "NOTES.DAT", "-o", "o.html"}, "zirkatool: NOTES.DAT" + NoKind},
        KindCase{{"assess", "NOTES.DAT"}, "zirkatool: NOTES.DAT" + NoKind},
        KindCase{{"aggregate", "NORTH.AGG"}, "zirkatool: NORTH.AGG: An aggregation data file, not a control file\n"},
        KindCase{{"check", "NORTH.AGG"},
                 "zirkatool: NORTH.AGG: An aggregation data file, not a play data file or control file\n"},
        KindCase{{"assess", "BASIN.CTL"}, "zirkatool: BASIN.CTL: A control file, not a play data file\n"},
        KindCase{{"plot", "BASIN.CTL", "-o", "o.svg"},
                 "zirkatool: BASIN.CTL: A control file, not an aggregation data file\n"}));

// The report tells each input by its tag whatever its name: the tutorial's
// PLAY1, a control file without an extension, an aggregation data file
// named .DAT.
TEST_F(ZirkatoolTest, ReportTellsEveryInputByItsTag) {
  folder.WriteFile("PLAY1", FixtureBytes("WORKED.DAT"));
  WriteBasin(folder);
  folder.WriteFile("BASIN", folder.ReadFile("BASIN.CTL"));
  folder.WriteFile("SOUTH.DAT", FixtureBytes("aggregation/SOUTH.AGG"));
  const ToolRun run = Zirkatool({"report", "PLAY1", "BASIN", "SOUTH.DAT", "-o", "page.html"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string page = folder.ReadFile("page.html");
  // A play section with the worked example's unconditional oil mean (its
  // report: 11.7126), the aggregation's section, the data file's section,
  // each with the id the summary before them links to.
  EXPECT_NE(page.find("<section class=\"unit play\" id=\"input-1\">\n<h2>Sample Play</h2>"), std::string::npos);
  EXPECT_NE(page.find("<td>11.7126</td>"), std::string::npos);
  EXPECT_NE(page.find("<section class=\"unit aggregation\" id=\"input-2\">\n<h2>NORTH AND SOUTH PLAYS</h2>"),
            std::string::npos);
  EXPECT_NE(page.find("<section class=\"unit agg\" id=\"input-3\">\n<h2>SOUTHERN REEF TREND</h2>"), std::string::npos);
  EXPECT_LT(page.find("<section class=\"summary\" id=\"summary\">"), page.find("id=\"input-1\""));
}

// Each option's description starts on the option's own line of the help, the
// column unbroken.
TEST_F(ZirkatoolTest, HelpKeepsEachDescriptionBesideItsOption) {
  for (const char* command : {"assess", "aggregate", "export", "check", "plot", "report"}) {
    const ToolRun help = Zirkatool({command, "--help"});
    ASSERT_EQ(help.code, 0);
    const std::vector<std::string> lines = LfLines(help.out);
    for (const std::string& line : lines)
      EXPECT_FALSE(line.rfind(std::string(30, ' '), 0) == 0) << command << ": a description below its option\n"
                                                             << help.out;
  }
}

}  // namespace
