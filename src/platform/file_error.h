// A failed file operation, with the DOS-style error number the program reports.
#pragma once

#include <stdexcept>
#include <string>

namespace booktune::platform {

// DOS-style error numbers.
enum DosError : int {
  kBadFileName = 52,
  kFileNotFound = 53,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadRecordNumber = 63,
  kTooManyFiles = 67,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kRenameAcrossDisks = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The meaning of an error number ("File not found", ...).
std::string DosErrorText(int number);
// The DOS error number for an errno value.
int DosErrorFromErrno(int errnoValue);

// what() is the one text of the error: "error 53 (File not found) on card.inf: No such file
// or directory". The file is named as the user sees it: by its DOS name, or by its path
// where the name is absolute; a reason that only repeats the meaning is left out.
class FileError : public std::runtime_error {
 public:
  // reason: the system's own words (strerror) or a short description.
  FileError(int number, std::string reason, std::string fileName);
  int Number() const { return number_; }
  const std::string& Reason() const { return reason_; }
  const std::string& FileName() const { return fileName_; }

 private:
  int number_;
  std::string reason_;
  std::string fileName_;
};

// FileError from the current errno.
[[noreturn]] void ThrowFileErrorFromErrno(const std::string& fileName);
// FileError for an errno value and a DOS file name. A missing entry (ENOENT) is 53 when the
// name's folder exists and 76 when it does not.
[[noreturn]] void ThrowFileError(int errnoValue, const std::string& fileName);

}  // namespace booktune::platform
