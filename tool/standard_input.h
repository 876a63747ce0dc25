#pragma once
// An input named "-": standard input, copied once and whole into a temporary
// file that the readers open as they open any input (and again: a file's
// kind is told by its first line before it is read), removed when the
// command ends or a signal ends the program. Messages name it "-" as given;
// pages, checks and tables name it "standard input".
#include <optional>
#include <string>
#include <vector>

#include "tool/command_support.h"

// The DOS name of an input as given on the command line: the copy of
// standard input for "-" (made at the first call), any other name completed
// as the programs complete it. A copy that cannot be made ends through the
// run-time error report.
std::string InputDosName(Streams& s, const std::string& given);

// How an input's DOS name is shown in an output: "standard input" for the
// copy, the name itself otherwise.
std::string ShownInputName(const std::string& dosName);
// The host path an input was found at, empty for standard input.
std::string InputOnDisk(const std::string& dosName);

// The usage error of a command's inputs as given, if any: "-" given more than
// once, or given to a command that takes no input from standard input
// (takesStandardInput false, why naming the reason).
std::optional<std::string> StandardInputRefusal(const std::vector<std::string>& inputs, bool takesStandardInput,
                                                const std::string& why = "");

// Removes the copy, if one was made; the command line's end calls it.
void RemoveStandardInputCopy();
