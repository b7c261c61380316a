// The platform's module-wide state: what one run of the program builds up below the
// toolkit. State that belongs to the process rather than to a run (the signal settings,
// the terminal and its console) is not part of it.
#pragma once

#include <memory>
#include <set>
#include <string>

namespace booktune::platform {

struct OpenChange;

struct PlatformState {
  unsigned temporaryCounter = 0;         // the last number given to a temporary file's name
  std::set<std::string> cleanedFolders;  // folders (full paths) cleared of stale temporaries
  std::shared_ptr<OpenChange> change;    // the change being recorded in the history (history.h)
};

PlatformState& Platform();

// Puts the platform's state back to its start values.
void ResetPlatformState();

}  // namespace booktune::platform
