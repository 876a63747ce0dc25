// What a save keeps of the file it replaces: its owner, its group, its mode
// and its other names (hard links). A new file renamed over the name keeps
// them where the system lets it take them; otherwise (another user's file,
// several names) the file is written in place, after a copy of the old
// contents beside it that goes once the new contents are on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "common/platform/files/text_files.h"
#include "support/fault_support.h"
#include "support/test_support.h"

namespace fs = std::filesystem;
using namespace fault_test;

namespace {

struct stat StatusOf(const std::string& hostPath) {
  struct stat info {};
  EXPECT_EQ(stat(hostPath.c_str(), &info), 0) << hostPath;
  return info;
}

void ExpectOwnerGroupMode(const std::string& hostPath, uid_t owner, gid_t group, mode_t mode) {
  const struct stat info = StatusOf(hostPath);
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(info.st_mode & 07777, mode);
}

}  // namespace

TEST(SaveKeeps, TheOwnerGroupAndModeOfAFileTheSaverMayGiveThem) {
  TempFolder folder;
  folder.WriteFile("PLAY7", "OLD\r\n");
  if (chown(folder.HostPath("PLAY7").c_str(), OtherUser, SharedGroup) != 0)
    GTEST_SKIP() << "files of other users need the superuser";
  chmod(folder.HostPath("PLAY7").c_str(), 0640);
  SaveTextFile("PLAY7", {"NEW"});
  EXPECT_EQ(folder.ReadFile("PLAY7"), "NEW\r\n");
  ExpectOwnerGroupMode(folder.HostPath("PLAY7"), OtherUser, SharedGroup, 0640);
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"PLAY7"});
}

TEST(SaveKeeps, EveryNameOfAFileOfSeveralNames) {
  TempFolder folder;
  folder.WriteFile("PLAY7", "OLD LINE ONE\r\nOLD LINE TWO\r\n");
  chmod(folder.HostPath("PLAY7").c_str(), 0604);
  fs::create_directory(folder.HostPath("ELSEWHERE"));
  fs::create_hard_link(folder.HostPath("PLAY7"), folder.HostPath("ELSEWHERE/ALIAS"));
  const ino_t inode = StatusOf(folder.HostPath("PLAY7")).st_ino;
  SaveTextFile("PLAY7", {"NEW"});
  EXPECT_EQ(folder.ReadFile("PLAY7"), "NEW\r\n");
  EXPECT_EQ(folder.ReadFile("ELSEWHERE/ALIAS"), "NEW\r\n");
  EXPECT_EQ(StatusOf(folder.HostPath("PLAY7")).st_ino, inode);
  EXPECT_EQ(StatusOf(folder.HostPath("PLAY7")).st_nlink, 2u);
  EXPECT_EQ(StatusOf(folder.HostPath("PLAY7")).st_mode & 07777, 0604u);
  EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"ELSEWHERE", "PLAY7"}));  // the copy went
  // Longer contents over shorter ones, and back.
  SaveTextFile("PLAY7", {"A LONGER FIRST LINE", "A SECOND LINE", "A THIRD"});
  EXPECT_EQ(folder.ReadFile("ELSEWHERE/ALIAS"), "A LONGER FIRST LINE\r\nA SECOND LINE\r\nA THIRD\r\n");
  SaveTextFile("ELSEWHERE\\ALIAS", {"X"});
  EXPECT_EQ(folder.ReadFile("PLAY7"), "X\r\n");
}

// New contents that do not fit: the old ones are put back under every name,
// the copy goes, the program ends with the disk write error.
TEST(SaveKeeps, TheOldContentsWhenTheNewOnesFailInPlace) {
  TempFolder folder;
  const std::string old = "OLD LINE ONE\r\nOLD LINE TWO\r\n";  // 28 bytes
  folder.WriteFile("PLAY7", old);
  fs::create_hard_link(folder.HostPath("PLAY7"), folder.HostPath("ALIAS"));
  ProgramEnd end;
  {
    FileSizeLimit limit(40);
    end = RunUntilEnd([] { SaveTextFile("PLAY7", {"A FIRST LINE OF NEW CONTENTS", "AND A SECOND ONE"}); });
  }
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(end.message, "Runtime error 101 at save PLAY7.");
  EXPECT_EQ(folder.ReadFile("PLAY7"), old);
  EXPECT_EQ(folder.ReadFile("ALIAS"), old);
  EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"ALIAS", "PLAY7"}));
}

// A member of the file's group saves another user's play in a group-shared
// folder: the file stays the owner's, in its group, with its mode, so that the
// owner can still save it.
TEST(SaveKeeps, AnotherUsersFileInAGroupSharedFolder) {
  TempFolder folder;
  folder.WriteFile("PLAY7", "THE OWNER'S LINES\r\n");
  const std::string play = folder.HostPath("PLAY7");
  if (chown(play.c_str(), OtherUser, SharedGroup) != 0) GTEST_SKIP() << "other users need the superuser";
  chmod(play.c_str(), 0664);
  chown(folder.Path().c_str(), 0, SharedGroup);
  chmod(folder.Path().c_str(), 02775);
  const ino_t inode = StatusOf(play).st_ino;
  const int member = RunAsOtherUser(ThirdUser, ThirdUser, {SharedGroup}, [] {
    return RunUntilEnd([] { SaveTextFile("PLAY7", {"THE MEMBER'S LINES"}); }).code;
  });
  ASSERT_EQ(member, 0);
  EXPECT_EQ(folder.ReadFile("PLAY7"), "THE MEMBER'S LINES\r\n");
  ExpectOwnerGroupMode(play, OtherUser, SharedGroup, 0664);
  EXPECT_EQ(StatusOf(play).st_ino, inode);
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"PLAY7"});
  const int owner = RunAsOtherUser(OtherUser, OtherUser, {SharedGroup}, [] {
    return RunUntilEnd([] { SaveTextFile("PLAY7", {"THE OWNER'S LINES AGAIN"}); }).code;
  });
  EXPECT_EQ(owner, 0);
  EXPECT_EQ(folder.ReadFile("PLAY7"), "THE OWNER'S LINES AGAIN\r\n");
  ExpectOwnerGroupMode(play, OtherUser, SharedGroup, 0664);
}
