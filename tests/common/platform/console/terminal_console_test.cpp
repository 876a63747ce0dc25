// The terminal back end on a real pseudo terminal: the start checks, raw
// mode and its restoration, what is written to the terminal, keys, resize,
// the ending signals, and print jobs.
#include "common/platform/console/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/files/temporary_files.h"
#include "common/platform/files/text_files.h"
#include "support/test_support.h"

namespace {

using namespace std::chrono_literals;

// A child process whose standard input and output are a new pseudo terminal
// of the given size and whose controlling terminal it is. The body's result
// is the child's exit code; what it passes to Report comes back by a pipe.
int reportFd = -1;
// Runs in the child, where standard output belongs to the terminal under test, so results travel
// by a pipe of their own. A failed write ends the child with 99, which no body here returns, and
// Wait then shows it.
void Report(const std::string& text) {
  if (write(reportFd, text.data(), text.size()) < 0) _exit(99);
}

// Parent's handle on the child. A test usually waits for some output, sends bytes or signals,
// calls Wait and then reads ReportText. Output is gathered in output_ while WaitFor or Wait runs,
// so Output() is complete after a Wait that saw the child end.
class PtyChild {
 public:
  PtyChild(int cols, int rows, const std::function<int()>& body) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    // The size goes in with the fork, so the child finds a terminal of the wanted size from its
    // first instruction. The pipe is made before it so that both processes hold its ends.
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    if (pid_ == 0) {
      close(pipeFds[0]);
      reportFd = pipeFds[1];
      // The child never returns from this constructor. The body's own locals, such as its console,
      // are destroyed when it returns; _exit then skips the exit handlers and static destructors
      // copied from the test program.
      _exit(body());
    }
    // The parent must give up its copy of the write end, or the read in ReportText would never see
    // the end of the pipe.
    close(pipeFds[1]);
    report_ = pipeFds[0];
  }
  ~PtyChild() {
    // Wait sets pid_ to -1 once the child is reaped. Without this check kill(-1, SIGKILL) would go
    // to every process the user may signal. A child still running, as after a failed ASSERT, is
    // killed and reaped here.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
    close(report_);
  }

