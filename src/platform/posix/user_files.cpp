/*
 * Reads and writes whole files byte for byte through plain POSIX calls, and turns a failure into a
 * UserFileError that joins the caller's wording, the path and the system's reason. Where a failure
 * leaves the descriptor open, errno is saved before close, which may change it. Writing goes
 * straight into the named file, with no temporary beside it.
 */
#include "platform/user_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace booktune::platform {
namespace {

[[noreturn]] void Fail(std::string_view verb, std::string_view what, const std::string& path, int error) {
  throw UserFileError("cannot " + std::string(verb) + " " + std::string(what) + " " + path + ": " +
                      std::strerror(error));
}

}  // namespace

std::string ReadUserFile(const std::string& path, std::string_view what) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) Fail("read", what, path, errno);
  struct stat info;
  // A folder opens without error under O_RDONLY, so it is turned away here, as EISDIR.
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    Fail("read", what, path, error);
  }
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      ::close(fd);
      Fail("read", what, path, error);
    }
    if (got == 0) break;
    bytes.append(buffer, size_t(got));
  }
  ::close(fd);
  return bytes;
}

void WriteUserFile(const std::string& path, std::string_view bytes, std::string_view what) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) Fail("write", what, path, errno);
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno; it ends the loop as ENOSPC instead of repeating forever.
    if (written <= 0) {
      int error = written < 0 ? errno : ENOSPC;
      ::close(fd);
      Fail("write", what, path, error);
    }
    bytes.remove_prefix(size_t(written));
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) Fail("write", what, path, errno);
}

}  // namespace booktune::platform
