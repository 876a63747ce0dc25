/*
 * Runs the text file functions against real host files and checks the resulting bytes, folder
 * entries, permission bits and error messages. A typical test sets up a TempFolder by host path,
 * then calls the functions with DOS names, which resolve in that folder whatever the case of their
 * letters. Calls expected to end the program run inside RunUntilEnd, which hands back the end's
 * kind, code and message for checking. Disk and descriptor failures are provoked by lowering
 * limits of the whole process, so the guards that lower them live in narrow scopes and put the old
 * state back.
 */
#include "common/platform/files/text_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/platform/files/dos_names.h"
#include "common/platform/files/temporary_files.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Lists one level only, in the host's spelling. A set makes comparisons independent of the order
// in which the folder is read, and a leftover temporary file shows up as an extra name.
std::set<std::string> Entries(const std::string& hostDir) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(hostDir)) names.insert(entry.path().filename());
  return names;
}

// The kind is compared as well because a Fatal end also carries a code and a message. EXPECT
// rather than ASSERT lets a mismatch in one part still report the others.
void ExpectRuntimeError(const ProgramEnd& end, int code, const std::string& message) {
  EXPECT_EQ(end.kind, EndKind::RuntimeError);
  EXPECT_EQ(end.code, code);
  EXPECT_EQ(end.message, message);
}

// The mask 07777 drops the file type bits of st_mode but keeps setuid, setgid and sticky along
// with the nine permission bits.
mode_t PermissionBits(const std::string& hostPath) {
  struct stat info;
  EXPECT_EQ(stat(hostPath.c_str(), &info), 0) << hostPath;
  return info.st_mode & 07777;
}

// True when permission bits stop this process from creating files in a
// read-only folder (not so for root, whose writes they do not stop).
bool PermissionBitsBindUs(const TempFolder& folder) {
  fs::create_directory(folder.HostPath("permission-probe"));
  chmod(folder.HostPath("permission-probe").c_str(), 0555);
  // Tries the real operation instead of asking for the user id, so the answer also fits processes
  // whose rights differ from what their id suggests.
  int fd = open(folder.HostPath("permission-probe/f").c_str(), O_WRONLY | O_CREAT, 0666);
  if (fd >= 0) close(fd);
  chmod(folder.HostPath("permission-probe").c_str(), 0755);
  fs::remove_all(folder.HostPath("permission-probe"));
  // Closing leaves the number in fd, so a negative value here still means that the open was
  // refused.
  return fd < 0;
}

// Lowers one resource limit of the process for the length of a test.
class LimitGuard {
 public:
  // Saves both the soft and the hard limit before changing anything. The limit holds for the whole
  // process, so whatever runs while the guard lives is subject to it too.
  LimitGuard(int resource, rlim_t soft) : resource_(resource) {
    getrlimit(resource_, &previous_);
    rlimit lowered = previous_;
    // The hard limit stays as it was: an ordinary user may raise the soft limit again up to the
    // hard one, which the destructor depends on.
    lowered.rlim_cur = soft;
    setrlimit(resource_, &lowered);
  }
  ~LimitGuard() { setrlimit(resource_, &previous_); }

 private:
  int resource_;
  rlimit previous_;
};

// Passing the file size limit raises SIGXFSZ, which would end the test
// program; while this guard lives the signal goes to the given handler and the
// write fails with EFBIG instead.
class FileSizeSignalGuard {
 public:
  // signal returns the handler it replaces, which is kept for the destructor. With SIG_IGN the
  // write just fails; with a handler of the test's own, the handler runs first and the write fails
  // once it returns.
  explicit FileSizeSignalGuard(void (*handler)(int) = SIG_IGN) { previous_ = signal(SIGXFSZ, handler); }
  ~FileSizeSignalGuard() { signal(SIGXFSZ, previous_); }

 private:
  void (*previous_)(int);
};

}  // namespace

// ---------------------------------------------------------------- reading

struct ReaderCase {
  const char* title;
  // A std::string rather than a C string, because one case has a NUL byte inside its contents.
  std::string bytes;
  // The most characters ReadLine returns for a line; the rest of that line is skipped, not handed
  // out as the next one.
  std::size_t maxLength;
  // The lines expected before AtEnd turns true; empty for an empty file.
  std::vector<std::string> lines;
};

