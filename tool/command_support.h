#pragma once
// What zirkatool's commands share: the streams they write to, the exit codes
// and their combination over several files, and the report of a failure.
#include <chrono>
#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "common/platform/end/program_end.h"

namespace CLI {
class App;
}

// in is read for an input named "-"; out takes the tables and JSON; err the
// messages, one line each, whose control characters it shows visibly;
// terminal, standard error as it is, the progress line rewritten in place
// when progressLine is set (standard error is a terminal) once a work has
// taken progressAfter. quiet (-q) keeps the progress line and the messages
// about the files off standard error: the exit code tells what happened.
struct Streams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  std::ostream& terminal;
  bool progressLine;
  std::chrono::milliseconds progressAfter{1000};
  bool quiet = false;
};

// A command's work once its command line is parsed: the exit code.
using CommandWork = std::function<int(Streams&)>;
// Adds a command's options to its subcommand and gives back its work, which
// reads them.
using AddCommand = CommandWork (*)(CLI::App& command);

constexpr int Refused = 1;
constexpr int UsageError = 2;
constexpr int OutOfMemory = 8;             // the PC's "not enough memory"
constexpr int Flagged = 20;                // check --fail-on-flags: a fractile flagged (no number of the PC's)
constexpr int StandardOutputFailed = 101;  // the disk write error's number
// The longest message each console program shows on its fatal-error line.
constexpr std::size_t PlayMessageLength = 60;
constexpr std::size_t AggregationMessageLength = 255;

// Combines the ends of several files: the first input or output failure
// decides, else a refusal, else success.
class ExitCode {
 public:
  void Add(const RunFailure& failure);
  int Value() const;

 private:
  int io_ = 0;
  bool refused_ = false;
};

// "zirkatool: FILE:LINE: message", the line only where there is one; a
// refusal shown as long as the program's own fatal-error line shows it. The
// whole line has its control characters in a visible form (VisibleText).
// Nothing with -q.
void ReportFailure(Streams& s, const std::string& fileName, int line, const ProgramEnd& failure,
                   std::size_t shownLength);

// Writes the text to the output file whole (an existing file stays as it was
// unless the new one is complete, a new one appears only complete; the
// name as given, so a new file keeps its case), or to standard output when
// output is empty or "-". The exit code: 0, or that of a failure, which is
// reported against the output.
int WriteOutputText(Streams& s, const std::string& output, const std::string& text);

// The exit code once standard output could not be written whole: its report
// "Runtime error 101 at write standard output." goes to err, and 101 stands
// unless an input or output failure came before (code other than 0, 1).
int AfterStandardOutputFailed(std::ostream& err, int code);

// A refusal with the message a console program's shell gives.
ProgramEnd Refusal(const std::string& message);

// A table's text, its line ends as LF (up to a Ctrl-Z); a file that cannot
// be read ends through the run-time error report.
std::string ReadTableText(const std::string& dosName);

// The host path of a DOS name.
std::string HostPath(const std::string& dosName);

// The name that names standard input as an input and standard output as an output.
constexpr std::string_view StandardStreamName = "-";
