// The platform's module-wide state: what one run of the program builds up below the
// toolkit. State that belongs to the process rather than to a run (the signal settings,
// the terminal guard, the exit handler of the terminal console) is not part of it.
#pragma once

#include <memory>
#include <set>
#include <string>

namespace booktune::platform {

class Console;
struct OpenChange;

struct PlatformState {
  Console* console = nullptr;            // the active console (console.h)
  unsigned temporaryCounter = 0;         // the last number given to a temporary file's name
  std::set<std::string> cleanedFolders;  // folders (full paths) cleared of stale temporaries
  std::shared_ptr<OpenChange> change;    // the change being recorded in the history (history.h)
};

PlatformState& Platform();

// Puts the platform's state back to its start values, all but the active console: that one
// is installed by its owner (the program entry, a test) before the program state is reset,
// and stays until the owner takes it away.
void ResetPlatformState();

}  // namespace booktune::platform