  // Reads the terminal's output until text appears in what came after `from`.
  bool WaitFor(const std::string& text, std::size_t from = 0) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // The search covers everything gathered so far, so a text split over two reads is still found.
    // A quiet 50 ms does not end the loop; a closed terminal or 5 s without the text does.
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(50)) return false;
    }
    return true;
  }
  // Bytes written to the master arrive as if typed, so the terminal's modes apply to them: 0x03
  // becomes SIGINT while ISIG is on and VINTR is 3.
  void Send(const std::string& bytes) { ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  void Resize(int cols, int rows) {
    struct winsize size {};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    // Setting a new size on the master makes the kernel send SIGWINCH to the terminal's foreground
    // process group, which is the child.
    ioctl(master_, TIOCSWINSZ, &size);
  }
  void Signal(int signal) { kill(pid_, signal); }
  struct termios Modes() const {
    struct termios modes {};
    // On Linux the master reports the modes of the child's side. As the parent keeps the master
    // open, they can still be read after the child has ended, which the signal tests rely on.
    tcgetattr(master_, &modes);
    return modes;
  }
  // Reads the rest of the output, then the exit code (128 + n for signal n).
  int Wait() {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int status = 0;
    // Output is drained while waiting, since a child that fills the terminal's buffer would block
    // in write and never end. After 10 s the result is -1 and pid_ is kept, so the destructor
    // kills the child.
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return -1;
      ReadSome(20);
    }
    pid_ = -1;
    // The child may have written just before it ended. With a timeout of 0, ReadSome returns false
    // as soon as nothing more is ready.
    while (ReadSome(0)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  const std::string& Output() const { return output_; }
  // Reads until every write end of the pipe is closed, so call it after Wait; with a living child
  // it would block. The text is consumed, and a second call gives an empty one.
  std::string ReportText() {
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(report_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
  }

 private:
  // True means that reading may go on. A timeout counts as true for a positive wait, so callers
  // keep polling until their deadline, but as false for a wait of 0, which ends the draining loop
  // in Wait.
  bool ReadSome(int timeoutMs) {
    struct pollfd p {
      master_, POLLIN, 0
    };
    if (poll(&p, 1, timeoutMs) <= 0) return timeoutMs > 0;
    char buffer[4096];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    // On Linux a read from the master fails with EIO once the child's side is closed and the
    // buffer is empty; this is the normal end of the output.
    if (got <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(got));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int report_ = -1;
  std::string output_;
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What Start writes: attributes reset, cursor home, screen cleared.
const std::string StartBytes = "\x1b[0m\x1b[H\x1b[2J";
// What Finish writes last: attributes reset, cursor shown and moved to the first column of row 25.
// A terminal with another number of rows gets another row number here.
const std::string FinishOn25Rows = "\x1b[0m\x1b[?25h\x1b[25;1H";

struct SizeCase {
  int cols, rows;
  const char* report;
};

TEST(TerminalStart, NeedsAtLeast80By24) {
  // 79 x 24 and 80 x 23 each miss one limit by one, and 80 x 24 meets both exactly, so a check
  // that is off by one in either direction fails.
  const SizeCase cases[] = {
      {60, 20, "The terminal is 60 x 20; it must be at least 80 columns x 24 rows."},
      {79, 24, "The terminal is 79 x 24; it must be at least 80 columns x 24 rows."},
      {80, 23, "The terminal is 80 x 23; it must be at least 80 columns x 24 rows."},
      {80, 24, "started"},
      {132, 43, "started"},
  };
  for (const SizeCase& c : cases) {
    PtyChild child(c.cols, c.rows, [] {
      TerminalConsole console;
      std::string why;
      Report(console.Start(&why) ? "started" : why);
      return 0;
    });
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(child.ReportText(), c.report) << c.cols << " x " << c.rows;
    if (std::string(c.report) != "started") {
      EXPECT_EQ(child.Output(), "") << "nothing is drawn before a refusal";
    }
  }
}

TEST(TerminalStart, NeedsATerminalOnStandardInputAndOutput) {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO}) {
    PtyChild child(80, 25, [fd] {
      // /dev/null takes the place of one descriptor at a time while the other stays a terminal, so
      // each is tested alone. The report still arrives, as its pipe is a separate descriptor.
      dup2(open("/dev/null", O_RDWR), fd);
      TerminalConsole console;
      std::string why;
      Report(console.Start(&why) ? "started" : why);
      return 0;
    });
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(child.ReportText(), "Standard input and output must be a terminal.") << "fd " << fd;
  }
}

// Turns the modes that matter into one line, so that they can cross the pipe and a mismatch names
// the setting. A control character equal to _POSIX_VDISABLE is shown as "off".
std::string ModesText(const struct termios& m) {
  auto on = [](tcflag_t flags, tcflag_t flag) { return (flags & flag) ? "1" : "0"; };
  auto cc = [&](int i) { return m.c_cc[i] == _POSIX_VDISABLE ? std::string("off") : std::to_string(m.c_cc[i]); };
  return std::string("echo=") + on(m.c_lflag, ECHO) + " icanon=" + on(m.c_lflag, ICANON) +
         " iexten=" + on(m.c_lflag, IEXTEN) + " isig=" + on(m.c_lflag, ISIG) + " ixon=" + on(m.c_iflag, IXON) +
         " icrnl=" + on(m.c_iflag, ICRNL) + " vintr=" + cc(VINTR) + " vquit=" + cc(VQUIT) + " vsusp=" + cc(VSUSP) +
         " vmin=" + cc(VMIN);
}

TEST(TerminalModes, RawWhileRunningAndRestoredByFinish) {
  PtyChild child(80, 25, [] {
    struct termios before {
    }, during{}, after{};
    tcgetattr(STDIN_FILENO, &before);
    TerminalConsole console;
    std::string why;
    if (!console.Start(&why)) return 1;
    tcgetattr(STDIN_FILENO, &during);
    console.Finish();
    tcgetattr(STDIN_FILENO, &after);
    // The comparison covers just the settings that ModesText lists.
    Report(ModesText(during) + (ModesText(after) == ModesText(before) ? " | restored" : " | not restored"));
    return 0;
  });
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(child.ReportText(),
            "echo=0 icanon=0 iexten=0 isig=1 ixon=0 icrnl=0 vintr=3 vquit=off vsusp=off vmin=1 | restored");
  const std::string& out = child.Output();
  EXPECT_EQ(out.substr(0, StartBytes.size()), StartBytes);
  EXPECT_TRUE(EndsWith(out, FinishOn25Rows));
}

TEST(TerminalPresent, DrawsEverythingFirstThenOnlyChangesAndFinishesOnce) {
  PtyChild child(80, 25, [] {
    TerminalConsole console;
    std::string why;
    if (!console.Start(&why)) return 1;
    GotoXY(3, 2);
    SetTextAttr(0x30);
    WriteText("Hello");
    PresentScreen();
    // Column 4 holds the "e" of "Hello", which starts in column 3. Writing "a" there changes one
    // cell and leaves the cursor in column 5.
    GotoXY(4, 2);
    WriteText("a");
    PresentScreen();
    console.Finish();
    // A second Finish must write nothing; otherwise the output would not end with a single copy of
    // the closing bytes right after the last screen.
    console.Finish();
    return 0;
  });
  EXPECT_EQ(child.Wait(), 0);
  const std::string& out = child.Output();
  EXPECT_NE(out.find(StartBytes + "\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1H\x1b[0;37;40m"), std::string::npos);
  // Row 2 starts with two blanks, then "Hello" in 0x30. Foreground 0 is black, 30 in the
  // terminal's codes; background 3 is cyan in the PC's order but 6 in the terminal's, hence 46.
  // The row goes on in 0x07, which is 37;40.
  EXPECT_NE(out.find("\x1b[2;1H  \x1b[0;30;46mHello\x1b[0;37;40m"), std::string::npos);
  // The second screen changes one cell; Finish shows the unchanged last screen
  // (only the cursor), then restores the terminal once.
  EXPECT_TRUE(EndsWith(out,
                       "\x1b[?25l\x1b[2;4H\x1b[0;30;46ma\x1b[2;5H\x1b[?25h"
                       "\x1b[?25l\x1b[2;5H\x1b[?25h" +
                           FinishOn25Rows));
}

TEST(TerminalPresent, FinishPresentsTheLastScreen) {
  PtyChild child(80, 25, [] {
    TerminalConsole console;
    std::string why;
    if (!console.Start(&why)) return 1;
    PresentScreen();
    // Written after the last PresentScreen, so these three letters can reach the terminal only
    // through the finishing done by the destructor.
    WriteText("bye");
    return 0;  // the destructor finishes
  });
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_TRUE(EndsWith(child.Output(), "\x1b[?25l\x1b[1;1H\x1b[0;37;40mbye\x1b[1;4H\x1b[?25h" + FinishOn25Rows));
}

// Joins the codes with blanks, the last one included. An extended key takes two ReadKey calls, 0
// and then its scan code, so Up appears as "0 72". The stop compares plain numbers, so a scan code
// equal to last would end it too.
std::string ReadKeysUntil(int last) {
  std::string codes;
  for (;;) {
    const int key = ReadKey();
    codes += (codes.empty() ? "" : " ") + std::to_string(key);
    if (key == last) return codes;
  }
}

TEST(TerminalKeys, DecodedFromTheTerminalsBytes) {
  PtyChild child(80, 25, [] {
    TerminalConsole console;
    std::string why;
    if (!console.Start(&why)) return 1;
    Report(ReadKeysUntil('q'));
    return 0;
  });
  ASSERT_TRUE(child.WaitFor("\x1b[?25h"));  // the screen is shown when the key wait starts
  // Ctrl-S, Ctrl-Q, Ctrl-Z, Ctrl-\ and Ctrl-V are keys here, Return a CR.
  child.Send("\x1b[Ax\x13\x11\x1a\x1c\x16\r\x1b");
  std::this_thread::sleep_for(150ms);  // the ESC stands alone
  child.Send("\x1bOPq");
  EXPECT_EQ(child.Wait(), 0);
  // In order: Up 0 72, x 120, the five control keys 19 17 26 28 22, Return 13, the lone ESC 27, F1
  // 0 59 and q 113.
  EXPECT_EQ(child.ReportText(), "0 72 120 19 17 26 28 22 13 27 0 59 113");
}

// ESC alone, then the rest of Up after the delay of 100 ms: the rest is
// dropped. With ESCDELAY=1000 the same bytes are Up.
TEST(TerminalKeys, EscDelayDecidesWhenTheRestOfASequenceComesTooLate) {
  for (const char* escDelay : {static_cast<const char*>(nullptr), "1000"}) {
    PtyChild child(80, 25, [escDelay] {
      if (escDelay)
        setenv("ESCDELAY", escDelay, 1);
      else
        unsetenv("ESCDELAY");
      TerminalConsole console;
      std::string why;
      if (!console.Start(&why)) return 1;
      Report(ReadKeysUntil('q'));
      return 0;
    });
    ASSERT_TRUE(child.WaitFor("\x1b[?25h"));
    child.Send("\x1b");
    // 150 ms is longer than the default delay but far below 1000 ms, so Up can come out only if
    // ESCDELAY was obeyed. 250 ms leaves a margin above the default of 100 ms.
    std::this_thread::sleep_for(escDelay ? 150ms : 250ms);
    child.Send("[Aq");
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(child.ReportText(), escDelay ? "0 72 113" : "27 113") << (escDelay ? escDelay : "default");
  }
}

TEST(TerminalKeys, ResizeRedrawsTheWholeScreenDuringAKeyWait) {
  PtyChild child(80, 25, [] {
    TerminalConsole console;
    std::string why;
    if (!console.Start(&why)) return 1;
    WriteText("resize me");
    Report(std::to_string(ReadKey()));
    return 0;
  });
  ASSERT_TRUE(child.WaitFor("resize me"));
  // The first drawing holds the same text, so the search for the redraw must start behind it.
  const std::size_t before = child.Output().size();
  child.Resize(80, 24);
  ASSERT_TRUE(child.WaitFor("\x1b[2J\x1b[1;1H\x1b[0;37;40mresize me", before));
  child.Send("x");
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(child.ReportText(), "120");
  // On 24 rows the cursor ends on the last row and a new line is scrolled in.
  const std::string& out = child.Output();
  const std::string finish = "\x1b[0m\x1b[?25h\x1b[24;1H";
  const std::size_t at = out.rfind(finish);
  ASSERT_NE(at, std::string::npos);
  std::string rest = out.substr(at + finish.size());
  // The terminal may put a CR before the line feed on output; without it exactly one new line must
  // remain.
  std::erase(rest, '\r');
  EXPECT_EQ(rest, "\n");
}

struct SignalCase {
  int signal;
  int exitCode;
};

// Ctrl-C ends with 255, as Ctrl-Break did; every other signal with 128 + its
// number, as the shell reports a program ended by it.
// Each signal that ends the program restores the terminal, removes the
// temporary file of a save in progress and writes out the lines a report
// holds, so that the report keeps every line the run wrote.
TEST(TerminalSignals, EachEndingSignalRestoresTheTerminalRemovesTheTemporaryFilesAndKeepsTheReport) {
  // The codes use the signal numbers of Linux on common processors, for example SIGTERM 15: 128 +
  // 15 = 143. SIGRTMIN and SIGRTMAX are known only at run time, so their codes are computed.
  const SignalCase cases[] = {
      {SIGINT, 255},
      {SIGTERM, 143},
      {SIGHUP, 129},
      {SIGQUIT, 131},
      {SIGUSR1, 138},
      {SIGUSR2, 140},
      {SIGALRM, 142},
      {SIGXCPU, 152},
      {SIGVTALRM, 154},
      {SIGPROF, 155},
      {SIGIO, 157},
      {SIGPWR, 158},
      {SIGSYS, 159},
      {SIGABRT, 134},
      {SIGILL, 132},
      {SIGTRAP, 133},
      {SIGSTKFLT, 144},
      {SIGRTMIN, 128 + SIGRTMIN},
      {SIGRTMAX, 128 + SIGRTMAX},
  };
  for (const SignalCase& c : cases) {
    TempFolder folder;
    // The fork gives the child its own copy of folder. As the child leaves by _exit, that copy is
    // never destroyed, and the folder stays for the parent to look at.
    PtyChild child(80, 25, [&folder] {
      std::string temporary;
      if (CreateTemporaryFile(folder.HostPath("PLAY7.DAT.~XXXXXX"), temporary) < 0) return 1;
      TextWriter report;
      report.Create("PLAY7.LIS");
      report.WriteLine("FIRST PAGE");
      // Left without a line end, so the test also covers a line still unfinished when the signal
      // comes.
      report.Write("\fSECOND");
      TerminalConsole console;
      std::string why;
      if (!console.Start(&why)) return 1;
      WriteText("waiting");
      ReadKey();
      return 0;
    });
    // The text appears once the key wait shows the screen, thus after Start. A signal sent earlier
    // could meet the child before Start had set up its handling.
    ASSERT_TRUE(child.WaitFor("waiting"));
    // Shows that echo really was off before the signal, so that finding it on afterwards proves a
    // restoration.
    EXPECT_EQ(child.Modes().c_lflag & ECHO, 0u);
    // Ctrl-C goes in as a typed byte, so the terminal itself must turn it into SIGINT; this tests
    // the modes as well as the handling.
    if (c.signal == SIGINT)
      child.Send("\x03");  // Ctrl-C
    else
      child.Signal(c.signal);
    // Wait also gives 128 + n for a child killed outright by signal n, so except for SIGINT this
    // code alone does not prove an orderly end. The checks of modes, output and files below do.
    EXPECT_EQ(child.Wait(), c.exitCode) << "signal " << c.signal;
    const struct termios modes = child.Modes();
    EXPECT_NE(modes.c_lflag & ECHO, 0u) << "signal " << c.signal;
    EXPECT_NE(modes.c_lflag & ICANON, 0u) << "signal " << c.signal;
    EXPECT_TRUE(EndsWith(child.Output(), FinishOn25Rows)) << "signal " << c.signal;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"PLAY7.LIS"}) << "signal " << c.signal;
    EXPECT_EQ(folder.ReadFile("PLAY7.LIS"), "FIRST PAGE\r\n\fSECOND") << "signal " << c.signal;
  }
}