TEST(TextReader, LineEndsCutsAndTheEndOfTheFile) {
  using namespace std::string_literals;
  // A CR ends a line and takes an LF right behind it along; an LF ends a line alone. So A CR CR LF
  // B gives "A", "", "B", and A LF CR B gives the same, since an LF does not take a following CR.
  // Ctrl-Z ends the file wherever it stands: "AB", then "C" cut short by it, and E is not reached.
  // In the refill case 65,535 characters and the CR make exactly 65,536 bytes, leaving the LF as
  // the first byte of the next block.
  const ReaderCase cases[] = {
      {"CR LF", "A\r\nBB\r\n", 40, {"A", "BB"}},
      {"LF", "A\nBB\n", 40, {"A", "BB"}},
      {"CR", "A\rBB\r", 40, {"A", "BB"}},
      {"mixed", "A\r\nB\nC\rD\r\n", 40, {"A", "B", "C", "D"}},
      {"empty lines", "\r\n\r\nX\r\n", 40, {"", "", "X"}},
      {"CR then CR LF", "A\r\r\nB\r\n", 40, {"A", "", "B"}},
      {"LF then CR", "A\n\rB\r\n", 40, {"A", "", "B"}},
      {"Ctrl-Z in a line",
       "AB\r\nC\x1A"
       "D\r\nE\r\n",
       40,
       {"AB", "C"}},
      {"Ctrl-Z at a line start", "A\r\n\x1A\r\nB\r\n", 40, {"A"}},
      {"NUL and high bytes", "A\0B\r\n\xFF\x80\x01\r\n"s, 40, {"A\0B"s, "\xFF\x80\x01"}},
      {"no final line end", "A\r\nB", 40, {"A", "B"}},
      {"empty file", "", 40, {}},
      {"lines cut", "ABCDEFGH\r\nIJ\r\n", 3, {"ABC", "IJ"}},
      {"line end right after the cut", "ABC\r\nD\r\n", 3, {"ABC", "D"}},
      {"100,000 characters", std::string(100000, 'X') + "\r\nNEXT\r\n", 40, {std::string(40, 'X'), "NEXT"}},
      // The 64 KiB read buffer ends between CR and LF: still one line end.
      {"CR LF across a buffer refill", std::string(65535, 'Y') + "\r\nZ\r\n", 5, {"YYYYY", "Z"}},
  };
  for (const ReaderCase& c : cases) {
    SCOPED_TRACE(c.title);
    TempFolder folder;
    folder.WriteFile("IN.DAT", c.bytes);
    TextReader reader;
    reader.Open("IN.DAT");
    for (const std::string& expected : c.lines) {
      // Asked before every read, so an end announced too early is caught, for instance at an empty
      // line or between the CR and LF that straddle two blocks.
      EXPECT_FALSE(reader.AtEnd());
      EXPECT_EQ(reader.ReadLine(c.maxLength), expected);
    }
    // For the empty file the loop above does not run, so this checks that the end is known
    // directly after Open.
    EXPECT_TRUE(reader.AtEnd());
    // Reading past the end gives empty lines.
    EXPECT_EQ(reader.ReadLine(c.maxLength), "");
    EXPECT_EQ(reader.ReadLine(c.maxLength), "");
    EXPECT_TRUE(reader.AtEnd());
    reader.Close();
  }
}

TEST(TextReader, NamesAreMatchedWithoutRegardToCase) {
  TempFolder folder;
  folder.WriteFile("play7.dat", "ZIRKA90.10\r\n");
  TextReader reader;
  ASSERT_TRUE(reader.TryOpen("PLAY7.DAT"));
  // The limit of 15 is above the line's 10 characters, so the line comes back whole and without
  // padding.
  EXPECT_EQ(reader.ReadLine(15), "ZIRKA90.10");
}

TEST(TextReader, ReopeningStartsTheNextFileAtItsBeginning) {
  TempFolder folder;
  folder.WriteFile("A.DAT", "A1\r\nA2\r\n");
  folder.WriteFile("B.DAT", "B1\r\n");
  TextReader reader;
  reader.Open("A.DAT");
  EXPECT_EQ(reader.ReadLine(40), "A1");
  // Opened again without a Close, while "A2" is still unread in the buffer. If the old buffer
  // survived, "A2" would come up here instead of "B1".
  reader.Open("B.DAT");
  EXPECT_EQ(reader.ReadLine(40), "B1");
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextReader, WhatCannotBeOpened) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("SUB"));
  TextReader reader;
  // After a failed TryOpen the reader acts like one at the end of an empty file: reads give empty
  // lines and the program goes on.
  for (const char* name : {"MISSING.DAT", "SUB", "NODIR\\PLAY1.DAT", "A:PLAY1.DAT"}) {
    EXPECT_FALSE(reader.TryOpen(name)) << name;
    EXPECT_EQ(reader.ReadLine(40), "") << name;
    EXPECT_TRUE(reader.AtEnd()) << name;
  }
  // Open turns the same failures into an end of the program. The codes separate a missing file
  // (2), a missing folder or drive (3) and a folder where a file is wanted (5), and the message
  // repeats the DOS name as it was given.
  ExpectRuntimeError(RunUntilEnd([] {
                       TextReader r;
                       r.Open("MISSING.DAT");
                     }),
                     2, "Runtime error 2 at open MISSING.DAT.");
  ExpectRuntimeError(RunUntilEnd([] {
                       TextReader r;
                       r.Open("NODIR\\PLAY1.DAT");
                     }),
                     3, "Runtime error 3 at open NODIR\\PLAY1.DAT.");
  ExpectRuntimeError(RunUntilEnd([] {
                       TextReader r;
                       r.Open("A:PLAY1.DAT");
                     }),
                     3, "Runtime error 3 at open A:PLAY1.DAT.");
  ExpectRuntimeError(RunUntilEnd([] {
                       TextReader r;
                       r.Open("SUB");
                     }),
                     5, "Runtime error 5 at open SUB.");
}

TEST(TextReader, AFileInPlaceOfAFolderIsAMissingPath) {
  TempFolder folder;
  folder.WriteFile("PLAIN", "x");
  // The host reports a path through a plain file differently from a missing folder (ENOTDIR, not
  // ENOENT), yet the code must be 3 here as it is for NODIR.
  ExpectRuntimeError(RunUntilEnd([] {
                       TextReader r;
                       r.Open("PLAIN\\PLAY1.DAT");
                     }),
                     3, "Runtime error 3 at open PLAIN\\PLAY1.DAT.");
}

