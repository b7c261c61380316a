// Files the program removes when a signal ends it while they are in use: a scratch file that
// a later run would take over as its own (the browser's line index) must not outlive a run
// that was hung up or terminated in the middle of using it. A run killed outright (SIGKILL)
// still leaves it behind.
#pragma once

#include <string_view>

namespace booktune::platform {

// Notes a file to remove if a signal ends the program; returns its slot, or -1 when every
// slot is taken (the file is then only left behind, as before). Not for signal handlers.
int RemoveIfEndedBySignal(std::string_view path);
// The file of that slot is no longer in use (or was removed by its owner).
void ForgetRemovalOnSignal(int slot);
// Removes every noted file. Async-signal-safe: called by the handlers of ending signals.
void RemoveFilesOnSignalEnd();

}  // namespace booktune::platform
