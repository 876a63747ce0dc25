#pragma once
// zirkatool's standard streams as a program: standard output written through
// a buffer whose every write is checked, messages whose control characters
// are shown visibly, and the descriptors, signals and temporary files looked
// after from the start to the end.
#include <ostream>
#include <streambuf>
#include <string>

// A stream buffer that writes to a file descriptor, each write checked. After
// the first failure nothing more is written, and the stream reports it.
class DescriptorOutput : public std::streambuf {
 public:
  explicit DescriptorOutput(int fd);
  ~DescriptorOutput() override;
  DescriptorOutput(const DescriptorOutput&) = delete;
  DescriptorOutput& operator=(const DescriptorOutput&) = delete;
  // Writes what is left and closes the descriptor: false when a write or the
  // close failed.
  bool Close();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Drain();
  int fd_;
  bool failed_ = false;
  char buffer_[64 * 1024];
};

// A stream buffer of message lines: each line goes on to target whole, its
// control characters in a visible form (VisibleText), so that a name
// holding escape sequences cannot move the cursor, retitle or clear the
// terminal.
class VisibleLines : public std::streambuf {
 public:
  explicit VisibleLines(std::ostream& target) : target_(target) {}
  ~VisibleLines() override { Finish(); }
  VisibleLines(const VisibleLines&) = delete;
  VisibleLines& operator=(const VisibleLines&) = delete;
  // Passes on a last line without its line end.
  void Finish();

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::ostream& target_;
  std::string line_;
};

// From now on a signal that ends the program first removes every temporary
// file the program made, then ends it as the signal does (one ignored at the
// start stays ignored).
void RemoveTemporaryFilesOnEndingSignals();

// main() of zirkatool: a closed standard descriptor is held by /dev/null
// opened for reading, so that no file the program opens takes its number and
// a write to it fails; SIGPIPE and SIGXFSZ are ignored, so that a write into
// a closed pipe or past the file size limit fails and is reported; the
// ending signals remove the temporary files. Standard output is checked to
// its close: a failure is reported as "Runtime error 101 at write standard
// output."
int RunZirkatoolOnStandardStreams(int argc, const char* const* argv);
