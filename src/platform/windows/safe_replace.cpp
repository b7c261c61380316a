// The safe replace's questions to the system, on Windows: the new version is flushed with
// FlushFileBuffers and moved over the target with MOVEFILE_REPLACE_EXISTING |
// MOVEFILE_WRITE_THROUGH, so that the move is on disk when it returns; the old file's
// hidden, system and archive attributes stand for its mode.
#include "platform/internal/safe_replace.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/folder_names.h"
#include "platform/internal/replace_system.h"
#include "platform/text_rules.h"
#include "platform/windows/win32.h"

namespace booktune::platform {
namespace {

// The file attributes a new version takes over from the one it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(WideName(path).c_str()); }

}  // namespace

std::string BaseOfPath(const std::string& path) {
  size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return BeginsWithDrive(path) ? path.substr(2) : path;
  return path.substr(slash + 1);
}

std::string FolderOfPath(const std::string& path) {
  size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return BeginsWithDrive(path) ? path.substr(0, 2) : ".";
  if (slash == 0 || (slash == 2 && BeginsWithDrive(path))) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

std::string FolderKey(const std::string& folder) {
  const std::wstring wide = WideName(folder.empty() ? "." : folder);
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return "";
  std::wstring full(n, L'\0');
  full.resize(::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr));
  // Names are blind to letter case.
  return AsciiLower(NarrowName(full));
}

unsigned long OwnProcessId() { return ::GetCurrentProcessId(); }

bool ProcessRuns(unsigned long pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it runs
  DWORD code = 0;
  const bool runs = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  ::CloseHandle(process);
  return runs;
}

// The file a link leads to, so that replacing a data file keeps the link; the name itself
// when it is no link or leads nowhere.
std::string LinkTarget(const std::string& path, const std::string&) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return path;
  std::wstring final(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(handle, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
  if (n >= final.size()) {
    final.resize(n);
    n = ::GetFinalPathNameByHandleW(handle, final.data(), DWORD(final.size()), FILE_NAME_NORMALIZED);
  }
  ::CloseHandle(handle);
  if (n == 0 || n >= final.size()) return path;
  final.resize(n);
  return NarrowName(final);
}

// A reparse point (a link, a junction). A second hard link shares the file's attributes, its
// read-only one too, so it is taken as the file itself.
bool LinkedName(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

int CreateNewFile(const std::string& path, const std::string& dosName) {
  // Shared for deleting, so that it can be moved over the target while still open.
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
  if (handle != INVALID_HANDLE_VALUE) return DescriptorOver(handle, _O_RDWR, dosName);
  const DWORD error = ::GetLastError();
  if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return -1;
  ThrowWindowsError(error, dosName);
}

void MoveOver(const std::string& from, const std::string& to, const std::string& dosName) {
  if (!::MoveFileExW(WideName(from).c_str(), WideName(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowLastWindowsError(dosName);
}

// Windows starts writing a file's data out by itself; the flush that follows waits for it.
void StartWriteback(int) {}

void GiveMode(int fd, const std::string& modeSource, const std::string& dosName) {
  if (modeSource.empty()) return;
  const DWORD old = AttributesOf(modeSource);
  if (old == INVALID_FILE_ATTRIBUTES || !(old & kKeptAttributes & ~FILE_ATTRIBUTE_ARCHIVE)) return;
  FILE_BASIC_INFO info = {};
  info.FileAttributes = (old & kKeptAttributes) | FILE_ATTRIBUTE_ARCHIVE;
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (!::SetFileInformationByHandle(handle, FileBasicInfo, &info, sizeof info)) ThrowLastWindowsError(dosName);
}

void SyncTemporary(int fd, const std::string& modeSource, const std::string& dosName) {
  GiveMode(fd, modeSource, dosName);
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (!::FlushFileBuffers(handle)) ThrowLastWindowsError(dosName);
}

}  // namespace booktune::platform
