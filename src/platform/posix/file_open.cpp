#include "platform/internal/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.h"

namespace booktune::platform {
namespace {

constexpr const char* kNotRegular = "not a regular file";

[[noreturn]] void RefuseKind(const struct stat& info, const std::string& dosName) {
  if (S_ISDIR(info.st_mode)) ThrowFileError(EISDIR, dosName);
  throw FileError(kPathFileAccessError, kNotRegular, dosName);
}

// Back to blocking reads and writes, which a regular file never makes wait for long.
void ClearNonBlocking(int fd) {
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

int OpenRegularForReading(const std::string& path, const std::string& dosName) {
  // O_NONBLOCK: a FIFO opens at once (instead of waiting for a writer) and is refused.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) ThrowFileError(errno, dosName);
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    ThrowFileError(error, dosName);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    RefuseKind(info, dosName);
  }
  ClearNonBlocking(fd);
  return fd;
}

namespace {

// A symbolic link or a second hard link under the name goes; anything else but a regular
// file is refused. True when an own regular file stands there.
bool RemoveLinkUnder(const std::string& path, const std::string& dosName) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return false;
  bool link = S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink > 1);
  if (!link && !S_ISREG(info.st_mode)) RefuseKind(info, dosName);
  if (!link) return true;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, dosName);
  return false;
}

int OpenNoFollow(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

[[noreturn]] void ThrowOpenError(int error, const std::string& dosName) {
  if (error == ELOOP) throw FileError(kPathFileAccessError, "the name became a link", dosName);
  if (error == ENXIO) throw FileError(kPathFileAccessError, kNotRegular, dosName);
  ThrowFileError(error, dosName);
}

// O_NOFOLLOW and the check after opening cover a link put there in the meantime.
int CheckedOwn(int fd, const std::string& dosName) {
  struct stat opened;
  if (::fstat(fd, &opened) != 0) {
    int error = errno;
    ::close(fd);
    ThrowFileError(error, dosName);
  }
  if (!S_ISREG(opened.st_mode) || opened.st_nlink > 1) {
    ::close(fd);
    throw FileError(kPathFileAccessError, kNotRegular, dosName);
  }
  ClearNonBlocking(fd);
  return fd;
}

}  // namespace

int OpenOwnFileForWriting(const std::string& path, const std::string& dosName) {
  RemoveLinkUnder(path, dosName);
  int fd = OpenNoFollow(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) ThrowOpenError(errno, dosName);
  return CheckedOwn(fd, dosName);
}

// Another program (or a second copy of this one) may make or remove the file between the
// look and the open; the open is tried again as the name now stands, as an open that
// creates when missing does it in one step.
int OpenOwnFileForUpdate(const std::string& path, const std::string& dosName, bool& created) {
  constexpr int kTries = 8;
  int error = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    created = !RemoveLinkUnder(path, dosName);
    int fd = OpenNoFollow(path, O_RDWR | (created ? O_CREAT | O_EXCL : 0));
    if (fd >= 0) return CheckedOwn(fd, dosName);
    error = errno;
    if (error != (created ? EEXIST : ENOENT)) break;
  }
  ThrowOpenError(error, dosName);
}

void RequireRegularOrMissing(const std::string& path, const std::string& dosName) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return;
  if (!S_ISREG(info.st_mode)) RefuseKind(info, dosName);
}

}  // namespace booktune::platform