TEST(TextReader, AFileWithoutReadPermissionIsAccessDenied) {
  TempFolder folder;
  // Mode 0 does not keep the superuser from reading, so the test would have nothing to observe
  // under root.
  if (!PermissionBitsBindUs(folder)) GTEST_SKIP() << "permission bits do not bind this user";
  folder.WriteFile("LOCKED.DAT", "x\r\n");
  chmod(folder.HostPath("LOCKED.DAT").c_str(), 0);
  ExpectRuntimeError(RunUntilEnd([] {
                       TextReader r;
                       r.Open("LOCKED.DAT");
                     }),
                     5, "Runtime error 5 at open LOCKED.DAT.");
}

TEST(FileReadable, FilesYesDirectoriesAndMissingNamesNo) {
  TempFolder folder;
  folder.WriteFile("play7.dat", "x");
  fs::create_directory(folder.HostPath("SUB"));
  EXPECT_TRUE(FileReadable("PLAY7.DAT"));
  // POSIX lets a directory be opened for reading, so a successful open is not enough for a yes.
  EXPECT_FALSE(FileReadable("SUB"));
  EXPECT_FALSE(FileReadable("MISSING.DAT"));
  EXPECT_FALSE(FileReadable("A:PLAY7.DAT"));
}

// ---------------------------------------------------------------- existence

TEST(FileExists, TrueOnlyForAFileThatOpensForReadingAndWriting) {
  TempFolder folder;
  folder.WriteFile("play7.agg", "x");
  fs::create_directory(folder.HostPath("SUB"));
  EXPECT_TRUE(FileExists("PLAY7.AGG"));
  EXPECT_TRUE(FileExists(CurrentDosDirectory() + "\\PLAY7.AGG"));
  EXPECT_FALSE(FileExists("SUB"));
  EXPECT_FALSE(FileExists("MISSING.AGG"));
  EXPECT_FALSE(FileExists("NODIR\\PLAY7.AGG"));
  EXPECT_FALSE(FileExists("A:PLAY7.AGG"));
  // The check involves opening for writing, which must neither empty nor change the file.
  EXPECT_EQ(folder.ReadFile("play7.agg"), "x");
}

TEST(FileExists, AReadOnlyFileCountsAsMissing) {
  TempFolder folder;
  if (!PermissionBitsBindUs(folder)) GTEST_SKIP() << "permission bits do not bind this user";
  folder.WriteFile("RO.AGG", "x");
  chmod(folder.HostPath("RO.AGG").c_str(), 0444);
  // Mode 0444 allows reading but not reading and writing together, so the two questions get
  // different answers for one file.
  EXPECT_FALSE(FileExists("RO.AGG"));
  EXPECT_TRUE(FileReadable("RO.AGG"));
}

// ---------------------------------------------------------------- writing

TEST(TextWriter, LinesEndWithCrLfAndNewNamesAreUpperCase) {
  TempFolder folder;
  TextWriter writer;
  writer.Create("OUT.LIS");
  writer.WriteLine("AB");
  // Write adds no line end, so the two pieces form one line that the WriteLine without an argument
  // closes. The form feed further down stays the last byte of the file, with no CR LF after it.
  writer.Write("C");
  writer.Write(" D");
  writer.WriteLine();
  writer.WriteLine("");
  writer.Write("\f");
  writer.Close();
  EXPECT_EQ(folder.ReadFile("OUT.LIS"), "AB\r\nC D\r\n\r\n\f");
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"OUT.LIS"});
  // The host path can still be asked for after Close.
  EXPECT_EQ(writer.HostPath(), folder.HostPath("OUT.LIS"));
}

// The lines held go to the file at Flush, and when the writer ends without a
// Close (a run that stopped early), before the file is closed.
TEST(TextWriter, LinesAreOnDiskOnceFlushedAndWhenTheWriterEnds) {
  TempFolder folder;
  {
    TextWriter writer;
    writer.Create("RUN.LIS");
    // Create makes the file at once, before there is a line to put in it.
    EXPECT_EQ(folder.ReadFile("RUN.LIS"), "");
    writer.WriteLine("FIRST");
    writer.Flush();
    EXPECT_EQ(folder.ReadFile("RUN.LIS"), "FIRST\r\n");
    writer.WriteLine("SECOND");
    writer.Flush();
    EXPECT_EQ(folder.ReadFile("RUN.LIS"), "FIRST\r\nSECOND\r\n");
    // Neither flushed nor closed: this line is held in memory until the writer's scope ends just
    // below.
    writer.WriteLine("THIRD");
  }
  EXPECT_EQ(folder.ReadFile("RUN.LIS"), "FIRST\r\nSECOND\r\nTHIRD\r\n");
}

