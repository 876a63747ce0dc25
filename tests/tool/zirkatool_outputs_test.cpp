// What zirkatool writes, and where it refuses to: never over one of its own
// inputs, standard output checked to its end, pictures and pages whole or not
// at all, and no temporary file left when a signal ends it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <streambuf>

#include "common/platform/files/temporary_files.h"
#include "support/fault_support.h"
#include "tool/standard_streams.h"
#include "tool/zirkatool_run.h"

namespace {

namespace fs = std::filesystem;

// Every name in the folder with what it is: the bytes of a file (through a
// link), the target of a link beside them.
std::map<std::string, std::string> FolderState(const TempFolder& folder) {
  std::map<std::string, std::string> state;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    std::string what = entry.is_symlink() ? "link to " + fs::read_symlink(entry.path()).string() + ": " : "";
    if (fs::is_regular_file(entry.path())) what += folder.ReadFile(name);
    state[name] = what;
  }
  return state;
}

// The worked example as P.DAT and the golden aggregation (NORTH.AGG,
// SOUTH.AGG and BASIN.CTL, which names both).
void WriteInputs(const TempFolder& folder) {
  folder.WriteFile("P.DAT", FixtureBytes("WORKED.DAT"));
  WriteBasin(folder);
}

struct SameFileCase {
  const char* title;
  std::function<void(const TempFolder&)> links;
  std::vector<std::string> args;
  std::string err;
};

class OutputThatIsAnInput : public ZirkatoolTest, public ::testing::WithParamInterface<SameFileCase> {};

// The page or picture is refused before anything is written, with a message
// naming the output and the input, exit code 1, and every file as it was.
TEST_P(OutputThatIsAnInput, IsRefusedAndNothingChanges) {
  const SameFileCase& c = GetParam();
  WriteInputs(folder);
  if (c.links) c.links(folder);
  const auto before = FolderState(folder);
  const ToolRun run = Zirkatool(c.args);
  EXPECT_EQ(run.code, 1) << c.title;
  EXPECT_EQ(run.err, c.err) << c.title;
  EXPECT_EQ(run.out, "") << c.title;
  EXPECT_EQ(FolderState(folder), before) << c.title;
}

INSTANTIATE_TEST_SUITE_P(
    PlotAndReport, OutputThatIsAnInput,
    ::testing::Values(SameFileCase{"a play over itself",
                                   nullptr,
                                   {"report", "P.DAT", "-o", "P.DAT"},
                                   "zirkatool: P.DAT: Output file is the input file \"P.DAT\"\n"},
                      SameFileCase{"a control file over itself",
                                   nullptr,
                                   {"report", "BASIN.CTL", "-o", "BASIN.CTL"},
                                   "zirkatool: BASIN.CTL: Output file is the input file \"BASIN.CTL\"\n"},
                      SameFileCase{"a plot over its second input",
                                   nullptr,
                                   {"plot", "NORTH.AGG", "SOUTH.AGG", "-o", "SOUTH.AGG"},
                                   "zirkatool: SOUTH.AGG: Output file is the input file \"SOUTH.AGG\"\n"},
                      // The input is found whatever its case; the output is the name as given.
                      SameFileCase{"the input spelt in another case",
                                   nullptr,
                                   {"plot", "north.agg", "-o", "NORTH.AGG"},
                                   "zirkatool: NORTH.AGG: Output file is the input file \"north.agg\"\n"},
                      SameFileCase{"through a symbolic link",
                                   [](const TempFolder& f) { fs::create_symlink("P.DAT", f.HostPath("l.html")); },
                                   {"report", "P.DAT", "-o", "l.html"},
                                   "zirkatool: l.html: Output file is the input file \"P.DAT\"\n"},
                      SameFileCase{
                          "through a hard link",
                          [](const TempFolder& f) { fs::create_hard_link(f.HostPath("P.DAT"), f.HostPath("h.html")); },
                          {"report", "P.DAT", "-o", "h.html"},
                          "zirkatool: h.html: Output file is the input file \"P.DAT\"\n"},
                      SameFileCase{"a component of the control file on the page",
                                   nullptr,
                                   {"report", "BASIN.CTL", "-o", "SOUTH.AGG"},
                                   "zirkatool: SOUTH.AGG: Output file is the input file \"SOUTH.AGG\", a component of "
                                   "\"BASIN.CTL\"\n"},
                      SameFileCase{"a component through a symbolic link",
                                   [](const TempFolder& f) { fs::create_symlink("NORTH.AGG", f.HostPath("n.html")); },
                                   {"report", "P.DAT", "BASIN.CTL", "-o", "n.html"},
                                   "zirkatool: n.html: Output file is the input file \"NORTH.AGG\", a component of "
                                   "\"BASIN.CTL\"\n"}));