// A signal that the program's parent set to be ignored stays ignored.
TEST(TerminalSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  PtyChild child(80, 25, [] {
    // Set before Start, as if the program had been launched with the signal ignored, because an
    // ignored signal stays ignored across exec.
    signal(SIGUSR1, SIG_IGN);
    TerminalConsole console;
    std::string why;
    if (!console.Start(&why)) return 1;
    WriteText("waiting");
    Report(std::to_string(ReadKey()));
    return 0;
  });
  ASSERT_TRUE(child.WaitFor("waiting"));
  child.Signal(SIGUSR1);
  // The key follows the signal; its code 120 in the report shows that the program was still
  // reading. Had the signal ended it, the exit code would not be 0 and the report would be empty.
  child.Send("x");
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(child.ReportText(), "120");
}

TEST(TerminalBell, RingsAndPauses) {
  PtyChild child(80, 25, [] {
    TerminalConsole console;
    std::string why;
    if (!console.Start(&why)) return 1;
    const auto start = std::chrono::steady_clock::now();
    console.Bell();
    Report(std::chrono::steady_clock::now() - start >= 300ms ? "paused" : "too short");
    return 0;
  });
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(child.ReportText(), "paused");
  // Nothing was presented before the bell, so the BEL follows the start bytes directly.
  EXPECT_NE(child.Output().find(StartBytes + "\a"), std::string::npos);
}