// A report is written in blocks of 64 KiB: lines of 8 characters and CR LF
// (10 bytes) fill a block with 6,553 lines (65,530 bytes; the next would make
// 65,540 > 65,536), which go to the file when the 6,554th comes. A text longer
// than a block goes to the file at once, after the lines before it.
TEST(TextWriter, AReportIsWrittenInBlocksOf64KiB) {
  TempFolder folder;
  TextWriter writer;
  writer.Create("BIG.LIS");
  for (int line = 0; line < 6553; ++line) writer.WriteLine("ABCDEFGH");
  EXPECT_EQ(fs::file_size(folder.HostPath("BIG.LIS")), 0u);
  writer.WriteLine("ABCDEFGH");
  EXPECT_EQ(fs::file_size(folder.HostPath("BIG.LIS")), 65530u);
  const std::string page(70000, 'x');
  writer.Write(page);
  // The 6,554th line was still held, so its 10 bytes go out first (65,530 + 10 = 65,540) and the
  // page of 70,000 follows directly. Writing the page ahead of the held line would put the report
  // out of order.
  EXPECT_EQ(fs::file_size(folder.HostPath("BIG.LIS")), 65540u + 70000u);
  writer.WriteLine("END");
  writer.Close();
  std::string expected;
  for (int line = 0; line < 6554; ++line) expected += "ABCDEFGH\r\n";
  EXPECT_EQ(folder.ReadFile("BIG.LIS"), expected + page + "END\r\n");
}

// After a run stopped early, the lines held go to the file; a write that
// fails then is what the run reports, since it came before what stopped it.
TEST(WriteOutAfter, ARunThatStoppedKeepsItsLinesOrReportsTheWriteThatFailed) {
  TempFolder folder;
  // Needed for the last part of the test, where the limit is passed; without it the signal would
  // end the test program.
  FileSizeSignalGuard ignored;
  TextWriter kept;
  kept.Create("KEPT.LIS");
  kept.WriteLine("PAGE ONE");
  // A RunFailure holding a ProgramEnd stands for a run that stopped; an empty one, as used below,
  // for a run that goes on.
  RunFailure fatal = ProgramEnd{0, EndKind::Fatal, "Input file \"X\" is corrupt"};
  WriteOutAfter(fatal, kept);
  EXPECT_EQ(folder.ReadFile("KEPT.LIS"), "PAGE ONE\r\n");
  ASSERT_TRUE(fatal);
  // The held lines were written without trouble, so the reason the run stopped remains the one
  // reported.
  EXPECT_EQ(fatal->message, "Input file \"X\" is corrupt");

  TextWriter complete;
  complete.Create("DONE.LIS");
  complete.WriteLine("HELD");
  RunFailure none;
  WriteOutAfter(none, complete);
  EXPECT_FALSE(none);
  EXPECT_EQ(folder.ReadFile("DONE.LIS"), "");  // a run that goes on keeps its block

  TextWriter failing;
  failing.Create("FULL.LIS");
  failing.WriteLine("ABCDEFGH");
  RunFailure stopped = ProgramEnd{0, EndKind::Fatal, "SQRT of negative VZ in CondBAccumParam"};
  {
    // The held block has 10 bytes and 4 fit, so "ABCD" reaches the file before the write fails.
    // The failure then replaces the Fatal end in stopped with runtime error 101.
    LimitGuard limit(RLIMIT_FSIZE, 4);
    WriteOutAfter(stopped, failing);
  }
  ASSERT_TRUE(stopped);
  ExpectRuntimeError(*stopped, 101, "Runtime error 101 at write FULL.LIS.");
  EXPECT_EQ(folder.ReadFile("FULL.LIS"), "ABCD");
  // The limit is lifted again by now, so a second attempt at the block would succeed and show up
  // as more than "ABCD".
  failing.Close();  // the failed block was dropped: nothing is written again
  EXPECT_EQ(folder.ReadFile("FULL.LIS"), "ABCD");
}

TEST(TextWriter, CreateEmptiesAnExistingFileOfAnySpelling) {
  TempFolder folder;
  folder.WriteFile("play7.lis", "OLD CONTENT\r\n");
  TextWriter writer;
  writer.Create("PLAY7.LIS");
  writer.Close();
  EXPECT_EQ(folder.ReadFile("play7.lis"), "");
  // The file found keeps its own spelling; a second file named PLAY7.LIS beside it would mean the
  // name was not matched.
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"play7.lis"});
}

TEST(TextWriter, AFullDiskIsADiskWriteError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  ProgramEnd end = RunUntilEnd([] {
    TextWriter writer;
    // Drive C stands for the host's root and the names are matched without regard to case, so this
    // reaches /dev/full, a device on which writes fail for lack of space. The message keeps the
    // DOS name, not the host path.
    writer.Create("C:\\DEV\\FULL");
    writer.WriteLine("LINE");
  });
  ExpectRuntimeError(end, 101, "Runtime error 101 at write C:\\DEV\\FULL.");
}

TEST(TextWriter, AFileGrownPastTheSizeLimitIsADiskWriteError) {
  TempFolder folder;
  FileSizeSignalGuard ignored;
  ProgramEnd end = RunUntilEnd([] {
    TextWriter writer;
    writer.Create("BIG.LIS");
    // Set after Create and declared after the writer, so the limit is lifted before the writer is
    // destroyed.
    LimitGuard limit(RLIMIT_FSIZE, 4);
    writer.WriteLine("ABCDEFGH");
    writer.Close();  // the line goes to the file here
  });
  ExpectRuntimeError(end, 101, "Runtime error 101 at write BIG.LIS.");
  // Of the 10 bytes of the line, the 4 below the limit stay in the file; a report written this way
  // is not rolled back, unlike a save.
  EXPECT_EQ(folder.ReadFile("BIG.LIS"), "ABCD");
}

