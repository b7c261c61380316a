// Holding the signals that would end the program while a change of several files runs: a
// hang-up, SIGTERM or SIGINT that arrives between two renames of a swap would leave a
// circuit that cannot be opened. While a hold lasts such a signal waits; when the hold is
// released, the program ends as the signal asked (terminal given back, files noted for
// removal removed, status 128 + signal), in a terminal and in a key-script run alike.
// SIGKILL and power loss cannot be held; the start-up recovery takes care of those.
#pragma once

#include <signal.h>

namespace booktune::platform {

class EndingSignalHold {
 public:
  // Blocks every ending signal (the crash signals and SIGTSTP stay as they are). Threads
  // started while the hold lasts inherit the block, so that only this thread takes them.
  EndingSignalHold();
  // Without Release() (an error is on its way out): the signal mask is put back, and a
  // signal that came meanwhile then acts as it would have.
  ~EndingSignalHold();
  EndingSignalHold(const EndingSignalHold&) = delete;
  EndingSignalHold& operator=(const EndingSignalHold&) = delete;

  // The work is complete and on disk: a signal that came meanwhile ends the program now;
  // otherwise the mask is put back and the program goes on.
  void Release();

 private:
  sigset_t held_;
  sigset_t previous_;
  bool active_ = false;
};

}  // namespace booktune::platform
