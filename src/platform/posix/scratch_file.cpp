/*
 * Keeps a file that grows at its end through a memory buffer and can be read back at any offset.
 * Append gathers bytes in pending_, WritePending puts them at size_, and ReadAt writes them out
 * first, so that a read sees whatever was appended before it. Both transfers name their offset, so
 * a read does not disturb where the next append goes.
 */
#include "platform/scratch_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/internal/file_open.h"
#include "platform/internal/safe_replace.h"
#include "platform/signal_cleanup.h"

namespace booktune::platform {
namespace {

constexpr size_t kPieceBytes = 64 * 1024;

}  // namespace

ScratchFile::ScratchFile(std::string_view dosName) : name_(dosName) {
  IgnoreFileSizeSignal();
  path_ = ResolveDosPath(dosName).string();
  fd_ = OpenOwnFileForUpdate(path_, name_, created_);
  struct stat info;
  if (::fstat(fd_, &info) != 0) {
    int error = errno;
    ::close(fd_);
    ThrowFileError(error, name_);
  }
  // Appends start after what the file already holds.
  size_ = static_cast<long long>(info.st_size);
}

ScratchFile::~ScratchFile() {
  ForgetRemovalOnSignal(signalSlot_);
  if (fd_ < 0) return;
  try {
    WritePending();
  } catch (const FileError&) {
    // Nobody reads a scratch file after it is closed.
  }
  ::close(fd_);
}

void ScratchFile::RemoveIfEndedBySignal() {
  // A slot of 0 or more is already registered; asking again would use up a second one.
  if (signalSlot_ < 0) signalSlot_ = platform::RemoveIfEndedBySignal(path_);
}

void ScratchFile::Append(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kPieceBytes) WritePending();
}

void ScratchFile::WritePending() {
  std::string_view rest = pending_;
  while (!rest.empty()) {
    ssize_t written = ::pwrite(fd_, rest.data(), rest.size(), off_t(size_));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      int error = written < 0 ? errno : ENOSPC;
      // Drops what has reached the file, so that a later call continues at size_ and writes no
      // byte twice.
      pending_.erase(0, pending_.size() - rest.size());
      ThrowFileError(error, name_);
    }
    rest.remove_prefix(size_t(written));
    size_ += written;
  }
  pending_.clear();
}

size_t ScratchFile::ReadAt(long long offset, char* out, size_t count) {
  if (!pending_.empty()) WritePending();
  if (offset < 0) return 0;
  size_t got = 0;
  while (got < count) {
    ssize_t n = ::pread(fd_, out + got, count - got, off_t(offset) + off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowFileError(errno, name_);
    // End of the file: the caller gets fewer bytes than count, without an error.
    if (n == 0) break;
    got += size_t(n);
  }
  return got;
}

void DeleteScratchFile(std::string_view dosName) {
  // A missing file or folder counts as deleted.
  if (::unlink(ResolveDosPath(dosName).c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return;
  ThrowFileError(errno, std::string(dosName));
}

}  // namespace booktune::platform
