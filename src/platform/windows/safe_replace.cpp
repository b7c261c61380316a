// Safe replace on Windows: the new version is written under ".<name>.tmp-<pid>-<n>" beside
// the target, flushed with FlushFileBuffers and moved over the target with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, so that one complete version exists
// at every moment and the move is on disk when it returns.
#include "platform/internal/safe_replace.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_open.h"
#include "platform/folder_names.h"
#include "platform/platform_state.h"
#include "platform/internal/temporary_names.h"
#include "platform/text_rules.h"
#include "platform/windows/win32.h"

namespace booktune::platform {
namespace {

// The file attributes a new version takes over from the one it replaces.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

std::string BaseOfPath(const std::string& path) {
  size_t slash = LastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ProcessRuns(DWORD pid) {
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
  if (process == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it runs
  DWORD code = 0;
  const bool runs = !::GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
  ::CloseHandle(process);
  return runs;
}

// The process id of a temporary whose process has ended, else 0.
unsigned long StaleTemporaryOwner(std::string_view name) {
  const unsigned long owner = TemporaryNameOwner(name);
  if (owner == 0 || owner == ::GetCurrentProcessId() || ProcessRuns(owner)) return 0;
  return owner;
}

std::string FullPath(const std::string& path) {
  const std::wstring wide = WideName(path.empty() ? "." : path);
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return "";
  std::wstring full(n, L'\0');
  const DWORD got = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(got);
  return NarrowName(full);
}

// Once per folder and run: a folder is scanned when the first file in it is replaced. The
// folders are kept by full path, as relative names change with the current folder.
void RemoveStaleTemporaries(const std::string& folder) {
  std::string full = FullPath(folder);
  if (full.empty()) return;
  if (!Platform().cleanedFolders.insert(AsciiLower(full)).second) return;
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) return;
  for (const FolderEntry& entry : entries) {
    if (!entry.regular || StaleTemporaryOwner(entry.name) == 0) continue;
    ::DeleteFileW(WideName(JoinPath(folder, entry.name)).c_str());
  }
}

DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(WideName(path).c_str()); }

// The file a link names, so that replacing a data file keeps the link; the name itself
// when it is no link or leads nowhere.
std::string LinkTarget(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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

}  // namespace

void RemoveLeftoverTemporaries(std::string_view dosFolder) {
  RemoveStaleTemporaries(NarrowName(ResolveDosPath(dosFolder).wstring()));
}

std::string FolderOfPath(const std::string& path) {
  size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return BeginsWithDrive(path) ? path.substr(0, 2) : ".";
  if (slash == 0 || (slash == 2 && BeginsWithDrive(path))) return path.substr(0, slash + 1);
  return path.substr(0, slash);
}

ReplaceTarget FindReplaceTarget(std::string_view dosName, FileKind kind, FolderListings* listings) {
  std::string name(dosName);
  std::string resolved = NarrowName((listings != nullptr ? ResolveDosPath(dosName, *listings)
                                                         : ResolveDosPath(dosName)).wstring());
  if (BaseOfPath(resolved).empty()) throw FileError(kBadFileName, "no file name given", name);
  ReplaceTarget target;
  if (kind == FileKind::kOwn) {
    // The name itself is replaced; a link there is not ours, so neither the file it names
    // nor that file's attributes count.
    target.path = resolved;
    const DWORD attributes = AttributesOf(resolved);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return target;
  } else {
    target.path = LinkTarget(resolved);
  }
  RequireRegularOrMissing(target.path, name);
  const DWORD attributes = AttributesOf(target.path);
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_READONLY) throw FileError(kPermissionDenied, "the file is read-only", name);
    target.modeSource = target.path;
  }
  return target;
}

std::string ReplaceTargetPath(std::string_view dosName, FolderListings* listings) {
  return FindReplaceTarget(dosName, FileKind::kData, listings).path;
}

namespace {

std::string OurTemporaryFor(const std::string& targetPath) {
  return TemporaryName(BaseOfPath(targetPath), ::GetCurrentProcessId(), ++Platform().temporaryCounter);
}

}  // namespace

int CreateTemporaryBeside(const std::string& targetPath, std::string& tempPath,
                          const std::string& dosName) {
  std::string folder = FolderOfPath(targetPath);
  RemoveStaleTemporaries(folder);
  for (int attempt = 0;; ++attempt) {
    tempPath = JoinPath(folder, OurTemporaryFor(targetPath));
    // Shared for deleting, so that it can be moved over the target while still open.
    HANDLE handle = ::CreateFileW(WideName(tempPath).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return DescriptorOver(handle, _O_RDWR, dosName);
    const DWORD error = ::GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt > 100) {
      tempPath.clear();
      ThrowWindowsError(error, dosName);
    }
  }
}

std::string TemporaryPathBeside(const std::string& targetPath) {
  std::string folder = FolderOfPath(targetPath);
  RemoveStaleTemporaries(folder);
  for (;;) {
    std::string path = JoinPath(folder, OurTemporaryFor(targetPath));
    if (AttributesOf(path) == INVALID_FILE_ATTRIBUTES) return path;
  }
}

int CreateNamedTemporary(const std::string& targetPath, std::string_view temporaryName,
                         std::string& tempPath, const std::string& dosName) {
  std::string path = JoinPath(FolderOfPath(targetPath), temporaryName);
  int fd = OpenOwnFileForWriting(path, DosJoin(SplitPath(dosName).directory, temporaryName));
  tempPath = path;
  return fd;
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

void KeepAsBackup(const std::string& targetPath, std::string_view backupName,
                  const std::string& dosName) {
  if (AttributesOf(targetPath) == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return;
    ThrowWindowsError(error, dosName);
  }
  std::string backupPath = JoinPath(FolderOfPath(targetPath), backupName);
  if (!::DeleteFileW(WideName(backupPath).c_str()) && ::GetLastError() != ERROR_FILE_NOT_FOUND)
    ThrowLastWindowsError(std::string(backupName));
  if (!::MoveFileExW(WideName(targetPath).c_str(), WideName(backupPath).c_str(), MOVEFILE_WRITE_THROUGH))
    ThrowLastWindowsError(dosName);
}

void InstallTemporary(const std::string& tempPath, const std::string& targetPath,
                      const std::string& dosName) {
  if (!::MoveFileExW(WideName(tempPath).c_str(), WideName(targetPath).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    ThrowLastWindowsError(dosName);
}

}  // namespace booktune::platform
