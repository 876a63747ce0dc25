/*
 * Checks a string type that holds at most its template argument's number of characters and cuts
 * off the rest, and a function that fits a name to a width by keeping its end.
 */
#include "common/numeric/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Text, CutsOnConstructionAndAssignment) {
  Text<5> text("abcdefg");
  EXPECT_EQ(text.str(), "abcde");
  text = std::string("123456");
  EXPECT_EQ(text.str(), "12345");
  text = "xy";
  EXPECT_EQ(text.str(), "xy");
  EXPECT_EQ(text.size(), 2u);
  text = std::string_view("");
  EXPECT_TRUE(text.empty());
}

TEST(Text, KeepsATextOfExactlyItsLength) {
  const Text<3> text(std::string("abc"));
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(text[2], 'c');
  EXPECT_EQ(Text<3>::MaxLength, 3u);
}

TEST(ShownName, ALongerNameShowsItsEndLedByThreeDots) {
  struct Case {
    const char* name;
    std::size_t width;
    const char* shown;
  };
  const Case cases[] = {
      {"C:\\WORK\\PLAY1.DAT", 20, "C:\\WORK\\PLAY1.DAT"},  // 17 characters fit
      {"C:\\WORK\\PLAY1.DAT", 17, "C:\\WORK\\PLAY1.DAT"},  // exactly the width
      {"C:\\WORK\\PLAY1.DAT", 16, "...ORK\\PLAY1.DAT"},    // one too long: 3 dots and the last 13
      {"C:\\WORK\\PLAY1.DAT", 12, "...PLAY1.DAT"},        {"", 10, ""},
  };
  // At width 12 the three dots leave nine places, which "PLAY1.DAT" fills exactly. The size check
  // holds each result to its width independently of the expected text.
  for (const Case& c : cases) {
    const std::string shown = ShownName(c.name, c.width);
    EXPECT_EQ(shown, c.shown) << c.name << " in " << c.width;
    EXPECT_LE(shown.size(), c.width) << c.name << " in " << c.width;
  }
}

}  // namespace
