// Files named on the command line, on Windows: devices (CON) may be read and written, a
// folder is refused.
#include "platform/user_files.h"

#include <windows.h>

#include <algorithm>

#include "platform/windows/win32.h"

namespace booktune::platform {
namespace {

// Builds the one message form of this file and throws it. With verb "read", what "template" and
// path "A.HTM", a refused folder gives "cannot read template A.HTM: Is a directory". Nothing is
// closed here, so a caller that holds an open handle must close it first.
[[noreturn]] void Fail(std::string_view verb, std::string_view what, const std::string& path,
                       const std::string& reason) {
  throw UserFileError("cannot " + std::string(verb) + " " + std::string(what) + " " + path + ": " + reason);
}

// A name whose attributes can't be had, such as a missing file, passes this check, and the
// CreateFileW that follows reports the reason. Without the check a folder would fail there as a
// plain access refusal.
void RefuseFolder(std::string_view verb, std::string_view what, const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(WideName(path).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    Fail(verb, what, path, "Is a directory");
}

}  // namespace

std::string ReadUserFile(const std::string& path, std::string_view what) {
  RefuseFolder("read", what, path);
  // Sharing for writing lets a file be read while another program still has it open for writing.
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Fail("read", what, path, SystemWords(::GetLastError()));
  std::string bytes;
  char buffer[64 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(handle, buffer, sizeof buffer, &got, nullptr)) {
      // Kept before CloseHandle, which may change the last error.
      const DWORD error = ::GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;  // the writer is done
      ::CloseHandle(handle);
      Fail("read", what, path, SystemWords(error));
    }
    if (got == 0) break;
    bytes.append(buffer, got);
  }
  ::CloseHandle(handle);
  return bytes;
}

void WriteUserFile(const std::string& path, std::string_view bytes, std::string_view what) {
  RefuseFolder("write", what, path);
  // CREATE_ALWAYS empties an existing file at once, so a write that fails later leaves only the
  // part already written.
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) Fail("write", what, path, SystemWords(::GetLastError()));
  while (!bytes.empty()) {
    DWORD written = 0;
    // WriteFile takes a 32-bit count, so the size is capped before the cast; 2.5 MiB goes out as
    // 1, 1 and 0.5 MiB.
    const DWORD piece = DWORD(std::min<size_t>(bytes.size(), 1 << 20));
    // A write that takes no bytes counts as a failure, or the loop would never end.
    if (!::WriteFile(handle, bytes.data(), piece, &written, nullptr) || written == 0) {
      const DWORD error = written == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError();
      ::CloseHandle(handle);
      Fail("write", what, path, SystemWords(error));
    }
    bytes.remove_prefix(written);
  }
  // An error may show only at closing, so this result is checked too.
  if (!::CloseHandle(handle)) Fail("write", what, path, SystemWords(::GetLastError()));
}

}  // namespace booktune::platform
