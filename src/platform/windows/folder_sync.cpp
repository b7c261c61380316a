// Flushing a folder on Windows, so that the moves and deletions in it last.
#include <windows.h>

#include "platform/change_record.h"
#include "platform/internal/safe_replace.h"
#include "platform/windows/win32.h"

namespace booktune::platform {

void SyncFolder(const std::string& folder, const std::string& dosName) {
  // What the history kept is on disk before the moves and deletions it was kept for.
  FlushChangeRecordForFolder();
  HANDLE handle = ::CreateFileW(WideName(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    // A folder that cannot be opened for flushing (a share, a read-only medium) keeps the
    // moves made through it with MOVEFILE_WRITE_THROUGH; only a missing one is an error.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ThrowWindowsError(error, dosName);
    return;
  }
  // Some file systems cannot flush a folder; that is no failure of the write.
  ::FlushFileBuffers(handle);
  ::CloseHandle(handle);
}

}  // namespace booktune::platform
