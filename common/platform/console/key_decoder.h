#pragma once
// Turns the bytes a terminal sends into the PC key stream: an ordinary key is
// one code, an extended key a 0 followed by its scan code. The decoder keeps
// only the bytes of an escape sequence that has not been completed yet.
#include <string>
#include <string_view>
#include <vector>

// An ESC with no further byte within this time is the ESC key.
constexpr int LoneEscMilliseconds = 30;

// The scan code of an escape sequence that stands for no PC key (a modified
// key, an unknown function key): the key reader refuses it, so it beeps.
constexpr int ScanUnknown = 255;

// Decodes the bytes that arrived after gapMilliseconds of quiet since the
// previous bytes, appending the codes of every completed key to keys.
// pending holds the bytes of an unfinished escape sequence between calls; when
// the quiet time reaches LoneEscMilliseconds they are taken as they stand (a
// lone ESC is the ESC key). Call it with no bytes when a wait for more bytes
// has timed out.
void DecodeKeyBytes(std::string& pending, std::string_view arrived, int gapMilliseconds, std::vector<int>& keys);
