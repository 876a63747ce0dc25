#pragma once
// Reading a play data file for an assessment: the 46 lines converted and
// checked line by line, and the play-level values derived from them; the same
// checks on a play held in a record. Every failed check ends the program
// through FatalError, a file that cannot be read through the run-time error
// report.
#include <cstdint>
#include <string>

#include "common/platform/files/text_files.h"
#include "play/engine/assessment_records.h"

// Reads the 46 lines of the play data file (opened at its first line), checks
// every value as soon as its line is read, and derives the play-level values.
// Returns only when every check has passed.
void ReadPlayInput(TextReader& file, PlayInput& play);
// OilDepth and GasDepth from the three entered depth values of each.
void ExpandDepthFractiles(PlayInput& play);

// Checks the entered values of a play held in the record (a play changed in
// memory) as ReadPlayInput checks the lines of a file holding them, in the
// file's order and with its messages (a message quotes a value as the
// shortest text that reads back to it), and derives the play-level values.
// Returns only when every check has passed.
void CheckPlayInput(PlayInput& play);

// A count of accumulations from the text of its line, as ReadPlayInput
// converts it: a text that is no whole number within 16 bits ends through
// FatalError with the line's message.
std::int16_t CountOfText(const std::string& text);

// Opens the play data file (a DOS name or a host path), reads it with
// ReadPlayInput and closes it.
void ReadPlayFile(const std::string& fileName, PlayInput& play);
