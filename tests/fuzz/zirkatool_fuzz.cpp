// The fuzz run of zirkatool: play data files, aggregation data files and
// control files mutated from the fixtures (texts of bytes that are no UTF-8
// and control characters in every text field, huge and tiny numbers, cut
// files, flipped bytes, other line ends, hostile component lists), each case
// run through every command of the given zirkatool, most usefully the
// sanitizer build. A case fails when the program reports a sanitizer error,
// ends by a signal (an abort), runs past the time limit (a hang), exits with
// a code the man page does not give, writes a control character to standard
// error, prints JSON that does not parse, leaves a picture or a page that an
// XML parser refuses, leaves a temporary file, or changes one of its inputs.
// Failed cases keep their folder and their command for reproduction.
//
//   zirkatool_fuzz --tool PATH --fixtures DIR [--cases N] [--seed S] [--jobs J]
//                  [--timeout SECONDS] [--work DIR] [--keep yes]
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Rng = std::mt19937_64;

struct Settings {
  std::string tool, fixtures, work;
  int cases = 200;
  std::uint64_t seed = 1;
  int jobs = 3;
  int timeoutSeconds = 120;
  bool keep = false;  // every case's folder kept, not only those that failed
};

std::size_t Below(Rng& rng, std::size_t n) { return rng() % n; }
double Tenths(Rng& rng) { return static_cast<double>(Below(rng, 11)) / 10; }
bool OneIn(Rng& rng, std::size_t n) { return Below(rng, n) == 0; }

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> Lines(const std::string& crLf) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = crLf.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(crLf.substr(start, at - start));
  if (start < crLf.size()) lines.push_back(crLf.substr(start));
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + end;
  return bytes;
}

// ---- what the mutations put in

// A text field's worth of trouble: the PC's code page 437 letters, control
// characters and escape sequences, UTF-8 that XML refuses or that is
// malformed, markup, and random bytes (line ends and Ctrl-Z aside, which
// would end the line or the file).
std::string HostileText(Rng& rng) {
  static const char* const pieces[] = {"K\x94ln",
                                       "M\x81nster",
                                       "\x01",
                                       "\x1b[2J",
                                       "\x1b]0;T\x07",
                                       "\x9b",
                                       "\x7f",
                                       "\x08",
                                       "\t",
                                       "\xC2\x9B",
                                       "\xEF\xBF\xBE",
                                       "\xEF\xBF\xBF",
                                       "\xE2\x82\xAC",
                                       "\xF0\x9F\x98\x80",
                                       "\xC0\xAF",
                                       "\xED\xA0\x80",
                                       "\xF4\x90\x80\x80",
                                       "\xE2\x82",
                                       "&amp;<b>\"'",
                                       "]]>",
                                       "--",
                                       " ",
                                       "Sample Play",
                                       "\xFF"};
  std::string text;
  if (OneIn(rng, 12)) {
    for (int i = 0; i < 2000; ++i) text += static_cast<char>(0x20 + Below(rng, 0x60));
    return text;
  }
  const std::size_t count = Below(rng, 8);
  for (std::size_t i = 0; i < count; ++i) {
    if (OneIn(rng, 4)) {
      char byte = static_cast<char>(Below(rng, 256));
      if (byte == '\r' || byte == '\n' || byte == '\x1a') byte = '\x1b';
      text += byte;
    } else if (OneIn(rng, 9)) {
      text += '\0';
    } else {
      text += pieces[Below(rng, sizeof pieces / sizeof pieces[0])];
    }
  }
  return text;
}

