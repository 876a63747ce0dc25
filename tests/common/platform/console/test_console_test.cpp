// The test console's key script: its keys in order, then, instead of a wait
// that would never end, the end of the script, which the tests tell apart
// from every end of the program.
#include "support/test_console.h"

#include <gtest/gtest.h>

#include <optional>

#include "common/platform/console/console.h"
#include "common/platform/console/keys.h"

namespace {

TEST(TestConsoleKeys, GivesTheScriptThenThrowsInsteadOfWaiting) {
  TestConsole console;
  console.Type("a" + TestConsole::Ext(ScanUp));
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);  // an extended key: 0, then its scan code
  EXPECT_EQ(ReadKey(), ScanUp);
  EXPECT_EQ(console.KeysLeft(), 0u);
  EXPECT_THROW(ReadKey(), OutOfKeys);
}

TEST(RunUntilEndOrKeyWait, TellsAWaitForAKeyFromEveryEndOfTheProgram) {
  TestConsole console;
  EXPECT_FALSE(RunUntilEndOrKeyWait([] { ReadKey(); }).has_value());

  const std::optional<ProgramEnd> fatal = RunUntilEndOrKeyWait([] { FatalError("No aggregation"); });
  ASSERT_TRUE(fatal.has_value());
  EXPECT_EQ(fatal->kind, EndKind::Fatal);
  EXPECT_EQ(fatal->message, "No aggregation");

  const std::optional<ProgramEnd> ended = RunUntilEndOrKeyWait([] { EndProgram(3); });
  ASSERT_TRUE(ended.has_value());
  EXPECT_EQ(ended->kind, EndKind::Normal);
  EXPECT_EQ(ended->code, 3);

  const std::optional<ProgramEnd> returned = RunUntilEndOrKeyWait([] {});
  ASSERT_TRUE(returned.has_value());
  EXPECT_EQ(returned->kind, EndKind::Normal);
  EXPECT_EQ(returned->code, 0);
}

TEST(RunsOutOfKeys, OnlyWhenTheBodyAsksForAKeyTheScriptLacks) {
  TestConsole console;
  console.Type("x");
  EXPECT_FALSE(RunsOutOfKeys([] { ReadKey(); }));  // the script has the key
  EXPECT_TRUE(RunsOutOfKeys([] { ReadKey(); }));
  EXPECT_FALSE(RunsOutOfKeys([] { RuntimeError(100, "read PLAY1"); }));
  EXPECT_FALSE(RunsOutOfKeys([] {}));
}

}  // namespace
