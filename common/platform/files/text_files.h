#pragma once
// Text files as the programs see them. Readers accept CR LF, LF and CR line
// ends, take Ctrl-Z as the end of the file, cut long lines to their field and
// never fail on binary bytes. Writers end lines with CR LF and write through at
// once, so what a run wrote before it stopped is on disk. Every failure of an
// operation that must succeed ends the program with the run-time error report
// (RuntimeError), naming the operation and the file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TextReader {
 public:
  TextReader() = default;
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool TryOpen(std::string_view dosName);   // false when it cannot be opened for reading (a directory or a device too)
  void Open(std::string_view dosName);      // the run-time error report when it cannot
  // The next line cut to maxLength characters (the rest of the line is
  // skipped); an empty text at the end of the file.
  std::string ReadLine(std::size_t maxLength);
  bool AtEnd();
  void Close();
  // The lines read since the file was opened: the number of the last one.
  int LinesRead() const { return linesRead_; }

 private:
  int fd_ = -1;
  int linesRead_ = 0;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0, filled_ = 0;
  bool eof_ = false;
  int Peek();
  int Get();
  bool Fill();
};

class TextWriter {
 public:
  TextWriter() = default;
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  void Create(std::string_view dosName);  // creates or empties the file
  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});  // text, CR, LF
  void Close();
  const std::string& HostPath() const { return hostPath_; }

 private:
  int fd_ = -1;
  std::string name_;
  std::string hostPath_;
};

// True when the file can be opened for reading and writing (closed again at once).
bool FileExists(std::string_view dosName);
// True when the file can be opened for reading (not a directory or a device).
bool FileReadable(std::string_view dosName);

// Tells a name that does not exist yet from a name that cannot be used: the
// file is created exclusively and removed again. An existing file is never
// truncated or removed; it counts as Illegal.
enum class ProbeResult { Creatable, Illegal };
ProbeResult CreationProbe(std::string_view dosName);

// Replaces the file atomically with the given lines (each ended by CR LF):
// a registered temporary file in the same folder (temporary_files.h), flushed
// and synced, the old file's permission bits, renamed over the name. On
// failure the old file stays as it was, no temporary file is left, and the
// program ends with the run-time error report.
void SaveTextFile(std::string_view dosName, const std::vector<std::string>& lines);

// True when both names stand for the same existing host file (device and inode).
bool SameHostFile(std::string_view dosNameA, std::string_view dosNameB);