// A standard output that takes the first limit bytes and then fails, as a
// full disk or a closed pipe does.
class FailingOutput : public std::streambuf {
 public:
  explicit FailingOutput(std::size_t limit) : limit_(limit) {}
  const std::string& Taken() const { return taken_; }

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (taken_.size() >= limit_) return traits_type::eof();
    taken_ += traits_type::to_char_type(c);
    return c;
  }

 private:
  std::size_t limit_;
  std::string taken_;
};

struct OutputFailureCase {
  std::vector<std::string> args;
  std::size_t limit;
};

class StandardOutputThatFails : public ZirkatoolTest, public ::testing::WithParamInterface<OutputFailureCase> {};

// Whatever the command, a standard output that cannot take everything is
// reported and ends with 101, the disk write error's number; what it took is
// the start of what the command writes.
TEST_P(StandardOutputThatFails, IsReportedWithTheWriteErrorsNumber) {
  const OutputFailureCase& c = GetParam();
  WriteInputs(folder);
  const ToolRun whole = Zirkatool(c.args);
  ASSERT_EQ(whole.code, 0) << whole.err;
  ASSERT_GT(whole.out.size(), c.limit);
  FailingOutput failing(c.limit);
  std::ostream out(&failing);
  std::ostringstream err;
  EXPECT_EQ(ZirkatoolInto(out, err, c.args), 101);
  EXPECT_EQ(err.str(), "zirkatool: Runtime error 101 at write standard output.\n");
  EXPECT_EQ(failing.Taken(), whole.out.substr(0, c.limit));
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommandThatWritesIt, StandardOutputThatFails,
    ::testing::Values(OutputFailureCase{{"export", "NORTH.AGG"}, 0},
                      OutputFailureCase{{"export", "NORTH.AGG", "SOUTH.AGG"}, 4096},  // a CSV cut short
                      OutputFailureCase{{"export", "NORTH.AGG", "--format", "json"}, 0},
                      OutputFailureCase{{"check", "P.DAT", "--trials", "200"}, 0},
                      OutputFailureCase{{"check", "BASIN.CTL", "--trials", "200", "--json"}, 100},
                      OutputFailureCase{{"assess", "P.DAT", "--json"}, 0}, OutputFailureCase{{"--help"}, 10},
                      OutputFailureCase{{"report", "--help"}, 0}));

// An input failure before the write keeps its own number; both are told.
TEST_F(ZirkatoolTest, AnInputFailureBeforeAFailedStandardOutputKeepsItsNumber) {
  WriteInputs(folder);
  FailingOutput failing(0);
  std::ostream out(&failing);
  std::ostringstream err;
  EXPECT_EQ(ZirkatoolInto(out, err, {"export", "NORTH.AGG", "GONE.AGG"}), 2);
  EXPECT_EQ(err.str(), "zirkatool: GONE.AGG: Runtime error 2 at open " + InFolderAsTyped("GONE.AGG") +
                           ".\nzirkatool: Runtime error 101 at write standard output.\n");
}

// When no input can be read, nothing goes to standard output: no header of
// an empty table, no empty JSON array.
TEST_F(ZirkatoolTest, ExportWritesNothingWhenNoInputCanBeRead) {
  WriteInputs(folder);
  for (const char* format : {"csv", "json"}) {
    const ToolRun run = Zirkatool({"export", "GONE.AGG", "BASIN.CTL", "--format", format});
    EXPECT_EQ(run.code, 2) << format;
    EXPECT_EQ(run.out, "") << format;
    EXPECT_EQ(run.err, "zirkatool: GONE.AGG: Runtime error 2 at open " + InFolderAsTyped("GONE.AGG") +
                           ".\nzirkatool: BASIN.CTL: A control file, not an aggregation data file\n")
        << format;
  }
}

