#pragma once
// Turns the bytes a terminal sends into the PC key stream: an ordinary key is
// one code, an extended key a 0 followed by its scan code. The decoder keeps
// only the bytes of an escape sequence that has not been completed yet, and
// the last sequence that the delay cut off.
#include <string>
#include <string_view>
#include <vector>

// An ESC with no further byte within this many milliseconds is the ESC key,
// unless the ESCDELAY environment variable gives another number.
constexpr int DefaultEscDelayMilliseconds = 100;
constexpr int LongestEscDelayMilliseconds = 10000;

// The delay that an ESCDELAY text asks for: a whole number of milliseconds
// from 0 to LongestEscDelayMilliseconds. No text, or any other text, gives
// the default.
int EscDelayFromText(const char* text);

// The scan code of an escape sequence that stands for no PC key (a modified
// key, an unknown function key): the key reader refuses it, so it beeps.
constexpr int ScanUnknown = 255;

struct KeyDecoder {
  int escDelay = DefaultEscDelayMilliseconds;
  std::string pending;  // the bytes of an unfinished escape sequence
  // The unfinished sequence that the delay took as it stood (a lone ESC is
  // the ESC key): when the next bytes begin with the rest of it, arrived
  // late, that rest is dropped instead of being read as ordinary keys.
  std::string cutOff;
};

// Decodes the bytes that arrived after gapMilliseconds of quiet since the
// previous bytes, appending the codes of every completed key to keys. When
// the quiet time reaches the decoder's delay, the pending bytes are taken as
// they stand. Call it with no bytes when a wait for more bytes has timed out.
void DecodeKeyBytes(KeyDecoder& decoder, std::string_view arrived, int gapMilliseconds, std::vector<int>& keys);
