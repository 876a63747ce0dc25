#pragma once
// How plot and report write their picture: each input in turn read or drawn
// into it by part, every failure reported against its input; the picture is
// then written whole to the output, or not at all when an input failed.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tool/command_support.h"

// The exit code: that of the inputs' failures, else of writing the output.
int WritePicture(Streams& s, const std::vector<std::string>& files, const std::string& output,
                 const std::function<void(std::ostream&)>& head,
                 const std::function<void(const std::string&, std::ostream&)>& part,
                 const std::function<void(std::ostream&)>& tail);

// The output written whole under the name as given; its failure reported and
// added to the code.
void WriteWholeOutput(Streams& s, const std::string& output, const std::string& bytes, ExitCode& code);
