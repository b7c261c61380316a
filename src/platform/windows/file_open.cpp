// Opening files on Windows as C run-time descriptors over CreateFileW handles. Other
// programs (the simulation) may read, write and rename a file while it is open. Only files
// on disk are read or replaced: a folder or a device (CON, NUL, COM1, ...) is FileError 75.
#include "platform/internal/file_open.h"

#include <fcntl.h>
#include <windows.h>

#include <cerrno>

#include "platform/file_error.h"
#include "platform/windows/win32.h"

namespace booktune::platform {
namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

enum class EntryKind { kMissing, kRegular, kOther };

struct Entry {
  EntryKind kind = EntryKind::kMissing;
  bool linked = false;  // a reparse point (link, junction) or one of several hard links
};

// What the name is, the name itself (not what a link there leads to) when `ownName`.
Entry Probe(const std::string& path, const std::string& dosName, bool ownName) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (ownName ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
  Entry entry;
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return entry;
    ThrowWindowsError(error, dosName);
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileType(handle) != FILE_TYPE_DISK || !::GetFileInformationByHandle(handle, &info)) {
    entry.kind = EntryKind::kOther;
  } else {
    entry.linked = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || info.nNumberOfLinks > 1;
    entry.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kOther : EntryKind::kRegular;
  }
  ::CloseHandle(handle);
  return entry;
}

[[noreturn]] void RefuseNotAFile(const std::string& dosName) {
  throw FileError(kPathFileAccessError, "not a file", dosName);
}

// An own name that is a link of any kind loses the link, never the file it leads to.
void RemoveLinkUnder(const std::string& path, const std::string& dosName) {
  const Entry entry = Probe(path, dosName, true);
  if (entry.kind == EntryKind::kMissing) return;
  if (entry.linked) {
    const std::wstring wide = WideName(path);
    if (!::DeleteFileW(wide.c_str()) && !::RemoveDirectoryW(wide.c_str())) ThrowLastWindowsError(dosName);
    return;
  }
  if (entry.kind != EntryKind::kRegular) RefuseNotAFile(dosName);
}

}  // namespace

int OpenRegularForReading(const std::string& path, const std::string& dosName) {
  const Entry entry = Probe(path, dosName, false);
  if (entry.kind == EntryKind::kMissing) ThrowFileError(ENOENT, dosName);
  if (entry.kind != EntryKind::kRegular) RefuseNotAFile(dosName);
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastWindowsError(dosName);
  return DescriptorOver(handle, _O_RDONLY, dosName);
}

int OpenOwnFileForWriting(const std::string& path, const std::string& dosName) {
  RemoveLinkUnder(path, dosName);
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastWindowsError(dosName);
  return DescriptorOver(handle, _O_WRONLY, dosName);
}

int OpenOwnFileForUpdate(const std::string& path, const std::string& dosName, bool& created) {
  RemoveLinkUnder(path, dosName);
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastWindowsError(dosName);
  created = ::GetLastError() != ERROR_ALREADY_EXISTS;
  return DescriptorOver(handle, _O_RDWR, dosName);
}

void RequireRegularOrMissing(const std::string& path, const std::string& dosName) {
  if (Probe(path, dosName, false).kind == EntryKind::kOther) RefuseNotAFile(dosName);
}

}  // namespace booktune::platform
