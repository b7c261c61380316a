// A folder read on POSIX. On Linux the entries come straight from getdents64 into one
// buffer, without the library's directory stream in between; elsewhere from readdir.
#include "platform/internal/folder_reading.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace booktune::platform {
namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Links and file systems without entry types: what the name leads to.
void TakeByStat(int folder, const char* name, FolderReader& reader) {
  struct stat info;
  const bool known = ::fstatat(folder, name, &info, 0) == 0;
  reader.Take(name, known && S_ISDIR(info.st_mode), known && S_ISREG(info.st_mode));
}

void Take(int folder, const char* name, unsigned char type, FolderReader& reader) {
  if (IsDotOrDotDot(name)) return;
  if (type == DT_DIR) {
    reader.Take(name, true, false);
  } else if (type == DT_REG) {
    reader.Take(name, false, true);
  } else {
    TakeByStat(folder, name, reader);
  }
}

}  // namespace

bool ReadFolder(const std::string& path, FolderReader& reader) {
#ifdef __linux__
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // As large as the library's own: a folder of a thousand short names comes in one call.
  constexpr size_t kBufferSize = 32 * 1024;
  alignas(struct dirent64) char buffer[kBufferSize];
  for (;;) {
    const ssize_t got = ::getdents64(fd, buffer, kBufferSize);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the end, or an entry that cannot be read, as readdir ends there
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      Take(fd, entry->d_name, entry->d_type, reader);
      at += entry->d_reclen;
    }
  }
  ::close(fd);
  return true;
#else
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.empty() ? "." : path.c_str()), ::closedir);
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir.get())) Take(::dirfd(dir.get()), entry->d_name, entry->d_type, reader);
  return true;
#endif
}

}  // namespace booktune::platform
