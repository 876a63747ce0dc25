// Links on the way to a written file. In a sticky folder that everyone may
// write (a shared drop folder), a link planted by another user must not lead
// this user's output or save into a file of theirs: such a link is followed
// only when its owner is this user or the folder's owner, otherwise the
// write is refused with access denied. Elsewhere links are followed. Two
// output names that reach one host file are told apart from two files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/platform/files/text_files.h"
#include "support/fault_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using fault_test::OtherUser;
using fault_test::ThirdUser;

namespace {

// Who owns the folder that holds the link and the link itself, and whether the
// write goes through.
struct LinkCase {
  const char* title;
  mode_t folderMode;
  uid_t folderOwner;  // 0 stands for this user
  uid_t linkOwner;    // 0 stands for this user
  bool followed;
};

uid_t Owner(uid_t id) { return id == 0 ? geteuid() : id; }

// True when this process may give files to other users (the superuser).
bool CanGiveAway(const TempFolder& folder) {
  const std::string probe = folder.HostPath("give-away-probe");
  fs::create_symlink("x", probe);
  const bool given = lchown(probe.c_str(), OtherUser, static_cast<gid_t>(-1)) == 0;
  fs::remove(probe);
  return given;
}

// DROP holds the link PLAY1.LIS to the victim's file KEEP/PRECIOUS.
void PlantLink(const TempFolder& folder, const LinkCase& c) {
  fs::create_directory(folder.HostPath("KEEP"));
  folder.WriteFile("KEEP/PRECIOUS", "THE VICTIM'S LINES\r\n");
  fs::create_directory(folder.HostPath("DROP"));
  ASSERT_EQ(chmod(folder.HostPath("DROP").c_str(), c.folderMode), 0);
  ASSERT_EQ(chown(folder.HostPath("DROP").c_str(), Owner(c.folderOwner), static_cast<gid_t>(-1)), 0);
  fs::create_symlink(folder.HostPath("KEEP/PRECIOUS"), folder.HostPath("DROP/PLAY1.LIS"));
  ASSERT_EQ(lchown(folder.HostPath("DROP/PLAY1.LIS").c_str(), Owner(c.linkOwner), static_cast<gid_t>(-1)), 0);
}

const LinkCase LinkCases[] = {
    {"sticky, everyone writes, another user's link", 01777, 0, OtherUser, false},
    {"sticky, everyone writes, the folder owner's link", 01777, OtherUser, OtherUser, true},
    {"sticky, everyone writes, this user's link", 01777, OtherUser, 0, true},
    {"sticky, everyone writes, a third user's link", 01777, OtherUser, ThirdUser, false},
    {"everyone writes, not sticky", 0777, 0, OtherUser, true},
    {"sticky, only the owner writes", 01755, 0, OtherUser, true},
};

}  // namespace

TEST(Links, InAStickyFolderForAllOnlyTheUsersOrTheFolderOwnersAreFollowed) {
  {
    TempFolder probe;
    if (!CanGiveAway(probe)) GTEST_SKIP() << "links of other users need the superuser";
  }
  for (const LinkCase& c : LinkCases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    PlantLink(folder, c);
    const ProgramEnd create = RunUntilEnd([] {
      TextWriter writer;
      writer.Create("DROP\\PLAY1.LIS");
      writer.WriteLine("REPORT");
      writer.Close();
    });
    const ProgramEnd save = RunUntilEnd([] { SaveTextFile("DROP\\PLAY1.LIS", {"SAVED"}); });
    if (c.followed) {
      EXPECT_EQ(create.kind, EndKind::Normal);
      EXPECT_EQ(save.kind, EndKind::Normal);
      EXPECT_EQ(folder.ReadFile("KEEP/PRECIOUS"), "SAVED\r\n");
      EXPECT_TRUE(fs::is_symlink(folder.HostPath("DROP/PLAY1.LIS")));
    } else {
      EXPECT_EQ(create.code, 5);
      EXPECT_EQ(create.message, "Runtime error 5 at create DROP\\PLAY1.LIS.");
      EXPECT_EQ(save.code, 5);
      EXPECT_EQ(save.message, "Runtime error 5 at save DROP\\PLAY1.LIS.");
      EXPECT_EQ(folder.ReadFile("KEEP/PRECIOUS"), "THE VICTIM'S LINES\r\n");
      EXPECT_EQ(fault_test::Entries(folder.HostPath("KEEP")), std::set<std::string>{"PRECIOUS"});
    }
  }
}

// The rule holds for every link on the way: a planted link to a folder, and a
// link of this user's that leads on to a planted one.
TEST(Links, EveryLinkOnTheWayIsJudgedInItsOwnFolder) {
  TempFolder folder;
  if (!CanGiveAway(folder)) GTEST_SKIP() << "links of other users need the superuser";
  fs::create_directory(folder.HostPath("KEEP"));
  folder.WriteFile("KEEP/PLAY1.LIS", "THE VICTIM'S LINES\r\n");
  fs::create_directory(folder.HostPath("DROP"));
  ASSERT_EQ(chmod(folder.HostPath("DROP").c_str(), 01777), 0);
  fs::create_directory_symlink(folder.HostPath("KEEP"), folder.HostPath("DROP/OUT"));
  ASSERT_EQ(lchown(folder.HostPath("DROP/OUT").c_str(), OtherUser, static_cast<gid_t>(-1)), 0);
  fs::create_symlink(folder.HostPath("KEEP/PLAY1.LIS"), folder.HostPath("DROP/PLANTED"));
  ASSERT_EQ(lchown(folder.HostPath("DROP/PLANTED").c_str(), OtherUser, static_cast<gid_t>(-1)), 0);
  fs::create_symlink(folder.HostPath("DROP/PLANTED"), folder.HostPath("MINE.LIS"));  // this user's own link
  for (const char* name : {"DROP\\OUT\\PLAY1.LIS", "MINE.LIS"}) {
    SCOPED_TRACE(name);
    const ProgramEnd end = RunUntilEnd([&] {
      TextWriter writer;
      writer.Create(name);
    });
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(end.message, "Runtime error 5 at create " + std::string(name) + ".");
  }
  EXPECT_EQ(folder.ReadFile("KEEP/PLAY1.LIS"), "THE VICTIM'S LINES\r\n");
}

