/*
 * Turns names between the program's CP437 bytes and the wide strings of Windows, and Windows error
 * codes into the program's DOS numbers and messages. A failed call's code goes through
 * ThrowWindowsError, which joins the number from DosErrorFromWindows with the text from
 * SystemWords in one FileError. The functions share no state except the thread's last error, which
 * must be read before another system call replaces it.
 */
#include "platform/windows/win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/file_error.h"

namespace booktune::platform {

namespace {
constexpr UINT kDosCodePage = 437;
}

std::wstring WideName(std::string_view bytes) {
  // The conversion call refuses a length of 0, so an empty name is answered here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  // The first call only measures and the second fills. The length is passed because a string_view
  // need not end in a zero, and so the result counts no terminator.
  const int n = ::MultiByteToWideChar(kDosCodePage, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(kDosCodePage, 0, bytes.data(), size, wide.data(), n);
  return wide;
}

// A character that became "?" is lost: WideName can't bring it back, so such a name no longer
// leads to its file.
std::string NarrowName(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = ::WideCharToMultiByte(kDosCodePage, 0, wide.data(), size, nullptr, 0, "?", nullptr);
  std::string bytes(static_cast<size_t>(n), '\0');
  ::WideCharToMultiByte(kDosCodePage, 0, wide.data(), size, bytes.data(), n, "?", nullptr);
  return bytes;
}

// After success the descriptor owns the handle: close the descriptor, not the handle. After a
// throw the handle is already closed, so the caller has nothing to free either way.
int DescriptorOver(void* handle, int flags, const std::string& dosName) {
  // Binary mode keeps line ends and Ctrl-Z bytes as they are; _O_NOINHERIT keeps the descriptor
  // from child processes.
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) {
    ::CloseHandle(handle);
    throw FileError(kTooManyFiles, "no descriptor for the file", dosName);
  }
  return fd;
}

int DosErrorFromWindows(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND: return kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME: return kPathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES: return kTooManyFiles;
    // Another program holding the file open or locked is a sharing refusal, as DOS SHARE
    // reported it.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return kPermissionDenied;
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return kBadFileName;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return kFileAlreadyExists;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return kDiskFull;
    case ERROR_NOT_READY: return kDiskNotReady;
    case ERROR_NOT_SAME_DEVICE: return kRenameAcrossDisks;
    case ERROR_HANDLE_EOF: return kInputPastEnd;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_GEN_FAILURE:
    case ERROR_IO_DEVICE: return kDeviceIoError;
    // Codes without a case of their own still give a DOS number; their exact cause survives only
    // in the text from SystemWords.
    default: return kPathFileAccessError;
  }
}

std::string SystemWords(unsigned long code) {
  wchar_t* text = nullptr;
  // The system allocates the text, hence the pointer's address in the buffer argument and the
  // LocalFree below. Inserts are ignored because no arguments are passed for marks such as %1.
  const DWORD n = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&text),
      0, nullptr);
  std::wstring words = n ? std::wstring(text, n) : std::wstring();
  if (text) ::LocalFree(text);
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L'.' ||
                            words.back() == L' '))
    words.pop_back();
  // Reached when the system has no English text for the code: 1234 then gives "Windows error
  // 1234".
  if (words.empty()) return "Windows error " + std::to_string(code);
  return NarrowName(words);
}

void ThrowWindowsError(unsigned long code, const std::string& fileName) {
  throw FileError(DosErrorFromWindows(code), SystemWords(code), fileName);
}

// Call it directly after the failed call, since any system call in between may replace the code.
void ThrowLastWindowsError(const std::string& fileName) { ThrowWindowsError(::GetLastError(), fileName); }

}  // namespace booktune::platform
