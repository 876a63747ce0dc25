#include "common/fields/shell_steps.h"

#include <gtest/gtest.h>

#include "common/platform/files/dos_names.h"
#include "support/test_console.h"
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
      // Never cut: 11 characters of directory and 36 typed give all 47, and a
      // deep folder gives its whole path.
      {"/zk/work", "abcdefghijklmnopqrstuvwxyz0123456789", "C:\\ZK\\WORK\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
      {"/home/geo/assessments/permian-basin/2026/plays", "play1.dat",
       "C:\\HOME\\GEO\\ASSESSMENTS\\PERMIAN-BASIN\\2026\\PLAYS\\PLAY1.DAT"},
  };
  for (const Case& c : cases) {
    SetWorkingDirectory(c.workingDirectory);
    EXPECT_EQ(CompleteFileName(c.typed), c.completed) << c.typed << " in " << c.workingDirectory;
  }
}

// A name given on the command line is the first name bar's line, whole, shown
// by its end and never refused for its length; the next bar reads the keyboard
// again, and a line typed there over 40 characters is refused.
TEST(TypeFileNameAhead, TheNextNameBarTakesItOnce) {
  TestConsole console;
  console.Type("second\r");
  TypeFileNameAhead("plays/North-Sea-Central-Graben-Upper-Jurassic.dat");
  EXPECT_EQ(ReadFileNameAtBar("Name of data file (either new or old file)", 18),
            "plays/North-Sea-Central-Graben-Upper-Jurassic.dat");
  EXPECT_EQ(console.TextAt(20, 24, 40), "...Sea-Central-Graben-Upper-Jurassic.dat");
  EXPECT_FALSE(RefuseOverlongName("plays/North-Sea-Central-Graben-Upper-Jurassic.dat"));
  EXPECT_EQ(console.KeysLeft(), 7u);
  EXPECT_EQ(ReadFileNameAtBar("Name of data file (either new or old file)", 18), "second");
  EXPECT_EQ(console.KeysLeft(), 0u);
  console.Type("\r");
  EXPECT_TRUE(RefuseOverlongName("plays/North-Sea-Central-Graben-Upper-Jurassic.dat"));
}

}  // namespace