// A number as the readers meet them: huge and tiny, at the edges of a double
// and of a 16-bit count, not a number at all, or a random magnitude.
std::string HostileNumber(Rng& rng) {
  static const char* const numbers[] = {"1e300",
                                        "-1e300",
                                        "1e-300",
                                        "1e150",
                                        "1e-150",
                                        "4.9e-324",
                                        "2.2250738585072014e-308",
                                        "1.7976931348623157e308",
                                        "-0",
                                        "0",
                                        "1",
                                        "0.5",
                                        "0.9999999999999999",
                                        "1.0000000000000002",
                                        "32767",
                                        "-32768",
                                        "32768",
                                        "99999",
                                        "1e20",
                                        "nan",
                                        "inf",
                                        "-inf",
                                        "",
                                        "1e400",
                                        " 7 ",
                                        "0x10",
                                        "1,5",
                                        "-1",
                                        "1e-20",
                                        "2",
                                        "100",
                                        "1e308",
                                        "1e-308",
                                        "5e-324"};
  if (OneIn(rng, 3)) {
    std::uniform_real_distribution<double> exponent(-320, 308);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", static_cast<double>(1 + Below(rng, 9)) * std::pow(10.0, exponent(rng)));
    return text;
  }
  return numbers[Below(rng, sizeof numbers / sizeof numbers[0])];
}

// Seven rising values over a range that may be huge or tiny, with the
// trailing blank the play data file writes, so that the checks pass more often
// and the model meets extreme magnitudes.
std::vector<std::string> RisingRow(Rng& rng, bool whole) {
  std::uniform_real_distribution<double> exponent(-300, 300), growth(0, 12);
  double value = whole ? static_cast<double>(Below(rng, 40)) : std::pow(10.0, exponent(rng));
  const double factor = std::pow(10.0, growth(rng));
  std::vector<std::string> row;
  for (int i = 0; i < 7; ++i) {
    char text[40];
    if (whole)
      std::snprintf(text, sizeof text, "%d ", static_cast<int>(std::min(value, 32767.0)));
    else
      std::snprintf(text, sizeof text, "%.15g ", value);
    row.push_back(text);
    value =
        whole ? value + 1 + static_cast<double>(Below(rng, 8000)) : value * (1 + factor * static_cast<double>(i + 1));
  }
  return row;
}

// The nine values of an aggregation data file's block (mean, standard
// deviation, probability, cutoff, F95 .. F05) at a magnitude that may be
// huge or tiny, its fractiles rising, so that it passes the reader's checks
// and the aggregation meets extreme magnitudes.
std::vector<std::string> ExtremeBlock(Rng& rng) {
  std::uniform_real_distribution<double> exponent(-300, 300), share(0, 1);
  const double scale = std::pow(10.0, exponent(rng));
  std::vector<double> values = {scale, scale * (0.1 + 3 * share(rng)), OneIn(rng, 5) ? 0 : share(rng),
                                scale * share(rng) / 10};
  double fractile = OneIn(rng, 3) ? 0 : scale * share(rng) / 5;
  for (int i = 0; i < 5; ++i) {
    values.push_back(fractile);
    fractile = fractile == 0 ? scale * share(rng) / 2 : fractile * (1.01 + 4 * share(rng));
  }
  std::vector<std::string> block;
  for (double v : values) {
    char text[40];
    std::snprintf(text, sizeof text, " %.14E", v);
    block.push_back(text);
  }
  return block;
}

// ---- the mutations

// Lines of a file's layout that hold texts, and those where a row of numbers
// (a play's fractile row) or a block (of an aggregation data file) starts.
struct Layout {
  std::vector<std::size_t> texts, numbers;
  bool blocks = false;
};
const Layout PlayLayout{{3, 4, 5, 6, 7}, {8, 9, 10, 11, 12, 13, 14, 21, 28, 31, 34, 41, 42, 43, 44, 45, 46}, false};
const Layout AggLayout{{3}, {4, 13, 22, 31, 40, 49, 58}, true};

