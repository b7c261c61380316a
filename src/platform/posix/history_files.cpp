// What the history asks of a POSIX system: lstat, hard links, an entry's folder and its
// manifest written through a shared mapping, flushes, and versions put back.
#include "platform/internal/history_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/file_error.h"
#include "platform/history.h"
#include "platform/internal/history_entry.h"
#include "platform/internal/safe_replace.h"
#include "platform/side_by_side.h"

namespace booktune::platform {
namespace {

const std::string kHistory(kHistoryFolder);

std::string TimeOf(const struct stat& info) {
  return std::to_string(static_cast<long long>(info.st_mtim.tv_sec)) + "." +
         std::to_string(static_cast<long long>(info.st_mtim.tv_nsec));
}

bool LinkUnsupported(int error) {
  return error == EXDEV || error == EPERM || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP;
}

void WriteAll(int fd, std::string_view bytes, const std::string& dosName) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) ThrowFileError(written < 0 ? errno : ENOSPC, dosName);
    bytes.remove_prefix(size_t(written));
  }
}

void SyncDescriptor(int fd, const std::string& dosName) {
  if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS)
    ThrowFileError(errno, dosName);
}

void SyncPath(const std::string& folder, const std::string& dosName) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowFileError(errno, dosName);
  int result = ::fsync(fd);
  int error = errno;
  ::close(fd);
  if (result != 0 && error != EINVAL && error != ENOTSUP && error != EROFS) ThrowFileError(error, dosName);
}

// A copy of the file at `path` as `name` in the entry's folder, flushed: for a file system
// without hard links, or a file on another one.
void CopyIntoEntry(const std::string& path, const struct stat& info, int folderFd,
                   const std::string& name, const std::string& dosName) {
  if (S_ISLNK(info.st_mode)) {
    std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : 4096) + 1);
    ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) ThrowFileError(errno, path);
    if (::symlinkat(std::string(target.data(), size_t(length)).c_str(), folderFd, name.c_str()) != 0)
      ThrowFileError(errno, dosName);
    return;
  }
  int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (in < 0) ThrowFileError(errno, path);
  int out = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    int error = errno;
    ::close(in);
    ThrowFileError(error, dosName);
  }
  try {
    std::vector<char> buffer(256 * 1024);
    for (;;) {
      ssize_t got = ::read(in, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) ThrowFileError(errno, path);
      if (got == 0) break;
      WriteAll(out, std::string_view(buffer.data(), size_t(got)), dosName);
    }
    if (::fchmod(out, info.st_mode & 07777) != 0) ThrowFileError(errno, dosName);
    struct timespec times[2] = {info.st_atim, info.st_mtim};
    ::futimens(out, times);
    SyncDescriptor(out, dosName);
  } catch (...) {
    ::close(in);
    ::close(out);
    ::unlinkat(folderFd, name.c_str(), 0);
    throw;
  }
  ::close(in);
  if (::close(out) != 0) ThrowFileError(errno, dosName);
}

}  // namespace

// ---- Looking at files ------------------------------------------------------------------

FileLook LookAt(const std::string& path) {
  FileLook look;
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) ThrowFileError(errno, path);
    return look;
  }
  look.present = true;
  look.keep = S_ISREG(info.st_mode) || S_ISLNK(info.st_mode);
  look.size = info.st_size;
  look.time = TimeOf(info);
  look.bytes = static_cast<long long>(info.st_blocks) * 512;
  look.id = std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
  look.links = static_cast<long long>(info.st_nlink);
  return look;
}

std::string FolderIdentity(const std::string& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return "";
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino);
}

std::string ComparedName(std::string_view name) { return std::string(name); }

std::string LexicalNormal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

std::string CircuitFolderName() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  if (error) return "";
  return current.string() + (current.string() == "/" ? "" : "/");
}

std::string LocalTimeNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::filesystem::path SystemPath(const std::string& name) { return std::filesystem::path(name); }
std::string SystemName(const std::filesystem::path& path) { return path.string(); }

bool ReadHistoryFile(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  text.clear();
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, size_t(got));
  }
  ::close(fd);
  return true;
}

bool ReadHistoryFileTail(const std::string& path, size_t count, std::string& tail) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info;
  tail.assign(count, '\0');
  ssize_t got = 0;
  if (::fstat(fd, &info) == 0) {
    off_t from = info.st_size > off_t(count) ? info.st_size - off_t(count) : 0;
    got = ::pread(fd, tail.data(), count, from);
  }
  ::close(fd);
  tail.resize(got > 0 ? size_t(got) : 0);
  return got > 0;
}

