#pragma once
// Loading a play data file into the editor.
#include "common/platform/files/text_files.h"
#include "play/record/play_data_file.h"

// Reads the open play data file into the record for editing. Every doubtful
// value is reported with a message that waits for a key, in file order; a
// units code other than 1, 2 or 3 ends the program.
void LoadPlayFile(TextReader& file, PlayRecord& record);
