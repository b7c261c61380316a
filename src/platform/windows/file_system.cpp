// The file system questions of the DOS file services, on Windows. A reparse point (a link,
// a junction) is looked at itself where POSIX would not follow a symbolic link; read-only
// is the file's attribute, which holds for every user as the permission bits do on POSIX.
#include "platform/internal/file_system.h"

#include <io.h>
#include <windows.h>

#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/safe_replace.h"
#include "platform/windows/win32.h"

namespace booktune::platform {
namespace {

// Another program may go on reading, writing, renaming or deleting an entry while a handle from
// here is open, and a file it holds open for writing can still be opened for reading if it shares
// that.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// An empty path stands for the current folder and is asked for as ".". On INVALID_FILE_ATTRIBUTES
// the reason is in GetLastError, which callers must read before any other Windows call.
DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesW(WideName(path.empty() ? "." : path).c_str()); }

// Cuts after the last slash, backslash or colon: "C:\BOOKS\A.TXT" and "C:A.TXT" both give "A.TXT",
// and a path that ends in a separator gives an empty name.
std::string NameOfPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// These errors say that nothing can stand under the name. Others, such as access denied, leave
// that open, and SomethingAt then answers true.
bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
         error == ERROR_BAD_PATHNAME || error == ERROR_INVALID_DRIVE;
}

// Opens the entry for looking at it only (no reading, no writing): folders too.
HANDLE OpenToLookAt(const std::string& path, bool followLinks) {
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS; FILE_FLAG_OPEN_REPARSE_POINT
  // stops at the link instead of opening what it leads to.
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return ::CreateFileW(WideName(path.empty() ? "." : path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                       flags, nullptr);
}

// The type test comes first so that a console or a pipe is not asked for file information. `info`
// may be used only after true.
bool InformationOf(HANDLE handle, BY_HANDLE_FILE_INFORMATION& info) {
  return ::GetFileType(handle) == FILE_TYPE_DISK && ::GetFileInformationByHandle(handle, &info);
}

// Joins the two 32-bit halves of the file index: high 2 and low 5 give 2 * 4294967296 + 5 =
// 8589934597. The volume belongs to the identity because an index is unique only within its
// volume.
FileIdentity IdentityOfInformation(const BY_HANDLE_FILE_INFORMATION& info) {
  return {.volume = info.dwVolumeSerialNumber,
          .index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
          .known = true};
}

}  // namespace

// Never throws for a missing or unreadable entry: it gives a default FileIdentity, without `known`
// set here. RequireIdentityAt is the variant that throws.
FileIdentity IdentityAt(const std::string& path, bool followLinks) {
  HANDLE handle = OpenToLookAt(path, followLinks);
  if (handle == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info;
  FileIdentity identity;
  if (InformationOf(handle, info)) identity = IdentityOfInformation(info);
  ::CloseHandle(handle);
  return identity;
}

FileIdentity RequireIdentityAt(const std::string& path, bool followLinks, const std::string& dosName) {
  HANDLE handle = OpenToLookAt(path, followLinks);
  if (handle == INVALID_HANDLE_VALUE) ThrowLastWindowsError(dosName);
  BY_HANDLE_FILE_INFORMATION info;
  const bool read = InformationOf(handle, info);
  // Taken before CloseHandle, which could change the last error.
  const DWORD error = ::GetLastError();
  ::CloseHandle(handle);
  if (!read) {
    // With no Windows error to report, the handle opened but is not a disk file, so the error is
    // spelled out here.
    if (error == ERROR_SUCCESS) throw FileError(kPathFileAccessError, "not a file", dosName);
    ThrowWindowsError(error, dosName);
  }
  return IdentityOfInformation(info);
}

FileIdentity IdentityOf(int fd, const std::string& dosName) {
  BY_HANDLE_FILE_INFORMATION info;
  // The handle still belongs to the descriptor, so it is not closed here; closing it would leave
  // `fd` broken for the caller.
  if (!::GetFileInformationByHandle(reinterpret_cast<HANDLE>(::_get_osfhandle(fd)), &info))
    ThrowLastWindowsError(dosName);
  return IdentityOfInformation(info);
}

void RequireFolder(const std::string& path, const std::string& dosName) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    // A missing last part is reported by Windows as a missing file, but here the whole path was to
    // be a folder, so it becomes the missing-path error.
    ThrowWindowsError(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error, dosName);
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) throw FileError(kPathNotFound, "not a folder", dosName);
}

bool IsFolderAt(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Any failure to read the attributes counts as kMissing, access denied included; SomethingAt draws
// that line more finely.
EntryKind EntryKindAt(const std::string& path) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::kMissing;
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::kFolder : EntryKind::kOther;
}

