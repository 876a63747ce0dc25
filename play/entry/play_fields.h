#pragma once
// Numeric field input and the field table that screens 1 and 2 of the play
// editor are run from.
#include <span>
#include <string>
#include <string_view>

#include "play/record/play_record.h"

// EditField with the play program's length of a field's text.
void EditPlayText(int x, int y, int width, std::string& text, int& key);
// Input of a non-negative real number; the text is cut to 10 characters and
// left trimmed. ESC returns at once, without any check.
void EditRealField(int x, int y, int width, std::string& text, int& key);
// Input of a non-negative whole number (0 refused unless zeroAllowed); the
// text is cut to 10 characters and left trimmed. ESC returns without any check.
void EditIntField(int x, int y, int width, bool zeroAllowed, std::string& text, int& key);
// True for an empty refusal (play_rules.h); otherwise the refusal's message
// on the message line, and false.
bool Accepted(std::string_view refusal);
// A value from 0 to 1; otherwise "Illegal probability" on the message line.
bool CheckProbability(std::string_view text);

// Reads and writes one text field of the play record.
struct FieldAccess {
  std::string (*get)(const PlayRecord&);
  void (*set)(PlayRecord&, const std::string&);
};
template <auto Member>
constexpr FieldAccess FieldOf() {
  return {[](const PlayRecord& record) { return (record.*Member).str(); },
          [](PlayRecord& record, const std::string& text) { record.*Member = text; }};
}

using FieldInput = void (*)(int x, int y, int width, std::string& text, int& key);
using FieldCheck = bool (*)(std::string_view text);

// One field of an edit screen: its position and width in the edit window, the
// record field, the input routine, the further check (none when null), and
// the fields (numbered from 1) that KeyUp and KeyNext, KeyReturn, KeyDown go to.
struct ScreenField {
  int x, y, width;
  FieldAccess text;
  FieldInput input;
  FieldCheck check;
  int up, next;
};

// Each field's bar (one column wider, from the column before it) and its text.
void DrawScreenFields(const PlayRecord& record, std::span<const ScreenField> fields);
// Edits the fields from the first one until screen changes: ESC leaves with 0,
// PgUp with previousScreen (none when 0: "No previous screen"), PgDn with nextScreen.
void EditScreenFields(PlayRecord& record, std::span<const ScreenField> fields, int previousScreen, int nextScreen,
                      int& screen);
