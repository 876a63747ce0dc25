/*
 * Runs the keyboard input of the play record's text fields. The number inputs repeat until
 * Accepted finds no refusal or ESC is pressed. EditScreenFields drives a whole table of fields: it
 * fetches a text, calls the field's input, stores the result, and lets the key and the field's
 * check decide on the next field or screen.
 */
#include "play/entry/play_fields.h"

#include "common/fields/fields.h"
#include "common/numeric/conversion.h"
#include "common/platform/console/console.h"
#include "common/screen/screen_helpers.h"
#include "play/entry/play_limits.h"
#include "play/record/play_rules.h"

namespace {

// Edits a copy of the text and keeps what was typed, cut to a field of 10.
void EditNumberText(int x, int y, int width, std::string& text, int& key) {
  std::string copy = text;
  EditPlayText(x, y, width, copy, key);
  // The pass through FractileText makes the cut, so the number rules judge the shortened text and
  // not all that was typed.
  text = FractileText(copy).str();
}

}  // namespace

void EditPlayText(int x, int y, int width, std::string& text, int& key) {
  EditField(x, y, width, text, key, PlayLimits.fieldText);
}

void EditRealField(int x, int y, int width, std::string& text, int& key) {
  for (;;) {
    // A refused text stays in the variable and is offered again for correction.
    EditNumberText(x, y, width, text, key);
    if (key == KeyEsc) return;
    TrimBlanks(text);
    if (Accepted(RealNumberRefusal(text))) return;
  }
}

void EditIntField(int x, int y, int width, bool zeroAllowed, std::string& text, int& key) {
  for (;;) {
    EditNumberText(x, y, width, text, key);
    if (key == KeyEsc) return;
    TrimBlanks(text);
    if (Accepted(WholeNumberRefusal(text, zeroAllowed))) return;
  }
}

bool Accepted(std::string_view refusal) {
  if (refusal.empty()) return true;
  ShowFieldError(refusal);
  return false;
}

bool CheckProbability(std::string_view text) { return Accepted(ProbabilityRefusal(text)); }

void DrawScreenFields(const PlayRecord& record, std::span<const ScreenField> fields) {
  BarStyle(10);
  for (const ScreenField& field : fields) {
    GotoXY(field.x - 1, field.y);
    WriteText(std::string(field.width + 1, ' '));
    GotoXY(field.x, field.y);
    WriteText(field.text.get(record));
  }
}

void EditScreenFields(PlayRecord& record, std::span<const ScreenField> fields, int previousScreen, int nextScreen,
                      int& screen) {
  const int thisScreen = screen;
  const ScreenField* field = &fields[0];
  while (screen == thisScreen) {
    std::string text = field->text.get(record);
    int key = KeyEsc;
    field->input(field->x, field->y, field->width, text, key);
    // Stored before the key is examined, so what was typed before ESC stays in the record, though
    // unchecked.
    field->text.set(record, text);
    if (key == KeyEsc) {
      screen = 0;
    } else if (field->check && !field->check(field->text.get(record))) {
      // Neither field nor screen has changed here, so a value that fails its check also holds back
      // PgUp and PgDn; ESC still leaves.
      continue;  // the same field again
    } else if (key == KeyNext || key == KeyReturn || key == KeyDown) {
      // The table numbers fields from 1: a next of 7 selects fields[6].
      field = &fields[field->next - 1];
    } else if (key == KeyUp) {
      field = &fields[field->up - 1];
    } else if (key == KeyPgUp) {
      if (previousScreen == 0)
        ShowFieldError("No previous screen");
      else
        screen = previousScreen;
    } else if (key == KeyPgDn) {
      screen = nextScreen;
    }
  }
}
