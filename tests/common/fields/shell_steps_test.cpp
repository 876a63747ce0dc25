#include "common/fields/shell_steps.h"

#include <gtest/gtest.h>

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

}  // namespace
