#include "common/platform/files/dos_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Sets a working directory for one test and puts the previous one back.
class WorkingDirectoryGuard {
 public:
  explicit WorkingDirectoryGuard(const std::string& hostDir) : previous_(WorkingDirectory()) {
    SetWorkingDirectory(hostDir);
  }
  ~WorkingDirectoryGuard() { SetWorkingDirectory(previous_); }

 private:
  std::string previous_;
};

std::string HostPath(std::string_view dosName) {
  std::string path;
  EXPECT_TRUE(HostPathOf(dosName, path)) << dosName;
  return path;
}

// The DOS spelling of a host path: "/" turned into "\" and letters upper-cased.
std::string DosSpelling(const std::string& hostPath) {
  std::string dos;
  for (char c : hostPath) dos += c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return dos;
}

}  // namespace

TEST(WorkingDirectory, DefaultsToTheProcessWorkingDirectory) {
  EXPECT_EQ(WorkingDirectory(), fs::current_path().string());
}

TEST(CurrentDosDirectory, DriveThenUpperCasedPathWithBackslashes) {
  struct Case {
    const char* host;
    const char* dos;
  };
  const Case cases[] = {
      {"/home/geo/work", "C:\\HOME\\GEO\\WORK"},
      {"/", "C:\\"},
      {"/Data/Play-Files.1", "C:\\DATA\\PLAY-FILES.1"},
  };
  for (const Case& c : cases) {
    WorkingDirectoryGuard guard(c.host);
    EXPECT_EQ(CurrentDosDirectory(), c.dos) << c.host;
  }
}

TEST(CompletedDosName, UpperCasedWithTheCurrentDirectoryInFrontUnlessRootedOrWithADrive) {
  struct Case {
    const char* host;
    const char* typed;
    const char* completed;
  };
  const Case cases[] = {
      {"/home/geo/work", "play7.dat", "C:\\HOME\\GEO\\WORK\\PLAY7.DAT"},
      {"/", "play7", "C:\\PLAY7"},
      {"/home/geo/work", "plays/north.dat", "C:\\HOME\\GEO\\WORK\\PLAYS/NORTH.DAT"},
      {"/home/geo/work", "/tmp/Basin/p1.dat", "/TMP/BASIN/P1.DAT"},
      {"/home/geo/work", "\\data\\p1", "\\DATA\\P1"},
      {"/home/geo/work", "c:p1", "C:P1"},
      // Never cut, however long.
      {"/home/geo/work/a-rather-deep/folder-of-many-plays", "north-sea-central-graben.dat",
       "C:\\HOME\\GEO\\WORK\\A-RATHER-DEEP\\FOLDER-OF-MANY-PLAYS\\NORTH-SEA-CENTRAL-GRABEN.DAT"},
  };
  for (const Case& c : cases) {
    WorkingDirectoryGuard guard(c.host);
    EXPECT_EQ(CompletedDosName(c.typed), c.completed) << c.typed;
  }
}

TEST(HostPathOf, ExistingComponentsAreMatchedWithoutRegardToCase) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("Data"));
  folder.WriteFile("Data/Play7.dat", "x");
  EXPECT_EQ(HostPath("DATA\\PLAY7.DAT"), folder.HostPath("Data/Play7.dat"));
  EXPECT_EQ(HostPath("data/play7.DAT"), folder.HostPath("Data/Play7.dat"));
  EXPECT_EQ(HostPath("Data\\Play7.dat"), folder.HostPath("Data/Play7.dat"));
}

TEST(HostPathOf, ExactMatchFirstElseFirstInByteOrder) {
  TempFolder folder;
  folder.WriteFile("play7.dat", "lower");
  folder.WriteFile("Play7.dat", "mixed");
  // Exact spellings find their own files.
  EXPECT_EQ(HostPath("play7.dat"), folder.HostPath("play7.dat"));
  EXPECT_EQ(HostPath("Play7.dat"), folder.HostPath("Play7.dat"));
  // No exact match: "Play7.dat" < "play7.dat" in byte order ('P' is 0x50, 'p' 0x70).
  EXPECT_EQ(HostPath("PLAY7.DAT"), folder.HostPath("Play7.dat"));
  EXPECT_EQ(HostPath("pLAY7.dat"), folder.HostPath("Play7.dat"));
}

