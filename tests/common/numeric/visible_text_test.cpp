// How texts of bytes are shown: code page 437 glyphs, the caret and <XX>
// forms, UTF-8 for JSON and for pictures and pages. UTF-8 byte values were
// worked out by hand from the code points (two-byte form 110xxxxx 10xxxxxx,
// three-byte form 1110xxxx 10xxxxxx 10xxxxxx); the code page 437 letters are
// those of the PC's character table (0x81 ü U+00FC, 0x82 é U+00E9, 0x94 ö
// U+00F6, 0x9B ¢ U+00A2, 0xC4 ─ U+2500, 0xE1 ß U+00DF, 0xFF no-break space).
#include "common/numeric/visible_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct GlyphCase {
  unsigned char ch;
  const char* utf8;
};

TEST(Cp437Glyphs, PicturesLineDrawingAndBlocks) {
  const GlyphCase cases[] = {
      {0, " "},              // shows as a blank
      {1, "\xE2\x98\xBA"},   // U+263A white smiling face
      {16, "\xE2\x96\xBA"},  // U+25BA right-pointing pointer
      {17, "\xE2\x97\x84"},  // U+25C4 left-pointing pointer
      {24, "\xE2\x86\x91"},  // U+2191 up arrow
      {25, "\xE2\x86\x93"},  // U+2193 down arrow
      {26, "\xE2\x86\x92"},  // U+2192 right arrow
      {27, "\xE2\x86\x90"},  // U+2190 left arrow
      {32, " "},
      {65, "A"},
      {126, "~"},
      {127, "\xE2\x8C\x82"},  // U+2302 house
      {128, "\xC3\x87"},      // U+00C7 C cedilla
      {196, "\xE2\x94\x80"},  // U+2500 light horizontal
      {205, "\xE2\x95\x90"},  // U+2550 double horizontal
      {217, "\xE2\x94\x98"},  // U+2518 light up and left
      {219, "\xE2\x96\x88"},  // U+2588 full block
      {224, "\xCE\xB1"},      // U+03B1 alpha
      {254, "\xE2\x96\xA0"},  // U+25A0 black square
      {255, "\xC2\xA0"},      // U+00A0 no-break space
  };
  for (const GlyphCase& c : cases) EXPECT_EQ(Cp437Glyph(c.ch), c.utf8) << "character " << int(c.ch);
}