// Two pasted keys that are both refused: the first bell does not pause, as
// the second key is waiting; the second, with nothing behind it, does.
TEST(TerminalBell, DoesNotPauseWhileAKeyIsWaiting) {
  PtyChild child(80, 25, [] {
    TerminalConsole console;
    std::string why;
    if (!console.Start(&why)) return 1;
    std::string report;
    for (int i = 0; i < 2; ++i) {
      report += std::to_string(ReadKey());
      const auto start = std::chrono::steady_clock::now();
      console.Bell();
      report += std::chrono::steady_clock::now() - start >= 300ms ? " paused " : " rang on ";
    }
    Report(report);
    return 0;
  });
  ASSERT_TRUE(child.WaitFor("\x1b[?25h"));
  // Both keys go in one write, so the second is already waiting when the first bell sounds.
  child.Send("\x01\x02");
  EXPECT_EQ(child.Wait(), 0);
  EXPECT_EQ(child.ReportText(), "1 rang on 2 paused ");
  EXPECT_EQ(std::count(child.Output().begin(), child.Output().end(), '\a'), 2);
}

TEST(TerminalClock, ReadsTheLocalClock) {
  TerminalConsole console;
  for (;;) {
    const std::time_t before = std::time(nullptr);
    const ClockReading reading = console.Now();
    // A reading is compared only if the same second stood before and after it; otherwise a tick in
    // between could make the fields differ, even the year at New Year.
    if (std::time(nullptr) != before) continue;  // the second changed meanwhile
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(reading.year, local.tm_year + 1900);
    EXPECT_EQ(reading.month, local.tm_mon + 1);
    EXPECT_EQ(reading.day, local.tm_mday);
    EXPECT_EQ(reading.hour, local.tm_hour);
    EXPECT_EQ(reading.minute, local.tm_min);
    EXPECT_EQ(reading.second, local.tm_sec);
    return;
  }
}