// Holds SIGPIPE ignored, as zirkatool's main does, for a write into a pipe
// that no one reads.
class BrokenPipeIgnored {
 public:
  BrokenPipeIgnored() : previous_(signal(SIGPIPE, SIG_IGN)) {}
  ~BrokenPipeIgnored() { signal(SIGPIPE, previous_); }
  BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
  BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

 private:
  void (*previous_)(int);
};

// The real standard output: every write is checked, and so is the close.
TEST(DescriptorOutput, AFailedWriteIsKeptUntilTheClose) {
  const BrokenPipeIgnored ignored;
  const std::string text(100000, 'x');  // more than its buffer holds
  {
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full";
    DescriptorOutput output(full);
    std::ostream out(&output);
    out << text;
    EXPECT_FALSE(out.flush());
    EXPECT_FALSE(output.Close());
  }
  int unread[2];
  ASSERT_EQ(pipe(unread), 0);
  close(unread[0]);
  DescriptorOutput broken(unread[1]);
  std::ostream out(&broken);
  out << "x";
  EXPECT_FALSE(broken.Close());  // the write at the close finds the pipe broken

  TempFolder folder;
  const int file = open(folder.HostPath("OUT").c_str(), O_WRONLY | O_CREAT, 0644);
  DescriptorOutput written(file);
  std::ostream ok(&written);
  ok << text;
  EXPECT_TRUE(written.Close());
  EXPECT_EQ(folder.ReadFile("OUT"), text);
}

struct WholeOutputCase {
  std::vector<std::string> args;
  std::string output;
};

class PictureThatCannotBeWrittenWhole : public ZirkatoolTest, public ::testing::WithParamInterface<WholeOutputCase> {};

// Past the file size limit (a full disk): 101 at the write, an output that
// existed stays as it was, a new one does not appear, no temporary file.
TEST_P(PictureThatCannotBeWrittenWhole, LeavesTheOutputAsItWas) {
  const WholeOutputCase& c = GetParam();
  WriteInputs(folder);
  for (bool existed : {true, false}) {
    if (existed) folder.WriteFile(c.output, "AN EARLIER PAGE\n");
    const auto before = FolderState(folder);
    ToolRun run;
    {
      const fault_test::FileSizeLimit limit(4096);
      run = Zirkatool(c.args);
    }
    EXPECT_EQ(run.code, 101) << existed;
    EXPECT_EQ(run.err, "zirkatool: " + c.output + ": Runtime error 101 at write " + c.output + ".\n") << existed;
    EXPECT_EQ(FolderState(folder), before) << existed;
    if (existed) fs::remove(folder.HostPath(c.output));
  }
  // Without the limit the same command writes it.
  ASSERT_EQ(Zirkatool(c.args).code, 0);
  EXPECT_GT(folder.ReadFile(c.output).size(), 4096u);
}

INSTANTIATE_TEST_SUITE_P(PlotAndReport, PictureThatCannotBeWrittenWhole,
                         ::testing::Values(WholeOutputCase{{"plot", "NORTH.AGG", "SOUTH.AGG", "-o", "b.svg"}, "b.svg"},
                                           WholeOutputCase{{"report", "P.DAT", "-o", "p.html"}, "p.html"}));

// A signal that ends zirkatool removes the temporary files it made first,
// then ends it as the signal does; a signal ignored at the start stays
// ignored. Each case runs in a child process of its own.
TEST(EndingSignals, RemoveTheTemporaryFilesAndEndAsTheSignalDoes) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGUSR2}) {
    TempFolder folder;
    const std::string pattern = folder.HostPath("PAGE.HTML.~XXXXXX");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGUSR1, SIG_IGN);
      RemoveTemporaryFilesOnEndingSignals();
      std::string path;
      if (CreateTemporaryFile(pattern, path) < 0) _exit(10);
      raise(SIGUSR1);  // ignored before: no end
      raise(number);
      _exit(11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << number << " exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), number);
    EXPECT_EQ(fault_test::Entries(folder.Path()), std::set<std::string>{}) << number;
  }
}

}  // namespace
