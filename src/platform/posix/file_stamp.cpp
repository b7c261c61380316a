/*
 * Takes a snapshot of what a DOS name leads to: identity, size, times and, for a small regular
 * file, a hash of its bytes, which can differ even where size and times agree.
 */
#include "platform/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/dos_files.h"

namespace booktune::platform {

namespace {

std::uint64_t HashOfSmallFile(const std::string& path) {
  // Not blocking, in case a FIFO took the name since the stat.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  char bytes[kLargestHashedFile];
  ssize_t got = ::read(fd, bytes, sizeof bytes);
  ::close(fd);
  if (got <= 0) return 0;
  // std::hash is only sure to repeat its values within one run of the program, so hashes from
  // different runs do not compare.
  return std::hash<std::string_view>()(std::string_view(bytes, size_t(got)));
}

}  // namespace

FileStamp StampOf(std::string_view dosName) {
  FileStamp stamp;
  struct stat info {};
  const std::string path = ResolveDosPath(dosName).string();
  if (::stat(path.c_str(), &info) != 0) return stamp;
  stamp.present = true;
  stamp.device = std::uint64_t(info.st_dev);
  stamp.inode = std::uint64_t(info.st_ino);
  stamp.size = std::uint64_t(info.st_size);
  stamp.modifiedSeconds = std::int64_t(info.st_mtim.tv_sec);
  stamp.modifiedNanoseconds = std::int64_t(info.st_mtim.tv_nsec);
  stamp.changedSeconds = std::int64_t(info.st_ctim.tv_sec);
  stamp.changedNanoseconds = std::int64_t(info.st_ctim.tv_nsec);
  if (S_ISREG(info.st_mode) && std::uint64_t(info.st_size) <= kLargestHashedFile)
    stamp.contentHash = HashOfSmallFile(path);
  return stamp;
}

}  // namespace booktune::platform
