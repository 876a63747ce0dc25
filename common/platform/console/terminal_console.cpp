#include "common/platform/console/terminal_console.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "common/platform/clock/host_clock.h"
#include "common/platform/console/key_decoder.h"
#include "common/platform/end/program_end.h"
#include "common/platform/files/ending_signals.h"
#include "common/platform/files/temporary_files.h"
#include "common/platform/files/text_files.h"

namespace {

constexpr int InterruptExitCode = 255;
constexpr int BellMilliseconds = 300;
constexpr std::size_t ReadChunk = 256;

// What the signal handlers need, kept where they can reach it with
// async-signal-safe calls only: the terminal's modes from before the start and
// the bytes that restore its colours, cursor and position. The restore bytes
// live in two buffers, so that a new text can be prepared in one while a
// handler may be reading the other.
struct termios savedModes;
char restoreBytes[2][64];
volatile sig_atomic_t restoreLength[2] = {0, 0};
volatile sig_atomic_t restoreSlot = 0;
volatile sig_atomic_t resized = 0;
// The resize handler also writes a byte here, so that a key wait wakes up for
// the redraw even when the resize came just before the wait began.
int resizeWakeup[2] = {-1, -1};

struct sigaction previousResizeAction;

void WriteAll(const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal is gone; nothing more can be shown
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

void WriteAll(const std::string& bytes) { WriteAll(bytes.data(), bytes.size()); }

// Ctrl-C ends with 255, as Ctrl-Break did; every other signal with the
// shell's code for it, 128 + its number.
int ExitCodeOfSignal(int signal) { return signal == SIGINT ? InterruptExitCode : 128 + signal; }

// The signal handlers, with the C linkage that sigaction expects.
extern "C" {

static void EndOnSignal(int signal) {
  const int slot = restoreSlot;
  WriteAll(restoreBytes[slot], static_cast<std::size_t>(restoreLength[slot]));
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
  WriteOutHeldLines();  // a report ended by a signal keeps every line the run wrote
  RemoveTemporaryFiles();
  _exit(ExitCodeOfSignal(signal));
}

static void NoteResize(int) {
  resized = 1;
  const int savedErrno = errno;
  if (resizeWakeup[1] >= 0 && write(resizeWakeup[1], "", 1) < 0) {
    // the pipe is full: a wake-up is pending already
  }
  errno = savedErrno;
}

}  // extern "C"

void DrainResizeWakeups() {
  char bytes[16];
  while (resizeWakeup[0] >= 0 && read(resizeWakeup[0], bytes, sizeof bytes) > 0) {
  }
}

void PrepareRestoreBytes(TerminalSize size) {
  const std::string bytes = FinishBytes(size);
  const int slot = 1 - restoreSlot;
  const std::size_t length = std::min(bytes.size(), sizeof restoreBytes[slot]);
  std::memcpy(restoreBytes[slot], bytes.data(), length);
  restoreLength[slot] = static_cast<sig_atomic_t>(length);
  restoreSlot = slot;
}

void InstallSignalHandlers() {
  if (resizeWakeup[0] < 0 && pipe2(resizeWakeup, O_NONBLOCK | O_CLOEXEC) != 0) resizeWakeup[0] = resizeWakeup[1] = -1;
  HandleEndingSignals(EndOnSignal);
  // The resize handler restarts interrupted reads and writes of the files;
  // poll and the sleeps still return early, so a waiting key read redraws.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = NoteResize;
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &previousResizeAction);
}

void RestoreSignalHandlers() {
  RestoreEndingSignals();
  sigaction(SIGWINCH, &previousResizeAction, nullptr);
}

bool ReadTerminalSize(TerminalSize& size) {
  struct winsize ws {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0) return false;
  size.cols = ws.ws_col;
  size.rows = ws.ws_row;
  return true;
}

// Keys one at a time, no echo; Ctrl-S, Ctrl-Q, Ctrl-Z, Ctrl-\ and Ctrl-V arrive
// as keys, Return as CR; Ctrl-C still interrupts.
struct termios RawModes(const struct termios& modes) {
  struct termios raw = modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VINTR] = 3;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  return raw;
}

