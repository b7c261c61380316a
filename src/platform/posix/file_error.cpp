/*
 * Turns an errno value into a thrown FileError with a DOS error number, taking a second look at
 * the disk to tell a missing folder from a missing file.
 */
#include "platform/file_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_files.h"
#include "platform/internal/dos_names.h"

namespace booktune::platform {

namespace {

bool FolderOfNameExists(const std::string& fileName) {
  try {
    std::filesystem::path folder = ResolveDosPath(SplitPath(fileName).directory);
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace

void ThrowFileError(int errnoValue, const std::string& fileName) {
  int number = DosErrorFromErrno(errnoValue);
  // ENOENT covers both cases. The lookup may overwrite errno, which leaves errnoValue, a copy, as
  // it was.
  if (errnoValue == ENOENT && !FolderOfNameExists(fileName)) number = kPathNotFound;
  throw FileError(number, std::strerror(errnoValue), fileName);
}

void ThrowFileErrorFromErrno(const std::string& fileName) { ThrowFileError(errno, fileName); }

}  // namespace booktune::platform