// Sibling folders Plays and PLAYS: a name completed with the current folder
// Plays names Plays itself, never the sibling that spells its DOS name
// exactly; only the typed components are matched without regard to case,
// an exact spelling first.
TEST(HostPathOf, TheCurrentFolderIsNamedExactly) {
  TempFolder folder;
  for (const char* sibling : {"Plays", "PLAYS", "plays"}) {
    fs::create_directory(folder.HostPath(sibling));
    folder.WriteFile(std::string(sibling) + "/PLAY1", sibling);
  }
  folder.WriteFile("Plays/play2", "lower");
  folder.WriteFile("Plays/Play2", "mixed");
  folder.WriteFile("Plays/PLAY2", "upper");
  fs::create_directory(folder.HostPath("Plays/Sub"));
  WorkingDirectoryGuard guard(folder.HostPath("Plays"));
  const std::string current = CurrentDosDirectory();  // ...\PLAYS
  EXPECT_EQ(current, "C:" + DosSpelling(folder.HostPath("Plays")));
  struct Case {
    std::string dosName;
    std::string host;
  };
  const Case cases[] = {
      {current + "\\PLAY1", folder.HostPath("Plays/PLAY1")},
      {current + "\\PLAY2", folder.HostPath("Plays/PLAY2")},  // the exact spelling wins
      {current + "\\play2", folder.HostPath("Plays/play2")},
      {current + "\\pLAY2", folder.HostPath("Plays/PLAY2")},  // else the first in byte order
      {current + "\\SUB\\NEW.LIS", folder.HostPath("Plays/Sub/NEW.LIS")},
      {current, folder.HostPath("Plays")},
      {"PLAY1", folder.HostPath("Plays/PLAY1")},
      // Typed from the root, the folder is a typed component like any other.
      {current.substr(2), folder.HostPath("PLAYS")},
      {current.substr(2) + "\\PLAY1", folder.HostPath("PLAYS/PLAY1")},
      // A folder whose name only begins like the current folder's.
      {current + "X\\PLAY1", folder.HostPath("PLAYSX/PLAY1")},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dosName), c.host) << c.dosName;
}

TEST(HostPathOf, AtTheRootEveryNameStartsAtTheRoot) {
  WorkingDirectoryGuard guard("/");
  EXPECT_EQ(CurrentDosDirectory(), "C:\\");
  EXPECT_EQ(HostPath("C:\\"), "/");
  EXPECT_EQ(HostPath("C:\\PLAY1.DAT"), "/PLAY1.DAT");
  EXPECT_EQ(HostPath("PLAY1.DAT"), "/PLAY1.DAT");
}

// While listings are kept, each folder is read once: a file that another
// program adds meanwhile is not seen, its name is kept as typed; once the
// listings go, it is seen.
TEST(FolderListingsKept, AFolderIsReadOnceWhileTheyLive) {
  TempFolder folder;
  folder.WriteFile("north.agg", "x");
  folder.WriteFile("North.agg", "x");
  {
    const FolderListingsKept kept;
    EXPECT_EQ(HostPath("north.agg"), folder.HostPath("north.agg"));  // the exact spelling first
    EXPECT_EQ(HostPath("NORTH.AGG"), folder.HostPath("North.agg"));  // else the first in byte order
    folder.WriteFile("south.agg", "x");
    EXPECT_EQ(HostPath("SOUTH.AGG"), folder.HostPath("SOUTH.AGG"));  // not in the listing read before
    EXPECT_EQ(HostPath("South.agg"), folder.HostPath("South.agg"));
    {
      const FolderListingsKept inner;
      EXPECT_EQ(HostPath("SOUTH.AGG"), folder.HostPath("SOUTH.AGG"));
    }
    EXPECT_EQ(HostPath("SOUTH.AGG"), folder.HostPath("SOUTH.AGG"));  // the outer one still keeps them
  }
  EXPECT_EQ(HostPath("SOUTH.AGG"), folder.HostPath("south.agg"));
  EXPECT_EQ(HostPath("NORTH.AGG"), folder.HostPath("North.agg"));
}

TEST(HostPathOf, ComponentsThatDoNotExistKeepTheirCase) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("Data"));
  EXPECT_EQ(HostPath("DATA\\PLAY8.DAT"), folder.HostPath("Data/PLAY8.DAT"));
  EXPECT_EQ(HostPath("NEWDIR\\SUB\\F.DAT"), folder.HostPath("NEWDIR/SUB/F.DAT"));
  EXPECT_EQ(HostPath("NewDir\\f.dat"), folder.HostPath("NewDir/f.dat"));
}

TEST(HostPathOf, DriveAndSeparators) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("Data"));
  folder.WriteFile("Data/x.txt", "x");
  const std::string rooted = DosSpelling(folder.Path());  // e.g. \TMP\ZK-TEST-AB12CD
  struct Case {
    std::string dosName;
    std::string host;
  };
  const Case cases[] = {
      {"C:PLAY1", folder.HostPath("PLAY1")},             // drive without "\": relative
      {"c:Data\\X.TXT", folder.HostPath("Data/x.txt")},  // lower-case drive letter
      {"DATA/X.TXT", folder.HostPath("Data/x.txt")},     // "/" separates too
      {"DATA\\\\X.TXT", folder.HostPath("Data/x.txt")},  // a doubled separator
      {"Data\\..\\Data\\X.TXT", folder.HostPath("Data/../Data/x.txt")},
      {rooted + "\\DATA\\X.TXT", folder.HostPath("Data/x.txt")},                // leading "\": rooted
      {"C:" + rooted + "\\DATA\\X.TXT", folder.HostPath("Data/x.txt")},         // drive and root
      {"/" + rooted.substr(1) + "/DATA/X.TXT", folder.HostPath("Data/x.txt")},  // leading "/": rooted
      {"C:\\", "/"},
      {"\\", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.dosName), c.host) << c.dosName;
}

