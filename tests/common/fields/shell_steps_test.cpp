#include "common/fields/shell_steps.h"

#include <gtest/gtest.h>

#include "common/platform/console/test_console.h"
#include "common/platform/files/dos_names.h"
#include "support/test_support.h"

namespace {

TEST(CompleteFileNameTest, PutsTheCurrentDirectoryInFrontOfABareName) {
  TempFolder restoresTheWorkingDirectory;
  struct Case {
    const char* workingDirectory;
    const char* typed;
    const char* completed;
  };
  const Case cases[] = {
      {"/work", "play1.dat", "C:\\WORK\\PLAY1.DAT"},
      {"/home/geo/work", "Play7", "C:\\HOME\\GEO\\WORK\\PLAY7"},
      {"/", "play1.dat", "C:\\PLAY1.DAT"},  // the root already ends with "\"
      {"/work", "data\\play1.dat", "C:\\WORK\\DATA\\PLAY1.DAT"},
      // Names that are rooted or hold a drive colon stay as typed, upper-cased.
      {"/work", "a:play1.dat", "A:PLAY1.DAT"},
      {"/work", "C:play1.dat", "C:PLAY1.DAT"},
      {"/work", "\\data\\play1.dat", "\\DATA\\PLAY1.DAT"},
      {"/work", "/data/play1.dat", "/DATA/PLAY1.DAT"},
      {"/work", "data\\x:y", "DATA\\X:Y"},
      // 11 characters of directory and 36 typed: the first 40 of the 47 are kept.
      {"/zk/work", "abcdefghijklmnopqrstuvwxyz0123456789", "C:\\ZK\\WORK\\ABCDEFGHIJKLMNOPQRSTUVWXYZ012"},
  };
  for (const Case& c : cases) {
    SetWorkingDirectory(c.workingDirectory);
    EXPECT_EQ(CompleteFileName(c.typed), c.completed) << c.typed << " in " << c.workingDirectory;
  }
}

// A name given on the command line is the first name bar's line, shown as
// typed; the next bar reads the keyboard again.
TEST(TypeFileNameAhead, TheNextNameBarTakesItOnce) {
  TestConsole console;
  console.Type("second\r");
  TypeFileNameAhead("plays/North-Sea-Central-Graben-Upper-Jurassic.dat");
  EXPECT_EQ(ReadFileNameAtBar("Name of data file (either new or old file)", 18),
            "plays/North-Sea-Central-Graben-Upper-Jur");
  EXPECT_EQ(console.TextAt(20, 24, 40), "plays/North-Sea-Central-Graben-Upper-Jur");
  EXPECT_EQ(console.KeysLeft(), 7u);
  EXPECT_EQ(ReadFileNameAtBar("Name of data file (either new or old file)", 18), "second");
  EXPECT_EQ(console.KeysLeft(), 0u);
}

}  // namespace
