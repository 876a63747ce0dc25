#include "common/platform/console/key_decoder.h"

#include <charconv>
#include <cstddef>
#include <cstring>

#include "common/platform/console/keys.h"

namespace {

constexpr unsigned char Esc = 27;
constexpr std::size_t LongestSequence = 32;  // a longer sequence is cut off as an unknown key
constexpr int ScanCtrlAt = 3;                // Ctrl-@ (byte 0) is an extended key on the PC

// The escape sequences that stand for PC keys: introducer ('[' for CSI, 'O'
// for SS3, '\\' for the Linux console's "ESC [ [" function keys), parameter
// bytes and final byte.
struct SequenceKey {
  char introducer;
  std::string_view params;
  char final;
  int scan;
};

constexpr SequenceKey SequenceKeys[] = {
    {'[', "", 'A', ScanUp},       {'[', "", 'B', ScanDown},     {'[', "", 'C', ScanRight},
    {'[', "", 'D', ScanLeft},     {'[', "", 'H', ScanHome},     {'[', "", 'F', ScanEnd},
    {'[', "", 'Z', ScanShiftTab}, {'[', "", 'P', ScanF1},       {'[', "", 'Q', ScanF1 + 1},
    {'[', "", 'R', ScanF1 + 2},   {'[', "", 'S', ScanF1 + 3},   {'O', "", 'A', ScanUp},
    {'O', "", 'B', ScanDown},     {'O', "", 'C', ScanRight},    {'O', "", 'D', ScanLeft},
    {'O', "", 'H', ScanHome},     {'O', "", 'F', ScanEnd},      {'O', "", 'P', ScanF1},
    {'O', "", 'Q', ScanF1 + 1},   {'O', "", 'R', ScanF1 + 2},   {'O', "", 'S', ScanF1 + 3},
    {'[', "1", '~', ScanHome},    {'[', "2", '~', ScanIns},     {'[', "3", '~', ScanDel},
    {'[', "4", '~', ScanEnd},     {'[', "5", '~', ScanPgUp},    {'[', "6", '~', ScanPgDn},
    {'[', "7", '~', ScanHome},    {'[', "8", '~', ScanEnd},     {'[', "11", '~', ScanF1},
    {'[', "12", '~', ScanF1 + 1}, {'[', "13", '~', ScanF1 + 2}, {'[', "14", '~', ScanF1 + 3},
    {'[', "15", '~', ScanF1 + 4}, {'[', "17", '~', ScanF1 + 5}, {'[', "18", '~', ScanF1 + 6},
    {'[', "19", '~', ScanF1 + 7}, {'[', "20", '~', ScanF1 + 8}, {'[', "21", '~', ScanF1 + 9},
    {'[', "23", '~', ScanF11},    {'[', "24", '~', ScanF12},    {'\\', "", 'A', ScanF1},
    {'\\', "", 'B', ScanF1 + 1},  {'\\', "", 'C', ScanF1 + 2},  {'\\', "", 'D', ScanF1 + 3},
    {'\\', "", 'E', ScanF1 + 4},
};

int SequenceScan(char introducer, std::string_view params, char final) {
  for (const SequenceKey& key : SequenceKeys)
    if (key.introducer == introducer && key.params == params && key.final == final) return key.scan;
  return ScanUnknown;
}

void PushExtended(int scan, std::vector<int>& keys) {
  keys.push_back(0);
  keys.push_back(scan);
}

void PushOrdinary(unsigned char byte, std::vector<int>& keys) {
  switch (byte) {
    case 0: PushExtended(ScanCtrlAt, keys); return;
    case '\n':
    case '\r': keys.push_back(13); return;
    case 127:
    case 8: keys.push_back(8); return;
    default: keys.push_back(byte); return;  // control keys and bytes above 126 as they are
  }
}

bool IsParameterOrIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x3F; }
bool IsFinal(unsigned char b) { return b >= 0x40 && b <= 0x7E; }

// How a control sequence (ESC, its introducer '[' or 'O', parameter and
// intermediate bytes, a final byte) lies at the start of some bytes.
enum class SequenceEnd {
  Final,       // complete: its final byte is there
  Unfinished,  // every byte so far can belong to it; more may follow
  Cut,         // a byte that cannot belong to it (or its length) cuts it off
};
struct SequenceShape {
  char introducer;          // '[', 'O', or '\\' for the Linux console's "ESC [ [ A"
  std::size_t paramsStart;  // where its parameter bytes start
  std::size_t length;       // its bytes, up to and with the final byte when there is one
  SequenceEnd end;
};

