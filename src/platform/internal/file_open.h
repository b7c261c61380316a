// Opening files on the POSIX side so that nothing blocks and nothing is written through a
// link. A name that is a FIFO, a device or a socket would block open() or read() for ever
// (where Ctrl+C cannot reach the program) or feed it endless bytes: only regular files are
// read or replaced, and everything else is FileError 75 (path/file access error).
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/file_open.h is internal to the platform library"
#endif

#include <string>

namespace booktune::platform {

// Opens an existing regular file for reading (descriptor in blocking mode). A folder or any
// other kind of file is FileError 75; a missing one 53 or 76.
int OpenRegularForReading(const std::string& path, const std::string& dosName);

// Opens `path` as a fresh or emptied regular file of its own for writing: a symbolic link
// or a second hard link of that name is removed first (the file it named is untouched), a
// folder, FIFO or device there is FileError 75.
int OpenOwnFileForWriting(const std::string& path, const std::string& dosName);

// The same for a file read and written at byte positions that a later open may take over:
// an own regular file of that name is opened as it stands, anything linked is replaced by a
// new file, and a missing one is created; `created` tells whether the file is new.
int OpenOwnFileForUpdate(const std::string& path, const std::string& dosName, bool& created);

// FileError 75 unless `path` is missing or a regular file (links followed).
void RequireRegularOrMissing(const std::string& path, const std::string& dosName);

}  // namespace booktune::platform
