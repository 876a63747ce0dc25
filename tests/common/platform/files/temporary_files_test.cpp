// The register of temporary files: what it creates, what RemoveTemporaryFiles
// removes, and its limits.
#include "common/platform/files/temporary_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(TemporaryFiles, RemoveTemporaryFilesRemovesWhatIsRegisteredAndNothingElse) {
  TempFolder folder;
  folder.WriteFile("PLAY7.DAT", "OLD\r\n");
  std::string saved, kept;
  const int savedFd = CreateTemporaryFile(folder.HostPath("PLAY7.DAT.~XXXXXX"), saved);
  const int keptFd = CreateTemporaryFile(folder.HostPath("PLAY7.AGG.~XXXXXX"), kept);
  ASSERT_GE(savedFd, 0);
  ASSERT_GE(keptFd, 0);
  close(savedFd);
  close(keptFd);
  EXPECT_EQ(saved.substr(0, saved.size() - 6), folder.HostPath("PLAY7.DAT.~"));
  EXPECT_NE(saved.substr(saved.size() - 6), "XXXXXX");
  struct stat info;
  ASSERT_EQ(stat(saved.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // The second one was renamed into place: off the register, it stays.
  ASSERT_EQ(rename(kept.c_str(), folder.HostPath("PLAY7.AGG").c_str()), 0);
  ForgetTemporaryFile(kept);
  RemoveTemporaryFiles();
  EXPECT_FALSE(fs::exists(saved));
  EXPECT_TRUE(fs::exists(folder.HostPath("PLAY7.AGG")));
  EXPECT_TRUE(fs::exists(folder.HostPath("PLAY7.DAT")));
  ForgetTemporaryFile(saved);
}

TEST(TemporaryFiles, ANameTooLongOrAFullRegisterIsRefused) {
  TempFolder folder;
  std::string path = "unchanged";
  EXPECT_EQ(CreateTemporaryFile(folder.HostPath(std::string(5000, 'A') + "XXXXXX"), path), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
  EXPECT_EQ(path, "unchanged");

  std::vector<std::string> names;
  for (;;) {
    std::string name;
    const int fd = CreateTemporaryFile(folder.HostPath("T.~XXXXXX"), name);
    if (fd < 0) {
      EXPECT_EQ(errno, EMFILE);
      break;
    }
    close(fd);
    names.push_back(name);
    ASSERT_LE(names.size(), 1000u) << "the register has no end";
  }
  EXPECT_GE(names.size(), 2u) << "a save and an output at once";
  // A place that was given up can be taken again.
  unlink(names.back().c_str());
  ForgetTemporaryFile(names.back());
  std::string again;
  const int fd = CreateTemporaryFile(folder.HostPath("T.~XXXXXX"), again);
  EXPECT_GE(fd, 0);
  if (fd >= 0) close(fd);
  names.back() = again;
  RemoveTemporaryFiles();
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  for (const std::string& name : names) ForgetTemporaryFile(name);
}

// A batch run writes the outputs of several plays at once: every thread gets a
// place of its own, and every file made is one the cleanup removes.
TEST(TemporaryFiles, ThreadsMakingFilesAtOnceEachGetTheirOwnPlace) {
  TempFolder folder;
  constexpr int Threads = 32;
  std::vector<std::string> names(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t)
    threads.emplace_back([&, t] {
      const int fd = CreateTemporaryFile(folder.HostPath("T.~XXXXXX"), names[t]);
      if (fd >= 0) close(fd);
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), static_cast<std::size_t>(Threads));
  RemoveTemporaryFiles();
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  for (const std::string& name : names) ForgetTemporaryFile(name);
}

}  // namespace
