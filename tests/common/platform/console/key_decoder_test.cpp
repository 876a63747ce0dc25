// The key decoder, from a table of terminal byte streams to PC key streams.
// Expected codes follow the PC key table: ordinary keys as one code, extended
// keys as 0 and the scan code (Up 72, Down 80, Left 75, Right 77, PgUp 73,
// PgDn 81, Home 71, End 79, Ins 82, Del 83, Shift-TAB 15, F1-F10 59-68,
// F11 133, F12 134); 255 is the scan code of a sequence that is no PC key.
#include "common/platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

// One call of the decoder. Empty bytes stand for time that passes with nothing arriving, which is
// how a case lets a quiet time run out.
struct Chunk {
  int gap;  // milliseconds of quiet before the bytes
  std::string bytes;
};

// The last two members have defaults, so a row that stops after its keys also claims that no bytes
// are left waiting and runs with the default delay.
struct DecoderCase {
  const char* name;
  std::vector<Chunk> chunks;
  std::vector<int> keys;
  std::string pending = {};  // bytes still waiting at the end
  int escDelay = DefaultEscDelayMilliseconds;
};

// Keys are listed flat, so an extended key takes two entries: "\x1b[15~" gives 0, 63. A hex escape
// takes in every hex digit behind it, so a row with ESC before a digit or a letter from a to f
// needs its literal split in two. A zero byte needs the counted string constructor, because a
// plain literal would end at it.
const std::vector<DecoderCase> Cases = {
    {"letters stay two keys", {{0, "ab"}}, {'a', 'b'}},
    {"pasted text is never merged", {{0, "con\r"}}, {'c', 'o', 'n', 13}},
    {"carriage return", {{0, "\r"}}, {13}},
    {"line feed", {{0, "\n"}}, {13}},
    {"CR LF are two returns", {{0, "\r\n"}}, {13, 13}},
    {"delete byte is BackSpace", {{0, "\x7f"}}, {8}},
    {"Ctrl-H is BackSpace", {{0, "\x08"}}, {8}},
    {"TAB", {{0, "\t"}}, {9}},
    {"editing control keys", {{0, "\x04\x05\x11\x13\x18\x1a"}}, {4, 5, 17, 19, 24, 26}},
    {"other control keys as they are", {{0, "\x01\x1c"}}, {1, 28}},
    {"Ctrl-@ is an extended key", {{0, std::string(1, '\0')}}, {0, 3}},
    {"bytes above 126", {{0, "\xe9"}}, {233}},
    {"UTF-8 letter", {{0, "\xc3\xa9"}}, {195, 169}},
    {"Up", {{0, "\x1b[A"}}, {0, 72}},
    {"Down", {{0, "\x1b[B"}}, {0, 80}},
    {"Right", {{0, "\x1b[C"}}, {0, 77}},
    {"Left", {{0, "\x1b[D"}}, {0, 75}},
    {"Up SS3", {{0, "\x1bOA"}}, {0, 72}},
    {"Down SS3", {{0, "\x1bOB"}}, {0, 80}},
    {"Right SS3", {{0, "\x1bOC"}}, {0, 77}},
    {"Left SS3", {{0, "\x1bOD"}}, {0, 75}},
    {"Home CSI H", {{0, "\x1b[H"}}, {0, 71}},
    {"Home SS3 H", {{0, "\x1bOH"}}, {0, 71}},
    {"Home 1~", {{0, "\x1b[1~"}}, {0, 71}},
    {"Home 7~", {{0, "\x1b[7~"}}, {0, 71}},
    {"End CSI F", {{0, "\x1b[F"}}, {0, 79}},
    {"End SS3 F", {{0, "\x1bOF"}}, {0, 79}},
    {"End 4~", {{0, "\x1b[4~"}}, {0, 79}},
    {"End 8~", {{0, "\x1b[8~"}}, {0, 79}},
    {"Ins", {{0, "\x1b[2~"}}, {0, 82}},
    {"Del", {{0, "\x1b[3~"}}, {0, 83}},
    {"PgUp", {{0, "\x1b[5~"}}, {0, 73}},
    {"PgDn", {{0, "\x1b[6~"}}, {0, 81}},
    {"Shift-TAB", {{0, "\x1b[Z"}}, {0, 15}},
    {"F1-F4 SS3", {{0, "\x1bOP\x1bOQ\x1bOR\x1bOS"}}, {0, 59, 0, 60, 0, 61, 0, 62}},
    {"F1-F4 CSI", {{0, "\x1b[P\x1b[Q\x1b[R\x1b[S"}}, {0, 59, 0, 60, 0, 61, 0, 62}},
    {"F1-F5 tilde", {{0, "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}}, {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
    {"F6-F10", {{0, "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}}, {0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
    {"F11 F12", {{0, "\x1b[23~\x1b[24~"}}, {0, 133, 0, 134}},
    {"F1-F5 Linux console", {{0, "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}}, {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},
    {"Ctrl-Up is no PC key", {{0, "\x1b[1;5A"}}, {0, 255}},
    {"Shift-Del is no PC key", {{0, "\x1b[3;2~"}}, {0, 255}},
    {"unknown tilde key", {{0, "\x1b[99~"}}, {0, 255}},
    {"unknown SS3 key", {{0, "\x1bOM"}}, {0, 255}},
    {"Alt-x", {{0, "\x1bx"}}, {0, 255}},
    {"sequence then text in one read", {{0, "\x1b[Ax"}}, {0, 72, 'x'}},
    {"text then sequence in one read", {{0, "x\x1b[B"}}, {'x', 0, 80}},
    {"a control byte cuts a sequence off", {{0, "\x1b[1\r"}}, {0, 255, 13}},
    {"two ESCs then a sequence", {{0, "\x1b\x1b[A"}}, {27, 0, 72}},
    {"lone ESC waits for more", {{0, "\x1b"}}, {}, "\x1b"},
    {"lone ESC after 100 ms of quiet", {{0, "\x1b"}, {100, ""}}, {27}},
    {"lone ESC still waits after 99 ms", {{0, "\x1b"}, {99, ""}}, {}, "\x1b"},
    {"ESC then a key after the quiet time", {{0, "\x1b"}, {100, "x"}}, {27, 'x'}},
    {"ESC and the rest of a sequence soon after", {{0, "\x1b"}, {10, "[A"}}, {0, 72}},
    {"ESC and the rest of a sequence 50 ms later", {{0, "\x1b"}, {50, "[A"}}, {0, 72}},
    {"sequence split across reads", {{0, "\x1b["}, {5, "1"}, {5, "5~"}}, {0, 63}},
    {"unfinished sequence waits", {{0, "\x1b[2"}}, {}, "\x1b[2"},
    {"unfinished sequence after the quiet time", {{0, "\x1b[1"}, {100, ""}}, {0, 255}},
    {"unfinished SS3 after the quiet time", {{0, "\x1bO"}, {100, ""}}, {0, 255}},
    {"unfinished Linux console key after the quiet time", {{0, "\x1b[["}, {100, ""}}, {0, 255}},
    // The rest of a sequence that comes after the quiet time is dropped: it
    // never becomes menu letters.
    {"late rest of Up after the wait for it ended", {{0, "\x1b"}, {100, ""}, {150, "[A"}}, {27}},
    {"late rest of Up", {{0, "\x1b"}, {150, "[A"}}, {27}},
    {"late rest of F2", {{0, "\x1b"}, {150, "OQ"}}, {27}},
    {"late rest of PgDn", {{0, "\x1b"}, {150, "[6~"}}, {27}},
    {"late rest of Ctrl-Up", {{0, "\x1b"}, {150, "[1;5A"}}, {27}},
    {"late rest of a Linux console key", {{0, "\x1b"}, {150, "[[A"}}, {27}},
    {"late rest after ESC [", {{0, "\x1b["}, {150, "A"}}, {0, 255}},
    {"late rest after ESC [ 1", {{0, "\x1b[1"}, {100, ""}, {150, "5~"}}, {0, 255}},
    {"late rest after ESC O", {{0, "\x1bO"}, {150, "Q"}}, {0, 255}},
    {"keys behind a late rest", {{0, "\x1b"}, {150, "[Aq"}}, {27, 'q'}},
    {"a letter typed after a lone ESC", {{0, "\x1b"}, {150, "x"}}, {27, 'x'}},
    {"O and Q typed one by one after a lone ESC", {{0, "\x1b"}, {150, "O"}, {20, "Q"}}, {27, 'O', 'Q'}},
    {"only the next bytes can be a late rest", {{0, "\x1b"}, {150, "x"}, {10, "[A"}}, {27, 'x', '[', 'A'}},
    {"a whole sequence after a lone ESC", {{0, "\x1b"}, {150, "\x1b[A"}}, {27, 0, 72}},
    {"a second ESC after a lone ESC", {{0, "\x1b"}, {150, "\x1b"}, {100, ""}}, {27, 27}},
    // ESCDELAY asks for another quiet time.
    {"ESCDELAY 300: the rest 150 ms later still belongs", {{0, "\x1b"}, {150, "[A"}}, {0, 72}, "", 300},
    {"ESCDELAY 300: lone ESC after 300 ms", {{0, "\x1b"}, {299, ""}, {300, ""}}, {27}, "", 300},
    {"ESCDELAY 10: the rest 20 ms later is late", {{0, "\x1b"}, {20, "[A"}}, {27}, "", 10},
    {"ESCDELAY 0: a sequence in one read", {{0, "\x1b[A"}}, {0, 72}, "", 0},
    {"ESCDELAY 0: ESC alone at once", {{0, "\x1b"}, {0, ""}}, {27}, "", 0},
};

class KeyDecoderTable : public testing::TestWithParam<DecoderCase> {};

// One decoder and one key list serve all chunks of a case, so what a chunk leaves waiting meets
// the next one. In "late rest of Up" the first call keeps the ESC and gives no key; the second,
// after 150 ms of quiet, gives 27 and drops "[A".
TEST_P(KeyDecoderTable, GivesThePcKeyStream) {
  const DecoderCase& c = GetParam();
  KeyDecoder decoder;
  decoder.escDelay = c.escDelay;
  std::vector<int> keys;
  for (const Chunk& chunk : c.chunks) DecodeKeyBytes(decoder, chunk.bytes, chunk.gap, keys);
  EXPECT_EQ(keys, c.keys);
  // The keys alone cannot tell a waiting byte from a dropped one: an ESC after 99 ms gives no key
  // in either case, and only the pending text shows that it is still held.
  EXPECT_EQ(decoder.pending, c.pending);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "Ctrl-H is
// BackSpace" becomes "Ctrl_H_is_BackSpace". The results must differ from each other, so two case
// names may not differ in punctuation or spaces alone.
std::string CaseName(const testing::TestParamInfo<DecoderCase>& info) {
  std::string name;
  // The cast is needed because isalnum is undefined for a negative char other than EOF.
  for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// The row "Up" runs as Sequences/KeyDecoderTable.GivesThePcKeyStream/Up, which is the name to use
// in a test filter.
INSTANTIATE_TEST_SUITE_P(Sequences, KeyDecoderTable, testing::ValuesIn(Cases), CaseName);

TEST(EscDelayFromText, AWholeNumberOfMillisecondsUpToTenSeconds) {
  // A null pointer is what getenv returns for an unset variable, and it gives the default delay.
  EXPECT_EQ(EscDelayFromText(nullptr), 100);
  // Both ends of the range count as valid: 0 and 10000 are taken, 10001 is not. Text that is only
  // partly a number falls back to 100 as a whole, so "50ms" does not give 50. The last value is
  // too large for a 32-bit int and must not wrap into the range.
  const std::pair<const char*, int> cases[] = {
      {"", 100},   {"0", 0},     {"25", 25},   {"250", 250},  {"10000", 10000}, {"10001", 100},
      {"-5", 100}, {"+50", 100}, {" 50", 100}, {"50ms", 100}, {"abc", 100},     {"99999999999", 100},
  };
  for (const auto& [text, delay] : cases) EXPECT_EQ(EscDelayFromText(text), delay) << '"' << text << '"';
}

// The decoder appends to the caller's list and does not clear it. The 'a' comes out at once
// although ESC [ behind it is still open, and the "D" of the next read then adds 0, 75 after it.
TEST(KeyDecoder, KeysOfEarlierReadsAreKeptWhileASequenceWaits) {
  KeyDecoder decoder;
  std::vector<int> keys;
  DecodeKeyBytes(decoder, "a\x1b[", 0, keys);
  EXPECT_EQ(keys, (std::vector<int>{'a'}));
  DecodeKeyBytes(decoder, "D", 2, keys);
  EXPECT_EQ(keys, (std::vector<int>{'a', 0, 75}));
  EXPECT_TRUE(decoder.pending.empty());
}

// The 202 bytes hold no final byte that could end the sequence. The decoder has to give up on it
// as an unknown key, 0 and 255, and keep no more than 32 bytes. How the remaining digits come out
// is left open here.
TEST(KeyDecoder, RunawaySequenceDoesNotGrowWithoutEnd) {
  KeyDecoder decoder;
  std::vector<int> keys;
  DecodeKeyBytes(decoder, "\x1b[" + std::string(200, '1'), 0, keys);
  EXPECT_LE(decoder.pending.size(), 32u);
  // Stops the test if there are fewer than two keys, since the lines below would read past the end
  // of the list.
  ASSERT_GE(keys.size(), 2u);
  EXPECT_EQ(keys[0], 0);
  EXPECT_EQ(keys[1], 255);
}

}  // namespace
