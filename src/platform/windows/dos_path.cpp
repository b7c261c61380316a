// DOS names on Windows: they are the system's own names, so resolving one only checks it
// and makes its separators "\" (a long one also takes the form without the length limit);
// drive letters are real drives.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/folder_names.h"
#include "platform/internal/dos_names.h"
#include "platform/text_rules.h"
#include "platform/windows/win32.h"

namespace booktune::platform {

namespace {

// From this length of the full name on, a name goes to the system in its long form: the
// classic API stops at 260 characters, and a temporary's name beside a file adds some.
constexpr size_t kLongFormFrom = 200;

// "\\?\C:\..." (or "\\?\UNC\server\...") for a long name: the form without the limit,
// which takes only full names without "." and "..", as GetFullPathNameW makes them.
std::wstring SystemForm(std::wstring wide) {
  if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return wide;
  std::wstring full(n, L'\0');
  full.resize(::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr));
  if (full.size() < kLongFormFrom || full.rfind(L"\\\\.\\", 0) == 0) return wide;  // short, or a device
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::filesystem::path Resolve(std::string_view dosName) {
  if (dosName.find('\0') != std::string_view::npos)
    throw FileError(kBadFileName, "the name holds a NUL character", std::string(dosName));
  std::string name(dosName);
  std::replace(name.begin(), name.end(), '/', '\\');
  return std::filesystem::path(SystemForm(WideName(name)));
}

}  // namespace

std::filesystem::path ResolveDosPath(std::string_view dosName) { return Resolve(dosName); }

std::filesystem::path ResolveDosPath(std::string_view dosName, FolderListings&) {
  return Resolve(dosName);
}

std::string ResolvedPath(std::string_view dosName) { return NarrowName(Resolve(dosName).wstring()); }

std::string ResolvedPath(std::string_view dosName, FolderListings&) { return ResolvedPath(dosName); }

std::string SpellingOnDisk(std::string_view dosName) {
  // Each existing part as the directory entry spells it; from the first missing one on, as
  // given. The separators are the system's own, the drive letter in upper case.
  std::string_view rest = dosName;
  std::string result;
  if (BeginsWithDrive(rest)) {
    result = {AsciiUpper(rest[0]), ':'};
    rest.remove_prefix(2);
  }
  if (!rest.empty() && IsNameSeparator(rest[0])) result += '\\';
  bool lookingUp = dosName.find('\0') == std::string_view::npos;
  for (std::string_view part : NameParts(rest)) {
    if (!result.empty() && result.back() != '\\' && result.back() != ':') result += '\\';
    std::string spelled;
    if (lookingUp && part != "..") {
      spelled = FindCaseBlind(result.empty() ? "." : result, part);
      if (spelled.empty()) lookingUp = false;
    }
    result += spelled.empty() ? std::string(part) : spelled;
  }
  if (result.empty() && !dosName.empty()) result = ".";
  return result;
}

std::string CurrentDirectory() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (n == 0) ThrowLastWindowsError(".");
    if (n < buffer.size()) return NarrowName(std::wstring_view(buffer.data(), n));
    buffer.resize(n);
  }
}

}  // namespace booktune::platform
