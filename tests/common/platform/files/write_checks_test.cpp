// The checks of closing a written file, and a save that puts a new file under
// the name of a file of one name instead of writing over the old one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/platform/files/text_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// The descriptor this process holds open on the host file, or -1.
int DescriptorOf(const std::string& hostPath) {
  const fs::path file = fs::canonical(hostPath);
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target == file) return std::stoi(entry.path().filename().string());
  }
  return -1;
}

ino_t InodeOf(const std::string& hostPath) {
  struct stat info {};
  EXPECT_EQ(stat(hostPath.c_str(), &info), 0) << hostPath;
  return info.st_ino;
}

// A close the system refuses (here: the descriptor was taken away beneath the
// writer, so close fails with EBADF) ends the program as a failed write does.
TEST(TextWriterClose, AFailedCloseIsADiskWriteError) {
  TempFolder folder;
  TextWriter writer;
  writer.Create("PLAY7.LIS");
  writer.WriteLine("LINE");
  writer.Flush();  // the line is in the file before its descriptor is taken away
  const int fd = DescriptorOf(folder.HostPath("PLAY7.LIS"));
  ASSERT_GE(fd, 0);
  ASSERT_EQ(close(fd), 0);
  const ProgramEnd end = RunUntilEnd([&] { writer.Close(); });
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(end.code, 101);
  EXPECT_EQ(end.message, "Runtime error 101 at close PLAY7.LIS.");
  writer.Close();  // the failed close released the descriptor: nothing more happens
  EXPECT_EQ(folder.ReadFile("PLAY7.LIS"), "LINE\r\n");
}

// A file of one name is never written over: the saved name is a new file, and
// a descriptor still open on the old one reads the old lines.
TEST(SaveTextFile, ANewFileTakesTheNameAndTheOldOneIsNotWrittenOver) {
  TempFolder folder;
  folder.WriteFile("PLAY7.DAT", "OLD\r\n");
  const ino_t before = InodeOf(folder.HostPath("PLAY7.DAT"));
  const int old = open(folder.HostPath("PLAY7.DAT").c_str(), O_RDONLY);
  ASSERT_GE(old, 0);
  SaveTextFile("PLAY7.DAT", {"NEW"});
  EXPECT_EQ(folder.ReadFile("PLAY7.DAT"), "NEW\r\n");
  EXPECT_NE(InodeOf(folder.HostPath("PLAY7.DAT")), before);
  char bytes[8] = {};
  EXPECT_EQ(pread(old, bytes, sizeof bytes, 0), 5);
  EXPECT_EQ(std::string(bytes), "OLD\r\n");
  close(old);
}

}  // namespace
