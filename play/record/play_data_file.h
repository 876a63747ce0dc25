#pragma once
// The play data file: 46 lines of text, the tag first, each value as held in
// the play record.
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/files/text_files.h"
#include "play/record/play_record.h"

// Reads the open play data file into the record as the editor holds it: each
// line cut to its field, the number lines trimmed of blanks; nothing is
// checked. False, with the rest unread, when line 2 holds no units code 1, 2
// or 3. Line 1, the tag, is skipped: it is checked before a file is read.
bool ReadPlayRecord(TextReader& file, PlayRecord& record);
// The record's 46 lines as written, without their line ends: every value as
// held, the number lines of the fractile rows followed by one blank.
std::vector<std::string> PlayFileLines(const PlayRecord& record);
// Replaces the named file with the record's lines, as the editor saves
// (SaveTextFile: owner, links and all, never half written).
void WritePlayFile(std::string_view fileName, const PlayRecord& record);
