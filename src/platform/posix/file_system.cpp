// The file system questions of the DOS file services, on POSIX.
#include "platform/internal/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_error.h"
#include "platform/internal/file_io.h"

namespace booktune::platform {
namespace {

FileIdentity IdentityOfInfo(const struct stat& info) {
  return {.volume = std::uint64_t(info.st_dev), .index = std::uint64_t(info.st_ino), .known = true};
}

int StatAt(const std::string& path, bool followLinks, struct stat& info) {
  return followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
}

}  // namespace

FileIdentity IdentityAt(const std::string& path, bool followLinks) {
  struct stat info;
  if (StatAt(path, followLinks, info) != 0) return {};
  return IdentityOfInfo(info);
}

FileIdentity RequireIdentityAt(const std::string& path, bool followLinks, const std::string& dosName) {
  struct stat info;
  if (StatAt(path, followLinks, info) != 0) ThrowFileError(errno, dosName);
  return IdentityOfInfo(info);
}

FileIdentity IdentityOf(int fd, const std::string& dosName) {
  struct stat info;
  if (::fstat(fd, &info) != 0) ThrowFileError(errno, dosName);
  return IdentityOfInfo(info);
}

void RequireFolder(const std::string& path, const std::string& dosName) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) ThrowFileError(errno, dosName);
  if (!S_ISDIR(info.st_mode)) throw FileError(kPathNotFound, std::strerror(ENOTDIR), dosName);
}

bool IsFolderAt(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

EntryKind EntryKindAt(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return EntryKind::kMissing;
  return S_ISDIR(info.st_mode) ? EntryKind::kFolder : EntryKind::kOther;
}

bool OpensForReading(const std::string& path) {
  // Not blocking: a FIFO without a writer opens at once.
  OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) return false;
  struct stat info;
  return ::fstat(file.get(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool SomethingAt(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

FileAttributes AttributesAt(const std::string& path) {
  using Found = FileAttributes::Found;
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENAMETOOLONG) return {Found::kInvalidName};
    if (errno == ENOTDIR) return {Found::kNoPath};
    return {Found::kNothing};
  }
  // The permission bits count for root too, as a safe replace counts them.
  return {.found = Found::kEntry,
          .directory = S_ISDIR(info.st_mode),
          .readOnly = (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0};
}

bool CanListFolder(const std::string& path) {
  // A folder that opens for reading can be listed: the listing itself is the caller's next
  // step, and reading even its first entry fetches a large block of a large folder.
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool OwnFileOfSize(const std::string& path, long long size) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 &&
         static_cast<long long>(info.st_size) == size;
}

void RefuseIfReadOnly(const std::string& path, const std::string& dosName) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return;  // nothing there to refuse
  // As a safe replace refuses it: the permission bits count even for root.
  if ((info.st_mode & 0222) == 0) throw FileError(kPermissionDenied, "the file is read-only", dosName);
  if (::access(path.c_str(), W_OK) != 0) ThrowFileError(errno, dosName);
}

void RemoveFile(const std::string& path, const std::string& dosName) {
  if (::unlink(path.c_str()) != 0) ThrowFileError(errno, dosName);
}

void RenameReplacing(const std::string& from, const std::string& to, const std::string& dosName) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowFileError(errno, dosName);
}

void RenameWithoutReplace(const std::string& from, const std::string& to, const std::string& dosName) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) ThrowFileError(errno, dosName);
#endif
  // File systems without the flag: the caller has checked that the target is free.
  struct stat info;
  if (::lstat(to.c_str(), &info) == 0) throw FileError(kFileAlreadyExists, std::strerror(EEXIST), dosName);
  RenameReplacing(from, to, dosName);
}

bool MakeFolderAt(const std::string& path, const std::string& dosName) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return false;
  ThrowFileError(errno, dosName);
}

void CopyOpenFile(int from, int to, const std::string& fromName, const std::string& toName) {
  for (;;) {
    ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, size_t(1) << 30, 0);
    if (copied > 0) continue;
    if (copied == 0) return;
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
      CopyByReading(from, to, fromName, toName);  // nothing was copied by the failing call
      return;
    }
    // Tell a read failure from a write failure by the file it concerns.
    if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) ThrowFileError(errno, toName);
    ThrowFileError(errno, fromName);
  }
}

void ThrowLastError(const std::string& dosName) { ThrowFileError(errno, dosName); }

}  // namespace booktune::platform