TEST(TextWriter, FailuresToCreate) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("SUB"));
  struct Case {
    const char* name;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"NODIR\\OUT.LIS", 3, "Runtime error 3 at create NODIR\\OUT.LIS."},
      {"A:OUT.LIS", 3, "Runtime error 3 at create A:OUT.LIS."},
      {"SUB", 5, "Runtime error 5 at create SUB."},
  };
  for (const Case& c : cases) {
    ExpectRuntimeError(RunUntilEnd([&] {
                         TextWriter w;
                         w.Create(c.name);
                       }),
                       c.code, c.message);
  }
  // None of the refused names may leave a file behind, neither beside SUB nor in a newly made
  // NODIR.
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"SUB"});
}

TEST(TextWriter, CreateInAReadOnlyFolderIsAccessDenied) {
  TempFolder folder;
  if (!PermissionBitsBindUs(folder)) GTEST_SKIP() << "permission bits do not bind this user";
  fs::create_directory(folder.HostPath("RO"));
  chmod(folder.HostPath("RO").c_str(), 0555);
  ExpectRuntimeError(RunUntilEnd([] {
                       TextWriter w;
                       w.Create("RO\\OUT.LIS");
                     }),
                     5, "Runtime error 5 at create RO\\OUT.LIS.");
}

TEST(TextFiles, TooManyOpenFiles) {
  TempFolder folder;
  folder.WriteFile("IN.DAT", "x\r\n");
  // Declared outside the block so that the results are checked after descriptors can be opened
  // again.
  ProgramEnd create, open;
  {
    // With a soft limit of 0 a new descriptor is refused with EMFILE, while those already open go
    // on working.
    LimitGuard noDescriptors(RLIMIT_NOFILE, 0);
    create = RunUntilEnd([] {
      TextWriter w;
      w.Create("OUT.LIS");
    });
    open = RunUntilEnd([] {
      TextReader r;
      r.Open("IN.DAT");
    });
  }
  ExpectRuntimeError(create, 4, "Runtime error 4 at create OUT.LIS.");
  ExpectRuntimeError(open, 4, "Runtime error 4 at open IN.DAT.");
}

// ---------------------------------------------------------------- creation probe

TEST(CreationProbe, ANewNameIsCreatableAndLeavesNothing) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("Data"));
  EXPECT_EQ(CreationProbe("PLAY9.DAT"), ProbeResult::Creatable);
  // DATA has to be matched to the host folder Data, so the folders of a path are looked up without
  // regard to case too.
  EXPECT_EQ(CreationProbe(CurrentDosDirectory() + "\\DATA\\PLAY9.DAT"), ProbeResult::Creatable);
  // A file made in order to find out must be gone again by the time the probe returns.
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"Data"});
  EXPECT_TRUE(Entries(folder.HostPath("Data")).empty());
}

TEST(CreationProbe, AnExistingFileIsIllegalAndUntouched) {
  TempFolder folder;
  folder.WriteFile("play7.dat", "KEEP\r\n");
  folder.WriteFile("LOCKED.DAT", "LOCKED\r\n");
  chmod(folder.HostPath("LOCKED.DAT").c_str(), 0);
  EXPECT_EQ(CreationProbe("PLAY7.DAT"), ProbeResult::Illegal);
  EXPECT_EQ(CreationProbe("LOCKED.DAT"), ProbeResult::Illegal);
  // The probe may not loosen the mode of a file it cannot open. The chmod after this line only
  // lets the test read the contents back.
  EXPECT_EQ(PermissionBits(folder.HostPath("LOCKED.DAT")), 0u);
  chmod(folder.HostPath("LOCKED.DAT").c_str(), 0600);
  EXPECT_EQ(folder.ReadFile("LOCKED.DAT"), "LOCKED\r\n");
  EXPECT_EQ(folder.ReadFile("play7.dat"), "KEEP\r\n");
}

TEST(CreationProbe, NamesThatCannotBeCreatedAreIllegal) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("SUB"));
  // The last name has a folder but no file name after the backslash, so there is nothing to
  // create.
  for (const char* name : {"NODIR\\PLAY1.DAT", "A:PLAY1.DAT", "SUB", "SUB\\"})
    EXPECT_EQ(CreationProbe(name), ProbeResult::Illegal) << name;
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"SUB"});
  EXPECT_TRUE(Entries(folder.HostPath("SUB")).empty());
}

// ---------------------------------------------------------------- atomic save

TEST(SaveTextFile, WritesANewFileWithCrLf) {
  TempFolder folder;
  SaveTextFile("NEW.DAT", {"ZIRKA90.10", "", "1"});
  EXPECT_EQ(folder.ReadFile("NEW.DAT"), "ZIRKA90.10\r\n\r\n1\r\n");
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"NEW.DAT"});
  // The mask can be read only by setting another one, so it is put back in the next statement.
  mode_t mask = umask(022);
  umask(mask);
  // With a mask of 022 this is 0644: a new file gets the usual mode, not the 0600 that a temporary
  // file is created with.
  EXPECT_EQ(PermissionBits(folder.HostPath("NEW.DAT")), 0666u & ~mask);
}

