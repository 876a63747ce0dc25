#pragma once
// Texts that come from files and names are bytes. Most are ASCII or UTF-8,
// but a file made on a PC carries code page 437 letters (0x94 for "ö"), and a
// name or a field can hold control characters, typed or planted. These are
// the ways every program shows such a text, one for each kind of place.
#include <string>
#include <string_view>

// The UTF-8 character of a code page 437 code, the character a PC shows for
// it on screen: pictures for 1-31, ASCII, the house for 127, then the
// accented letters, line drawing and mathematical signs; 0 shows as a blank.
std::string_view Cp437Glyph(unsigned char code);

// The text as UTF-8, for JSON: its well-formed UTF-8 characters as they are,
// and every other byte read as the code page 437 character it is on the PC
// the programs' files come from (0x94 is "ö"). Valid UTF-8 passes unchanged.
std::string Utf8Text(std::string_view bytes);

// The text as a line for the terminal outside the screen (standard error), with
// its control characters in a visible form, so that a name holding escape
// sequences cannot move the cursor, retitle or clear the terminal: C0
// controls and DEL in caret form (ESC as ^[, DEL as ^?), and every byte that
// is no part of a printable UTF-8 character (a C1 control, raw or encoded, or
// a malformed byte) as <XX> in hexadecimal. Printable UTF-8 passes unchanged.
std::string VisibleText(std::string_view text);

// The text as UTF-8 that a picture or a page can show, for SVG and HTML: the
// bytes that are no UTF-8 read by code page 437 as Utf8Text reads them, C0
// controls and DEL in caret form as VisibleText shows them, and the C1
// controls and the two characters U+FFFE and U+FFFF, which no XML document
// may hold, as <XX> of their bytes. Printable UTF-8 passes unchanged, and the
// text once shown is shown as it is.
std::string ShownUtf8Text(std::string_view bytes);
