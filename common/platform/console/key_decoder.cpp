#include "common/platform/console/key_decoder.h"

#include <cstddef>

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
    {'[', "", 'A', ScanUp},        {'[', "", 'B', ScanDown},      {'[', "", 'C', ScanRight},
    {'[', "", 'D', ScanLeft},      {'[', "", 'H', ScanHome},      {'[', "", 'F', ScanEnd},
    {'[', "", 'Z', ScanShiftTab},  {'[', "", 'P', ScanF1},        {'[', "", 'Q', ScanF1 + 1},
    {'[', "", 'R', ScanF1 + 2},    {'[', "", 'S', ScanF1 + 3},    {'O', "", 'A', ScanUp},
    {'O', "", 'B', ScanDown},      {'O', "", 'C', ScanRight},     {'O', "", 'D', ScanLeft},
    {'O', "", 'H', ScanHome},      {'O', "", 'F', ScanEnd},       {'O', "", 'P', ScanF1},
    {'O', "", 'Q', ScanF1 + 1},    {'O', "", 'R', ScanF1 + 2},    {'O', "", 'S', ScanF1 + 3},
    {'[', "1", '~', ScanHome},     {'[', "2", '~', ScanIns},      {'[', "3", '~', ScanDel},
    {'[', "4", '~', ScanEnd},      {'[', "5", '~', ScanPgUp},     {'[', "6", '~', ScanPgDn},
    {'[', "7", '~', ScanHome},     {'[', "8", '~', ScanEnd},      {'[', "11", '~', ScanF1},
    {'[', "12", '~', ScanF1 + 1},  {'[', "13", '~', ScanF1 + 2},  {'[', "14", '~', ScanF1 + 3},
    {'[', "15", '~', ScanF1 + 4},  {'[', "17", '~', ScanF1 + 5},  {'[', "18", '~', ScanF1 + 6},
    {'[', "19", '~', ScanF1 + 7},  {'[', "20", '~', ScanF1 + 8},  {'[', "21", '~', ScanF1 + 9},
    {'[', "23", '~', ScanF11},     {'[', "24", '~', ScanF12},     {'\\', "", 'A', ScanF1},
    {'\\', "", 'B', ScanF1 + 1},   {'\\', "", 'C', ScanF1 + 2},   {'\\', "", 'D', ScanF1 + 3},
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

// Decodes the control sequence that starts at bytes[2] (after ESC and its
// introducer). Returns false when it needs more bytes; otherwise sets length.
// A byte that cannot belong to a sequence cuts it off as an unknown key and
// starts the next key.
bool DecodeSequence(std::string_view bytes, char introducer, bool complete, std::size_t& length,
                    std::vector<int>& keys) {
  std::size_t start = 2;
  if (introducer == '[' && bytes.size() > 2 && bytes[2] == '[') {  // the Linux console's "ESC [ [ A"
    introducer = '\\';
    start = 3;
  }
  std::size_t j = start;
  while (j < bytes.size() && j < LongestSequence && IsParameterOrIntermediate(static_cast<unsigned char>(bytes[j])))
    ++j;
  if (j == bytes.size() && j < LongestSequence && !complete) return false;
  if (j < bytes.size() && j < LongestSequence && IsFinal(static_cast<unsigned char>(bytes[j]))) {
    PushExtended(SequenceScan(introducer, bytes.substr(start, j - start), bytes[j]), keys);
    length = j + 1;
    return true;
  }
  PushExtended(ScanUnknown, keys);
  length = j;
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
  if (second == '[' || second == 'O') return DecodeSequence(bytes, second, complete, length, keys);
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

}  // namespace

void DecodeKeyBytes(std::string& pending, std::string_view arrived, int gapMilliseconds, std::vector<int>& keys) {
  if (gapMilliseconds >= LoneEscMilliseconds) DecodeBuffer(pending, true, keys);
  pending.append(arrived);
  DecodeBuffer(pending, false, keys);
}
