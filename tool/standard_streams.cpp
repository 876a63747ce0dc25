/*
 * Runs zirkatool on the process's own descriptors through two stream buffers. Tables gather in
 * DescriptorOutput and leave through Drain when the buffer fills, a flush asks or Close ends the
 * output; one failure stops all later writing. Messages gather in VisibleLines until their line
 * end. Descriptors and signals are settled before the work, and standard output is closed after
 * it, while the exit code can still change.
 */
#include "tool/standard_streams.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "common/numeric/visible_text.h"
#include "common/platform/files/ending_signals.h"
#include "common/platform/files/temporary_files.h"
#include "common/platform/files/text_files.h"
#include "tool/command_support.h"
#include "tool/zirkatool_cli.h"

DescriptorOutput::DescriptorOutput(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

DescriptorOutput::~DescriptorOutput() { Drain(); }

// write may take only part of the data: when 60 of 100 bytes go out, the next round offers the
// last 40. An interrupted call is repeated; a result of 0 counts as a failure, so the loop cannot
// spin.
bool DescriptorOutput::Drain() {
  const char* next = pbase();
  while (!failed_ && next < pptr()) {
    const ssize_t written = write(fd_, next, static_cast<std::size_t>(pptr() - next));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0)
      failed_ = true;
    else
      next += written;
  }
  setp(buffer_, buffer_ + sizeof buffer_);
  return !failed_;
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int DescriptorOutput::sync() { return Drain() ? 0 : -1; }

bool DescriptorOutput::Close() {
  const bool drained = Drain();
  const bool closed = close(fd_) == 0 || errno == EINTR;
  fd_ = -1;
  failed_ = failed_ || !closed;
  return drained && closed;
}

void VisibleLines::Finish() {
  if (!line_.empty()) target_ << VisibleText(line_);
  line_.clear();
  target_.flush();
}

VisibleLines::int_type VisibleLines::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  if (ch == '\n') {
    target_ << VisibleText(line_) << '\n' << std::flush;
    line_.clear();
  } else {
    line_ += ch;
  }
  return c;
}

// A flush in mid-line succeeds but passes nothing on: the part stays in line_ until its '\n' or
// Finish.
int VisibleLines::sync() { return 0; }

namespace {

void HoldClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      // open gives the lowest free number and earlier rounds filled those below, so held is
      // normally fd itself and needs no dup2.
      const int held = open("/dev/null", O_RDONLY);
      if (held >= 0 && held != fd) {
        dup2(held, fd);
        close(held);
      }
    }
}

extern "C" {

// Writes out the lines the reports still hold (a report ended by a signal
// keeps every line the run wrote) and removes the temporary files, then lets
// the signal end the program as it would have: it is delivered again, with
// its default action, once this returns.
static void EndOnSignal(int number) {
  WriteOutHeldLines();
  RemoveTemporaryFiles();
  signal(number, SIG_DFL);
  raise(number);
}

}  // extern "C"

}  // namespace

void RemoveTemporaryFilesOnEndingSignals() { HandleEndingSignals(EndOnSignal); }

int RunZirkatoolOnStandardStreams(int argc, const char* const* argv) {
  HoldClosedStandardDescriptors();
  IgnoreSignalsOfFailingWrites();
  RemoveTemporaryFilesOnEndingSignals();
  DescriptorOutput standardOutput(STDOUT_FILENO);
  std::ostream out(&standardOutput);
  int code = RunZirkatool(argc, argv, ToolStreams{std::cin, out, std::cerr, isatty(STDERR_FILENO) == 1});
  const bool closed = standardOutput.Close();
  // A stream that failed earlier was already reported by RunZirkatool's flush; this reports only a
  // failure that first shows at the close.
  if (out && !closed) code = AfterStandardOutputFailed(std::cerr, code);
  RemoveTemporaryFiles();
  return code;
}