// Texts change often, since every text is read and shown; numbers, rows and
// lines less often, since most such changes are refused by the checks, and
// the tag seldom, since that refuses the whole file.
void MutateLines(Rng& rng, const Layout& layout, std::vector<std::string>& lines) {
  for (std::size_t texts = Below(rng, 4); texts > 0; --texts) {
    const std::size_t line = layout.texts[Below(rng, layout.texts.size())];
    if (line <= lines.size()) lines[line - 1] = HostileText(rng);
  }
  const std::size_t change = Below(rng, 20);
  if (change < 5) {  // a number anywhere
    const std::size_t line = 2 + Below(rng, lines.size() - 1);
    lines[line - 1] = HostileNumber(rng);
  } else if (change < 10) {  // a play's row of seven rising values, or a block of nine, where one starts
    const std::size_t first = layout.numbers[Below(rng, layout.numbers.size())];
    const std::vector<std::string> row = layout.blocks ? ExtremeBlock(rng) : RisingRow(rng, first == 34);
    for (std::size_t i = 0; i < row.size() && first + i <= lines.size(); ++i) lines[first + i - 1] = row[i];
  } else if (change < 12 && lines.size() > 2) {  // a line lost or doubled
    const std::size_t line = 1 + Below(rng, lines.size() - 1);
    if (OneIn(rng, 2))
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
    else
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(line), lines[line]);
  } else if (change == 12) {  // the tag itself
    lines[0] = HostileText(rng);
  }
}

// The whole file's bytes: cut short, a byte flipped, other line ends.
std::string MutateBytes(Rng& rng, std::string bytes) {
  if (OneIn(rng, 12) && !bytes.empty()) bytes.resize(Below(rng, bytes.size()));
  if (OneIn(rng, 12) && !bytes.empty()) bytes[Below(rng, bytes.size())] = static_cast<char>(Below(rng, 256));
  if (OneIn(rng, 12)) {
    std::string lf;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) lf += bytes[i];
    bytes = lf;
  }
  return bytes;
}

std::string MutatedFile(Rng& rng, const std::string& valid, const Layout& layout) {
  if (OneIn(rng, 6)) return valid;  // some inputs stay sound, so that the others are reached
  std::vector<std::string> lines = Lines(valid);
  MutateLines(rng, layout, lines);
  return MutateBytes(rng, Joined(lines));
}

// A control file: project and aggregation names, a dependency, components
// that exist, do not exist, are of another kind, are the control file
// itself, hostile names, or many.
std::string MutatedControl(Rng& rng) {
  std::vector<std::string> lines = {"ZIRKSUMSCR.911", "BASIN STUDY", "ALL PLAYS", "0.5"};
  if (OneIn(rng, 2)) lines[1] = HostileText(rng);
  if (OneIn(rng, 2)) lines[2] = HostileText(rng);
  if (OneIn(rng, 3)) lines[3] = OneIn(rng, 4) ? HostileNumber(rng) : std::to_string(Tenths(rng));
  // Mostly components that can be aggregated, now and then one that cannot.
  static const char* const sound[] = {"A.AGG", "B.AGG", "a.agg", "SUB/A.AGG"};
  static const char* const unsound[] = {"GONE.AGG", "P.DAT", "C.CTL", "NUL", "SUB", "PIPE.AGG"};
  const std::size_t count = OneIn(rng, 12) ? 300 : 1 + Below(rng, 4);
  for (std::size_t i = 0; i < count; ++i)
    lines.push_back(OneIn(rng, 12)  ? HostileText(rng)
                    : OneIn(rng, 8) ? unsound[Below(rng, sizeof unsound / sizeof unsound[0])]
                                    : sound[Below(rng, sizeof sound / sizeof sound[0])]);
  if (OneIn(rng, 20)) lines.resize(4);  // no component
  if (OneIn(rng, 20)) lines[0] = HostileText(rng);
  return MutateBytes(rng, Joined(lines));
}

// A hostile text as a command-line argument can carry it: no NUL.
std::string HostileArgument(Rng& rng) {
  std::string text = HostileText(rng);
  std::erase(text, '\0');
  return text;
}

// ---- a case

struct Case {
  int number = 0;
  fs::path folder;
  std::vector<std::string> args;
  std::string command;                        // the first argument, for the figures
  std::map<std::string, std::string> inputs;  // name -> bytes before the run
};