TEST(TerminalConsole, StartAttributeIsLightGreyOnBlack) {
  TerminalConsole console;
  EXPECT_EQ(console.StartAttr(), 0x07);
}

// These tests call Print in the test process itself, so the PATH they change must be put back for
// later tests.
class PrintJobs : public testing::Test {
 protected:
  // The value is copied into a string, because a later setenv may invalidate the pointer that
  // getenv returned.
  void SetUp() override { savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : ""; }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

  static bool NoChildLeft() {
    errno = 0;
    // -1 with ECHILD means that the process has no child at all, neither running nor ended and
    // unreaped. A running child would give 0, and an ended one its process number.
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
  }

  TempFolder folder_;
  std::string savedPath_;
};

TEST_F(PrintJobs, EachJobRunsLpDetachedWithItsFilesOnDevNull) {
  const std::string bin = folder_.HostPath("bin"), log = folder_.HostPath("lp.log");
  ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
  // The fake lp logs its arguments and where its descriptors 0 to 2 point. $$ stays the script's
  // own process inside $( ), where standard output is a pipe, so the links read are those lp was
  // started with.
  folder_.WriteFile("bin/lp",
                    "#!/bin/sh\nprintf '%s|%s|%s|%s\\n' \"$*\" \"$(readlink /proc/$$/fd/0)\" "
                    "\"$(readlink /proc/$$/fd/1)\" \"$(readlink /proc/$$/fd/2)\" >> " +
                        log + "\n");
  ASSERT_EQ(chmod((bin + "/lp").c_str(), 0755), 0);
  // The fake lp comes first and hides a real one; the system folders stay for the tools the script
  // calls.
  setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
  TerminalConsole console;
  console.Print("/tmp/REPORT.LIS");
  // The two log lines are equal, so the jobs may finish in either order.
  console.Print("/tmp/REPORT.LIS");
  EXPECT_TRUE(NoChildLeft());
  const std::string expected =
      "/tmp/REPORT.LIS|/dev/null|/dev/null|/dev/null\n/tmp/REPORT.LIS|/dev/null|/dev/null|/dev/null\n";
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  // The jobs are no children of this process and cannot be waited for, so the log is polled until
  // it is complete or 5 s have passed.
  while (folder_.ReadFile("lp.log") != expected && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(folder_.ReadFile("lp.log"), expected);
}

// The fake lp waits up to 5 s for a file that the test makes only after
// Print has returned: had Print waited for lp, the file would come too late.
TEST_F(PrintJobs, TheProgramGoesOnWhileLpRuns) {
  const std::string bin = folder_.HostPath("bin"), go = folder_.HostPath("GO"), log = folder_.HostPath("lp.log");
  ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
  // 500 rounds of 0.01 s make the 5 s; the script logs "went on" if GO exists by then, else
  // "waited".
  folder_.WriteFile("bin/lp", "#!/bin/sh\ni=0\nwhile [ ! -e " + go +
                                  " ] && [ $i -lt 500 ]; do sleep 0.01; i=$((i+1)); done\n"
                                  "if [ -e " +
                                  go + " ]; then echo 'went on' >> " + log + "; else echo 'waited' >> " + log +
                                  "; fi\n");
  ASSERT_EQ(chmod((bin + "/lp").c_str(), 0755), 0);
  setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
  TerminalConsole console;
  console.Print("/tmp/REPORT.LIS");
  folder_.WriteFile("GO", "");
  // Longer than the script's 5 s, so a late "waited" is still read and shown by the comparison
  // instead of an empty log.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (folder_.ReadFile("lp.log").empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(folder_.ReadFile("lp.log"), "went on\n");
}

TEST_F(PrintJobs, NothingHappensWithoutLp) {
  // The folder is empty, so no lp can be found on this PATH.
  setenv("PATH", folder_.Path().c_str(), 1);
  TerminalConsole console;
  console.Print("/tmp/REPORT.LIS");
  // A job that could not start must not leave an unreaped process behind either.
  EXPECT_TRUE(NoChildLeft());
}

}  // namespace
