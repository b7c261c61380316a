/*
 * Replaces a file's contents by filling a temporary in the same folder and renaming it over the
 * target, so the target's name leads to either the old contents or the complete new ones. The
 * order carries the guarantee: bytes and mode go in before the flush, the flush comes before the
 * rename, and the folder is flushed last so that the new name reaches the disk too. A failed open,
 * write, flush, close or rename throws FileError.
 */
#include "config/replace_through_temporary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/dos_files.h"
#include "platform/file_error.h"

namespace booktune::config {

namespace {

[[noreturn]] void ThrowForErrno(int errnoValue, const std::string& dosName) {
  throw platform::FileError(platform::DosErrorFromErrno(errnoValue), std::strerror(errnoValue),
                            dosName);
}

// A file that exists but may not be written is refused, as rewriting it in place would be.
void RequireWritableIfPresent(const std::filesystem::path& target, const std::string& dosName) {
  if (access(target.c_str(), F_OK) != 0) return;
  // Renaming needs write permission on the folder only, so without this check a read-only target
  // would be replaced.
  if (access(target.c_str(), W_OK) != 0) ThrowForErrno(errno, dosName);
}

void WriteAll(int fd, std::string_view bytes, const std::string& dosName) {
  // A write may take only part of the bytes; the loop drops what was taken and goes on with the
  // rest.
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      ThrowForErrno(errno, dosName);
    }
    bytes.remove_prefix(size_t(written));
  }
}

void CopyModeOf(const std::filesystem::path& target, int fd) {
  struct stat old {};
  if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
}

void FlushFolder(const std::filesystem::path& folder) {
  int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened by now, so a failure here is not reported.
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Removes the temporary unless it was renamed into place.
class TemporaryFile {
 public:
  TemporaryFile(std::filesystem::path path, std::string dosName)
      : path_(std::move(path)), dosName_(std::move(dosName)) {
    // O_TRUNC empties a leftover of the same name. If opening fails, the constructor throws and
    // the destructor does not run, so nothing is unlinked.
    fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) ThrowForErrno(errno, dosName_);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) close(fd_);
    if (!renamed_) unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return fd_; }
  const std::string& DosName() const { return dosName_; }

  void FlushAndClose() {
    if (fsync(fd_) != 0) ThrowForErrno(errno, dosName_);
    int fd = fd_;
    // Cleared before closing, so that the destructor does not close the descriptor again when
    // close reports an error.
    fd_ = -1;
    if (close(fd) != 0) ThrowForErrno(errno, dosName_);
  }
  void RenameOver(const std::filesystem::path& target, const std::string& targetDosName) {
    if (rename(path_.c_str(), target.c_str()) != 0) ThrowForErrno(errno, targetDosName);
    renamed_ = true;
  }

 private:
  std::filesystem::path path_;
  std::string dosName_;
  int fd_ = -1;
  bool renamed_ = false;
};

}  // namespace

void ReplaceThroughTemporary(std::string_view dosName, std::string_view tempName,
                             std::string_view bytes) {
  std::string targetDosName(dosName);
  platform::DosPathParts parts = platform::SplitPath(dosName);
  std::string tempDosName = parts.directory + std::string(tempName);
  std::filesystem::path target = platform::ResolveDosPath(dosName);
  std::filesystem::path temporary = platform::ResolveDosPath(tempDosName);

  RequireWritableIfPresent(target, targetDosName);
  TemporaryFile temp(temporary, tempDosName);
  WriteAll(temp.Fd(), bytes, tempDosName);
  CopyModeOf(target, temp.Fd());
  temp.FlushAndClose();
  temp.RenameOver(target, targetDosName);
  FlushFolder(target.parent_path());
}

}  // namespace booktune::config
