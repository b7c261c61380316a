// What the safe replace (safe_replace.h) asks the system of this machine
// (posix/safe_replace.cpp, windows/safe_replace.cpp); its rules are written once in
// safe_replace.cpp. Paths are this machine's, as ResolvedPath gives them.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/replace_system.h is internal to the platform library"
#endif

#include <string>

namespace booktune::platform {

// The name after the path's last separator ("" when it ends in one).
std::string BaseOfPath(const std::string& path);
// The folder's full path, as the key under which it is cleared of stale temporaries once a
// run (relative names change with the current folder); "" when it cannot be told.
std::string FolderKey(const std::string& folder);
// The id of this process, and whether a process of an id still runs.
unsigned long OwnProcessId();
bool ProcessRuns(unsigned long pid);
// Where a link under the path leads, through a chain of links, whether the file there exists
// or not; the path itself when it is no link.
std::string LinkTarget(const std::string& path, const std::string& dosName);
// A link under the name itself (on POSIX also a file of several hard links), whose file is
// not the name's own.
bool LinkedName(const std::string& path);
// A new file for writing under the path; -1 when something stands there already.
int CreateNewFile(const std::string& path, const std::string& dosName);
// Renames `from` over `to`, replacing a file there; on disk when it returns where the system
// can do so in one call.
void MoveOver(const std::string& from, const std::string& to, const std::string& dosName);

}  // namespace booktune::platform
