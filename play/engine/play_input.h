#pragma once
// Reading a play data file for an assessment: the 46 lines converted and
// checked line by line, and the play-level values derived from them. Every
// failed check ends the program through FatalError, a file that cannot be
// read through the run-time error report.
#include <string>

#include "common/platform/files/text_files.h"
#include "play/engine/assessment_records.h"

// Reads the 46 lines of the play data file (opened at its first line), checks
// every value as soon as its line is read, and derives the play-level values.
// Returns only when every check has passed.
void ReadPlayInput(TextReader& file, PlayInput& play);
// OilDepth and GasDepth from the three entered depth values of each.
void ExpandDepthFractiles(PlayInput& play);

// Opens the play data file (a DOS name or a host path), reads it with
// ReadPlayInput and closes it.
void ReadPlayFile(const std::string& fileName, PlayInput& play);
