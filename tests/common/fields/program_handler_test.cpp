#include "common/fields/program_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "aggregation/entry/aggregation_limits.h"
#include "common/platform/console/console.h"
#include "play/entry/play_limits.h"
#include "support/test_console.h"

namespace {

// Remembers the attribute in force when the bell sounds.
class BellWatch : public TestConsole {
 public:
  // Once RunProgram has returned, the start attribute is back in either program, so only a sample
  // taken during the bell reveals the order: 0xF0 means the beep came first, 0x1E the restoring.
  // The base call keeps the beep count right.
  void Bell() override {
    attrAtBell = TextAttr();
    TestConsole::Bell();
  }
  // No attribute byte is -1, so a bell that never rang cannot pass for one.
  int attrAtBell = -1;
};

// A program in the middle of a run: window rows 1 to 24, black-on-cyan colours, row 24 in use.
void PrepareRunScreen(BellWatch& console) {
  // 0x1E differs from the running, clearing and message colours, so finding it afterwards shows
  // that the start attribute was restored.
  console.startAttr = 0x1E;
  UseConsoleBackend(&console);
  Window(1, 1, 80, 24);
  SetTextAttr(0x30);
  GotoXY(1, 24);
  // One character short of the row: an 80th in the last row of the window would scroll it.
  WriteText(std::string(79, '#'));
  GotoXY(3, 5);
}

// FailWithMessage takes no arguments so that it can serve as a program body; it reads the message
// from here, so each test sets it before RunProgram.
std::string fatalMessage;
void FailWithMessage() { FatalError(fatalMessage); }

TEST(FatalErrorScreenTest, PlayProgramClearsWhiteOnBlackAndBeepsBeforeTheStartAttribute) {
  BellWatch console;
  PrepareRunScreen(console);
  fatalMessage = "Zero divisor Mean2 in LognormParam";  // 34 characters: column 37 - 17 = 20
  const ProgramEnd end = RunProgram(PlayLimits, FailWithMessage);
  EXPECT_EQ(end.kind, EndKind::Fatal);
  // A fatal error also ends with code 0, so only the kind tells it from a normal end.
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(console.RowText(24),
            std::string(19, ' ') + "  Zero divisor Mean2 in LognormParam  " + std::string(23, ' '));
  for (int col = 1; col <= 80; ++col) {
    // Two blanks on either side make 34 + 4 = 38 characters, columns 20 to 57; the rest of the row
    // is cleared white on black.
    const bool inMessage = col >= 20 && col <= 57;
    EXPECT_EQ(console.AttrAt(col, 24), inMessage ? 0xF0 : 0x0F) << col;
  }
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.attrAtBell, 0xF0);
  EXPECT_EQ(TextAttr(), 0x1E);
}

TEST(FatalErrorScreenTest, PlayProgramCutsTheMessageAt60) {
  BellWatch console;
  PrepareRunScreen(console);
  fatalMessage = std::string(60, 'm') + "0123456789";
  RunProgram(PlayLimits, FailWithMessage);
  // 60 characters: column 37 - 30 = 7, the text with its blanks fills columns 7 to 70.
  EXPECT_EQ(console.RowText(24), std::string(8, ' ') + std::string(60, 'm') + std::string(12, ' '));
  EXPECT_EQ(console.AttrAt(7, 24), 0xF0);
  EXPECT_EQ(console.AttrAt(70, 24), 0xF0);
  EXPECT_EQ(console.AttrAt(71, 24), 0x0F);
}

TEST(FatalErrorScreenTest, AggregationProgramClearsInTheCurrentColoursAndRestoresBeforeTheBeep) {
  BellWatch console;
  PrepareRunScreen(console);
  fatalMessage = std::string(60, 'm') + "0123456789";  // 70 characters, kept whole: column 37 - 35 = 2
  const ProgramEnd end = RunProgram(AggregationLimits, FailWithMessage);
  EXPECT_EQ(end.code, 0);
  // Column 1 and the two leading blanks make three, then 70 characters and 7 blanks fill the row;
  // the blinking part is columns 2 to 75.
  EXPECT_EQ(console.RowText(24), "   " + fatalMessage + std::string(7, ' '));
  EXPECT_EQ(console.AttrAt(1, 24), 0x30);  // cleared in the colours of the moment
  for (int col = 2; col <= 75; ++col) EXPECT_EQ(console.AttrAt(col, 24), 0xF0) << col;
  EXPECT_EQ(console.AttrAt(76, 24), 0x30);
  EXPECT_EQ(console.beeps, 1);
  EXPECT_EQ(console.attrAtBell, 0x1E);
  EXPECT_EQ(TextAttr(), 0x1E);
}

