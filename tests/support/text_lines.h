#pragma once
// Texts of lines as the tests write and read them: CR LF texts joined from
// their lines and split again, each split as strict as its test needs.
#include <string>
#include <utility>
#include <vector>

// The lines, each ended by CR LF.
std::string CrLfLines(const std::vector<std::string>& lines);

// The lines of a CR LF text without their ends; a last line without CR LF is
// kept as it stands (for texts made broken on purpose, such as a file that
// ends in Ctrl-Z).
std::vector<std::string> SplitCrLf(const std::string& bytes);

// The CR LF text with the lines numbered (from 1) in changes replaced, the
// others as they stand.
using LineChanges = std::vector<std::pair<int, std::string>>;
std::string WithLines(const std::string& bytes, const LineChanges& changes);
// The same for one line.
std::string WithLine(const std::string& bytes, int line, const std::string& text);

// The lines of a text that must be CR LF throughout: a last line without
// CR LF, or a lone CR or LF inside a line, fails the test.
std::vector<std::string> StrictCrLfLines(const std::string& bytes);

// The lines of a text with LF line ends, such as a screen's snapshot; a last
// line without LF is kept.
std::vector<std::string> LfLines(const std::string& text);
