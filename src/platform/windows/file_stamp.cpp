// File stamps on Windows: the volume's serial number and the file index tell which file it
// is; the last-write time and the change time (which a rename or an attribute change moves
// too) in 100-nanosecond ticks.
#include "platform/file_stamp.h"

#include <windows.h>

#include <functional>
#include <string>

#include "platform/dos_files.h"

namespace booktune::platform {

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;

void SplitTicks(std::int64_t ticks, std::int64_t& seconds, std::int64_t& nanoseconds) {
  seconds = ticks / kTicksPerSecond;
  nanoseconds = (ticks % kTicksPerSecond) * 100;
}

std::uint64_t HashOfSmallFile(HANDLE handle) {
  char bytes[kLargestHashedFile];
  DWORD got = 0;
  if (!::ReadFile(handle, bytes, sizeof bytes, &got, nullptr) || got == 0) return 0;
  return std::hash<std::string_view>()(std::string_view(bytes, got));
}

}  // namespace

FileStamp StampOf(std::string_view dosName) {
  FileStamp stamp;
  std::filesystem::path path;
  try {
    path = ResolveDosPath(dosName);
  } catch (const std::exception&) {
    return stamp;
  }
  HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Something that cannot be read (a folder on a share, a file opened without sharing)
    // still stands under the name.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    stamp.present = attributes != INVALID_FILE_ATTRIBUTES;
    return stamp;
  }
  stamp.present = true;
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO times;
  // A device (CON, NUL) is never read.
  if (::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info) &&
      ::GetFileInformationByHandleEx(handle, FileBasicInfo, &times, sizeof times)) {
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    SplitTicks(times.LastWriteTime.QuadPart, stamp.modifiedSeconds, stamp.modifiedNanoseconds);
    SplitTicks(times.ChangeTime.QuadPart, stamp.changedSeconds, stamp.changedNanoseconds);
    if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && stamp.size <= kLargestHashedFile)
      stamp.contentHash = HashOfSmallFile(handle);
  }
  ::CloseHandle(handle);
  return stamp;
}

}  // namespace booktune::platform
