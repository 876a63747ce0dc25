// A device named where a file is to be read is no file: reading the zero
// device would never reach a line end. It is refused like a directory, and
// writing to a device goes on as before (the full device is how a full disk is
// shown). A FIFO or a socket would block a reader or a writer for ever: both
// are refused like a directory, for reading and for writing, at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/platform/files/text_files.h"
#include "support/test_support.h"

namespace {

TEST(DeviceFiles, AreNotOpenedForReading) {
  struct Device {
    const char* name;
    const char* hostPath;
  };
  for (const Device& device :
       {Device{"C:\\DEV\\ZERO", "/dev/zero"}, Device{"\\DEV\\NULL", "/dev/null"}, Device{"C:/dev/full", "/dev/full"}}) {
    SCOPED_TRACE(device.name);
    if (!std::filesystem::is_character_file(device.hostPath)) continue;
    TextReader reader;
    EXPECT_FALSE(reader.TryOpen(device.name));
    EXPECT_FALSE(FileReadable(device.name));
    const ProgramEnd end = RunUntilEnd([&] { reader.Open(device.name); });
    EXPECT_EQ(end.kind, EndKind::RuntimeError);
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(end.message, "Runtime error 5 at open " + std::string(device.name) + ".");
  }
}

TEST(DeviceFiles, AreStillWritten) {
  if (!std::filesystem::is_character_file("/dev/null")) GTEST_SKIP() << "no /dev/null";
  const ProgramEnd end = RunUntilEnd([] {
    TextWriter writer;
    writer.Create("C:\\DEV\\NULL");
    writer.WriteLine("LINE");
    writer.Close();
  });
  EXPECT_EQ(end.kind, EndKind::Normal);
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A socket bound to a name in the folder, closed at the end.
class BoundSocket {
 public:
  explicit BoundSocket(const std::string& hostPath) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, hostPath.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() {
    if (fd_ >= 0) close(fd_);
  }
  BoundSocket(const BoundSocket&) = delete;
  BoundSocket& operator=(const BoundSocket&) = delete;
  bool Bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

TEST(SpecialFiles, FifosAndSocketsAreRefusedLikeFoldersWithoutWaiting) {
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.HostPath("IDLE").c_str(), 0600), 0);  // nobody at the other end
  ASSERT_EQ(mkfifo(folder.HostPath("BUSY").c_str(), 0600), 0);
  const int otherEnd = open(folder.HostPath("BUSY").c_str(), O_RDWR | O_NONBLOCK);  // a reader and a writer
  ASSERT_GE(otherEnd, 0);
  BoundSocket socket(folder.HostPath("SOCKET"));
  ASSERT_TRUE(socket.Bound());
  for (const char* name : {"IDLE", "BUSY", "SOCKET"}) {
    SCOPED_TRACE(name);
    TextReader reader;
    EXPECT_FALSE(reader.TryOpen(name));
    EXPECT_FALSE(FileReadable(name));
    EXPECT_FALSE(FileExists(name));
    const ProgramEnd open = RunUntilEnd([&] { reader.Open(name); });
    EXPECT_EQ(open.code, 5);
    EXPECT_EQ(open.message, "Runtime error 5 at open " + std::string(name) + ".");
    const ProgramEnd create = RunUntilEnd([&] {
      TextWriter writer;
      writer.Create(name);
    });
    EXPECT_EQ(create.code, 5);
    EXPECT_EQ(create.message, "Runtime error 5 at create " + std::string(name) + ".");
    const ProgramEnd save = RunUntilEnd([&] { SaveTextFile(name, {"LINE"}); });
    EXPECT_EQ(save.code, 5);
    EXPECT_EQ(save.message, "Runtime error 5 at save " + std::string(name) + ".");
  }
  // Nothing was written into the FIFO that has a reader, and nothing replaced the names.
  char byte;
  EXPECT_LT(read(otherEnd, &byte, 1), 0);
  close(otherEnd);
  struct stat info;
  ASSERT_EQ(lstat(folder.HostPath("BUSY").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(lstat(folder.HostPath("SOCKET").c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
}

}  // namespace