TEST(SaveTextFile, ReplacesTheOldFileAndKeepsItsPermissionBits) {
  TempFolder folder;
  folder.WriteFile("play7.dat", "OLD LINE ONE\r\nOLD LINE TWO\r\n");
  chmod(folder.HostPath("play7.dat").c_str(), 0640);
  SaveTextFile(CurrentDosDirectory() + "\\PLAY7.DAT", {"NEW"});
  EXPECT_EQ(folder.ReadFile("play7.dat"), "NEW\r\n");
  EXPECT_EQ(PermissionBits(folder.HostPath("play7.dat")), 0640u);
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"play7.dat"});
  // Saving no lines gives a file of 0 bytes, not one with a single empty line.
  SaveTextFile("PLAY7.DAT", {});
  EXPECT_EQ(folder.ReadFile("play7.dat"), "");
}

TEST(SaveTextFile, ALinkedNameReplacesTheFileItNames) {
  TempFolder folder;
  folder.WriteFile("real.dat", "OLD\r\n");
  fs::create_symlink("real.dat", folder.HostPath("LINK.DAT"));
  SaveTextFile("LINK.DAT", {"NEW"});
  // A rename over LINK.DAT itself would replace the link by a plain file and leave real.dat old,
  // so the save has to resolve the link first.
  EXPECT_TRUE(fs::is_symlink(folder.HostPath("LINK.DAT")));
  EXPECT_EQ(folder.ReadFile("real.dat"), "NEW\r\n");
  EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"LINK.DAT", "real.dat"}));
}

TEST(SaveTextFile, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  folder.WriteFile("OLD.DAT", "OLD\r\n");
  FileSizeSignalGuard ignored;
  ProgramEnd end = RunUntilEnd([] {
    // Set inside the lambda, so that the limit is gone again once the save has ended and the
    // checks run without it.
    LimitGuard limit(RLIMIT_FSIZE, 10);
    SaveTextFile("OLD.DAT", {"A LINE LONGER THAN TEN BYTES", "AND ANOTHER"});
  });
  ExpectRuntimeError(end, 101, "Runtime error 101 at save OLD.DAT.");
  // The new contents go to a temporary file first, so running out of room there does not touch the
  // old one.
  EXPECT_EQ(folder.ReadFile("OLD.DAT"), "OLD\r\n");
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"OLD.DAT"});
}

TEST(SaveTextFile, NamesThatCannotBeSaved) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("SUB"));
  struct Case {
    const char* name;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"NODIR\\PLAY1.DAT", 3, "Runtime error 3 at save NODIR\\PLAY1.DAT."},
      {"A:PLAY1.DAT", 3, "Runtime error 3 at save A:PLAY1.DAT."},
      {"SUB", 5, "Runtime error 5 at save SUB."},
  };
  for (const Case& c : cases) ExpectRuntimeError(RunUntilEnd([&] { SaveTextFile(c.name, {"X"}); }), c.code, c.message);
  EXPECT_EQ(Entries(folder.Path()), std::set<std::string>{"SUB"});
  // SUB is looked into as well, since a temporary file could have been left inside it.
  EXPECT_TRUE(Entries(folder.HostPath("SUB")).empty());
}

TEST(SaveTextFile, AReadOnlyFileOrFolderIsAccessDeniedAndKept) {
  TempFolder folder;
  if (!PermissionBitsBindUs(folder)) GTEST_SKIP() << "permission bits do not bind this user";
  folder.WriteFile("RO.DAT", "OLD\r\n");
  // Renaming needs write permission on the folder, not on the file replaced, so a save by rename
  // would get past this mode. The refusal therefore has to come from a look at the file's own
  // permission.
  chmod(folder.HostPath("RO.DAT").c_str(), 0444);
  ExpectRuntimeError(RunUntilEnd([] { SaveTextFile("RO.DAT", {"NEW"}); }), 5, "Runtime error 5 at save RO.DAT.");
  EXPECT_EQ(folder.ReadFile("RO.DAT"), "OLD\r\n");

  fs::create_directory(folder.HostPath("ROFOLDER"));
  folder.WriteFile("ROFOLDER/PLAY1.DAT", "OLD\r\n");
  // Here it is the other way round: the file's own mode is not what stands in the way, but no new
  // file can be made or renamed in the folder.
  chmod(folder.HostPath("ROFOLDER").c_str(), 0555);
  ExpectRuntimeError(RunUntilEnd([] { SaveTextFile("ROFOLDER\\PLAY1.DAT", {"NEW"}); }), 5,
                     "Runtime error 5 at save ROFOLDER\\PLAY1.DAT.");
  EXPECT_EQ(folder.ReadFile("ROFOLDER/PLAY1.DAT"), "OLD\r\n");
  EXPECT_EQ(Entries(folder.HostPath("ROFOLDER")), std::set<std::string>{"PLAY1.DAT"});
}

