// An aggregation of hundreds of components in one folder: the lookups of the
// component names (the check that no output is an input, then each
// component's test and open), the lookup this code replaced beside it; the
// components read through one open beside the two they had; the report
// written in blocks beside one write a line; what reading every input and
// writing the outputs once costs; and the whole reading and aggregating of
// the components. The folder's path is in lower case and the names are typed
// in lower case while the files are upper case, so that every name is matched
// without regard to case.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "aggregation/engine/aggregate_components.h"
#include "aggregation/engine/aggregation_input.h"
#include "aggregation/engine/aggregation_report.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"

namespace {

// ---- the lookup as it was: every component of a DOS name, the folders the
// current directory was completed with among them, matched by one folder
// read each time its exact spelling is missing.

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  return true;
}

std::string JoinPath(const std::string& directory, std::string_view component) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += component;
  return path;
}

std::optional<std::string> CaseInsensitiveEntry(const std::string& directory, std::string_view component) {
  DIR* listing = opendir(directory.c_str());
  if (!listing) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(listing)) {
    std::string_view name = entry->d_name;
    if (SameIgnoringCase(name, component) && (!best || name < *best)) best = std::string(name);
  }
  closedir(listing);
  return best;
}

std::string OldHostPathOf(std::string_view dosName) {
  if (dosName.size() >= 2 && dosName[1] == ':') dosName.remove_prefix(2);
  std::string path = (!dosName.empty() && (dosName[0] == '\\' || dosName[0] == '/')) ? "/" : WorkingDirectory();
  bool existing = true;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= dosName.size(); ++i) {
    if (i < dosName.size() && dosName[i] != '\\' && dosName[i] != '/') continue;
    const std::string_view component = dosName.substr(start, i - start);
    start = i + 1;
    if (component.empty()) continue;
    const std::string exact = JoinPath(path, component);
    struct stat info;
    if (!existing || component == "." || component == ".." || lstat(exact.c_str(), &info) == 0) {
      path = exact;
      continue;
    }
    const std::optional<std::string> match = CaseInsensitiveEntry(path, component);
    existing = match.has_value();
    path = existing ? JoinPath(path, *match) : exact;
  }
  return path;
}

