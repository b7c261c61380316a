// Files the program removes when a signal ends it while they are in use: a scratch file that
// a later run would take over as its own (the browser's line index) must not outlive a run
// that was hung up or terminated in the middle of using it. A run killed outright (SIGKILL)
// still leaves it behind.
//
// The end a signal gives the program is also written here, once: the terminal guard's
// handlers and the signal hold both end the program through EndBySignal.
#pragma once

#include <signal.h>

#include <string_view>

namespace booktune::platform {

// Notes a file to remove if a signal ends the program; returns its slot, or -1 when every
// slot is taken (the file is then only left behind, as before). Not for signal handlers.
int RemoveIfEndedBySignal(std::string_view path);
// The file of that slot is no longer in use (or was removed by its owner).
void ForgetRemovalOnSignal(int slot);
// Removes every noted file. Async-signal-safe: called by the handlers of ending signals.
void RemoveFilesOnSignalEnd();

// A file-size limit then gives EFBIG on write (FileError 61, which the report can name)
// instead of ending the process. Every writer of the platform calls it first.
void IgnoreFileSizeSignal();

// Adds every signal that ends the program (all whose default action ends the process,
// apart from the crash signals SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL) to `set`.
void AddEndingSignals(sigset_t& set);
// What EndBySignal does first (the terminal console gives the terminal back); it must be
// async-signal-safe. nullptr for nothing.
void SetSignalEndAction(void (*action)());
// Ends the program as an ending signal asks: the end action, the noted files removed,
// status 128 + signal. Async-signal-safe.
[[noreturn]] void EndBySignal(int signal);

}  // namespace booktune::platform
