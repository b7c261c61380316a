#include "platform/signal_hold.h"

#include <signal.h>
#include <time.h>

#include "platform/internal/signal_end.h"
#include "platform/posix/ending_signals.h"

namespace booktune::platform {
namespace {

// The mask is the thread's own, and so is its hold.
struct HoldState {
  int depth = 0;
  bool blocked = false;
  sigset_t held;
  sigset_t previous;
};
thread_local HoldState t_hold;

// Only the signals the hold blocked (one that was blocked before stays pending), and only
// those that would end the program as they stand: a signal with a handler of its own, or
// ignored, is delivered to it when the mask is put back.
void EndIfASignalCame() {
  sigset_t taken = t_hold.held;
  // Mostly none came: one look at what is pending instead of one at each signal's action.
  sigset_t pending;
  if (sigpending(&pending) == 0) {
    bool came = false;
    for (int signal = 1; signal < NSIG && !came; ++signal)
      came = sigismember(&taken, signal) == 1 && sigismember(&pending, signal) == 1;
    if (!came) return;
  }
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&taken, signal) != 1) continue;
    struct sigaction action {};
    if (sigismember(&t_hold.previous, signal) == 1 || sigaction(signal, nullptr, &action) != 0 ||
        action.sa_handler != SIG_DFL)
      sigdelset(&taken, signal);
  }
  const timespec now{0, 0};
  const int signal = sigtimedwait(&taken, nullptr, &now);
  if (signal > 0) EndBySignal(signal);
}

void EndHold(bool complete) {
  if (--t_hold.depth > 0 || !t_hold.blocked) return;
  t_hold.blocked = false;
  if (complete) EndIfASignalCame();
  pthread_sigmask(SIG_SETMASK, &t_hold.previous, nullptr);
}

}  // namespace

EndingSignalHold::EndingSignalHold() {
  if (t_hold.depth++ == 0) {
    sigemptyset(&t_hold.held);
    AddEndingSignals(t_hold.held);
    t_hold.blocked = pthread_sigmask(SIG_BLOCK, &t_hold.held, &t_hold.previous) == 0;
  }
  active_ = true;
}

EndingSignalHold::~EndingSignalHold() {
  if (active_) EndHold(false);
}

void EndingSignalHold::Release() {
  if (!active_) return;
  active_ = false;
  EndHold(true);
}

}  // namespace booktune::platform
