// Reading, writing and the other questions of the file code, on Windows: the descriptors
// are the C run-time's over CreateFileW handles, and the calls go to the handles. A
// positioned read or write names its offset in an OVERLAPPED, so that several threads may
// read one file at once.
#include "platform/internal/file_io.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_error.h"
#include "platform/windows/win32.h"

namespace booktune::platform {
namespace {

// ReadFile and WriteFile take a 32-bit count.
constexpr size_t kLargestCall = 1u << 30;

HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

OVERLAPPED At(long long offset) {
  OVERLAPPED where = {};
  where.Offset = DWORD(static_cast<unsigned long long>(offset) & 0xFFFFFFFFu);
  where.OffsetHigh = DWORD(static_cast<unsigned long long>(offset) >> 32);
  return where;
}

size_t Read(int fd, OVERLAPPED* where, char* out, size_t count, const std::string& dosName) {
  DWORD got = 0;
  if (::ReadFile(HandleOf(fd), out, DWORD(std::min(count, kLargestCall)), &got, where)) return got;
  const DWORD error = ::GetLastError();
  if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;  // at or beyond the end
  ThrowWindowsError(error, dosName);
}

size_t Write(int fd, OVERLAPPED* where, const char* bytes, size_t count, const std::string& dosName) {
  DWORD written = 0;
  if (!::WriteFile(HandleOf(fd), bytes, DWORD(std::min(count, kLargestCall)), &written, where))
    ThrowLastWindowsError(dosName);
  if (written == 0) ThrowWindowsError(ERROR_DISK_FULL, dosName);
  return written;
}

}  // namespace

size_t ReadSome(int fd, char* out, size_t count, const std::string& dosName) {
  return Read(fd, nullptr, out, count, dosName);
}

size_t ReadSomeAt(int fd, long long offset, char* out, size_t count, const std::string& dosName) {
  OVERLAPPED where = At(offset);
  return Read(fd, &where, out, count, dosName);
}

size_t WriteSome(int fd, const char* bytes, size_t count, const std::string& dosName) {
  return Write(fd, nullptr, bytes, count, dosName);
}

size_t WriteSomeAt(int fd, long long offset, const char* bytes, size_t count, const std::string& dosName) {
  OVERLAPPED where = At(offset);
  return Write(fd, &where, bytes, count, dosName);
}

void SeekTo(int fd, long long offset, const std::string& dosName) {
  LARGE_INTEGER to;
  to.QuadPart = offset;
  if (!::SetFilePointerEx(HandleOf(fd), to, nullptr, FILE_BEGIN)) ThrowLastWindowsError(dosName);
}

long long SizeOfOpenFile(int fd, const std::string& dosName) {
  LARGE_INTEGER size;
  if (!::GetFileSizeEx(HandleOf(fd), &size)) ThrowLastWindowsError(dosName);
  return size.QuadPart;
}

// The position stays at the new end.
void CutOpenFile(int fd, long long length, const std::string& dosName) {
  LARGE_INTEGER to;
  to.QuadPart = length;
  if (!::SetFilePointerEx(HandleOf(fd), to, nullptr, FILE_BEGIN) || !::SetEndOfFile(HandleOf(fd)))
    ThrowLastWindowsError(dosName);
}

// The handle was opened with FILE_FLAG_SEQUENTIAL_SCAN (file_open.cpp).
void ReadAheadWhole(int) {}

void CloseFile(int fd, const std::string& dosName) {
  if (::_close(fd) != 0) ThrowFileError(errno, dosName);
}

void CloseQuietly(int fd) { ::_close(fd); }

bool PathExists(const std::string& path) {
  return ::GetFileAttributesW(WideName(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool RemoveFileIfThere(const std::string& path, const std::string& dosName) {
  if (::DeleteFileW(WideName(path).c_str())) return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
  ThrowWindowsError(error, dosName);
}

void RemoveQuietly(const std::string& path) { ::DeleteFileW(WideName(path).c_str()); }

void FlushFileAt(const std::string& path, const std::string& dosName) {
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastWindowsError(dosName);
  BY_HANDLE_FILE_INFORMATION info;
  DWORD error = ERROR_SUCCESS;
  if (!::GetFileInformationByHandle(handle, &info))
    error = ::GetLastError();
  else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
    error = ERROR_CANT_ACCESS_FILE;  // a link is not flushed in the place of a file
  else if (!::FlushFileBuffers(handle))
    error = ::GetLastError();
  ::CloseHandle(handle);
  if (error != ERROR_SUCCESS) ThrowWindowsError(error, dosName);
}

// The console's control events reach the program on a thread of their own.
void KeepEndRequestsFromThisThread() {}

}  // namespace booktune::platform
