#pragma once
// The play data file: 46 lines of text, the tag first, each value as held in
// the play record.
#include <string_view>

#include "common/platform/files/text_files.h"
#include "play/entry/play_record.h"

// Reads the open play data file into the record for editing. Every doubtful
// value is reported with a message that waits for a key, and reading goes on;
// a units code other than 1, 2 or 3 ends the program.
void LoadPlayFile(TextReader& file, PlayRecord& record);
// Replaces the named file with the record's 46 lines.
void WritePlayFile(std::string_view fileName, const PlayRecord& record);