TEST(FatalErrorScreenTest, AggregationMessageTooLongToCentreStartsAtColumn1AndStaysOffRow25) {
  BellWatch console;
  PrepareRunScreen(console);
  fatalMessage = std::string(100, 'm');  // 37 - 50 is no column: the text starts where the row was cleared
  RunProgram(AggregationLimits, FailWithMessage);
  // 104 characters from column 1 of the last row of rows 1 to 24: the window scrolls up once.
  EXPECT_EQ(console.RowText(23), "  " + std::string(78, 'm'));
  EXPECT_EQ(console.RowText(24), std::string(22, 'm') + "  " + std::string(56, ' '));
  EXPECT_EQ(console.RowText(25), std::string(80, ' '));
}

TEST(FatalErrorScreenTest, ShowsOnScreenRow24FromAnyWindow) {
  BellWatch console;
  PrepareRunScreen(console);
  // Row 24 lies outside this window, so the message appears there only if the handler stops using
  // the window's own coordinates.
  Window(1, 3, 80, 23);
  fatalMessage = "No aggregation";  // 14 characters: column 37 - 7 = 30
  RunProgram(PlayLimits, FailWithMessage);
  EXPECT_EQ(console.TextAt(30, 24, 18), "  No aggregation  ");
}

void FailWithRuntimeError() { RuntimeError(101, "write C:\\WORK\\PLAY7.LIS"); }

TEST(RuntimeErrorScreenTest, ReportsOnRow24InTheStartAttribute) {
  BellWatch console;
  PrepareRunScreen(console);
  Window(1, 3, 80, 23);
  // Unlike a fatal error, the report starts at column 1, is neither centred nor blinking, and
  // makes no sound.
  const ProgramEnd end = RunProgram(PlayLimits, FailWithRuntimeError);
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(end.code, 101);
  const std::string report = "Runtime error 101 at write C:\\WORK\\PLAY7.LIS.";
  EXPECT_EQ(console.RowText(24), report + std::string(80 - report.size(), ' '));
  for (int col = 1; col <= 80; ++col) EXPECT_EQ(console.AttrAt(col, 24), 0x1E) << col;
  EXPECT_EQ(TextAttr(), 0x1E);
  EXPECT_EQ(console.beeps, 0);
}

// Three ends without a message: an explicit end, a plain return, which counts as normal with code
// 0, and a thrown ProgramEnd, whose kind and code RunProgram must hand back unchanged.
void EndOrderly() { EndProgram(0); }
void ReturnAtOnce() {}
void Interrupt() { throw ProgramEnd{255, EndKind::Interrupted, {}}; }

TEST(RunProgramTest, OtherEndsDrawNothing) {
  struct Case {
    void (*body)();
    EndKind kind;
    int code;
  };
  const Case cases[] = {
      {EndOrderly, EndKind::Normal, 0}, {ReturnAtOnce, EndKind::Normal, 0}, {Interrupt, EndKind::Interrupted, 255}};
  for (const Case& c : cases) {
    BellWatch console;
    PrepareRunScreen(console);
    const ProgramEnd end = RunProgram(PlayLimits, c.body);
    EXPECT_EQ(end.kind, c.kind);
    EXPECT_EQ(end.code, c.code);
    // The row of # signs from PrepareRunScreen is still there, so nothing was cleared or written.
    EXPECT_EQ(console.RowText(24), std::string(79, '#') + " ");
    EXPECT_EQ(console.beeps, 0);
  }
}

void ReadOneKey() { ReadKey(); }

// A test's key script that runs out passes the program's handler and a run's
// failure catch: the test sees it, and no handler takes it for an end of the
// program or draws anything.
TEST(RunProgramTest, TheEndOfATestsKeyScriptPassesTheHandlers) {
  BellWatch console;
  PrepareRunScreen(console);
  EXPECT_THROW(RunProgram(PlayLimits, ReadOneKey), OutOfKeys);
  EXPECT_THROW(CatchRunFailure(ReadOneKey), OutOfKeys);
  EXPECT_EQ(console.RowText(24), std::string(79, '#') + " ");
  EXPECT_EQ(console.beeps, 0);
}

}  // namespace
