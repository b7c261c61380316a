// What the DOS file services (dos_files.h) ask the file system of this machine; the rules
// around the answers are written once in dos_files.cpp. Paths are this machine's, as
// ResolvedPath gives them. Failures throw FileError naming `dosName`.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/file_system.h is internal to the platform library"
#endif

#include <cstdint>
#include <string>

#include "platform/dos_files.h"

namespace booktune::platform {

// Which file a name or a descriptor stands for, so that two names of one file are told.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool known = false;  // false: nothing could be read, and it equals no other
  bool operator==(const FileIdentity& other) const {
    return known && other.known && volume == other.volume && index == other.index;
  }
};
// Of the file under the path (a link itself, unless `followLinks`); not known when nothing
// can be read there.
FileIdentity IdentityAt(const std::string& path, bool followLinks);
// The same, or FileError when nothing stands there or it cannot be read.
FileIdentity RequireIdentityAt(const std::string& path, bool followLinks, const std::string& dosName);
FileIdentity IdentityOf(int fd, const std::string& dosName);

// A folder under the path (links followed), or FileError: 76 when it is missing or no
// folder.
void RequireFolder(const std::string& path, const std::string& dosName);
bool IsFolderAt(const std::string& path);
// What stands under the name itself (a link is not followed): nothing, a folder, or
// anything else.
enum class EntryKind { kMissing, kFolder, kOther };
EntryKind EntryKindAt(const std::string& path);
// Something other than a folder opens for reading under the path.
bool OpensForReading(const std::string& path);
// False only when nothing stands there; an entry that cannot be looked at counts.
bool SomethingAt(const std::string& path);
// The entry part of FileAttributeProbe: what stands under the path, or why nothing does.
FileAttributes AttributesAt(const std::string& path);
// A folder that opens for listing.
bool CanListFolder(const std::string& path);
// A regular file of its own (no link, one hard link) of exactly `size` bytes.
bool OwnFileOfSize(const std::string& path, long long size);

// FileError 70 when the file is read-only (for every user) or cannot be written; a path
// under which nothing stands passes.
void RefuseIfReadOnly(const std::string& path, const std::string& dosName);
// Removes the file; FileError when nothing stands there too.
void RemoveFile(const std::string& path, const std::string& dosName);
// Renames, replacing a file of the target's name (a change of letter case only).
void RenameReplacing(const std::string& from, const std::string& to, const std::string& dosName);
// Renames without ever replacing a file: one under the target's name is FileError 58.
void RenameWithoutReplace(const std::string& from, const std::string& to, const std::string& dosName);
// Makes the folder; false when something stands under its name already.
bool MakeFolderAt(const std::string& path, const std::string& dosName);
// Copies the rest of `from` to `to`.
void CopyOpenFile(int from, int to, const std::string& fromName, const std::string& toName);
// FileError for the error of the last call that failed (a folder listing that could not be
// read).
[[noreturn]] void ThrowLastError(const std::string& dosName);

}  // namespace booktune::platform
