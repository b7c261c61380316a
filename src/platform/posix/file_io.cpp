// Reading, writing and the other questions of the file code, on POSIX: signals that
// interrupt a call are waited out, and a file-size limit is a full disk.
#include "platform/internal/file_io.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_error.h"

namespace booktune::platform {

// May give fewer bytes than asked; with count above zero, a result of 0 means the end of the file.
size_t ReadSome(int fd, char* out, size_t count, const std::string& dosName) {
  for (;;) {
    const ssize_t n = ::read(fd, out, count);
    if (n >= 0) return size_t(n);
    if (errno != EINTR) ThrowFileError(errno, dosName);
  }
}

// pread leaves the descriptor's own position alone, so reads at different offsets need no seek
// between them.
size_t ReadSomeAt(int fd, long long offset, char* out, size_t count, const std::string& dosName) {
  for (;;) {
    const ssize_t n = ::pread(fd, out, count, off_t(offset));
    if (n >= 0) return size_t(n);
    if (errno != EINTR) ThrowFileError(errno, dosName);
  }
}

// May take only part of the bytes and returns how many it took. count must be above zero, because
// a result of 0, which sets no errno, is thrown as ENOSPC.
size_t WriteSome(int fd, const char* bytes, size_t count, const std::string& dosName) {
  for (;;) {
    const ssize_t n = ::write(fd, bytes, count);
    if (n > 0) return size_t(n);
    if (n < 0 && errno == EINTR) continue;
    ThrowFileError(n < 0 ? errno : ENOSPC, dosName);
  }
}

size_t WriteSomeAt(int fd, long long offset, const char* bytes, size_t count, const std::string& dosName) {
  for (;;) {
    const ssize_t n = ::pwrite(fd, bytes, count, off_t(offset));
    if (n > 0) return size_t(n);
    if (n < 0 && errno == EINTR) continue;
    ThrowFileError(n < 0 ? errno : ENOSPC, dosName);
  }
}

void SeekTo(int fd, long long offset, const std::string& dosName) {
  if (::lseek(fd, off_t(offset), SEEK_SET) < 0) ThrowFileError(errno, dosName);
}

long long SizeOfOpenFile(int fd, const std::string& dosName) {
  struct stat info;
  if (::fstat(fd, &info) != 0) ThrowFileError(errno, dosName);
  return static_cast<long long>(info.st_size);
}

void CutOpenFile(int fd, long long length, const std::string& dosName) {
  if (::ftruncate(fd, off_t(length)) != 0) ThrowFileError(errno, dosName);
}

void ReadAheadWhole(int fd) { ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); }

void CloseFile(int fd, const std::string& dosName) {
  // Not retried after EINTR: Linux has already released the descriptor, and a second close could
  // hit a file another thread just opened.
  if (::close(fd) != 0) ThrowFileError(errno, dosName);
}

void CloseQuietly(int fd) { ::close(fd); }

bool PathExists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

bool RemoveFileIfThere(const std::string& path, const std::string& dosName) {
  if (::unlink(path.c_str()) == 0) return true;
  // ENOTDIR means a parent in the path is no folder, so the file cannot be there either.
  if (errno == ENOENT || errno == ENOTDIR) return false;
  ThrowFileError(errno, dosName);
}

void RemoveQuietly(const std::string& path) { ::unlink(path.c_str()); }

void FlushFileAt(const std::string& path, const std::string& dosName) {
  // fsync needs no write access; O_NOFOLLOW makes a symbolic link at the name an error.
  OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (file.get() < 0) ThrowFileError(errno, dosName);
  if (::fsync(file.get()) != 0) ThrowFileError(errno, dosName);
}

void KeepEndRequestsFromThisThread() {
  sigset_t all;
  // The mask is this thread's alone: a signal sent to the process goes to another thread that
  // leaves it unblocked. Threads started from here inherit the mask.
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace booktune::platform