SequenceShape ShapeOfSequence(std::string_view bytes) {
  SequenceShape shape{bytes[1], 2, 0, SequenceEnd::Cut};
  if (shape.introducer == '[' && bytes.size() > 2 && bytes[2] == '[') shape = {'\\', 3, 0, SequenceEnd::Cut};
  std::size_t j = shape.paramsStart;
  while (j < bytes.size() && j < LongestSequence && IsParameterOrIntermediate(static_cast<unsigned char>(bytes[j])))
    ++j;
  shape.length = j;
  if (j == bytes.size() && j < LongestSequence) {
    shape.end = SequenceEnd::Unfinished;
  } else if (j < bytes.size() && j < LongestSequence && IsFinal(static_cast<unsigned char>(bytes[j]))) {
    shape.end = SequenceEnd::Final;
    shape.length = j + 1;
  }
  return shape;
}

// Decodes the control sequence at the start of bytes. Returns false when it
// needs more bytes; otherwise sets length. A sequence that is cut off (or
// stays unfinished when nothing more will come) is an unknown key.
bool DecodeSequence(std::string_view bytes, bool complete, std::size_t& length, std::vector<int>& keys) {
  const SequenceShape shape = ShapeOfSequence(bytes);
  if (shape.end == SequenceEnd::Unfinished && !complete) return false;
  int scan = ScanUnknown;
  if (shape.end == SequenceEnd::Final) {
    const std::size_t last = shape.length - 1;
    scan = SequenceScan(shape.introducer, bytes.substr(shape.paramsStart, last - shape.paramsStart), bytes[last]);
  }
  PushExtended(scan, keys);
  length = shape.length;
  return true;
}

// Decodes the key at the start of bytes. Returns false when its bytes are not
// all there yet; otherwise appends its codes and sets its length in bytes.
bool DecodeOneKey(std::string_view bytes, bool complete, std::size_t& length, std::vector<int>& keys) {
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first != Esc) {
    PushOrdinary(first, keys);
    length = 1;
    return true;
  }
  if (bytes.size() == 1) {
    if (!complete) return false;
    keys.push_back(Esc);
    length = 1;
    return true;
  }
  const char second = bytes[1];
  if (second == static_cast<char>(Esc)) {  // the first ESC stands alone; the second starts a new key
    keys.push_back(Esc);
    length = 1;
    return true;
  }
  if (second == '[' || second == 'O') return DecodeSequence(bytes, complete, length, keys);
  PushExtended(ScanUnknown, keys);  // ESC and one more byte: an Alt key
  length = 2;
  return true;
}

// Decodes every whole key of buffer and keeps the unfinished rest there; with
// complete set, nothing further will join the buffer and all of it is decoded.
void DecodeBuffer(std::string& buffer, bool complete, std::vector<int>& keys) {
  std::size_t pos = 0;
  while (pos < buffer.size()) {
    std::size_t length = 0;
    if (!DecodeOneKey(std::string_view(buffer).substr(pos), complete, length, keys)) break;
    pos += length;
  }
  buffer.erase(0, pos);
}

// The number of bytes at the start of arrived that complete the sequence
// that was cut off; 0 when they do not complete it.
std::size_t LateRestLength(std::string_view cutOff, std::string_view arrived) {
  const std::string joined = std::string(cutOff).append(arrived);
  if (joined.size() < 2 || (joined[1] != '[' && joined[1] != 'O')) return 0;
  const SequenceShape shape = ShapeOfSequence(joined);
  return shape.end == SequenceEnd::Final ? shape.length - cutOff.size() : 0;
}

}  // namespace

int EscDelayFromText(const char* text) {
  if (text == nullptr) return DefaultEscDelayMilliseconds;
  const char* end = text + std::strlen(text);
  int value = 0;
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error != std::errc() || stop != end || value < 0 || value > LongestEscDelayMilliseconds)
    return DefaultEscDelayMilliseconds;
  return value;
}

void DecodeKeyBytes(KeyDecoder& decoder, std::string_view arrived, int gapMilliseconds, std::vector<int>& keys) {
  if (gapMilliseconds >= decoder.escDelay && !decoder.pending.empty()) {
    decoder.cutOff = decoder.pending;
    DecodeBuffer(decoder.pending, true, keys);
  }
  // The rest of a cut-off sequence arrives in one piece at the start of the
  // next bytes; a key typed by hand arrives alone.
  if (!arrived.empty()) {
    if (!decoder.cutOff.empty()) arrived.remove_prefix(LateRestLength(decoder.cutOff, arrived));
    decoder.cutOff.clear();
  }
  decoder.pending.append(arrived);
  DecodeBuffer(decoder.pending, false, keys);
}
