// File errors from the C run-time's errno on Windows.
#include "platform/file_error.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/windows/win32.h"

namespace booktune::platform {

namespace {

bool FolderOfNameExists(const std::string& fileName) {
  try {
    const DWORD attributes =
        ::GetFileAttributesW(ResolveDosPath(SplitPath(fileName).directory).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  } catch (const FileError&) {
    // A name that cannot be resolved, such as one holding a NUL, counts as having no folder, so
    // the caller still reports its own error.
    return false;
  }
}

}  // namespace

void ThrowFileError(int errnoValue, const std::string& fileName) {
  int number = DosErrorFromErrno(errnoValue);
  // ENOENT covers both a missing file and a missing folder: for "a\b.txt" without a folder "a",
  // the number becomes kPathNotFound, while the text stays strerror's.
  if (errnoValue == ENOENT && !FolderOfNameExists(fileName)) number = kPathNotFound;
  throw FileError(number, std::strerror(errnoValue), fileName);
}

// Passing errno by value fixes it before the folder lookup can change it.
void ThrowFileErrorFromErrno(const std::string& fileName) { ThrowFileError(errno, fileName); }

}  // namespace booktune::platform
