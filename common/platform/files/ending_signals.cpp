#include "common/platform/files/ending_signals.h"

#include <signal.h>

namespace {

// The signals whose default action ends the program, but for SIGPIPE and
// SIGXFSZ, which are ignored; the real-time signals end it as well.
constexpr int EndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT,
                                 SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
// The actions the handler replaced, by signal number.
struct sigaction previousActions[NSIG];
bool handled[NSIG];

template <class Visit>
void ForEachEndingSignal(Visit visit) {
  for (int signal : EndingSignals) visit(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

}  // namespace

void IgnoreSignalsOfFailingWrites() {
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
}

void HandleEndingSignals(void (*handler)(int)) {
  struct sigaction action {};
  sigfillset(&action.sa_mask);  // nothing interrupts the handler
  action.sa_handler = handler;
  ForEachEndingSignal([&action](int signal) {
    handled[signal] = sigaction(signal, nullptr, &previousActions[signal]) == 0 &&
                      previousActions[signal].sa_handler == SIG_DFL && sigaction(signal, &action, nullptr) == 0;
  });
}

void RestoreEndingSignals() {
  ForEachEndingSignal([](int signal) {
    if (handled[signal]) sigaction(signal, &previousActions[signal], nullptr);
    handled[signal] = false;
  });
}
