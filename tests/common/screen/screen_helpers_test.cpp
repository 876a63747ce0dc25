/*
 * Checks the screen helpers for attribute bytes, bell, clock texts and print jobs against a
 * TestConsole instead of a real screen. The helpers take no console argument, so each test
 * constructs its TestConsole before the first call and then reads what reached it. The clock tests
 * work the other way round: they set the console's clock and compare the text returned.
 */
#include "common/screen/screen_helpers.h"

#include <gtest/gtest.h>

#include "common/platform/console/console.h"
#include "support/test_console.h"
#include "support/test_support.h"

namespace {

// Attribute byte = background x 16 + foreground, + 128 for blink.
TEST(StylesTest, SetTheAttributeBytes) {
  TestConsole console;
  struct Case {
    void (*style)(int);
    int colour;
    unsigned char attr;
  };
  const Case cases[] = {
      {NormalStyle, 10, 0x0A},    // light green on black
      {NormalStyle, 15, 0x0F},    // white on black
      {NormalStyle, 0, 0x00},     //
      {BarStyle, 10, 0x20},       // black on green (10 mod 8 = 2)
      {BarStyle, 11, 0x30},       // black on cyan
      {BarStyle, 15, 0x70},       // black on light grey
      {BarStyle, 4, 0x40},        //
      {BlinkBarStyle, 15, 0xF0},  // 128 + 7 x 16
      {BlinkBarStyle, 10, 0xA0},  // 128 + 2 x 16
  };
  for (const Case& c : cases) {
    // 0x55 is none of the expected bytes, so a style that sets nothing fails instead of passing on
    // the previous case's attribute.
    SetTextAttr(0x55);
    c.style(c.colour);
    EXPECT_EQ(TextAttr(), c.attr) << "colour " << c.colour;
  }
}

TEST(BeepTest, SoundsTheBellOnce) {
  TestConsole console;
  Beep();
  EXPECT_EQ(console.beeps, 1);
}

TEST(ClockTextTest, TimeHasABlankBeforeAOneDigitHour) {
  TestConsole console;
  console.clock = {2026, 3, 5, 9, 5, 7};
  EXPECT_EQ(TimeText(), " 9:05:07");
  console.clock = {2026, 3, 5, 14, 30, 0};
  EXPECT_EQ(TimeText(), "14:30:00");
  console.clock = {2026, 3, 5, 0, 0, 59};
  EXPECT_EQ(TimeText(), " 0:00:59");
}

TEST(ClockTextTest, DateNamesTheMonth) {
  TestConsole console;
  console.clock = {2026, 3, 5, 9, 5, 7};
  EXPECT_EQ(DateText(), " 5-Mar-2026");
  console.clock = {1991, 12, 31, 23, 59, 59};
  EXPECT_EQ(DateText(), "31-Dec-1991");
  // A year below 1000 is padded with a blank to four places, so the text stays 11 characters long.
  console.clock = {999, 1, 10, 0, 0, 0};
  EXPECT_EQ(DateText(), "10-Jan- 999");
  console.clock = {2026, 0, 1, 0, 0, 0};
  EXPECT_EQ(DateText(),
            " 1-"
            "???"
            "-2026");
}

TEST(PrintCopiesTest, QueuesOneJobPerCopyWithTheHostPath) {
  TempFolder folder;
  folder.WriteFile("PLAY7.LIS", "report\r\n");
  TestConsole console;
  // The number of copies is a digit character, not an int: '3' gives three jobs.
  PrintCopies("PLAY7.LIS", '3');
  ASSERT_EQ(console.printJobs.size(), 3u);
  for (const std::string& job : console.printJobs) EXPECT_EQ(job, folder.HostPath("PLAY7.LIS"));
}

TEST(PrintCopiesTest, ClearsOnlyTheCurrentWindow) {
  TempFolder folder;
  folder.WriteFile("PLAY7.LIS", "report\r\n");
  TestConsole console;
  GotoXY(1, 2);
  WriteText("outside");
  Window(1, 5, 80, 10);
  SetTextAttr(0x0A);
  WriteText("inside");
  PrintCopies("PLAY7.LIS", '1');
  EXPECT_EQ(console.TextAt(1, 2, 7), "outside");
  // Six blanks, the length of "inside": row 5 is the window's first row in screen coordinates,
  // while row 2 lies above the window and keeps its text.
  EXPECT_EQ(console.TextAt(1, 5, 6), "      ");
  EXPECT_EQ(console.AttrAt(1, 5), 0x0A);
  EXPECT_EQ(console.printJobs.size(), 1u);
}

TEST(PrintCopiesTest, ANameOnAnotherDriveQueuesNothing) {
  TestConsole console;
  PrintCopies("A:PLAY7.LIS", '2');
  EXPECT_TRUE(console.printJobs.empty());
}

}  // namespace