// ---- The history's folders -------------------------------------------------------------

bool MakeHistoryFolder() {
  // The history's name is the program's own: a symbolic link there is replaced by a folder,
  // never followed.
  struct stat info;
  if (::lstat(kHistory.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(kHistory.c_str()) != 0)
    ThrowFileError(errno, kHistory);
  if (::mkdir(kHistory.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) ThrowFileError(errno, kHistory);
  return false;
}

bool MakeEntryFolder(int number) {
  if (::mkdir(EntryFolder(number).c_str(), 0777) == 0) return true;
  if (errno == EEXIST) return false;
  ThrowFileError(errno, EntryDosName(number));
}

void RemoveEmptyHistoryFolder() { ::rmdir(kHistory.c_str()); }

bool IsRealFolder(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void SyncHistoryFolder(bool historyMade) {
  // Side by side: neither flush needs the other first.
  RunSideBySide(historyMade ? 2 : 1, [](size_t folder) { SyncPath(folder == 0 ? kHistory : ".", kHistory); });
}

// ---- An entry's files ------------------------------------------------------------------

struct EntryFiles {
  int number = 0;
  int manifestFd = -1;
  int folderFd = -1;
  size_t used = 0;        // the manifest's length so far
  char* map = nullptr;    // the manifest mapped, mapSize bytes of it reserved
  size_t mapSize = 0;
  bool mappable = true;   // false: the file system reserves no space; plain writes
  ~EntryFiles() {
    // Cut off with the mapping in place: the reserved tail reads as the end of the lines.
    if (map != nullptr) ::munmap(map, mapSize);
    if (manifestFd >= 0) ::close(manifestFd);
    if (folderFd >= 0) ::close(folderFd);
  }
};

void EntryFilesDeleter::operator()(EntryFiles* files) const { delete files; }

namespace {

int OpenEntryFolder(int number) {
  const int fd = ::open(EntryFolder(number).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) ThrowFileError(errno, EntryDosName(number));
  return fd;
}

// Where the file system can reserve the space, the manifest is written through a shared
// mapping, which puts a line in the system's hands without a call per line: a change of
// thousands of files would otherwise pay one write for each. The space is reserved before
// it is used, so that a full disk is an error here, never a fault in the middle of a copy.
constexpr size_t kManifestStep = 256 * 1024;

void Unmap(EntryFiles& files) {
  if (files.map != nullptr) ::munmap(files.map, files.mapSize);
  files.map = nullptr;
  files.mapSize = 0;
}

// Room in the mapping for `more` bytes after `used`; false where the file system cannot
// reserve space, which leaves the manifest to plain writes.
bool Map(EntryFiles& files, size_t more) {
  const size_t size = ((files.used + more) / kManifestStep + 1) * kManifestStep;
  if (int error = ::posix_fallocate(files.manifestFd, 0, off_t(size)); error != 0) {
    if (error == EOPNOTSUPP || error == EINVAL) return false;
    ThrowFileError(error, ManifestDosName(files.number));
  }
  Unmap(files);
  void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, files.manifestFd, 0);
  if (map == MAP_FAILED) {
    // The reserved tail is cut again, so that plain writes follow the last line.
    if (::ftruncate(files.manifestFd, off_t(files.used)) != 0) ThrowFileError(errno, ManifestDosName(files.number));
    return false;
  }
  files.map = static_cast<char*>(map);
  files.mapSize = size;
  return true;
}

}  // namespace

EntryFilesPointer CreateEntryFiles(int number, std::string_view head) {
  EntryFilesPointer files(new EntryFiles);
  files->number = number;
  files->folderFd = OpenEntryFolder(number);
  // Read and write: a shared mapping that writes needs both.
  files->manifestFd = ::openat(files->folderFd, "manifest.txt", O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
  if (files->manifestFd < 0) ThrowFileError(errno, ManifestDosName(number));
  WriteAll(files->manifestFd, head, ManifestDosName(number));
  files->used = head.size();
  return files;
}

EntryFilesPointer ReopenEntryFiles(int number, size_t length) {
  EntryFilesPointer files(new EntryFiles);
  files->number = number;
  files->folderFd = OpenEntryFolder(number);
  const std::string dosName = ManifestDosName(number);
  files->manifestFd = ::open(ManifestPath(number).c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (files->manifestFd < 0) ThrowFileError(errno, dosName);
  if (::ftruncate(files->manifestFd, off_t(length)) != 0) ThrowFileError(errno, dosName);
  files->used = length;
  return files;
}

void AppendLine(EntryFiles& files, std::string_view line) {
  if (files.mappable) {
    if ((files.map != nullptr && files.used + line.size() <= files.mapSize) || Map(files, line.size())) {
      std::memcpy(files.map + files.used, line.data(), line.size());
      files.used += line.size();
      return;
    }
    files.mappable = false;
  }
  WriteAll(files.manifestFd, line, ManifestDosName(files.number));
  files.used += line.size();
}

void SyncManifest(EntryFiles& files) {
  if (::fdatasync(files.manifestFd) != 0 && errno != EINVAL) ThrowFileError(errno, ManifestDosName(files.number));
}

void SyncEntryFolder(EntryFiles& files) { SyncDescriptor(files.folderFd, EntryDosName(files.number)); }

void CloseManifest(EntryFiles& files) {
  if (files.map != nullptr) {
    Unmap(files);
    if (::ftruncate(files.manifestFd, off_t(files.used)) != 0) ThrowFileError(errno, ManifestDosName(files.number));
  }
  SyncManifest(files);
}

void KeepVersion(EntryFiles& files, const std::string& path, const FileLook&, int kept) {
  const std::string name = std::to_string(kept) + ".old";
  const std::string dosName = KeptDosName(files.number, kept);
  if (::linkat(AT_FDCWD, path.c_str(), files.folderFd, name.c_str(), 0) == 0) return;
  if (!LinkUnsupported(errno)) ThrowFileError(errno, dosName);
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) ThrowFileError(errno, path);
  CopyIntoEntry(path, info, files.folderFd, name, dosName);
}

bool KeptVersionExists(EntryFiles& files, int kept) {
  return ::faccessat(files.folderFd, (std::to_string(kept) + ".old").c_str(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

// ---- Versions put back -----------------------------------------------------------------

std::string StageVersion(const std::string& kept, const std::string& path, const std::string& dosName) {
  struct stat info;
  if (::lstat(kept.c_str(), &info) != 0) ThrowFileError(errno, kept);
  struct stat current;
  // A rename over a link of the same file would do nothing and leave the temporary.
  if (::lstat(path.c_str(), &current) == 0 && current.st_dev == info.st_dev && current.st_ino == info.st_ino)
    return "";
  std::string temp = TemporaryPathBeside(path);
  if (::linkat(AT_FDCWD, kept.c_str(), AT_FDCWD, temp.c_str(), 0) == 0) return temp;
  if (!LinkUnsupported(errno)) ThrowFileError(errno, dosName);
  if (S_ISLNK(info.st_mode)) {
    std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : 4096) + 1);
    ssize_t length = ::readlink(kept.c_str(), target.data(), target.size());
    if (length < 0) ThrowFileError(errno, kept);
    if (::symlink(std::string(target.data(), size_t(length)).c_str(), temp.c_str()) != 0)
      ThrowFileError(errno, dosName);
    return temp;
  }
  int fd = CreateTemporaryBeside(path, temp, dosName);
  int in = ::open(kept.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = in >= 0;
  std::vector<char> buffer(256 * 1024);
  while (ok) {
    ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < got;) {
      ssize_t put = ::write(fd, buffer.data() + done, size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      ok = put > 0;
      if (ok) done += put;
    }
  }
  int error = errno;
  if (in >= 0) ::close(in);
  if (ok) ok = ::fchmod(fd, info.st_mode & 07777) == 0 && ::fsync(fd) == 0;
  if (!ok) error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    ThrowFileError(error, dosName);
  }
  return temp;
}

void PutInPlace(const std::string& temp, const std::string& path, const std::string& dosName) {
  if (::rename(temp.c_str(), path.c_str()) != 0) ThrowFileError(errno, dosName);
}

void RemoveStaged(const std::string& temp) { ::unlink(temp.c_str()); }

void RemoveMadeFile(const std::string& path, const std::string& dosName) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowFileError(errno, dosName);
}

bool IsReadOnlyFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
}

}  // namespace booktune::platform