namespace {
// What the folder held when the signal came, before and after the handler's call.
std::string interruptedFolder;
// A signal handler receives only the signal number, so the folder and the findings pass through
// variables at namespace scope. The tests clear them first, so that results of an earlier one
// cannot pass for their own.
std::set<std::string> entriesBeforeRemoval, entriesAfterRemoval;

// Stands in for the terminal's handler of an interrupt; SIGXFSZ comes
// synchronously from inside the write of the temporary file, so listing the
// folder here is safe.
void InterruptDuringSave(int) {
  entriesBeforeRemoval = Entries(interruptedFolder);
  // Called while the save is still inside its write. When the handler returns, that write fails
  // and the save ends in the ordinary way with error 101.
  RemoveTemporaryFiles();
  entriesAfterRemoval = Entries(interruptedFolder);
}
}  // namespace

TEST(RemoveTemporaryFiles, RemovesOnlyTheTemporaryFileOfTheSaveInProgress) {
  TempFolder folder;
  folder.WriteFile("PLAY7.DAT", "OLD\r\n");
  // The folder must be known before the guard installs the handler that lists it.
  interruptedFolder = folder.Path();
  entriesBeforeRemoval.clear();
  entriesAfterRemoval.clear();
  FileSizeSignalGuard handled(InterruptDuringSave);
  ProgramEnd end = RunUntilEnd([] {
    LimitGuard limit(RLIMIT_FSIZE, 10);
    SaveTextFile("PLAY7.DAT", {"A LINE LONGER THAN TEN BYTES"});
  });
  EXPECT_EQ(end.code, 101);
  // Two entries show that the temporary file lies in the same folder as the file it is to replace.
  // The handler overwrites both sets, so a second signal would leave a count of 1 here.
  EXPECT_EQ(entriesBeforeRemoval.size(), 2u);  // the old file and the temporary file
  EXPECT_EQ(entriesBeforeRemoval.count("PLAY7.DAT"), 1u);
  // Taken inside the handler, so it was RemoveTemporaryFiles that removed the file and not the
  // cleanup of the failing save.
  EXPECT_EQ(entriesAfterRemoval, std::set<std::string>{"PLAY7.DAT"});
  EXPECT_EQ(folder.ReadFile("PLAY7.DAT"), "OLD\r\n");
}

// The temporary file of a whole file being put under its name goes too, and
// the file stays empty.
TEST(RemoveTemporaryFiles, RemovesTheTemporaryFileOfAWholeFileBeingClosed) {
  TempFolder folder;
  interruptedFolder = folder.Path();
  entriesBeforeRemoval.clear();
  entriesAfterRemoval.clear();
  TextWriter writer;
  // CreateWhole puts an empty file under the name straight away; the lines are held back until
  // Close brings them in through a temporary file.
  writer.CreateWhole("PLAY7.AGG");
  writer.WriteLine("ZIRKSUM.918");
  writer.WriteLine("A LINE LONGER THAN TEN BYTES");
  FileSizeSignalGuard handled(InterruptDuringSave);
  ProgramEnd end = RunUntilEnd([&] {
    LimitGuard limit(RLIMIT_FSIZE, 10);
    writer.Close();
  });
  EXPECT_EQ(end.code, 101);
  EXPECT_EQ(entriesBeforeRemoval.size(), 2u);  // the empty file and the temporary file
  EXPECT_EQ(entriesBeforeRemoval.count("PLAY7.AGG"), 1u);
  EXPECT_EQ(entriesAfterRemoval, std::set<std::string>{"PLAY7.AGG"});
  // Writing in place would have left the first 10 bytes, "ZIRKSUM.91". A whole file shows its full
  // contents or none.
  EXPECT_EQ(folder.ReadFile("PLAY7.AGG"), "");
}

// ---------------------------------------------------------------- same file

TEST(SameHostFile, ByDeviceAndInodeNotBySpelling) {
  TempFolder folder;
  fs::create_directory(folder.HostPath("Sub"));
  folder.WriteFile("play7.dat", "x");
  folder.WriteFile("other.dat", "x");
  // The hard link gives one inode a second name in another folder, while other.dat has equal
  // contents but an inode of its own.
  fs::create_hard_link(folder.HostPath("play7.dat"), folder.HostPath("Sub/alias.agg"));
  const std::string full = CurrentDosDirectory() + "\\PLAY7.DAT";
  EXPECT_TRUE(SameHostFile("PLAY7.DAT", "play7.dat"));
  EXPECT_TRUE(SameHostFile("PLAY7.DAT", full));
  // A drive letter without a backslash means the current folder of that drive, and SUB\.. leads
  // back to it.
  EXPECT_TRUE(SameHostFile("C:PLAY7.DAT", "SUB\\..\\PLAY7.DAT"));
  EXPECT_TRUE(SameHostFile("SUB/ALIAS.AGG", full));
  EXPECT_FALSE(SameHostFile("PLAY7.DAT", "OTHER.DAT"));
  // A missing file has no device and inode to compare, so even a name compared with itself gives
  // false.
  EXPECT_FALSE(SameHostFile("MISSING.DAT", "MISSING.DAT"));
  EXPECT_FALSE(SameHostFile("A:PLAY7.DAT", "A:PLAY7.DAT"));
}

// ---------------------------------------------------------------- read errors

