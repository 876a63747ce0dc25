#pragma once
// How plot and report write their picture: each input in turn read or drawn
// into it by part, every failure reported against its input; the picture is
// then written whole to the output, or not at all when an input failed or
// the output is one of the files read.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tool/command_support.h"

// What part is given: the input's DOS name, the picture, and where it names
// the files it read besides the input (the components of a control file).
using PicturePart =
    std::function<void(const std::string& dosName, std::ostream& picture, std::vector<std::string>& componentsRead)>;

// The exit code: that of the inputs' failures, else of refusing or writing
// the output. An input "-" is standard input, an output "-" standard output.
// An output that is the same file as an input or one of its components
// (device and inode, through links) is refused before it is written, and an
// existing output stays as it was unless the new one is written whole.
int WritePicture(Streams& s, const std::vector<std::string>& files, const std::string& output,
                 const std::function<void(std::ostream&)>& head, const PicturePart& part,
                 const std::function<void(std::ostream&)>& tail);
