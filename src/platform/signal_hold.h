// Holding the requests that would end the program (signal_cleanup.h) while a change of
// several files runs: a hang-up, SIGTERM, SIGINT, Ctrl+C or a closed console window that
// arrives between two renames of a swap would leave a circuit that cannot be opened. While a
// hold lasts such a request waits; when the hold is released, the program ends as the
// request asked (console given back, files noted for removal removed, its exit status), in
// a terminal and in a key-script run alike. SIGKILL, a task manager's end and power loss
// cannot be held, nor a closed window on Windows beyond the few seconds the system allows;
// the start-up recovery takes care of those.
#pragma once

namespace booktune::platform {

class EndingSignalHold {
 public:
  // Holds every request that ends the program (the crash signals and SIGTSTP stay as they
  // are). On POSIX the hold belongs to the thread that makes it: threads started while it
  // lasts inherit it, so that only this thread takes the signals. On Windows it holds the
  // whole process. Holds nest: the outermost one decides.
  EndingSignalHold();
  // Without Release() (an error is on its way out): the hold ends, and a request that came
  // meanwhile then acts as it would have.
  ~EndingSignalHold();
  EndingSignalHold(const EndingSignalHold&) = delete;
  EndingSignalHold& operator=(const EndingSignalHold&) = delete;

  // The work is complete and on disk: a request that came meanwhile ends the program now;
  // otherwise the program goes on as before the hold.
  void Release();

 private:
  bool active_ = false;
};

}  // namespace booktune::platform
