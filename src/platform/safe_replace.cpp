// The rules of the safe replace: where the new version goes, the temporaries beside it (and
// the stale ones of runs that have ended), the backup, and the order of the renames.
#include "platform/internal/safe_replace.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/file_open.h"
#include "platform/internal/file_system.h"
#include "platform/internal/replace_system.h"
#include "platform/internal/temporary_names.h"
#include "platform/platform_state.h"

namespace booktune::platform {
namespace {

// Once per folder and run: a folder is scanned when the first file in it is replaced.
void RemoveStaleTemporaries(const std::string& folder) {
  const std::string key = FolderKey(folder);
  if (key.empty() || !Platform().cleanedFolders.insert(key).second) return;
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) return;
  for (const FolderEntry& entry : entries) {
    if (!entry.regular) continue;
    const unsigned long owner = TemporaryNameOwner(entry.name);
    if (owner == 0 || owner == OwnProcessId() || ProcessRuns(owner)) continue;
    RemoveQuietly(JoinPath(folder, entry.name));
  }
}

std::string OurTemporaryFor(const std::string& targetPath) {
  return JoinPath(FolderOfPath(targetPath),
                  TemporaryName(BaseOfPath(targetPath), OwnProcessId(), ++Platform().temporaryCounter));
}

}  // namespace

void RemoveLeftoverTemporaries(std::string_view dosFolder) { RemoveStaleTemporaries(ResolvedPath(dosFolder)); }

ReplaceTarget FindReplaceTarget(std::string_view dosName, FileKind kind, FolderListings* listings) {
  std::string name(dosName);
  std::string resolved = listings != nullptr ? ResolvedPath(dosName, *listings) : ResolvedPath(dosName);
  if (BaseOfPath(resolved).empty()) throw FileError(kBadFileName, "no file name given", name);
  ReplaceTarget target;
  if (kind == FileKind::kOwn) {
    // The name itself is replaced; a link there is not ours, so neither the file it names
    // nor that file's mode or write permission counts.
    target.path = resolved;
    if (EntryKindAt(resolved) == EntryKind::kMissing || LinkedName(resolved)) return target;
  } else {
    target.path = LinkTarget(resolved, name);
  }
  if (PathExists(target.path)) {
    RequireRegularOrMissing(target.path, name);
    // A read-only file is not replaced, even where the folder would allow it (and for root).
    RefuseIfReadOnly(target.path, name);
    target.modeSource = target.path;
  }
  if (BaseOfPath(target.path).empty()) throw FileError(kBadFileName, "no file name given", name);
  return target;
}

std::string ReplaceTargetPath(std::string_view dosName, FolderListings* listings) {
  return FindReplaceTarget(dosName, FileKind::kData, listings).path;
}

int CreateTemporaryBeside(const std::string& targetPath, std::string& tempPath, const std::string& dosName) {
  RemoveStaleTemporaries(FolderOfPath(targetPath));
  for (int attempt = 0;; ++attempt) {
    tempPath = OurTemporaryFor(targetPath);
    try {
      if (const int fd = CreateNewFile(tempPath, dosName); fd >= 0) return fd;
    } catch (...) {
      tempPath.clear();
      throw;
    }
    if (attempt > 100) {
      tempPath.clear();
      throw FileError(kFileAlreadyExists, std::strerror(EEXIST), dosName);
    }
  }
}

std::string TemporaryPathBeside(const std::string& targetPath) {
  RemoveStaleTemporaries(FolderOfPath(targetPath));
  for (;;) {
    std::string path = OurTemporaryFor(targetPath);
    if (EntryKindAt(path) == EntryKind::kMissing) return path;
  }
}

int CreateNamedTemporary(const std::string& targetPath, std::string_view temporaryName, std::string& tempPath,
                         const std::string& dosName) {
  std::string path = JoinPath(FolderOfPath(targetPath), temporaryName);
  // A link under the temporary's name must not carry the new text elsewhere.
  int fd = OpenOwnFileForWriting(path, DosJoin(SplitPath(dosName).directory, temporaryName));
  tempPath = path;
  return fd;
}

void KeepAsBackup(const std::string& targetPath, std::string_view backupName, const std::string& dosName) {
  if (EntryKindAt(targetPath) == EntryKind::kMissing) return;
  std::string folder = FolderOfPath(targetPath);
  std::string spelling = FindCaseBlind(folder, backupName);
  std::string backupPath = JoinPath(folder, spelling.empty() ? backupName : std::string_view(spelling));
  RemoveFileIfThere(backupPath, std::string(backupName));
  MoveOver(targetPath, backupPath, dosName);
}

void InstallTemporary(const std::string& tempPath, const std::string& targetPath, const std::string& dosName) {
  MoveOver(tempPath, targetPath, dosName);
}

void SyncFolderOf(const std::string& path, const std::string& dosName) {
  SyncFolder(FolderOfPath(path), dosName);
}

}  // namespace booktune::platform