// Tries a real open, so permissions and other programs' sharing modes count, which the attributes
// alone would not show.
bool OpensForReading(const std::string& path) {
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
  HANDLE handle = ::CreateFileW(WideName(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

bool SomethingAt(const std::string& path) {
  if (AttributesOf(path) != INVALID_FILE_ATTRIBUTES) return true;
  return !IsMissingError(::GetLastError());
}

FileAttributes AttributesAt(const std::string& path) {
  using Found = FileAttributes::Found;
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Read directly after AttributesOf, before another call can replace it. A name that cannot be
    // spelled and a missing folder on the way are told apart; the remaining errors become
    // kNothing.
    switch (::GetLastError()) {
      case ERROR_INVALID_NAME:
      case ERROR_FILENAME_EXCED_RANGE:
      case ERROR_BAD_PATHNAME: return {Found::kInvalidName};
      case ERROR_PATH_NOT_FOUND:
      case ERROR_DIRECTORY: return {Found::kNoPath};
      default: return {Found::kNothing};
    }
  }
  // The read-only attribute on a folder does not stop files from being made or changed in it, so
  // it is reported for files only.
  return {.found = Found::kEntry,
          .directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
          .readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0 && !(attributes & FILE_ATTRIBUTE_DIRECTORY)};
}

bool CanListFolder(const std::string& path) {
  // As on POSIX, a folder that opens for listing can be listed; no entry is read yet.
  HANDLE handle = ::CreateFileW(WideName(path.empty() ? "." : path).c_str(), FILE_LIST_DIRECTORY, kShareAll,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  // FILE_LIST_DIRECTORY is the same access bit as reading a file's data, so a plain file opens
  // here as well; the attribute tells them apart.
  const bool folder = InformationOf(handle, info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  ::CloseHandle(handle);
  return folder;
}

// True only for a plain file with a single name and exactly this size. A second hard link would
// mean that its bytes are shared with another name.
bool OwnFileOfSize(const std::string& path, long long size) {
  HANDLE handle = OpenToLookAt(path, false);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool own = InformationOf(handle, info) &&
                   !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
                   info.nNumberOfLinks == 1 &&
                   ((static_cast<long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow) == size;
  ::CloseHandle(handle);
  return own;
}

void RefuseIfReadOnly(const std::string& path, const std::string& dosName) {
  const DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return;  // nothing there to refuse
  // RenameReplacing and RemoveFile do not call this themselves, so a caller that wants this error
  // must ask before them.
  if ((attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw FileError(kPermissionDenied, "the file is read-only", dosName);
}

// DeleteFileW takes away a link itself, not its target, and fails on folders and on files with the
// read-only attribute.
void RemoveFile(const std::string& path, const std::string& dosName) {
  if (!::DeleteFileW(WideName(path).c_str())) ThrowLastWindowsError(dosName);
}

void RenameReplacing(const std::string& from, const std::string& to, const std::string& dosName) {
  if (!::MoveFileExW(WideName(from).c_str(), WideName(to).c_str(), MOVEFILE_REPLACE_EXISTING))
    ThrowLastWindowsError(dosName);
  // A change of letter case only: some file systems (and Wine) take the move for one onto
  // the file itself and keep the old spelling. Then it goes by a free name beside it.
  const std::string spelled = NameOfPath(to);
  const std::string folder = FolderOfPath(to);
  // Done unless the names differ in letter case alone and the folder still shows the old spelling,
  // as when "readme.txt" should have become "README.TXT".
  if (!EqualsCaseBlind(NameOfPath(from), spelled) || FindCaseBlind(folder, spelled) == spelled) return;
  const std::string middle = TemporaryPathBeside(to);
  if (!::MoveFileExW(WideName(from).c_str(), WideName(middle).c_str(), 0)) ThrowLastWindowsError(dosName);
  if (!::MoveFileExW(WideName(middle).c_str(), WideName(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
    // Saved first, because the move back to the old name sets its own last error. That move is an
    // attempt only; the error thrown is that of the failed step.
    const DWORD error = ::GetLastError();
    ::MoveFileExW(WideName(middle).c_str(), WideName(from).c_str(), 0);
    ThrowWindowsError(error, dosName);
  }
}

void RenameWithoutReplace(const std::string& from, const std::string& to, const std::string& dosName) {
  // Without MOVEFILE_REPLACE_EXISTING a move never replaces a file.
  if (!::MoveFileExW(WideName(from).c_str(), WideName(to).c_str(), 0)) ThrowLastWindowsError(dosName);
}

// Making the folder is itself the test, so of two programs only one gets true. False means the
// name was taken, by a folder or by a file.
bool MakeFolderAt(const std::string& path, const std::string& dosName) {
  if (::CreateDirectoryW(WideName(path).c_str(), nullptr)) return true;
  const DWORD error = ::GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
  ThrowWindowsError(error, dosName);
}

void CopyOpenFile(int from, int to, const std::string& fromName, const std::string& toName) {
  CopyByReading(from, to, fromName, toName);
}

void ThrowLastError(const std::string& dosName) { ThrowLastWindowsError(dosName); }

}  // namespace booktune::platform
