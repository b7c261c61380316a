#include "platform/signal_hold.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "platform/signal_cleanup.h"

namespace booktune::platform {

EndingSignalHold::EndingSignalHold() {
  sigemptyset(&held_);
  AddEndingSignals(held_);
  active_ = pthread_sigmask(SIG_BLOCK, &held_, &previous_) == 0;
}

EndingSignalHold::~EndingSignalHold() {
  if (active_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void EndingSignalHold::Release() {
  if (!active_) return;
  // Only the signals this hold blocked (one that was blocked before stays pending), and only
  // those that would end the program as they stand: a signal with a handler of its own, or
  // ignored, is delivered to it when the mask is put back.
  sigset_t taken = held_;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (sigismember(&taken, signal) != 1) continue;
    struct sigaction action {};
    if (sigismember(&previous_, signal) == 1 || sigaction(signal, nullptr, &action) != 0 ||
        action.sa_handler != SIG_DFL)
      sigdelset(&taken, signal);
  }
  const timespec now{0, 0};
  const int signal = sigtimedwait(&taken, nullptr, &now);
  if (signal > 0) EndBySignal(signal);
  active_ = false;
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace booktune::platform
