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

}  // namespace