void Sleep(int milliseconds) {
  struct timespec wait {
    milliseconds / 1000, (milliseconds % 1000) * 1000000L
  };
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

void WaitForChild(pid_t child) {
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

TerminalConsole::TerminalConsole() = default;

TerminalConsole::~TerminalConsole() {
  Finish();
  if (CurrentConsoleBackend() == this) UseConsoleBackend(nullptr);
}

bool TerminalConsole::Start(std::string* why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    *why = "Standard input and output must be a terminal.";
    return false;
  }
  if (!ReadTerminalSize(size_)) {
    *why = "The size of the terminal cannot be found out.";
    return false;
  }
  if (size_.cols < ScreenCols || size_.rows < ScreenRows - 1) {
    *why = "The terminal is " + std::to_string(size_.cols) + " x " + std::to_string(size_.rows) +
           "; it must be at least 80 columns x 24 rows.";
    return false;
  }
  if (tcgetattr(STDIN_FILENO, &savedModes) != 0) {
    *why = "The modes of the terminal cannot be read.";
    return false;
  }
  decoder_ = KeyDecoder{};
  decoder_.escDelay = EscDelayFromText(std::getenv("ESCDELAY"));
  PrepareRestoreBytes(size_);
  InstallSignalHandlers();
  const struct termios raw = RawModes(savedModes);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  WriteAll("\x1b[0m\x1b[H\x1b[2J");
  started_ = true;
  drawAll_ = true;
  UseConsoleBackend(this);
  return true;
}

void TerminalConsole::Finish() {
  if (!started_) return;
  if (CurrentConsoleBackend() == this) Present(Screen(), CursorScreenCol(), CursorScreenRow());
  started_ = false;
  WriteAll(FinishBytes(size_));
  tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes);
  RestoreSignalHandlers();
}

void TerminalConsole::Present(const ScreenCells& cells, int cursorCol, int cursorRow) {
  if (!started_) return;
  if (resized) {
    resized = 0;
    ReadTerminalSize(size_);
    PrepareRestoreBytes(size_);
    drawAll_ = true;
  }
  WriteAll(RenderScreen(drawAll_ ? nullptr : &shown_, cells, cursorCol, cursorRow, size_));
  drawAll_ = false;
  shown_ = cells;
  shownCol_ = cursorCol;
  shownRow_ = cursorRow;
}

int TerminalConsole::NextKey() {
  while (keys_.empty()) WaitForInput();
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

// Waits for bytes from the terminal; an unfinished escape sequence waits only
// until its bytes can no longer belong together. A resize redraws the screen.
void TerminalConsole::WaitForInput() {
  const int timeout = decoder_.pending.empty() ? -1 : std::max(0, decoder_.escDelay - MillisecondsSinceInput());
  struct pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {resizeWakeup[0], POLLIN, 0}};
  const int ready = poll(waits, 2, timeout);
  if (ready < 0 && errno != EINTR) throw ProgramEnd{InterruptExitCode, EndKind::Interrupted, "the terminal was lost"};
  DrainResizeWakeups();
  if (resized) Present(shown_, shownCol_, shownRow_);
  if (ready == 0)
    DecodeInput({});  // no more bytes came: the unfinished sequence stands as it is
  else if (ready > 0 && waits[0].revents != 0)
    ReadInput();
}

void TerminalConsole::ReadInput() {
  char bytes[ReadChunk];
  const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (got <= 0) throw ProgramEnd{InterruptExitCode, EndKind::Interrupted, "the terminal was lost"};
  DecodeInput(std::string_view(bytes, static_cast<std::size_t>(got)));
  lastInput_ = std::chrono::steady_clock::now();
}

void TerminalConsole::DecodeInput(std::string_view bytes) {
  std::vector<int> decoded;
  DecodeKeyBytes(decoder_, bytes, MillisecondsSinceInput(), decoded);
  keys_.insert(keys_.end(), decoded.begin(), decoded.end());
}

int TerminalConsole::MillisecondsSinceInput() const {
  const auto elapsed = std::chrono::steady_clock::now() - lastInput_;
  return static_cast<int>(
      std::min<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 1000000));
}

// The bell pauses only when no key is waiting: a flood of refused keys
// (pasted text) rings through at once, a single refused key still pauses.
void TerminalConsole::Bell() {
  WriteAll("\a");
  if (!KeyWaiting()) Sleep(BellMilliseconds);
}

bool TerminalConsole::KeyWaiting() const {
  if (!keys_.empty() || !decoder_.pending.empty()) return true;
  struct pollfd input {
    STDIN_FILENO, POLLIN, 0
  };
  return poll(&input, 1, 0) > 0 && (input.revents & POLLIN) != 0;
}

// One print job: lp runs in a session of its own, its standard files on
// /dev/null. The intermediate child ends at once, so lp belongs to init and no
// zombie is left; its outcome is not examined.
void TerminalConsole::Print(const std::string& hostPath) {
  const char* path = hostPath.c_str();
  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    setsid();
    if (fork() == 0) {
      const int null = open("/dev/null", O_RDWR);
      for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
      close_range(3, ~0U, 0);
      execlp("lp", "lp", path, static_cast<char*>(nullptr));
    }
    _exit(0);
  }
  WaitForChild(child);
}

ClockReading TerminalConsole::Now() { return HostClockNow(); }

unsigned char TerminalConsole::StartAttr() { return 0x07; }
