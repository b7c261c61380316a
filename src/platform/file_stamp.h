// What the file system says of a file, to tell whether it has changed since it was read:
// which file it is, its size and times and, for a small file (as configuration files are), a
// hash of its bytes, since a file rewritten in place within one tick of the clock keeps its
// times.
#pragma once

#include <cstdint>
#include <string_view>

namespace booktune::platform {

struct FileStamp {
  bool present = false;  // something stands under the name (links followed)
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedSeconds = 0, modifiedNanoseconds = 0;
  std::int64_t changedSeconds = 0, changedNanoseconds = 0;
  std::uint64_t contentHash = 0;  // regular files of up to kLargestHashedFile bytes; else 0
  bool operator==(const FileStamp&) const = default;

  // The same file, whatever name it was reached by.
  bool SameFileAs(const FileStamp& other) const {
    return present && other.present && device == other.device && inode == other.inode;
  }
};

inline constexpr std::uint64_t kLargestHashedFile = 16 * 1024;

// The stamp of the file a DOS name names; not present when nothing can be found under it.
// A pipe or device is never read. Never throws for the file itself.
FileStamp StampOf(std::string_view dosName);

}  // namespace booktune::platform
