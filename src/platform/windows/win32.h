// What the platform's Windows sources share: names as the wide strings of the Windows API
// (the program's names are CP437 bytes, as DOS spelled them), and Windows error codes as
// the DOS error numbers the program reports.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/windows/win32.h is internal to the platform library"
#endif

#include <string>
#include <string_view>

namespace booktune::platform {

// CP437 bytes <-> UTF-16. A character without a CP437 form becomes "?".
std::wstring WideName(std::string_view bytes);
std::string NarrowName(std::wstring_view wide);

// A C run-time descriptor that owns `handle` (closed when it cannot be made).
int DescriptorOver(void* handle, int flags, const std::string& dosName);

// The DOS error number for a Windows error code (GetLastError).
int DosErrorFromWindows(unsigned long code);
// The system's words for a Windows error code, without the line end and the full stop.
std::string SystemWords(unsigned long code);
// FileError for a Windows error code and a DOS file name, with the system's own words.
[[noreturn]] void ThrowWindowsError(unsigned long code, const std::string& fileName);
// The same for GetLastError().
[[noreturn]] void ThrowLastWindowsError(const std::string& fileName);

}  // namespace booktune::platform