// The inputs of a case in its folder: P.DAT, A.AGG, B.AGG, C.CTL, a folder
// SUB with a copy of A.AGG, a FIFO PIPE.AGG, and now and then a name of
// hostile bytes for one of them.
Case MakeCase(Rng& rng, const Settings& settings, const std::map<std::string, std::string>& fixtures, int number) {
  Case c;
  c.number = number;
  c.folder = fs::path(settings.work) / ("case-" + std::to_string(number));
  fs::create_directories(c.folder / "SUB");
  const std::string aggs[] = {fixtures.at("NORTH.AGG"), fixtures.at("SOUTH.AGG"), fixtures.at("BASIN.AGG"),
                              fixtures.at("WORKED.AGG"), fixtures.at("LARGE.AGG")};
  c.inputs["P.DAT"] = MutatedFile(rng, fixtures.at("WORKED.DAT"), PlayLayout);
  c.inputs["A.AGG"] = MutatedFile(rng, aggs[Below(rng, 5)], AggLayout);
  c.inputs["B.AGG"] = OneIn(rng, 2) ? aggs[Below(rng, 5)] : MutatedFile(rng, aggs[Below(rng, 5)], AggLayout);
  c.inputs["C.CTL"] = MutatedControl(rng);
  c.inputs["SUB/A.AGG"] = c.inputs["A.AGG"];
  for (const auto& [name, bytes] : c.inputs) WriteBytes(c.folder / name, bytes);
  mkfifo((c.folder / "PIPE.AGG").c_str(), 0600);
  std::string play = "P.DAT";
  if (OneIn(rng, 8)) {  // the play under a name of hostile bytes (no "/", no NUL)
    std::string name = HostileArgument(rng);
    std::erase(name, '/');
    if (!name.empty() && name != "." && name != ".." && name.size() < 200) {
      fs::rename(c.folder / "P.DAT", c.folder / name);
      c.inputs.erase("P.DAT");
      c.inputs[name] = ReadBytes(c.folder / name);
      play = name;
    }
  }
  const std::string trials = std::to_string(100 + Below(rng, 1900));
  const std::vector<std::vector<std::string>> commands = {
      {"assess", play},
      {"assess", play, "--json"},
      {"assess", play, "--count-fractiles", "--json"},
      {"aggregate", "C.CTL", "--run", HostileArgument(rng)},
      {"aggregate", "-o", "OUT", "--dependency", std::to_string(Tenths(rng)), "--project", HostileArgument(rng),
       "--name", HostileArgument(rng), "A.AGG", "B.AGG"},
      {"export", "A.AGG", "B.AGG", "C.CTL"},
      {"export", "A.AGG", "B.AGG", "--format", "json"},
      {"check", play, "--trials", trials, "--jobs", "2"},
      {"check", play, "--trials", trials, "--json"},
      {"check", "C.CTL", "--trials", trials},
      {"check", "C.CTL", "--trials", trials, "--json", "--seed", std::to_string(rng())},
      {"plot", "A.AGG", "B.AGG", "-o", "out.svg"},
      {"plot", "A.AGG", "B.AGG", "SUB/A.AGG", "-o", "out.svg", "--conditional", "--commodity", "totalgas,oil"},
      {"report", play, "C.CTL", "A.AGG", "-o", "out.html"},
      {"report", play, "C.CTL", "B.AGG", "-o", "out.html", "--check", "--trials", trials, "--jobs", "2"},
  };
  c.args = commands[static_cast<std::size_t>(number) % commands.size()];
  c.command = c.args[0];
  for (std::size_t i = 1; i < c.args.size() && c.args[i] != "--"; ++i)
    if (c.args[i] == "--json" || c.args[i] == "--check" || c.args[i] == "--count-fractiles" || c.args[i] == "-o")
      c.command += " " + c.args[i];
  return c;
}

// ---- running and judging it

struct Outcome {
  bool signaled = false, timedOut = false;
  int code = 0, signal = 0;
};

