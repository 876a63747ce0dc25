/*
 * Joins lines into CR LF texts and splits them again; both CR LF splits share one scan and differ
 * in how they treat stray line ends and the text after the last CR LF.
 */
#include "support/text_lines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The lines of the text that end in CR LF, without their ends; rest is where
// the text after the last CR LF starts.
std::vector<std::string> EndedLines(const std::string& bytes, std::size_t& rest) {
  std::vector<std::string> lines;
  rest = 0;
  // "A\r\n\r\nB" gives "A" and "", with rest at 5, the index of B.
  for (std::size_t end; (end = bytes.find("\r\n", rest)) != std::string::npos; rest = end + 2)
    lines.push_back(bytes.substr(rest, end - rest));
  return lines;
}

}  // namespace

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::size_t rest = 0;
  std::vector<std::string> lines = EndedLines(bytes, rest);
  // Without this test a text ending in CR LF would gain an empty last line.
  if (rest < bytes.size()) lines.push_back(bytes.substr(rest));
  return lines;
}

std::string WithLines(const std::string& bytes, const LineChanges& changes) {
  std::vector<std::string> lines = SplitCrLf(bytes);
  for (const auto& [line, text] : changes) lines.at(static_cast<std::size_t>(line - 1)) = text;
  // An unended last line gains a CR LF here.
  return CrLfLines(lines);
}

std::string WithLine(const std::string& bytes, int line, const std::string& text) {
  return WithLines(bytes, {{line, text}});
}

std::vector<std::string> StrictCrLfLines(const std::string& bytes) {
  std::size_t rest = 0;
  std::vector<std::string> lines = EndedLines(bytes, rest);
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "stray line end in: " << line;
  // The unended text is reported but left out of the result.
  if (rest < bytes.size()) ADD_FAILURE() << "last line without CR LF";
  return lines;
}

std::vector<std::string> LfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A CR before the LF stays in the line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