TEST(TextReader, AFailingReadIsADiskReadError) {
  // The process's own memory read from address 0, which is never mapped, fails with EIO.
  TextReader reader;
  if (!reader.TryOpen("C:\\PROC\\SELF\\MEM")) GTEST_SKIP() << "no readable /proc/self/mem";
  // Opening succeeds and the first read fails, so the message says read where a failed Open would
  // say open.
  ProgramEnd end = RunUntilEnd([&] { reader.ReadLine(40); });
  ExpectRuntimeError(end, 100, "Runtime error 100 at read C:\\PROC\\SELF\\MEM.");
}

// ---------------------------------------------------------------- stamps

TEST(FileStamp, TellsTheFileAsLoadedFromAChangedOrReplacedOne) {
  TempFolder folder;
  folder.WriteFile("play7", "OLD\r\n");
  TextReader reader;
  reader.Open("PLAY7");
  // Taken from the open reader, so it describes the file actually read, even if the name were
  // given to another file afterwards.
  const FileStamp loaded = reader.Stamp();
  reader.Close();
  EXPECT_TRUE(loaded.exists);
  EXPECT_EQ(loaded.size, 5);
  EXPECT_EQ(StampOf("PLAY7"), loaded);
  EXPECT_EQ(StampOf(CurrentDosDirectory() + "\\PLAY7"), loaded);
  EXPECT_EQ(reader.Stamp(), FileStamp{});  // nothing open

  // The same size written again with another modification time.
  struct timespec times[2] = {{0, UTIME_OMIT}, {loaded.modifiedSeconds - 60, 0}};
  folder.WriteFile("play7", "NEW\r\n");
  // The access time is left alone and the modification time is set a minute before the loaded one.
  // That makes the times differ for certain, even if both writes fell within one tick of the file
  // system's clock.
  ASSERT_EQ(utimensat(AT_FDCWD, folder.HostPath("play7").c_str(), times, 0), 0);
  const FileStamp touched = StampOf("PLAY7");
  EXPECT_NE(touched, loaded);
  EXPECT_EQ(touched.inode, loaded.inode);
  // Another size.
  folder.WriteFile("play7", "LONGER\r\n");
  // "LONGER" with CR LF is 8 bytes against 5 before.
  EXPECT_NE(StampOf("PLAY7"), touched);
  // Another file under the name, as another editor's save leaves it.
  SaveTextFile("PLAY7", {"LONGER"});
  // The save renames a new file over the name. The old file still exists while the new one is
  // written, so its inode number cannot be handed out again.
  EXPECT_NE(StampOf("PLAY7").inode, loaded.inode);
  // No file.
  EXPECT_FALSE(StampOf("MISSING").exists);
  EXPECT_EQ(StampOf("MISSING"), FileStamp{});
  EXPECT_EQ(StampOf("A:PLAY7"), FileStamp{});
}

// Where device, inode, size and time stay as they were, the bytes tell: new
// contents of the same size with the time put back are another state, the
// old bytes back again are the state loaded. The last byte of a file longer
// than one read of the reader counts as much as the first, and the bytes are
// read from the start whatever the reader has read.
TEST(FileStamp, TellsNewContentsOfTheSameSizeWithTheTimePutBack) {
  // At 200,002 bytes this spans several of the reader's 64 KiB blocks, so a stamp made from the
  // first block alone would miss the change at the end.
  const std::string longer = std::string(200000, 'X') + "\r\n";
  for (const std::string& old : {std::string("OLD\r\n"), longer}) {
    SCOPED_TRACE(old.size());
    TempFolder folder;
    folder.WriteFile("PLAY7", old);
    TextReader reader;
    reader.Open("PLAY7");
    // Moves the reader past the start of the file; the stamp must still equal the one StampOf
    // makes from the name.
    reader.ReadLine(10);
    const FileStamp loaded = reader.Stamp();
    reader.Close();
    EXPECT_EQ(StampOf("PLAY7"), loaded);

    std::string changed = old;
    // Size minus 3 is the character before CR LF: index 5 - 3 = 2 in the short file, 200,002 - 3 =
    // 199,999 in the long one.
    changed[changed.size() - 3] = 'Y';  // "OLY", or the last X of the long line
    folder.RewriteKeepingTime("PLAY7", changed);
    FileStamp now = StampOf("PLAY7");
    // These four comparisons make sure that the contents are the one thing left to tell the stamps
    // apart.
    EXPECT_EQ(now.inode, loaded.inode);
    EXPECT_EQ(now.size, loaded.size);
    EXPECT_EQ(now.modifiedSeconds, loaded.modifiedSeconds);
    EXPECT_EQ(now.modifiedNanoseconds, loaded.modifiedNanoseconds);
    EXPECT_NE(now, loaded);

    folder.RewriteKeepingTime("PLAY7", old);
    EXPECT_EQ(StampOf("PLAY7"), loaded);
  }
}

// A FIFO under the name is stamped at once, without waiting for a writer.
TEST(FileStamp, OfAFifoDoesNotWait) {
  TempFolder folder;
  ASSERT_EQ(mkfifo(folder.HostPath("PLAY7").c_str(), 0600), 0);
  // An ordinary open of a FIFO for reading blocks until a writer appears, so a stamp that waited
  // would hang the test here.
  const FileStamp fifo = StampOf("PLAY7");
  EXPECT_TRUE(fifo.exists);
  // No bytes are read from a FIFO, so this part keeps its default value although the file counts
  // as existing.
  EXPECT_EQ(fifo.contents, FileStamp{}.contents);
}