// Each glyph is one well-formed UTF-8 code point, and the characters 1 to 255
// other than the blank all look different.
TEST(Cp437Glyphs, EveryGlyphIsOneDistinctCodePoint) {
  std::set<std::string_view> seen;
  for (int ch = 0; ch < 256; ++ch) {
    const std::string_view g = Cp437Glyph(static_cast<unsigned char>(ch));
    ASSERT_FALSE(g.empty()) << ch;
    const unsigned char lead = static_cast<unsigned char>(g[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    ASSERT_EQ(g.size(), length) << ch;
    for (std::size_t i = 1; i < g.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(g[i]) & 0xC0, 0x80) << ch;
    if (ch != 0) {
      EXPECT_TRUE(seen.insert(g).second) << "character " << ch << " repeats a glyph";
    }
    if (ch >= 128 || (ch >= 1 && ch <= 31) || ch == 127) {
      EXPECT_GT(lead, 0x7F) << ch;
    }
  }
}

struct VisibleCase {
  const char* name;
  std::string text, visible;
};

TEST(VisibleText, ControlCharactersOfANameBecomeVisible) {
  const VisibleCase cases[] = {
      {"plain DOS name", "Runtime error 5 at create C:\\WORK\\PLAY.LIS.",
       "Runtime error 5 at create C:\\WORK\\PLAY.LIS."},
      {"clear screen", "C:\\A\x1b[2JB", "C:\\A^[[2JB"},
      {"retitle", "C:\\\x1b]0;HACKED\x07X", "C:\\^[]0;HACKED^GX"},
      {"NUL, BackSpace, CR, LF, the last C0 control", std::string("a\0b\bc\rd\ne\x1f", 10), "a^@b^Hc^Md^Je^_"},
      {"DEL", "x\x7fy", "x^?y"},
      {"printable UTF-8", "C:\\B\xc5\x81OTO\\\xe2\x82\xac\xf0\x9f\x98\x80",
       "C:\\B\xc5\x81OTO\\\xe2\x82\xac\xf0\x9f\x98\x80"},
      {"no-break space, the first printable above ASCII", "\xc2\xa0", "\xc2\xa0"},
      {"raw C1 control CSI",
       "a\x9b"
       "2Jb",
       "a<9B>2Jb"},
      {"C1 control CSI encoded in UTF-8",
       "a\xc2\x9b"
       "2Jb",
       "a<C2><9B>2Jb"},
      {"code page 437 byte, no UTF-8", "CAF\x82", "CAF<82>"},
      {"overlong slash", "\xc0\xaf", "<C0><AF>"},
      {"surrogate", "\xed\xa0\x80", "<ED><A0><80>"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "<F4><90><80><80>"},
      {"cut at the end", "A\xe2\x82", "A<E2><82>"},
  };
  for (const VisibleCase& c : cases) EXPECT_EQ(VisibleText(c.text), c.visible) << c.name;
}

struct ShownCase {
  const char* name;
  std::string bytes, utf8, shown;  // Utf8Text, then ShownUtf8Text
};

// The same bytes in JSON (Utf8Text) and in a picture or page (ShownUtf8Text).
TEST(ShownText, BytesThatAreNoUtf8AreCodePage437AndControlsVisibleInPictures) {
  const ShownCase cases[] = {
      {"plain ASCII", "North Slope 1", "North Slope 1", "North Slope 1"},
      {"a PC's umlauts", "K\x94ln M\x81nster", "K\xC3\xB6ln M\xC3\xBCnster", "K\xC3\xB6ln M\xC3\xBCnster"},
      {"a PC's accent, cent and sharp s", "caf\x82 \x9B \xE1", "caf\xC3\xA9 \xC2\xA2 \xC3\x9F",
       "caf\xC3\xA9 \xC2\xA2 \xC3\x9F"},
      {"a PC's line drawing and 0xFF", "\xC4\xFF", "\xE2\x94\x80\xC2\xA0", "\xE2\x94\x80\xC2\xA0"},
      {"UTF-8 stays as it is", "B\xC5\x81OTO \xE2\x82\xAC\xF0\x9F\x98\x80", "B\xC5\x81OTO \xE2\x82\xAC\xF0\x9F\x98\x80",
       "B\xC5\x81OTO \xE2\x82\xAC\xF0\x9F\x98\x80"},
      // JSON escapes control characters itself; a picture shows them in caret form.
      {"C0 controls, tab and line end",
       "a\x01"
       "b\tc\nd\x1b[2J",
       "a\x01"
       "b\tc\nd\x1b[2J",
       "a^Ab^Ic^Jd^[[2J"},
      {"NUL and DEL", std::string("x\0y\x7f", 4), std::string("x\0y\x7f", 4), "x^@y^?"},
      // 0x9B alone is no UTF-8: the PC's cent sign, never a control.
      {"raw 0x9B",
       "a\x9b"
       "2Jb",
       "a\xC2\xA2"
       "2Jb",
       "a\xC2\xA2"
       "2Jb"},
      {"C1 control CSI encoded in UTF-8",
       "a\xC2\x9B"
       "2Jb",
       "a\xC2\x9B"
       "2Jb",
       "a<C2><9B>2Jb"},
      {"U+FFFE and U+FFFF, no XML character", "\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBE\xEF\xBF\xBF",
       "<EF><BF><BE><EF><BF><BF>"},
      {"U+FFFD stays", "\xEF\xBF\xBD", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
      // 0xC0 is the PC's └ U+2514, 0xAF its » U+00BB.
      {"overlong slash", "\xC0\xAF", "\xE2\x94\x94\xC2\xBB", "\xE2\x94\x94\xC2\xBB"},
      // 0xED ф U+03C6, 0xA0 á U+00E1, 0x80 Ç U+00C7.
      {"surrogate", "\xED\xA0\x80", "\xCF\x86\xC3\xA1\xC3\x87", "\xCF\x86\xC3\xA1\xC3\x87"},
      // 0xE2 Γ U+0393, 0x82 é: a character cut at the end.
      {"cut at the end", "A\xE2\x82", "A\xCE\x93\xC3\xA9", "A\xCE\x93\xC3\xA9"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(Utf8Text(c.bytes), c.utf8) << c.name;
    EXPECT_EQ(ShownUtf8Text(c.bytes), c.shown) << c.name;
    EXPECT_EQ(ShownUtf8Text(c.shown), c.shown) << c.name << ": shown again";
    EXPECT_EQ(Utf8Text(c.utf8), c.utf8) << c.name << ": converted again";
  }
}

// Every byte and every pair of bytes gives UTF-8 that a strict reader takes.
TEST(ShownText, EveryShortTextBecomesWellFormedUtf8) {
  auto wellFormed = [](const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
      if (length == 0 || i + length > text.size()) return false;
      for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
      i += length;
    }
    return true;
  };
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_TRUE(wellFormed(Utf8Text(bytes))) << a << " " << b;
      const std::string shown = ShownUtf8Text(bytes);
      ASSERT_TRUE(wellFormed(shown)) << a << " " << b;
      for (char c : shown) ASSERT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << a << " " << b;
    }
}

}  // namespace
