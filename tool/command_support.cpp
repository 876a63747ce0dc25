/*
 * Turns the ends of a command's work into messages and exit codes, and reads and writes whole
 * texts for the commands. Work runs under CatchRunFailure, its failure goes to ReportFailure for
 * the user and to ExitCode for the caller.
 */
#include "tool/command_support.h"

#include "common/numeric/visible_text.h"
#include "common/platform/files/dos_names.h"
#include "common/platform/files/text_files.h"

void ExitCode::Add(const RunFailure& failure) {
  if (!failure) return;
  if (failure->kind == EndKind::RuntimeError) {
    // Only the first number is kept: a refusal, then codes 5 and 2, give 5.
    if (io_ == 0) io_ = failure->code;
  } else {
    refused_ = true;
  }
}

int ExitCode::Value() const { return io_ != 0 ? io_ : refused_ ? Refused : 0; }

void ReportFailure(Streams& s, const std::string& fileName, int line, const ProgramEnd& failure,
                   std::size_t shownLength) {
  if (s.quiet) return;
  // Returns to the line's start and erases it, so the message does not run into the progress text.
  if (s.progressLine) s.terminal << "\r\x1b[K" << std::flush;
  std::string text = "zirkatool: " + fileName;
  if (line > 0) text += ':' + std::to_string(line);
  const std::string& message = failure.message;
  // Only a fatal message is cut, and before VisibleText, so the limit counts the characters as
  // they were.
  text += ": " + (failure.kind == EndKind::Fatal ? message.substr(0, shownLength) : message);
  s.err << VisibleText(text) << '\n';
}

int AfterStandardOutputFailed(std::ostream& err, int code) {
  err << "zirkatool: Runtime error " << StandardOutputFailed << " at write standard output.\n";
  return code == 0 || code == Refused ? StandardOutputFailed : code;
}

int WriteOutputText(Streams& s, const std::string& output, const std::string& text) {
  if (output.empty() || output == StandardStreamName) {
    s.out << text;
    return 0;
  }
  const RunFailure failure = CatchRunFailure([&] { WriteWholeFile(output, text); });
  ExitCode code;
  code.Add(failure);
  if (failure) ReportFailure(s, output, 0, *failure, AggregationMessageLength);
  return code.Value();
}

ProgramEnd Refusal(const std::string& message) { return ProgramEnd{0, EndKind::Fatal, message}; }

std::string ReadTableText(const std::string& dosName) {
  TextReader file;
  file.Open(dosName);
  std::string text;
  while (!file.AtEnd()) text += file.ReadLine(std::string::npos) + '\n';
  file.Close();
  return text;
}

std::string HostPath(const std::string& dosName) {
  std::string path;
  HostPathOf(dosName, path);
  return path;
}