TEST(HostPathOf, AnyOtherDriveNamesNothing) {
  TempFolder folder;
  for (const char* name : {"A:PLAY1", "a:\\PLAY1.DAT", "D:\\WORK\\PLAY7", "Z:"}) {
    std::string path = "unchanged";
    EXPECT_FALSE(HostPathOf(name, path)) << name;
  }
}

TEST(OutputFileName, CutAtTheLastDotOfTheFilesOwnName) {
  struct Case {
    const char* name;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      // No dot, one dot: the names they always had.
      {"C:\\WORK\\PLAY7", ".LIS", "C:\\WORK\\PLAY7.LIS"},
      {"PLAY7", ".LIS", "PLAY7.LIS"},
      {"C:\\WORK\\PLAY7.DAT", ".LIS", "C:\\WORK\\PLAY7.LIS"},
      {"NORTH.CTL", ".AGL", "NORTH.AGL"},
      // Two dots: only the last starts the extension.
      {"C:\\WORK\\NORTH.V2.DAT", ".LIS", "C:\\WORK\\NORTH.V2.LIS"},
      {"C:\\WORK\\NORTH.V2.DAT", ".AGG", "C:\\WORK\\NORTH.V2.AGG"},
      {"D0.5.CTL", ".AGL", "D0.5.AGL"},
      {"D0.5.CTL", ".AGG", "D0.5.AGG"},
      {"C:\\WORK\\PLAY7.DAT.OLD", ".AGG", "C:\\WORK\\PLAY7.DAT.AGG"},
      // A dot in a folder's name is no extension.
      {"C:\\DIR.X\\PLAY7", ".AGG", "C:\\DIR.X\\PLAY7.AGG"},
      {"C:\\DIR.X\\PLAY7.DAT", ".AGG", "C:\\DIR.X\\PLAY7.AGG"},
      {"C:\\DIR.X\\NORTH.V2.DAT", ".LIS", "C:\\DIR.X\\NORTH.V2.LIS"},
      {"C:\\DIR.X/PLAY7", ".LIS", "C:\\DIR.X/PLAY7.LIS"},
      {"/WORK.D/PLAY7", ".AGL", "/WORK.D/PLAY7.AGL"},
      {"C:\\A.B\\C.D\\PLAY7", ".LIS", "C:\\A.B\\C.D\\PLAY7.LIS"},
      // A trailing dot is an empty extension.
      {"PLAY7.", ".LIS", "PLAY7.LIS"},
      {"NORTH.V2.", ".LIS", "NORTH.V2.LIS"},
      // A leading dot: with no other dot the whole name is the extension, as
      // before; with another, the part before the last dot stays.
      {"C:\\WORK\\.PLAY", ".LIS", "C:\\WORK\\.LIS"},
      {"C:\\WORK\\.PLAY.DAT", ".LIS", "C:\\WORK\\.PLAY.LIS"},
  };
  for (const Case& c : cases) EXPECT_EQ(OutputFileName(c.name, c.extension), c.expected) << c.name;
}

TEST(OutputFileName, NameOfFortyCharactersIsNeverCut) {
  const std::string name = "C:\\ABCDEFGHIJ\\KLMNOPQRST\\UVWXYZ\\ABCDEFGH";
  ASSERT_EQ(name.size(), 40u);
  EXPECT_EQ(OutputFileName(name, ".AGG"), name + ".AGG");
  EXPECT_EQ(OutputFileName(name, ".AGG").size(), 44u);
}

TEST(IsReservedDosName, LastComponentWithoutExtensionUpperCased) {
  struct Case {
    const char* name;
    bool reserved;
  };
  const Case cases[] = {
      {"con", true},
      {"PRN.DAT", true},
      {"C:\\X\\NUL.TXT", true},
      {"prn", true},
      {"Lpt1.txt", true},
      {"C:\\DATA\\AUX.DAT", true},
      {"C:\\WORK\\COM4", true},
      {"COM1.A.B", true},
      {"LPT3.", true},
      {"C:/X/nul", true},
      {"C:\\WORK/aux.lis", true},
      {"LPT2", true},
      {"COM3", true},
      {"COM2.X", true},
      {"COM5", false},
      {"CONSOLE", false},
      {"CONX.DAT", false},
      {"A:CON", false},
      {"C:CON", false},
      {"C:\\CON\\PLAY1", false},
      {"C:/NUL/PLAY1.DAT", false},
      {"LPT4", false},
      {"COM0", false},
      {"NU", false},
      {"", false},
      {"C:\\WORK\\", false},
      {" CON", false},
      {"PLAY7.CON", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsReservedDosName(c.name), c.reserved) << c.name;
}
