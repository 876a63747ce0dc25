#include "common/fields/fields.h"

#include <gtest/gtest.h>

#include <string>

#include "aggregation/entry/aggregation_limits.h"
#include "common/fields/program_handler.h"
#include "common/platform/console/console.h"
#include "common/platform/console/key_decoder.h"
#include "common/platform/console/keys.h"
#include "play/entry/play_limits.h"
#include "support/test_console.h"
#include "support/test_support.h"

namespace {

std::string Ext(int scan) { return TestConsole::Ext(scan); }

// ---- ReadKeyCode ----

TEST(ReadKeyCodeTest, FoldsTheEditingKeys) {
  struct Case {
    std::string keys;
    int code;
  };
  const Case cases[] = {
      {"\t", KeyNext},
      {Ext(ScanRight), KeyNext},
      {"\x04", KeyNext},  //
      {Ext(ScanUp), KeyUp},
      {"\x05", KeyUp},
      {"\b", KeyBackSpace},  //
      {"\r", KeyReturn},
      {Ext(ScanPgUp), KeyPgUp},
      {"\x11", KeyPgUp},  //
      {Ext(ScanLeft), KeyLeft},
      {Ext(ScanShiftTab), KeyLeft},
      {"\x13", KeyLeft},  //
      {Ext(ScanDown), KeyDown},
      {"\x18", KeyDown},
      {Ext(ScanPgDn), KeyPgDn},  //
      {"\x1A", KeyPgDn},
      {"\x1B", KeyEsc},
      {" ", 32},  //
      {"a", 'a'},
      {"Z", 'Z'},
      {"~", 126},
  };
  for (const Case& c : cases) {
    TestConsole console;
    console.Type(c.keys);
    EXPECT_EQ(ReadKeyCode(), c.code) << "key codes " << static_cast<int>(c.keys.back());
    EXPECT_EQ(console.beeps, 0);
    EXPECT_EQ(console.KeysLeft(), 0u);
  }
}

TEST(ReadKeyCodeTest, RefusedKeysBeepAndAreIgnored) {
  // ScanUnknown is the scan code the key decoder gives an escape sequence that
  // is no PC key; bytes above 126 come from the decoder as they are.
  const std::string refused[] = {Ext(ScanF1),  Ext(ScanHome),    Ext(ScanDel), Ext(ScanEnd), Ext(ScanIns),
                                 Ext(ScanF12), Ext(ScanUnknown), "\x01",       "\x7F",       "\x80",
                                 "\xE9",       "\xFF",           "\x0A"};
  for (const std::string& key : refused) {
    TestConsole console;
    console.Type(key + "x");
    EXPECT_EQ(ReadKeyCode(), 'x');
    EXPECT_EQ(console.beeps, 1) << "key codes " << static_cast<int>(key.back());
  }
}

TEST(ReadKeyCodeTest, TwoOrdinaryKeysStayTwo) {
  // 'H' is the scan code of Up and 'Q' that of PgDn: neither may turn the key before it into an arrow.
  TestConsole console;
  console.Type("AH\tQ");
  EXPECT_EQ(ReadKeyCode(), 'A');
  EXPECT_EQ(ReadKeyCode(), 'H');
  EXPECT_EQ(ReadKeyCode(), KeyNext);
  EXPECT_EQ(ReadKeyCode(), 'Q');
  EXPECT_EQ(console.beeps, 0);
}

TEST(ReadKeyCodeTest, WaitsForAKeyOfTheTable) {
  TestConsole console;
  console.Type(Ext(ScanF1));
  EXPECT_TRUE(RunsOutOfKeys([] { ReadKeyCode(); }));
  EXPECT_EQ(console.beeps, 1);
}

TEST(ReadSingleKeyTest, ReadsAnExtendedKeyWhole) {
  TestConsole console;
  console.Type(Ext(ScanPgDn) + "q");
  EXPECT_EQ(ReadSingleKey(), 0);
  EXPECT_EQ(ReadSingleKey(), 'q');
  EXPECT_EQ(UpperKey('q'), 'Q');
  EXPECT_EQ(UpperKey('Q'), 'Q');
  EXPECT_EQ(UpperKey('5'), '5');
}

// ---- EditField, in the edit window (screen rows 3 to 23) ----

class EditFieldTest : public ::testing::Test {
 protected:
  void SetUp() override { Window(1, 3, 80, 23); }
  TestConsole console;
  int key = -1;
};

TEST_F(EditFieldTest, AFullFieldEndsByItselfAndTheNextKeyWaits) {
  std::string text = "OLD";
  console.Type("ABCDEFGHI");
  EditField(30, 5, 8, text, key, PlayLimits.fieldText);
  EXPECT_EQ(key, KeyNext);
  EXPECT_EQ(text, "ABCDEFGH");
  EXPECT_EQ(console.KeysLeft(), 1u);  // the ninth key belongs to the next field
  // Window row 5 is screen row 7; the field is black on green.
  EXPECT_EQ(console.TextAt(30, 7, 8), "ABCDEFGH");
  for (int col = 30; col < 38; ++col) EXPECT_EQ(console.AttrAt(col, 7), 0x20) << col;
  EXPECT_EQ(console.AttrAt(38, 7), 0x07);
}

TEST_F(EditFieldTest, TypingReplacesAndBackSpaceErases) {
  GotoXY(30, 5);
  WriteText("12");
  std::string text = "12";
  console.Type("5\b7\r");
  EditField(30, 5, 8, text, key, PlayLimits.fieldText);
  EXPECT_EQ(key, KeyReturn);
  EXPECT_EQ(text, "7");
  EXPECT_EQ(console.TextAt(30, 7, 8), "7       ");
  for (int col = 30; col < 38; ++col) EXPECT_EQ(console.AttrAt(col, 7), 0x20) << col;
  EXPECT_EQ(console.CursorCol(), 31);
}

TEST_F(EditFieldTest, BackSpaceStopsAtTheStartOfTheField) {
  std::string text = "12";
  console.Type("5\b\b\b7\r");
  EditField(30, 5, 8, text, key, PlayLimits.fieldText);
  EXPECT_EQ(text, "7");
  EXPECT_EQ(console.TextAt(29, 7, 3), " 7 ");
  EXPECT_EQ(console.AttrAt(29, 7), 0x07);  // nothing written left of the field
}

TEST_F(EditFieldTest, MovingThroughKeepsTheValueAndTheScreen) {
  const std::string moves[] = {"\r",          "\t",           "\x1B",        Ext(ScanUp),  Ext(ScanDown),
                               Ext(ScanLeft), Ext(ScanRight), Ext(ScanPgUp), Ext(ScanPgDn)};
  const int codes[] = {KeyReturn, KeyNext, KeyEsc, KeyUp, KeyDown, KeyLeft, KeyNext, KeyPgUp, KeyPgDn};
  GotoXY(30, 5);
  SetTextAttr(0x0F);
  WriteText("12");
  for (std::size_t i = 0; i < std::size(moves); ++i) {
    std::string text = "12";
    console.Type(moves[i]);
    EditField(30, 5, 8, text, key, PlayLimits.fieldText);
    EXPECT_EQ(key, codes[i]);
    EXPECT_EQ(text, "12");
    EXPECT_EQ(console.TextAt(30, 7, 8), "12      ");
    EXPECT_EQ(console.AttrAt(30, 7), 0x0F);
    EXPECT_EQ(console.AttrAt(32, 7), 0x07);
  }
}

TEST_F(EditFieldTest, BackSpaceFirstKeepsTheFieldAndWaits) {
  std::string text = "12";
  console.Type("\b\b");
  EXPECT_TRUE(RunsOutOfKeys([&] { EditField(30, 5, 8, text, key, PlayLimits.fieldText); }));
  EXPECT_EQ(text, "12");
  EXPECT_EQ(console.CursorCol(), 30);
  EXPECT_EQ(console.CursorRow(), 7);
  console.Type("\b\r");
  EditField(30, 5, 8, text, key, PlayLimits.fieldText);
  EXPECT_EQ(key, KeyReturn);
  EXPECT_EQ(text, "12");
}

TEST_F(EditFieldTest, TheFirstTypedKeyClearsTheMessageLine) {
  GotoXY(30, 21);
  SetTextAttr(0xF0);
  WriteText("  Illegal integer  ");
  std::string text;
  console.Type("1\r");
  EditField(30, 5, 8, text, key, PlayLimits.fieldText);
  EXPECT_EQ(console.RowText(23), std::string(80, ' '));
  EXPECT_EQ(console.AttrAt(35, 23), 0x0A);
}

TEST_F(EditFieldTest, RefusedKeysInsideTheFieldBeepAndAreSkipped) {
  std::string text;
  console.Type("1" + Ext(ScanHome) + "2\r");
  EditField(30, 5, 8, text, key, PlayLimits.fieldText);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(console.beeps, 1);
}

TEST_F(EditFieldTest, TheTextIsCutAtTheProgramsLimit) {
  // Width 70 lets 65 characters be typed; the aggregation program keeps 60 of them.
  const std::string typed(65, 'x');
  std::string text;
  console.Type(typed + "\r");
  EditField(1, 1, 70, text, key, PlayLimits.fieldText);
  EXPECT_EQ(text, typed);
  console.Type(typed + "\b\r");
  EditField(1, 1, 70, text, key, AggregationLimits.fieldText);
  EXPECT_EQ(text, std::string(60, 'x'));  // 64 typed characters remain after BackSpace, cut to 60
  EXPECT_EQ(console.TextAt(1, 3, 65), std::string(64, 'x') + " ");
}

// ---- Message lines and the edit frame ----

TEST(ShowFieldErrorTest, CentresOnTheMessageLineAndBlinks) {
  TestConsole console;
  DrawEditFrame("C:\\PLAY1.DAT");
  ShowFieldError("Illegal integer");
  // 38 - 15 div 2 = 31: two blanks, 15 characters and two blanks fill columns 31 to 49 of screen row 23.
  EXPECT_EQ(console.TextAt(31, 23, 19), "  Illegal integer  ");
  for (int col = 31; col <= 49; ++col) EXPECT_EQ(console.AttrAt(col, 23), 0xF0) << col;
  EXPECT_EQ(console.AttrAt(30, 23), 0x07);
  EXPECT_EQ(console.AttrAt(50, 23), 0x07);
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(TextAttr(), 0xF0);  // the blinking style stays in force
}

TEST(ShowFileMessageTest, CentresOnRow24AndWaitsForAKey) {
  TestConsole console;
  GotoXY(1, 24);
  WriteText(std::string(80, '#'));
  console.Type("k");
  ShowFileMessage("Units code is corrupt - file unusable", PlayLimits.fileMessage);
  // 37 characters: 25 - 18 = 7; 2 + 37 + 28 = 67 characters fill columns 7 to 73.
  const std::string shown = "  Units code is corrupt - file unusable - any key to continue ...  ";
  EXPECT_EQ(console.TextAt(1, 24, 6), "      ");
  EXPECT_EQ(console.TextAt(7, 24, 67), shown);
  for (int col = 7; col <= 73; ++col) EXPECT_EQ(console.AttrAt(col, 24), 0xF0) << col;
  EXPECT_EQ(console.TextAt(74, 24, 1), "k");  // the key's character, light green on black
  EXPECT_EQ(console.AttrAt(74, 24), 0x0A);
  EXPECT_EQ(console.TextAt(75, 24, 6), "      ");
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST(ShowFileMessageTest, AnExtendedKeyAnswersWhole) {
  TestConsole console;
  console.Type(Ext(ScanDown));
  ShowFileMessage("Illegal depth fractiles", PlayLimits.fileMessage);
  EXPECT_EQ(console.KeysLeft(), 0u);
  // 23 characters: 25 - 11 = 14; the text ends at column 14 + 2 + 23 + 28 - 1 = 66; nothing written after it.
  EXPECT_EQ(console.TextAt(67, 24, 1), " ");
  EXPECT_EQ(console.AttrAt(67, 24), 0x07);
}

TEST(ShowFileMessageTest, ThePlayProgramCutsAt60AndTheAggregationProgramAt255) {
  // 70 characters; 25 - 35 is no column, so the text starts at column 1 where the row was cleared.
  const std::string message = std::string(59, 'a') + "bcdefghijkl";
  const struct {
    ProgramLimits limits;
    std::string kept;
  } cases[] = {{PlayLimits, message.substr(0, 60)}, {AggregationLimits, message}};
  for (const auto& [limits, kept] : cases) {
    TestConsole console;
    console.Type("k");
    ShowFileMessage(message, limits.fileMessage);
    const std::string line = "  " + kept + " - any key to continue ...  k";
    EXPECT_EQ(console.RowText(24) + console.RowText(25), line + std::string(160 - line.size(), ' '));
  }
}

// A key named in a message, or a byte of a file's line quoted in it, shows as
// its picture: BEL, BackSpace and CR neither sound, move back nor return to
// column 1, and the one beep is the message's own.
TEST(MessageLinesTest, ControlCharactersShowAsTheirPictures) {
  const std::string message = "Bad \a\b\r\"";  // 8 characters
  {
    TestConsole console;
    DrawEditFrame("C:\\PLAY1.DAT");
    ShowFieldError(message);
    // 38 - 8 div 2 = 34: columns 34 to 45 of screen row 23.
    EXPECT_EQ(console.TextAt(34, 23, 12), "  " + message + "  ");
    EXPECT_EQ(console.TextAt(1, 23, 33), std::string(33, ' '));
    EXPECT_EQ(console.beeps, 1);
  }
  {
    TestConsole console;
    console.Type("k");
    ShowFileMessage(message, PlayLimits.fileMessage);
    // 25 - 4 = 21: 2 + 8 + 28 characters fill columns 21 to 58, the key follows.
    EXPECT_EQ(console.TextAt(21, 24, 39), "  " + message + " - any key to continue ...  k");
    EXPECT_EQ(console.TextAt(1, 24, 20), std::string(20, ' '));
    EXPECT_EQ(console.beeps, 1);
  }
}

TEST(DrawEditFrameTest, DrawsBothBarsAndSetsTheEditWindow) {
  TestConsole console;
  GotoXY(5, 10);
  WriteText("old screen");
  DrawEditFrame("C:\\WORK\\PLAY7");
  const std::string header = std::string("  Editing file :  \xDB\xDB   C:\\WORK\\PLAY7");
  EXPECT_EQ(console.RowText(1), header + std::string(80 - header.size(), ' '));
  // Up, down, left, right arrows (24, 25, 27, 26), then triangle 17 and corner 217 for Return.
  const std::string controls =
      "  Controls :  \xDB\xDB   \x18   \x19   \x1B   \x1A  \x11\xD9   PgUp   PgDn   TAB   BackSpace   ESC";
  EXPECT_EQ(controls.size(), 74u);  // 14 + 2 + 3 + 1 + 3 + 1 + 3 + 1 + 3 + 1 + 2 + 2 + 38
  EXPECT_EQ(console.RowText(24), controls + std::string(6, ' '));
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(console.AttrAt(col, 1), 0x30) << col;
    EXPECT_EQ(console.AttrAt(col, 24), 0x30) << col;
  }
  EXPECT_EQ(console.RowText(10), std::string(80, ' '));  // the window was cleared
  EXPECT_EQ(console.RowText(2), std::string(80, ' '));
  EXPECT_EQ(console.AttrAt(1, 2), 0x07);
  EXPECT_EQ(TextAttr(), 0x0A);
  // The cursor at the edit window's top-left corner, and window positions count from screen row 3.
  EXPECT_EQ(console.CursorCol(), 1);
  EXPECT_EQ(console.CursorRow(), 3);
  GotoXY(1, 21);
  EXPECT_EQ(console.CursorRow(), 23);
  GotoXY(1, 22);  // outside the edit window: ignored
  EXPECT_EQ(console.CursorRow(), 23);
}

TEST(DrawEditFrameTest, ANameTooLongForTheHeaderShowsItsEnd) {
  // The header's name starts at column 24; 56 characters reach column 79.
  const std::string fits = "C:\\" + std::string(43, 'D') + "\\PLAY1.DAT";    // 3 + 43 + 10 = 56
  const std::string longer = "C:\\" + std::string(44, 'D') + "\\PLAY1.DAT";  // 57
  struct Case {
    std::string name, shown;
  };
  const Case cases[] = {
      {fits, fits},
      {longer, "..." + std::string(43, 'D') + "\\PLAY1.DAT"},  // the last 53 characters
      {"C:\\" + std::string(200, 'D') + "\\PLAY1.DAT", "..." + std::string(43, 'D') + "\\PLAY1.DAT"},
  };
  for (const Case& c : cases) {
    TestConsole console;
    DrawEditFrame(c.name);
    EXPECT_EQ(console.RowText(1), std::string("  Editing file :  \xDB\xDB   ") + c.shown + " ") << c.name;
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(console.AttrAt(col, 1), 0x30) << col;
    EXPECT_EQ(console.AttrAt(1, 2), 0x07) << c.name;  // row 2 stays as it was
  }
}

}  // namespace
