// The safe replace's questions to the system, on POSIX: symbolic links followed by hand,
// O_EXCL for a new temporary, fsync, the mode (and owner) of the old file, rename.
#include "platform/internal/safe_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/change_record.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/replace_system.h"

namespace booktune::platform {

// A path without a slash is already a bare name; one that ends in a slash gives an empty name.
std::string BaseOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The root needs its own case: cutting "/x" at its slash would leave an empty string, which names
// no folder. A bare name lies in ".".
std::string FolderOfPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// realpath resolves links and dots, so different spellings of one folder give one key. A folder
// that cannot be resolved gives an empty string instead of an error.
std::string FolderKey(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string key(real);
  std::free(real);
  return key;
}

unsigned long OwnProcessId() { return static_cast<unsigned long>(::getpid()); }

// Signal 0 delivers nothing and just checks the process. An error other than ESRCH, such as EPERM
// for another user's process, still means that it exists.
bool ProcessRuns(unsigned long pid) { return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH; }

// Returns the first path that is not a link, even if nothing exists there, so a dangling link
// gives the name it points to. A 41st link is answered with ELOOP, which also ends a circle of
// links.
std::string LinkTarget(const std::string& start, const std::string& dosName) {
  constexpr int kMaxLinks = 40;
  std::string path = start;
  for (int followed = 0;; ++followed) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (followed == kMaxLinks) ThrowFileError(ELOOP, dosName);
    // Some file systems report size 0 for a link, hence PATH_MAX. The extra byte makes truncation
    // visible: a 10-byte target gets room for 11, and a result of 11 means the link has changed
    // since lstat.
    std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : PATH_MAX) + 1);
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) ThrowFileError(errno, dosName);
    if (size_t(length) >= target.size()) ThrowFileError(ENAMETOOLONG, dosName);
    std::string next(target.data(), size_t(length));
    if (next.empty()) ThrowFileError(ENOENT, dosName);
    // A relative target counts from the folder of the link, not from the working directory.
    path = next.front() == '/' ? next : JoinPath(FolderOfPath(path), next);
  }
}

// A rename onto such a name would replace the link itself, or part the name from its other hard
// links.
bool LinkedName(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && (S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && info.st_nlink > 1));
}

// Returns -1 when the name is taken, so that the caller can choose what to do; other failures
// throw.
int CreateNewFile(const std::string& path, const std::string& dosName) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno != EEXIST) ThrowFileError(errno, dosName);
  return fd;
}

void MoveOver(const std::string& from, const std::string& to, const std::string& dosName) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowFileError(errno, dosName);
}

void StartWriteback(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
  ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);  // only a hint; fsync follows
#endif
}

void GiveMode(int fd, const std::string& modeSource, const std::string& dosName) {
  struct stat old;
  if (!modeSource.empty() && ::stat(modeSource.c_str(), &old) == 0) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) ThrowFileError(errno, dosName);
    if (::geteuid() == 0) (void)!::fchown(fd, old.st_uid, old.st_gid);
  }
}

// The mode is set first, so that the fsync covers it too.
void SyncTemporary(int fd, const std::string& modeSource, const std::string& dosName) {
  GiveMode(fd, modeSource, dosName);
  if (::fsync(fd) != 0) ThrowFileError(errno, dosName);
}

void SyncFolder(const std::string& folder, const std::string& dosName) {
  // What the history kept is on disk before the renames and deletions it was kept for.
  FlushChangeRecordForFolder();
  // A rename or deletion changes the folder, so it takes an fsync of the folder to make it last.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowFileError(errno, dosName);
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  // Some file systems cannot flush a folder; that is no failure of the write.
  if (result != 0 && error != EINVAL && error != ENOTSUP && error != EROFS)
    ThrowFileError(error, dosName);
}

}  // namespace booktune::platform