// Links of this user's own are followed as before, also in chains, through
// ".." after a link and to a file that does not exist yet.
TEST(Links, ElsewhereLinksLeadToTheFileTheyName) {
  TempFolder folder;
  fs::create_directories(folder.HostPath("A/B"));
  fs::create_directory_symlink("A/B", folder.HostPath("TOB"));
  fs::create_symlink("TOB/../REAL.LIS", folder.HostPath("FIRST"));  // ".." of A/B is A
  fs::create_symlink("FIRST", folder.HostPath("SECOND"));
  fs::create_symlink("A/NEW.LIS", folder.HostPath("DANGLING"));
  folder.WriteFile("A/REAL.LIS", "OLD\r\n");
  for (const char* name : {"SECOND", "DANGLING"}) {
    TextWriter writer;
    writer.Create(name);
    writer.WriteLine(name);
    writer.Close();
  }
  EXPECT_EQ(folder.ReadFile("A/REAL.LIS"), "SECOND\r\n");
  EXPECT_EQ(folder.ReadFile("A/NEW.LIS"), "DANGLING\r\n");
  EXPECT_TRUE(fs::is_symlink(folder.HostPath("SECOND")));
  EXPECT_TRUE(fs::is_symlink(folder.HostPath("DANGLING")));
}

TEST(Links, ACircleOfLinksIsAMissingPath) {
  TempFolder folder;
  fs::create_symlink("LOOP2", folder.HostPath("LOOP1"));
  fs::create_symlink("LOOP1", folder.HostPath("LOOP2"));
  const ProgramEnd end = RunUntilEnd([] {
    TextWriter writer;
    writer.Create("LOOP1");
  });
  EXPECT_EQ(end.code, 3);
  EXPECT_EQ(end.message, "Runtime error 3 at create LOOP1.");
}

// ---------------------------------------------------------------- two outputs, one file

TEST(SameOutputFile, TwoNamesOfOneHostFileExistingOrNot) {
  TempFolder folder;
  folder.WriteFile("PLAY1.LIS", "x");
  folder.WriteFile("PLAY2.LIS", "x");
  fs::create_symlink("PLAY1.LIS", folder.HostPath("PLAY1.AGG"));  // to an existing file
  fs::create_symlink("PLAY3.LIS", folder.HostPath("PLAY3.AGG"));  // to a file the run would create
  fs::create_hard_link(folder.HostPath("PLAY2.LIS"), folder.HostPath("PLAY2.AGG"));
  fs::create_directory(folder.HostPath("Sub"));
  fs::create_symlink("../PLAY5.LIS", folder.HostPath("Sub/PLAY5.AGG"));
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"PLAY1.LIS", "PLAY1.AGG", true},      {"PLAY3.LIS", "PLAY3.AGG", true},  {"PLAY2.LIS", "PLAY2.AGG", true},
      {"SUB\\PLAY5.AGG", "PLAY5.LIS", true}, {"PLAY1.LIS", "play1.lis", true},  {"PLAY4.LIS", "PLAY4.AGG", false},
      {"PLAY1.LIS", "PLAY2.LIS", false},     {"PLAY1.AGG", "PLAY3.AGG", false}, {"A:PLAY1.LIS", "A:PLAY1.LIS", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameOutputFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(OutputThatIsAnInput, TheFirstOutputThatIsOneOfTheInputs) {
  TempFolder folder;
  folder.WriteFile("north.agg", "x");
  folder.WriteFile("BASIN.CTL", "x");
  fs::create_hard_link(folder.HostPath("north.agg"), folder.HostPath("BASIN.AGG"));
  fs::create_symlink("BASIN.CTL", folder.HostPath("BASIN.AGL"));
  const std::vector<std::string> inputs = {"BASIN.CTL", "SOUTH.AGG", "NORTH.AGG"};
  EXPECT_EQ(OutputThatIsAnInput({"BASIN.AGL", "BASIN.AGG"}, inputs), "BASIN.AGL");
  EXPECT_EQ(OutputThatIsAnInput({"BASIN.AGG", "BASIN.AGL"}, inputs), "BASIN.AGG");
  EXPECT_EQ(OutputThatIsAnInput({"BASIN.AGG"}, {"NORTH.AGG"}), "BASIN.AGG");
  EXPECT_EQ(OutputThatIsAnInput({"BASIN.AGG"}, {"SOUTH.AGG", "BASIN.CTL"}), "");
  EXPECT_EQ(OutputThatIsAnInput({"OTHER.AGL", "OTHER.AGG"}, inputs), "");
  EXPECT_EQ(OutputThatIsAnInput({"BASIN.AGL"}, {}), "");
}