Outcome RunInFolder(const Settings& settings, const Case& c) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(c.folder.c_str()) != 0) _exit(125);
    if (!freopen("stdout", "w", stdout) || !freopen("stderr", "w", stderr) || !freopen("/dev/null", "r", stdin))
      _exit(125);
    std::vector<const char*> argv = {settings.tool.c_str()};
    for (const std::string& arg : c.args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    execv(settings.tool.c_str(), const_cast<char* const*>(argv.data()));
    _exit(126);
  }
  Outcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings.timeoutSeconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      outcome.timedOut = true;
      return outcome;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  outcome.signaled = WIFSIGNALED(status);
  outcome.signal = outcome.signaled ? WTERMSIG(status) : 0;
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// True when the text is UTF-8 whose only control character is the line end.
bool PlainLines(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      if ((lead < 0x20 && lead != '\n') || lead == 0x7F) return false;
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;  // a C1 control
    i += length;
  }
  return true;
}

bool XmlWellFormed(const fs::path& file) {
  const std::string command = "xmllint --noout '" + file.string() + "' > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// What was run and found.
struct Figures {
  int runs = 0, failed = 0, sanitizer = 0, aborts = 0, hangs = 0;
  int json = 0, svg = 0, html = 0;
  std::map<std::string, int> byCommand;
  std::map<int, int> byCode;  // 128 + n for signal n
};

// What went wrong with a case; empty when nothing did. Counts what was checked.
std::vector<std::string> Judge(const Case& c, const Outcome& outcome, Figures& figures) {
  std::vector<std::string> faults;
  const std::string err = ReadBytes(c.folder / "stderr"), out = ReadBytes(c.folder / "stdout");
  ++figures.runs;
  ++figures.byCommand[c.command];
  if (err.find("Sanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos) {
    ++figures.sanitizer;
    faults.push_back("sanitizer report");
  }
  if (outcome.timedOut) {
    ++figures.hangs;
    faults.push_back("no end within the time limit");
    return faults;
  }
  ++figures.byCode[outcome.signaled ? 128 + outcome.signal : outcome.code];
  if (outcome.signaled) {
    ++figures.aborts;
    faults.push_back("ended by signal " + std::to_string(outcome.signal));
  }
  static const std::set<int> documented = {0, 1, 2, 3, 4, 5, 8, 100, 101};
  if (!outcome.signaled && !documented.count(outcome.code))
    faults.push_back("exit code " + std::to_string(outcome.code));
  if (!PlainLines(err)) faults.push_back("a control character or no UTF-8 on standard error");
  const bool json = std::find(c.args.begin(), c.args.end(), "--json") != c.args.end() ||
                    std::find(c.args.begin(), c.args.end(), "json") != c.args.end();
  if (json && !out.empty()) {
    ++figures.json;
    if (!nlohmann::json::accept(out)) faults.push_back("JSON that does not parse");
  }
  for (const char* picture : {"out.svg", "out.html"})
    if (fs::exists(c.folder / picture)) {
      ++(std::string(picture) == "out.svg" ? figures.svg : figures.html);
      if (!XmlWellFormed(c.folder / picture)) faults.push_back(std::string(picture) + " is not well-formed");
    }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(c.folder))
    if (entry.path().filename().string().find(".~") != std::string::npos)
      faults.push_back("temporary file left: " + entry.path().filename().string());
  for (const auto& [name, bytes] : c.inputs)
    if (ReadBytes(c.folder / name) != bytes) faults.push_back("input changed: " + name);
  if (!faults.empty()) ++figures.failed;
  return faults;
}

std::string Shown(const std::string& arg) {
  std::string shown = "'";
  for (char ch : arg) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte >= 0x7F || ch == '\'') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      shown += "'$'" + std::string(hex) + "''";
    } else {
      shown += ch;
    }
  }
  return shown + "'";
}

