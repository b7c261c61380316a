/*
 * Puts one handler on the signals that would end the process, so that EndBySignal runs in place of
 * the default action, and restores the former handlers when the action is cleared. Installing and
 * restoring walk the same signal set, with g_handlers holding what was replaced.
 */
#include <signal.h>
#include <unistd.h>

#include "platform/internal/signal_end.h"
#include "platform/posix/ending_signals.h"
#include "platform/signal_cleanup.h"

namespace booktune::platform {
namespace {

// Every signal whose default action ends the process, apart from the crashes; the real-time
// signals are added in AddEndingSignals.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGTRAP, SIGXCPU, SIGPIPE,
                                  SIGSYS,  SIGPOLL, SIGPWR,    SIGSTKFLT};

// previous is indexed by signal number, so entry 0 stays unused.
struct HandlerState {
  bool installed = false;
  struct sigaction previous[NSIG] = {};
};
HandlerState g_handlers;

void OnEndingSignal(int signal) { EndBySignal(signal); }

template <typename Each>
void ForEachEndingSignal(Each each) {
  sigset_t ending;
  sigemptyset(&ending);
  AddEndingSignals(ending);
  for (int signal = 1; signal < NSIG; ++signal)
    if (sigismember(&ending, signal) == 1) each(signal);
}

}  // namespace

void AddEndingSignals(sigset_t& set) {
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  // SIGRTMIN and SIGRTMAX can be run-time values, so they cannot stand in the constexpr table.
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
}

void SetSignalEndAction(void (*action)()) {
  if (action == nullptr) {
    // Without this test the zeroed entries of previous, which mean SIG_DFL, would overwrite
    // handlers set elsewhere.
    if (g_handlers.installed)
      ForEachEndingSignal([](int signal) { sigaction(signal, &g_handlers.previous[signal], nullptr); });
    g_handlers.installed = false;
    StoreSignalEndAction(nullptr);
    return;
  }
  // The action first, so that a signal coming while the handlers go in finds it.
  StoreSignalEndAction(action);
  // Installing twice would record OnEndingSignal as its own predecessor, and the former handlers
  // would be lost.
  if (g_handlers.installed) return;
  ForEachEndingSignal([](int signal) {
    struct sigaction handler {};
    handler.sa_handler = OnEndingSignal;
    sigemptyset(&handler.sa_mask);
    sigaction(signal, &handler, &g_handlers.previous[signal]);
  });
  g_handlers.installed = true;
}

void IgnoreFileSizeSignal() {
  static bool done = false;
  if (done) return;
  done = true;
  ::signal(SIGXFSZ, SIG_IGN);
}

void RemoveNotedFile(const char* path) { ::unlink(path); }

// _exit runs no destructors or atexit functions, which a signal handler must not do.
void ExitAtOnce(int status) { _exit(status); }

}  // namespace booktune::platform