bool OldSameHostFile(std::string_view a, std::string_view b) {
  struct stat sa, sb;
  return stat(OldHostPathOf(a).c_str(), &sa) == 0 && stat(OldHostPathOf(b).c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool OldOpens(std::string_view dosName) {
  const int fd = open(OldHostPathOf(dosName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

// ---- the folder of one aggregation

// One block of a component: mean, standard deviation, probability, cutoff and
// five increasing fractiles.
constexpr const char* BlockLines[] = {" 1.00000000000E+0002", " 1.00000000000E+0002", " 9.00000000000E-0001",
                                      " 1.00000000000E+0000", " 5.00000000000E+0000", " 3.00000000000E+0001",
                                      " 7.00000000000E+0001", " 1.40000000000E+0002", " 3.00000000000E+0002"};

class Basin {
 public:
  explicit Basin(int components) {
    char pattern[] = "/tmp/zk-bench-XXXXXX";
    root_ = mkdtemp(pattern);
    const std::string plays = root_ + "/plays";
    std::filesystem::create_directory(plays);
    previous_ = WorkingDirectory();
    SetWorkingDirectory(plays);
    std::string component = "ZIRKSUM.918\r\n1\r\nA PLAY\r\n";
    for (int block = 0; block < 7; ++block)
      for (const char* line : BlockLines) component += std::string(line) + "\r\n";
    for (int i = 1; i <= components; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "P%04d.AGG", i);
      TextWriter file;
      file.Create(name);
      file.Write(component);
      file.Close();
      names_.push_back(name);
      for (char& c : names_.back()) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    control_ = CurrentDosDirectory() + "\\BASIN.CTL";
    outputs_ = {CurrentDosDirectory() + "\\BASIN.AGL", CurrentDosDirectory() + "\\BASIN.AGG"};
    TextWriter file;
    file.Create(control_);
    file.Close();
    inputs_ = names_;
    inputs_.insert(inputs_.begin(), control_);
  }
  ~Basin() {
    SetWorkingDirectory(previous_);
    std::filesystem::remove_all(root_);
  }
  Basin(const Basin&) = delete;
  Basin& operator=(const Basin&) = delete;

  const std::vector<std::string>& Names() const { return names_; }
  std::string HostPath(const std::string& name) const { return root_ + "/plays/" + name; }
  const std::vector<std::string>& Inputs() const { return inputs_; }
  const std::vector<std::string>& Outputs() const { return outputs_; }

 private:
  std::string root_, previous_, control_;
  std::vector<std::string> names_, inputs_, outputs_;
};

class SilentCounter : public AggregationProgress {
 public:
  void ShowCounterLabel() override {}
  void ShowComponentNumber(int) override {}
};

// The lookups of a run as they were: each output compared with every input,
// then each component tested and opened.
void ComponentLookupsAsTheyWere(benchmark::State& state) {
  const Basin basin(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bool clash = false;
    for (const std::string& output : basin.Outputs())
      for (const std::string& input : basin.Inputs()) clash = clash || OldSameHostFile(output, input);
    int opened = 0;
    for (const std::string& name : basin.Names()) opened += OldOpens(name) && OldOpens(name);
    benchmark::DoNotOptimize(clash);
    if (opened != static_cast<int>(basin.Names().size())) state.SkipWithError("a component was not found");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ComponentLookupsAsTheyWere)
    ->Arg(124)
    ->Arg(248)
    ->Arg(496)
    ->Arg(992)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The same lookups now: one status call per name for the check, each folder
// read once for the matches.
void ComponentLookups(benchmark::State& state) {
  const Basin basin(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const std::string clash = OutputThatIsAnInput(basin.Outputs(), basin.Inputs());
    const FolderListingsKept listings;
    int opened = 0;
    for (const std::string& name : basin.Names()) {
      TextReader file;
      opened += FileReadable(name) && file.TryOpen(name);
    }
    benchmark::DoNotOptimize(clash);
    if (opened != static_cast<int>(basin.Names().size())) state.SkipWithError("a component was not found");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(ComponentLookups)->Arg(124)->Arg(248)->Arg(496)->Arg(992)->Unit(benchmark::kMillisecond)->Complexity();

// The whole aggregation of the components: the check, the reading and the
// report rows of every component, the aggregate and its data file.
void Aggregate(const Basin& basin) {
  SilentCounter counter;
  if (!OutputThatIsAnInput(basin.Outputs(), basin.Inputs()).empty()) std::abort();
  TextWriter report, data;
  report.Create(basin.Outputs()[0]);
  data.CreateWhole(basin.Outputs()[1]);
  AggregateRecord dep, indep;
  dep.Dependency = 0.5;
  std::vector<ComponentData> components;
  LoadComponents(basin.Names(), report, dep, components, counter);
  AggregateComponents(components, dep.Dependency, dep, indep);
  WriteAggDataFile(data, dep, indep);
  report.Close();
  data.Close();
}

void AggregationOfComponents(benchmark::State& state) {
  const Basin basin(static_cast<int>(state.range(0)));
  for (auto _ : state) Aggregate(basin);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(AggregationOfComponents)->Arg(124)->Arg(248)->Arg(496)->Arg(992)->Unit(benchmark::kMillisecond)->Complexity();

// ---- reading the components: two opens each as the run made them (the test
// that the file can be read, then the open that reads it; argument 2), and
// one now (argument 1).

void ComponentsRead(benchmark::State& state) {
  const Basin basin(992);
  const bool twice = state.range(0) == 2;
  for (auto _ : state) {
    const FolderListingsKept listings;
    AggregateRecord dep;
    ComponentData component;
    ComponentTexts texts;
    for (std::size_t i = 0; i < basin.Names().size(); ++i) {
      const std::string& name = basin.Names()[i];
      const int index = static_cast<int>(i);
      if (!twice) {
        ReadComponent(name, index, dep, component);
      } else {
        if (!FileReadable(name)) state.SkipWithError("a component was not found");
        ReadComponentAndTexts(name, index, dep, component, texts);
      }
    }
  }
  state.SetLabel(twice ? "992 components, two opens each" : "992 components, one open each");
}
BENCHMARK(ComponentsRead)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

// ---- writing the report of the aggregation (15,444 lines, 963 KB at 992
// components): one write a line, as the writer did, and in blocks now.

std::string FileBytes(const std::string& hostPath) {
  std::ifstream file(hostPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::vector<std::string> ReportLines(const Basin& basin) {
  Aggregate(basin);
  const std::string bytes = FileBytes(basin.HostPath("BASIN.AGL"));
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  return lines;
}

void ReportWrittenLineByLine(benchmark::State& state) {
  const Basin basin(static_cast<int>(state.range(0)));
  const std::vector<std::string> lines = ReportLines(basin);
  const std::string path = basin.HostPath("BASIN.AGL");
  for (auto _ : state) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    for (const std::string& text : lines) {
      const std::string line = text + "\r\n";
      if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) state.SkipWithError("write");
    }
    close(fd);
  }
  state.SetLabel(std::to_string(lines.size()) + " lines");
}
BENCHMARK(ReportWrittenLineByLine)->Arg(992)->Unit(benchmark::kMillisecond);

void ReportWrittenInBlocks(benchmark::State& state) {
  const Basin basin(static_cast<int>(state.range(0)));
  const std::vector<std::string> lines = ReportLines(basin);
  for (auto _ : state) {
    TextWriter report;
    report.Create(basin.Outputs()[0]);
    for (const std::string& line : lines) report.WriteLine(line);
    report.Close();
  }
  state.SetLabel(std::to_string(lines.size()) + " lines");
}
BENCHMARK(ReportWrittenInBlocks)->Arg(992)->Unit(benchmark::kMillisecond);

// ---- what no aggregation can do without: every component opened, read with
// one read and closed, the report's bytes written with one write, and the
// aggregation data file put in place whole (a file beside it, synced, renamed).

void InputsReadAndOutputsWrittenOnce(benchmark::State& state) {
  const Basin basin(static_cast<int>(state.range(0)));
  Aggregate(basin);
  const std::string report = FileBytes(basin.HostPath("BASIN.AGL")), data = FileBytes(basin.HostPath("BASIN.AGG"));
  std::vector<std::string> inputs;
  for (const std::string& name : basin.Names()) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    inputs.push_back(basin.HostPath(upper));
  }
  std::vector<char> buffer(std::size_t{64} * 1024);
  for (auto _ : state) {
    std::size_t read = 0;
    for (const std::string& input : inputs) {
      const int fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
      read += static_cast<std::size_t>(::read(fd, buffer.data(), buffer.size()));
      close(fd);
    }
    benchmark::DoNotOptimize(read);
    const int fd = open(basin.HostPath("BASIN.AGL").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (write(fd, report.data(), report.size()) != static_cast<ssize_t>(report.size())) state.SkipWithError("write");
    close(fd);
    TextWriter whole;
    whole.CreateWhole(basin.Outputs()[1]);
    whole.Write(data);
    whole.Close();
  }
}
BENCHMARK(InputsReadAndOutputsWrittenOnce)->Arg(992)->Unit(benchmark::kMillisecond);

}  // namespace