bool ParseSettings(int argc, char** argv, Settings& settings) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i], value = argv[i + 1];
    if (option == "--tool")
      settings.tool = value;
    else if (option == "--fixtures")
      settings.fixtures = value;
    else if (option == "--work")
      settings.work = value;
    else if (option == "--cases")
      settings.cases = std::stoi(value);
    else if (option == "--seed")
      settings.seed = std::stoull(value);
    else if (option == "--jobs")
      settings.jobs = std::max(1, std::stoi(value));
    else if (option == "--timeout")
      settings.timeoutSeconds = std::stoi(value);
    else if (option == "--keep")
      settings.keep = value == "yes";
    else
      return false;
  }
  if (argc % 2 == 0 || settings.tool.empty() || settings.fixtures.empty()) return false;
  if (settings.work.empty())
    settings.work = (fs::temp_directory_path() / ("zirkatool-fuzz-" + std::to_string(getpid()))).string();
  settings.tool = fs::absolute(settings.tool).string();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseSettings(argc, argv, settings)) {
    std::cerr << "usage: zirkatool_fuzz --tool PATH --fixtures DIR [--cases N] [--seed S] [--jobs J] "
                 "[--timeout SECONDS] [--work DIR] [--keep yes]\n";
    return 2;
  }
  std::map<std::string, std::string> fixtures;
  for (const char* name : {"WORKED.DAT", "WORKED.AGG", "LARGE.AGG"})
    fixtures[name] = ReadBytes(fs::path(settings.fixtures) / name);
  for (const char* name : {"NORTH.AGG", "SOUTH.AGG", "BASIN.AGG"})
    fixtures[name] = ReadBytes(fs::path(settings.fixtures) / "aggregation" / name);
  fs::create_directories(settings.work);
  setenv("ASAN_OPTIONS", "detect_leaks=1", 0);
  setenv("SOURCE_DATE_EPOCH", "686239323", 1);

  const auto started = std::chrono::steady_clock::now();
  Figures figures;
  std::mutex judging;  // the figures and the report of failed cases, one case at a time
  // Up to jobs cases at once. Each case draws from a stream of its own, so
  // that case n is the same whatever the number of jobs, and is judged and
  // put away as soon as it has run.
  std::atomic<int> next{0};
  auto work = [&] {
    for (int n; (n = next++) < settings.cases;) {
      Rng rng(settings.seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(n));
      const Case c = MakeCase(rng, settings, fixtures, n);
      const Outcome outcome = RunInFolder(settings, c);
      const std::lock_guard<std::mutex> hold(judging);
      const std::vector<std::string> faults = Judge(c, outcome, figures);
      if (faults.empty()) {
        if (!settings.keep) fs::remove_all(c.folder);
        continue;
      }
      std::cout << "FAILED case " << c.number << " in " << c.folder.string() << ":";
      for (const std::string& fault : faults) std::cout << " [" << fault << "]";
      std::cout << "\n  zirkatool";
      for (const std::string& arg : c.args) std::cout << ' ' << Shown(arg);
      std::cout << std::endl;
    }
  };
  std::vector<std::thread> workers;
  for (int j = 0; j < settings.jobs; ++j) workers.emplace_back(work);
  for (std::thread& worker : workers) worker.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::cout << "zirkatool fuzz run: seed " << settings.seed << ", " << figures.runs << " runs in " << seconds << " s, "
            << figures.failed << " failed\n"
            << "  sanitizer reports " << figures.sanitizer << ", aborts " << figures.aborts << ", hangs "
            << figures.hangs << "\n  JSON outputs parsed " << figures.json << ", SVG pictures checked " << figures.svg
            << ", HTML pages checked " << figures.html << "\n  runs by command:";
  for (const auto& [command, count] : figures.byCommand) std::cout << " " << command << " " << count << ";";
  std::cout << "\n  exit codes:";
  for (const auto& [code, count] : figures.byCode) std::cout << " " << code << " x" << count << ";";
  std::cout << '\n';
  if (figures.failed == 0 && !settings.keep) fs::remove_all(settings.work);
  return figures.failed == 0 ? 0 : 1;
}
