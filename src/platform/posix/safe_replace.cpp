#include "platform/internal/safe_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/change_record.h"
#include "platform/dos_files.h"
#include "platform/internal/dos_names.h"
#include "platform/file_error.h"
#include "platform/internal/file_open.h"
#include "platform/internal/temporary_names.h"
#include "platform/platform_state.h"

namespace booktune::platform {
namespace {

std::string BaseOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id of a temporary whose process has ended, else 0.
long StaleTemporaryOwner(std::string_view name) {
  const unsigned long owner = TemporaryNameOwner(name);
  if (owner == 0 || owner == static_cast<unsigned long>(::getpid())) return 0;
  if (::kill(pid_t(owner), 0) == 0 || errno != ESRCH) return 0;
  return long(owner);
}

// Once per folder and run: a folder is scanned when the first file in it is replaced. The
// folders are kept by full path, as relative names change with the current folder.
void RemoveStaleTemporaries(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return;
  bool first = Platform().cleanedFolders.insert(real).second;
  std::free(real);
  if (!first) return;
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) return;
  for (const FolderEntry& entry : entries) {
    if (!entry.regular || StaleTemporaryOwner(entry.name) == 0) continue;
    ::unlink(JoinPath(folder, entry.name).c_str());
  }
}

// The file a chain of symbolic links ends at, whether it exists or not, so that replacing
// it keeps the links.
std::string LinkTarget(std::string path, const std::string& dosName) {
  constexpr int kMaxLinks = 40;
  for (int followed = 0;; ++followed) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (followed == kMaxLinks) ThrowFileError(ELOOP, dosName);
    std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) ThrowFileError(errno, dosName);
    if (size_t(length) >= target.size()) ThrowFileError(ENAMETOOLONG, dosName);
    std::string next(target.data(), size_t(length));
    if (next.empty()) ThrowFileError(ENOENT, dosName);
    path = next.front() == '/' ? next : JoinPath(FolderOfPath(path), next);
  }
}

}  // namespace

void RemoveLeftoverTemporaries(std::string_view dosFolder) {
  RemoveStaleTemporaries(ResolveDosPath(dosFolder).string());
}

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

ReplaceTarget FindReplaceTarget(std::string_view dosName, FileKind kind, FolderListings* listings) {
  std::string name(dosName);
  std::string resolved = listings != nullptr ? ResolveDosPath(dosName, *listings).string()
                                             : ResolveDosPath(dosName).string();
  if (BaseOfPath(resolved).empty()) throw FileError(kBadFileName, "no file name given", name);
  ReplaceTarget target;
  if (kind == FileKind::kOwn) {
    // The name itself is replaced; a link there is not ours, so neither the file it names
    // nor that file's mode or write permission counts.
    target.path = resolved;
    struct stat info;
    if (::lstat(resolved.c_str(), &info) != 0) return target;
    if (S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink > 1)) return target;
  } else {
    target.path = LinkTarget(resolved, name);
  }
  struct stat info;
  if (::stat(target.path.c_str(), &info) == 0) {
    RequireRegularOrMissing(target.path, name);
    // A read-only file is not replaced, even where the folder would allow it (and for root).
    if ((info.st_mode & 0222) == 0) throw FileError(kPermissionDenied, "the file is read-only", name);
    if (::access(target.path.c_str(), W_OK) != 0) ThrowFileError(errno, name);
    target.modeSource = target.path;
  }
  if (BaseOfPath(target.path).empty()) throw FileError(kBadFileName, "no file name given", name);
  return target;
}

std::string ReplaceTargetPath(std::string_view dosName, FolderListings* listings) {
  return FindReplaceTarget(dosName, FileKind::kData, listings).path;
}

int CreateTemporaryBeside(const std::string& targetPath, std::string& tempPath,
                          const std::string& dosName) {
  unsigned& counter = Platform().temporaryCounter;
  std::string folder = FolderOfPath(targetPath);
  RemoveStaleTemporaries(folder);
  const std::string base = BaseOfPath(targetPath);
  for (int attempt = 0;; ++attempt) {
    tempPath = JoinPath(folder, TemporaryName(base, static_cast<unsigned long>(::getpid()), ++counter));
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt > 100) {
      int error = errno;
      tempPath.clear();
      ThrowFileError(error, dosName);
    }
  }
}

std::string TemporaryPathBeside(const std::string& targetPath) {
  std::string folder = FolderOfPath(targetPath);
  RemoveStaleTemporaries(folder);
  const std::string base = BaseOfPath(targetPath);
  for (;;) {
    std::string path =
        JoinPath(folder, TemporaryName(base, static_cast<unsigned long>(::getpid()), ++Platform().temporaryCounter));
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return path;
  }
}

int CreateNamedTemporary(const std::string& targetPath, std::string_view temporaryName,
                         std::string& tempPath, const std::string& dosName) {
  std::string path = JoinPath(FolderOfPath(targetPath), temporaryName);
  // A link under the temporary's name must not carry the new text elsewhere.
  int fd = OpenOwnFileForWriting(path, DosJoin(SplitPath(dosName).directory, temporaryName));
  tempPath = path;
  return fd;
}

void StartWriteback(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // only a hint; fsync follows
#endif
}

void GiveMode(int fd, const std::string& modeSource, const std::string& dosName) {
  struct stat old;
  if (!modeSource.empty() && ::stat(modeSource.c_str(), &old) == 0) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) ThrowFileError(errno, dosName);
    if (::geteuid() == 0) (void)!::fchown(fd, old.st_uid, old.st_gid);
  }
}

void SyncTemporary(int fd, const std::string& modeSource, const std::string& dosName) {
  GiveMode(fd, modeSource, dosName);
  if (::fsync(fd) != 0) ThrowFileError(errno, dosName);
}

void KeepAsBackup(const std::string& targetPath, std::string_view backupName,
                  const std::string& dosName) {
  struct stat info;
  if (::lstat(targetPath.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    ThrowFileError(errno, dosName);
  }
  std::string folder = FolderOfPath(targetPath);
  std::string spelling = FindCaseBlind(folder, backupName);
  std::string backupPath = JoinPath(folder, spelling.empty() ? backupName : std::string_view(spelling));
  if (::unlink(backupPath.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, std::string(backupName));
  if (::rename(targetPath.c_str(), backupPath.c_str()) != 0) ThrowFileError(errno, dosName);
}

void InstallTemporary(const std::string& tempPath, const std::string& targetPath,
                      const std::string& dosName) {
  if (::rename(tempPath.c_str(), targetPath.c_str()) != 0) ThrowFileError(errno, dosName);
}

void SyncFolderOf(const std::string& path, const std::string& dosName) {
  SyncFolder(FolderOfPath(path), dosName);
}

void SyncFolder(const std::string& folder, const std::string& dosName) {
  // What the history kept is on disk before the renames and deletions it was kept for.
  FlushChangeRecord();
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowFileError(errno, dosName);
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  // Some file systems cannot flush a folder; that is no failure of the write.
  if (result != 0 && error != EINVAL && error != ENOTSUP && error != EROFS)
    ThrowFileError(error, dosName);
}

}  // namespace booktune::platform
