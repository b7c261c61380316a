// File errors as the program reports them: DOS numbers, their meanings, and the one text of
// an error.
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/dos_files.h"
#include "platform/internal/dos_names.h"

namespace booktune::platform {

// Turns a failed system call into a FileError whose text is complete from the start.
// ThrowFileError maps the errno value to a DOS number, refines a missing entry by looking at its
// folder, and adds the system's wording as the reason. The FileError constructor then has Describe
// build the message from number, name and reason, with DosErrorText giving the number's meaning.
std::string DosErrorText(int number) {
  switch (number) {
    case kBadFileName: return "Bad file name";
    case kFileNotFound: return "File not found";
    case kFileAlreadyOpen: return "File already open";
    case kDeviceIoError: return "Device I/O error";
    case kFileAlreadyExists: return "File already exists";
    case kDiskFull: return "Disk full";
    case kInputPastEnd: return "Input past end of file";
    case kBadRecordNumber: return "Bad record number";
    case kTooManyFiles: return "Too many files";
    case kPermissionDenied: return "Permission denied";
    case kDiskNotReady: return "Disk not ready";
    case kRenameAcrossDisks: return "Rename across disks";
    case kPathFileAccessError: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    default: return "Unknown error";
  }
}

// Judges by the errno value alone, so ENOENT is always 53 here; telling a missing folder from a
// missing file needs the name and is left to ThrowFileError.
int DosErrorFromErrno(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return kPermissionDenied;
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return kDiskFull;
    case ENOTDIR:
#ifdef ELOOP
    case ELOOP:
#endif
      return kPathNotFound;
    case EISDIR: return kPathFileAccessError;
    case ENAMETOOLONG: return kBadFileName;
    case EEXIST: return kFileAlreadyExists;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case EIO: return kDeviceIoError;
    case EXDEV: return kRenameAcrossDisks;
    // Values without a case of their own, such as EINVAL, become 75, so a number from here always
    // has a meaning in DosErrorText.
    default: return kPathFileAccessError;
  }
}

namespace {

// An absolute name has no DOS form the user knows (a screen save's "\home\...\tpcopy.1"):
// it is shown as the path it stands for. Relative names keep their DOS form.
std::string ShownName(const std::string& fileName) {
  // A drive prefix counts as absolute whatever follows it, so "C:card.inf" is resolved for display
  // too.
  bool absolute = !fileName.empty() && (fileName[0] == '\\' || fileName[0] == '/' ||
                                        (fileName.size() >= 2 && fileName[1] == ':'));
  if (!absolute) return fileName;
  try {
    return ResolvedPath(fileName);
  } catch (const FileError&) {
    return fileName;
  }
}

// The parts are added only when they say something: 53 with the reason "file not found" and the
// name "card.inf" gives "error 53 (File not found) on card.inf", the reason being dropped despite
// its different case.
std::string Describe(int number, const std::string& reason, const std::string& fileName) {
  std::string text = "error " + std::to_string(number) + " (" + DosErrorText(number) + ")";
  if (!fileName.empty()) text += " on " + ShownName(fileName);
  // A reason that only repeats the error's meaning adds nothing.
  if (!reason.empty() && !EqualsCaseBlind(reason, DosErrorText(number))) text += ": " + reason;
  return text;
}

}  // namespace

// The base class is initialized before the members, so Describe reads the reason and the name
// while they are still whole; only afterwards are they moved into their fields.
FileError::FileError(int number, std::string reason, std::string fileName)
    : std::runtime_error(Describe(number, reason, fileName)),
      number_(number),
      reason_(std::move(reason)),
      fileName_(std::move(fileName)) {}

namespace {

// A name that cannot be resolved and a folder that cannot be examined both count as no folder: the
// error_code overload of is_directory returns false where the other would throw.
bool FolderOfNameExists(const std::string& fileName) {
  try {
    std::error_code error;
    return std::filesystem::is_directory(ResolveDosPath(SplitPath(fileName).directory), error);
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace

void ThrowFileError(int errnoValue, const std::string& fileName) {
  int number = DosErrorFromErrno(errnoValue);
  if (errnoValue == ENOENT && !FolderOfNameExists(fileName)) number = kPathNotFound;
  // The reason is made from the value passed in, not from errno, which the folder check above may
  // have changed.
  throw FileError(number, std::strerror(errnoValue), fileName);
}

// Call this straight after the failed operation, since any library call in between may overwrite
// errno.
void ThrowFileErrorFromErrno(const std::string& fileName) { ThrowFileError(errno, fileName); }

}  // namespace booktune::platform
