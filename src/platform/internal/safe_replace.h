// Safe replace of a file: the new version is written in full under a temporary name beside
// the target (".<name>.tmp-<pid>-<n>"), flushed to disk, given the old file's mode and
// renamed over the target; then the folder is flushed. At every moment one complete version
// of the file exists. Errors throw FileError naming `dosName`.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/safe_replace.h is internal to the platform library"
#endif

#include <string>
#include <string_view>

#include "platform/file_kind.h"

namespace booktune::platform {

class FolderListings;

// Where the new version goes and whose mode it takes.
struct ReplaceTarget {
  std::string path;        // renamed over at the end
  std::string modeSource;  // the file whose mode the new version gets; empty: the default
};

// Where the new version goes: for a data file the resolved name, or the file a symbolic
// link points to; for an own file the resolved name itself. A folder, FIFO or device
// cannot be replaced (FileError 75), nor a read-only file (70); a link under an own name
// is neither.
// With `listings`, names are found in other letter cases by them (see FolderListings).
ReplaceTarget FindReplaceTarget(std::string_view dosName, FileKind kind,
                                FolderListings* listings = nullptr);
// The path alone, for a data file.
std::string ReplaceTargetPath(std::string_view dosName, FolderListings* listings = nullptr);

// Creates the temporary for `targetPath` and returns its descriptor. Temporaries of the
// same pattern left in that folder by processes that no longer run are removed first.
int CreateTemporaryBeside(const std::string& targetPath, std::string& tempPath,
                          const std::string& dosName);

// A free name for a temporary beside `targetPath`, of the pattern CreateTemporaryBeside
// uses (stale ones are cleaned up alike); nothing is made under it.
std::string TemporaryPathBeside(const std::string& targetPath);

// Creates (or empties) the temporary of a fixed name in the folder of `targetPath`.
int CreateNamedTemporary(const std::string& targetPath, std::string_view temporaryName,
                         std::string& tempPath, const std::string& dosName);

// Starts writing the temporary's data out, so that several files are flushed together.
void StartWriteback(int fd);
// The mode (and owner, when allowed) of `modeSource` for the temporary, then fsync; an
// empty or missing `modeSource` leaves the temporary's own mode.
void SyncTemporary(int fd, const std::string& modeSource, const std::string& dosName);
// The mode (and owner) alone, without the flush.
void GiveMode(int fd, const std::string& modeSource, const std::string& dosName);
// The current file at `targetPath` (if any) becomes `backupName` in the same folder; an
// earlier backup of that name is deleted first.
void KeepAsBackup(const std::string& targetPath, std::string_view backupName,
                  const std::string& dosName);
void InstallTemporary(const std::string& tempPath, const std::string& targetPath,
                      const std::string& dosName);
// Flushes the folder that holds `path` (or the folder itself), so that renames in it last.
void SyncFolderOf(const std::string& path, const std::string& dosName);
void SyncFolder(const std::string& folder, const std::string& dosName);
std::string FolderOfPath(const std::string& path);


}  // namespace booktune::platform
