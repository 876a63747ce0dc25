// A device named where a file is to be read is no file: reading the zero
// device would never reach a line end. It is refused like a directory, and
// writing to a device goes on as before (the full device is how a full disk is
// shown).
#include <gtest/gtest.h>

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
  for (const Device& device : {Device{"C:\\DEV\\ZERO", "/dev/zero"}, Device{"\\DEV\\NULL", "/dev/null"},
                               Device{"C:/dev/full", "/dev/full"}}) {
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

}  // namespace
