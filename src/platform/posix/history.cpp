// Recording the history: the open change, its entry and manifest, the hook of the file
// operations, and the bound.
#include "platform/history.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/change_record.h"
#include "platform/internal/dos_names.h"
#include "platform/file_error.h"
#include "platform/history_entry.h"
#include "platform/platform_state.h"
#include "platform/text_rules.h"

namespace booktune::platform {
namespace {

constexpr std::string_view kManifestName = "manifest.txt";
constexpr std::string_view kManifestTitle = "Booktune history entry";
const std::string kHistory(kHistoryFolder);

std::string DosFolderName(int number) { return kHistory + "\\" + std::to_string(number); }

bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string TimeOf(const struct stat& info) {
  return std::to_string(static_cast<long long>(info.st_mtim.tv_sec)) + "." +
         std::to_string(static_cast<long long>(info.st_mtim.tv_nsec));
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

// The first component of a relative path names the history folder: its files are never kept.
bool InsideHistory(const std::string& normal) {
  if (normal.empty() || normal[0] == '/') return false;
  size_t slash = normal.find('/');
  return EqualsCaseBlind(std::string_view(normal).substr(0, slash), kHistoryFolder);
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

// The entry of the open change, made on its first kept file: the history folder when it is
// missing, the entry's folder under the next number, and its manifest's head, all on disk.
// A failure leaves nothing behind.
void MakeEntry(OpenChange& change) {
  bool madeHistory = false;
  // The history's name is the program's own: a symbolic link there is replaced by a folder,
  // never followed.
  struct stat info;
  if (::lstat(kHistory.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(kHistory.c_str()) != 0)
    ThrowFileError(errno, kHistory);
  if (::mkdir(kHistory.c_str(), 0777) == 0) {
    madeHistory = true;
  } else if (errno != EEXIST) {
    ThrowFileError(errno, kHistory);
  }
  std::vector<int> numbers = EntryNumbers();
  int number = numbers.empty() ? 1 : numbers.back() + 1;
  while (::mkdir(EntryFolder(number).c_str(), 0777) != 0) {
    if (errno != EEXIST) {
      int error = errno;
      if (madeHistory) ::rmdir(kHistory.c_str());
      ThrowFileError(error, DosFolderName(number));
    }
    ++number;
  }
  const std::string dosName = ManifestDosName(number);
  int folderFd = -1, manifestFd = -1;
  try {
    folderFd = ::open(EntryFolder(number).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) ThrowFileError(errno, DosFolderName(number));
    manifestFd = ::openat(folderFd, std::string(kManifestName).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (manifestFd < 0) ThrowFileError(errno, dosName);
    std::string head = std::string(kManifestTitle) + "\r\nwhat\t" + EscapeField(change.what) +
                       "\r\nwhen\t" + Now() + "\r\n";
    if (change.undoFrom > 0)
      head += "undo\t" + std::to_string(change.undoFrom) + "\t" + std::to_string(change.undoTo) + "\r\n";
    WriteAll(manifestFd, head, dosName);
  } catch (...) {
    if (manifestFd >= 0) ::close(manifestFd);
    if (folderFd >= 0) ::close(folderFd);
    std::error_code ignored;
    std::filesystem::remove_all(EntryFolder(number), ignored);
    if (madeHistory) ::rmdir(kHistory.c_str());
    throw;
  }
  change.number = number;
  change.folderFd = folderFd;
  change.manifestFd = manifestFd;
  change.used = ::lseek(manifestFd, 0, SEEK_END);
  // The entry's folder (and the history's) reach the disk with the first flush, which comes
  // before any file is replaced.
  change.entryPending = true;
  change.historyMade = madeHistory;
  change.linesPending = true;
}

// A manifest line goes to the system at once, so that a kill right after the file's
// rename or deletion finds it there; flushing it to disk waits for Flush().
//
// Where the file system can reserve the space, the manifest is written through a shared
// mapping, which puts a line in the system's hands without a call per line: a change of
// thousands of files would otherwise pay one write for each. The space is reserved before
// it is used, so that a full disk is an error here, never a fault in the middle of a copy.
constexpr size_t kManifestStep = 256 * 1024;

void UnmapManifest(OpenChange& change) {
  if (change.map != nullptr) ::munmap(change.map, change.mapSize);
  change.map = nullptr;
  change.mapSize = 0;
}

// Room in the mapping for `more` bytes after `used`; false where the file system cannot
// reserve space, which leaves the manifest to plain writes.
bool MapManifest(OpenChange& change, size_t more) {
  const size_t size = ((change.used + more) / kManifestStep + 1) * kManifestStep;
  if (int error = ::posix_fallocate(change.manifestFd, 0, off_t(size)); error != 0) {
    if (error == EOPNOTSUPP || error == EINVAL) return false;
    ThrowFileError(error, ManifestDosName(change.number));
  }
  UnmapManifest(change);
  void* map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, change.manifestFd, 0);
  if (map == MAP_FAILED) {
    // The reserved tail is cut again, so that plain writes follow the last line.
    if (::ftruncate(change.manifestFd, off_t(change.used)) != 0) ThrowFileError(errno, ManifestDosName(change.number));
    return false;
  }
  change.map = static_cast<char*>(map);
  change.mapSize = size;
  return true;
}

void Note(OpenChange& change, const std::string& line) {
  if (change.mappable) {
    if ((change.map != nullptr && change.used + line.size() <= change.mapSize) ||
        MapManifest(change, line.size())) {
      std::memcpy(change.map + change.used, line.data(), line.size());
      change.used += line.size();
      change.linesPending = true;
      return;
    }
    change.mappable = false;
  }
  WriteAll(change.manifestFd, line, ManifestDosName(change.number));
  change.used += line.size();
  change.linesPending = true;
}

// The manifest as long as its lines, the mapping given up (the end of a change).
void CloseManifest(OpenChange& change) {
  if (change.map == nullptr) return;
  UnmapManifest(change);
  if (::ftruncate(change.manifestFd, off_t(change.used)) != 0) ThrowFileError(errno, ManifestDosName(change.number));
}

// The path without "." and ".." steps where it has any: the same file always gets the
// same name in the manifest.
std::string Normal(const std::string& path) {
  std::string_view rest = path;
  while (rest.size() > 2 && rest.substr(0, 2) == "./") rest.remove_prefix(2);
  if (rest.find("/.") == std::string_view::npos && rest.find("//") == std::string_view::npos &&
      !rest.empty() && rest[0] != '.' && rest.back() != '/')
    return std::string(rest);
  return std::filesystem::path(path).lexically_normal().string();
}

// The name a path is kept under: relative to the circuit folder where it lies in it, without
// "." steps; empty for a name the history never keeps (its own files).
std::string KeptName(const OpenChange& change, const std::string& path) {
  std::string normal = Normal(path);
  // The circuit folder's own files are named relative to it, wherever it is.
  if (!change.circuitFolder.empty() && normal.size() > change.circuitFolder.size() &&
      normal.compare(0, change.circuitFolder.size(), change.circuitFolder) == 0)
    normal.erase(0, change.circuitFolder.size());
  if (normal.empty() || normal.back() == '/' || InsideHistory(normal)) return "";
  return normal;
}

// What stands under the name: false for nothing; a folder, FIFO or device is never
// replaced by the program and counts as nothing to keep (`keep` false).
bool Look(const std::string& normal, struct stat& info, bool& keep) {
  keep = false;
  if (::lstat(normal.c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) ThrowFileError(errno, normal);
    return false;
  }
  keep = S_ISREG(info.st_mode) || S_ISLNK(info.st_mode);
  return true;
}

// The file at `normal` linked (or copied) into the entry as the version of `owner`.
void LinkVersion(OpenChange& change, const std::string& normal, const struct stat& info,
                 const std::string& owner) {
  const int kept = change.nextKept++;
  const std::string name = std::to_string(kept) + ".old";
  const std::string dosName = DosFolderName(change.number) + "\\" + name;
  if (::linkat(AT_FDCWD, normal.c_str(), change.folderFd, name.c_str(), 0) != 0) {
    if (errno != EXDEV && errno != EPERM && errno != EMLINK && errno != ENOTSUP && errno != EOPNOTSUPP)
      ThrowFileError(errno, dosName);
    CopyIntoEntry(normal, info, change.folderFd, name, dosName);
  }
  const long long bytes = static_cast<long long>(info.st_blocks) * 512;
  change.keptBytes += bytes;
  change.linksPending = true;
  Note(change, "kept\t" + std::to_string(kept) + "\t" + std::to_string(info.st_size) + "\t" +
                   TimeOf(info) + "\t" + std::to_string(bytes) + "\t" + EscapeField(owner) + "\r\n");
}

// A file this change renamed another's version to is about to change again: that version
// is linked now, before it goes.
void SettleMove(OpenChange& change, const std::string& key, const std::string& normal) {
  auto moved = change.movedTo.find(key);
  if (moved == change.movedTo.end()) return;
  const std::string owner = moved->second;
  change.movedTo.erase(moved);
  struct stat info;
  bool keep = false;
  if (Look(normal, info, keep) && keep) LinkVersion(change, normal, info, owner);
}

void KeepOne(OpenChange& change, const std::string& path) {
  const std::string normal = KeptName(change, path);
  if (normal.empty()) return;
  const std::string key = FileKey(normal, change.folderKeys);
  if (!change.seen.insert(key).second) {
    if (!change.movedTo.empty()) SettleMove(change, key, normal);
    return;
  }
  try {
    struct stat info;
    bool keep = false;
    const bool present = Look(normal, info, keep);
    if (present && !keep) return;
    if (change.number == 0) MakeEntry(change);
    if (!present) {
      Note(change, "made\t" + EscapeField(normal) + "\r\n");
      return;
    }
    LinkVersion(change, normal, info, normal);
  } catch (...) {
    change.seen.erase(key);
    throw;
  }
}

// A rename keeps nothing by a link: the version under the old name lives on under the new
// one, and the manifest says where ("moved"); an undo finds it there, or in the entry of a
// later change that kept the new name. Only when this change touches the new name again is
// the version linked after all (SettleMove).
// A name a rename that never replaces will take: noted as made without a look (the rename
// fails where something stands there, and RenameFailed then keeps that).
void NoteFreeTarget(OpenChange& change, const std::string& target) {
  const std::string key = FileKey(target, change.folderKeys);
  if (!change.seen.insert(key).second) {
    if (!change.movedTo.empty()) SettleMove(change, key, target);
    return;
  }
  try {
    if (change.number == 0) MakeEntry(change);
    Note(change, "made\t" + EscapeField(target) + "\r\n");
  } catch (...) {
    change.seen.erase(key);
    throw;
  }
  change.assumedFree.insert(key);
}

void KeepRename(OpenChange& change, const std::string& from, const std::string& to, bool targetFree) {
  const std::string source = KeptName(change, from);
  const std::string target = KeptName(change, to);
  if (source.empty() || target.empty()) {
    KeepOne(change, from);
    KeepOne(change, to);
    return;
  }
  // This very rename noted already (a batch of renames notes them all first).
  auto noted = change.movedTo.find(FileKey(target, change.folderKeys));
  if (noted != change.movedTo.end() && noted->second == source) return;
  if (targetFree)
    NoteFreeTarget(change, target);
  else
    KeepOne(change, to);
  const std::string key = FileKey(source, change.folderKeys);
  if (change.seen.count(key)) {
    // A version this change moved here moves on: it is linked before it goes.
    if (!change.movedTo.empty()) SettleMove(change, key, source);
    return;
  }
  struct stat info;
  bool keep = false;
  if (!Look(source, info, keep) || !keep) return;  // the rename itself reports it
  change.seen.insert(key);
  try {
    if (change.number == 0) MakeEntry(change);
    Note(change, "moved\t" + std::to_string(info.st_size) + "\t" + TimeOf(info) + "\t" +
                     EscapeField(source) + "\t" + EscapeField(target) + "\r\n");
  } catch (...) {
    change.seen.erase(key);
    throw;
  }
  change.movesPending = true;
  change.movedTo[FileKey(target, change.folderKeys)] = source;
}

// Names the change makes need not be on disk before they are made: a crash can only leave
// such a file behind, never lose one. Kept versions and the entry itself must.
// A move is only a line: the entry's folder is flushed for new links alone.
void Flush(OpenChange& change) {
  if (change.number == 0 || (!change.linksPending && !change.movesPending && !change.entryPending)) return;
  const std::string dosName = ManifestDosName(change.number);
  if (change.entryPending) {
    SyncPath(kHistory, kHistory);
    if (change.historyMade) SyncPath(".", kHistory);
    change.entryPending = false;
  }
  if (change.linesPending) {
    change.linesPending = false;
    if (::fdatasync(change.manifestFd) != 0 && errno != EINVAL) ThrowFileError(errno, dosName);
  }
  change.movesPending = false;
  if (!change.linksPending) return;
  SyncDescriptor(change.folderFd, DosFolderName(change.number));
  change.linksPending = false;
}

// ---- The bound ----------------------------------------------------------------------

struct KeptInode {
  long long bytes = 0;
  nlink_t links = 0;         // all links the file system counts
  nlink_t historyLinks = 0;  // those inside the history
};

// Drops entry folders: renamed out of the numbered names first, so that a cut leaves no
// entry half there, then removed.
void RemoveEntries(const std::vector<int>& numbers) {
  for (int number : numbers) {
    const std::string going = kHistory + "/gone-" + std::to_string(number);
    std::error_code ignored;
    std::filesystem::remove_all(going, ignored);
    if (::rename(EntryFolder(number).c_str(), going.c_str()) == 0) std::filesystem::remove_all(going, ignored);
  }
  if (!numbers.empty()) SyncPath(kHistory, kHistory);
}

}  // namespace

// ---- Entries on disk ----------------------------------------------------------------

std::string EntryFolder(int number) { return kHistory + "/" + std::to_string(number); }
std::string ManifestPath(int number) { return EntryFolder(number) + "/" + std::string(kManifestName); }
std::string KeptPath(int number, int kept) {
  return EntryFolder(number) + "/" + std::to_string(kept) + ".old";
}
std::string ManifestDosName(int number) { return DosFolderName(number) + "\\" + std::string(kManifestName); }

std::vector<int> EntryNumbers() {
  std::vector<FolderEntry> entries;
  std::vector<int> numbers;
  struct stat info;
  if (::lstat(kHistory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return numbers;  // links too
  if (!ListFolder(kHistory, entries)) return numbers;
  for (const FolderEntry& entry : entries)
    if (entry.directory && AllDigits(entry.name)) numbers.push_back(std::stoi(entry.name));
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::string EscapeField(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%' || c == '\t' || c == '\r' || c == '\n') {
      static const char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[(unsigned char)c >> 4];
      out += kHex[(unsigned char)c & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeField(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      auto hex = [](char c) { return c >= 'A' ? c - 'A' + 10 : c - '0'; };
      out += char(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool ReadManifest(int number, Manifest& manifest) {
  int fd = ::open(ManifestPath(number).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(buffer, size_t(got));
  }
  ::close(fd);
  return ParseManifest(text, manifest);
}

bool ParseManifest(std::string_view text, Manifest& manifest) {
  manifest = Manifest();
  // A manifest cut off while written through its mapping ends in reserved zero bytes.
  text = text.substr(0, text.find('\0'));
  size_t start = 0;
  int line = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string_view::npos; start = end + 2, ++line) {
    std::string_view content = text.substr(start, end - start);
    manifest.completeLength = end + 2;
    std::vector<std::string_view> fields;
    for (size_t from = 0;;) {
      size_t tab = content.find('\t', from);
      fields.push_back(content.substr(from, tab == std::string_view::npos ? content.npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    if (line == 0) {
      if (content != kManifestTitle) return false;
    } else if (fields[0] == "what" && fields.size() == 2) {
      manifest.what = UnescapeField(fields[1]);
    } else if (fields[0] == "when" && fields.size() == 2) {
      manifest.when = std::string(fields[1]);
    } else if (fields[0] == "undo" && fields.size() == 3) {
      manifest.undoFrom = std::atoi(std::string(fields[1]).c_str());
      manifest.undoTo = std::atoi(std::string(fields[2]).c_str());
    } else if ((fields[0] == "made" || fields[0] == "kept" || fields[0] == "moved") && fields.back().empty()) {
      return false;  // a record names a file
    } else if (fields[0] == "made" && fields.size() == 2) {
      ManifestRecord record;
      record.path = UnescapeField(fields[1]);
      manifest.records.push_back(std::move(record));
    } else if (fields[0] == "kept" && fields.size() == 6) {
      ManifestRecord record;
      record.kept = true;
      record.number = std::atoi(std::string(fields[1]).c_str());
      record.size = std::atoll(std::string(fields[2]).c_str());
      record.time = std::string(fields[3]);
      record.bytes = std::atoll(std::string(fields[4]).c_str());
      if (record.number < 1) return false;
      record.path = UnescapeField(fields[5]);
      manifest.keptBytes += record.bytes;
      manifest.records.push_back(std::move(record));
    } else if (fields[0] == "moved" && fields.size() == 5 && !fields[3].empty()) {
      ManifestRecord record;
      record.moved = true;
      record.size = std::atoll(std::string(fields[1]).c_str());
      record.time = std::string(fields[2]);
      record.path = UnescapeField(fields[3]);
      record.to = UnescapeField(fields[4]);
      manifest.records.push_back(std::move(record));
    } else if (fields[0] == "end") {
      manifest.ended = true;
    } else {
      return false;
    }
  }
  return line > 0;
}

bool ManifestEnded(int number, long long& keptBytes) {
  int fd = ::open(ManifestPath(number).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info;
  char tail[64];
  ssize_t got = 0;
  if (::fstat(fd, &info) == 0) {
    off_t from = info.st_size > off_t(sizeof tail) ? info.st_size - off_t(sizeof tail) : 0;
    got = ::pread(fd, tail, sizeof tail, from);
  }
  ::close(fd);
  if (got <= 2) return false;
  std::string_view text(tail, size_t(got));
  if (text.substr(text.size() - 2) != "\r\n") return false;
  text.remove_suffix(2);
  size_t start = text.rfind("\r\n");
  std::string_view last = start == std::string_view::npos ? text : text.substr(start + 2);
  if (last.substr(0, 4) != "end\t") return false;
  keptBytes = std::atoll(std::string(last.substr(4)).c_str());
  return true;
}

std::string FileKey(const std::string& path, std::unordered_map<std::string, std::string>& folders) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto found = folders.find(folder);
  if (found == folders.end()) {
    struct stat info;
    std::string key = ::stat(folder.c_str(), &info) == 0
                          ? std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino)
                          : "?" + folder;
    found = folders.emplace(folder, std::move(key)).first;
  }
  return found->second + "/" + name;
}

// ---- The open change ----------------------------------------------------------------

OpenChange::OpenChange() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  if (!error) circuitFolder = current.string() + (current.string() == "/" ? "" : "/");
}

OpenChange::~OpenChange() {
  // Cut off with the mapping in place: the reserved tail reads as the end of the lines.
  if (map != nullptr) ::munmap(map, mapSize);
  if (manifestFd >= 0) ::close(manifestFd);
  if (folderFd >= 0) ::close(folderFd);
}

OpenChange* CurrentChange() { return Platform().change.get(); }

void StartChange(std::unique_ptr<OpenChange> change) {
  if (Platform().change) throw std::logic_error("a change is open already: " + Platform().change->what);
  Platform().change = std::move(change);
}

void FinishChange() {
  std::shared_ptr<OpenChange> change = std::move(Platform().change);
  Platform().change.reset();
  if (!change || change->number == 0) return;
  Flush(*change);
  const std::string dosName = ManifestDosName(change->number);
  Note(*change, "end\t" + std::to_string(change->keptBytes) + "\r\n");
  CloseManifest(*change);
  if (::fdatasync(change->manifestFd) != 0 && errno != EINVAL) ThrowFileError(errno, dosName);
  KeepHistoryBound();
}

void ReopenEntry(int number, const Manifest& manifest) {
  auto change = std::make_unique<OpenChange>();
  change->what = manifest.what;
  change->undoFrom = manifest.undoFrom;
  change->undoTo = manifest.undoTo;
  const std::string dosName = ManifestDosName(number);
  change->folderFd = ::open(EntryFolder(number).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (change->folderFd < 0) ThrowFileError(errno, DosFolderName(number));
  change->manifestFd = ::open(ManifestPath(number).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
  if (change->manifestFd < 0) ThrowFileError(errno, dosName);
  // A line the cut left half written goes.
  if (::ftruncate(change->manifestFd, off_t(manifest.completeLength)) != 0) ThrowFileError(errno, dosName);
  change->used = manifest.completeLength;
  change->number = number;
  for (const ManifestRecord& record : manifest.records) {
    const std::string key = FileKey(record.path, change->folderKeys);
    change->seen.insert(key);
    if (record.moved) change->movedTo[FileKey(record.to, change->folderKeys)] = record.path;
    if (record.kept) {
      change->nextKept = std::max(change->nextKept, record.number + 1);
      change->keptBytes += record.bytes;
      // A moved version linked since: nothing left to settle for it.
      for (auto it = change->movedTo.begin(); it != change->movedTo.end();)
        it = it->second == record.path ? change->movedTo.erase(it) : std::next(it);
    }
  }
  // Versions kept after the manifest's last whole line have no line: their numbers are
  // not given again.
  while (::faccessat(change->folderFd, (std::to_string(change->nextKept) + ".old").c_str(), F_OK,
                     AT_SYMLINK_NOFOLLOW) == 0)
    ++change->nextKept;
  StartChange(std::move(change));
}

void KeepHistoryBound() {
  std::vector<int> numbers = EntryNumbers();
  if (numbers.empty()) return;
  std::vector<int> dropped;
  while (numbers.size() > size_t(kHistoryEntryLimit)) {
    dropped.push_back(numbers.front());
    numbers.erase(numbers.begin());
  }
  // What the manifests say the kept versions took is an upper bound of the disk only the
  // history holds; the exact figure needs every kept file looked at, and only then.
  long long upper = 0;
  bool known = true;
  for (int number : numbers) {
    long long bytes = 0;
    if (!ManifestEnded(number, bytes)) known = false;
    upper += bytes;
  }
  if (!known || upper > kHistoryByteLimit) {
    std::map<std::pair<dev_t, ino_t>, KeptInode> inodes;
    std::map<int, std::vector<std::pair<dev_t, ino_t>>> keptBy;
    for (int number : numbers) {
      Manifest manifest;
      if (!ReadManifest(number, manifest)) continue;
      for (const ManifestRecord& record : manifest.records) {
        if (!record.kept) continue;
        struct stat info;
        if (::lstat(KeptPath(number, record.number).c_str(), &info) != 0) continue;
        KeptInode& inode = inodes[{info.st_dev, info.st_ino}];
        inode.bytes = static_cast<long long>(info.st_blocks) * 512;
        inode.links = info.st_nlink;
        ++inode.historyLinks;
        keptBy[number].push_back({info.st_dev, info.st_ino});
      }
    }
    long long held = 0;
    for (const auto& [id, inode] : inodes)
      if (inode.links <= inode.historyLinks) held += inode.bytes;
    while (held > kHistoryByteLimit && numbers.size() > 1) {
      int oldest = numbers.front();
      for (const auto& id : keptBy[oldest]) {
        KeptInode& inode = inodes[id];
        const bool counted = inode.links <= inode.historyLinks;
        --inode.historyLinks;
        --inode.links;
        if (counted && inode.historyLinks == 0) held -= inode.bytes;
      }
      dropped.push_back(oldest);
      numbers.erase(numbers.begin());
    }
  }
  RemoveEntries(dropped);
}

// ---- The hook -----------------------------------------------------------------------

namespace {

// Files written side by side on several threads (side_by_side.h) pass the hook at once: the
// open change takes them one at a time.
std::mutex hookLock;

}  // namespace

void KeepBeforeChange(const std::string& path) {
  OpenChange* change = CurrentChange();
  if (change == nullptr) return;
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  KeepOne(*change, path);
}

void KeepBeforeChange(const std::vector<std::string>& paths) {
  OpenChange* change = CurrentChange();
  if (change == nullptr) return;
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  for (const std::string& path : paths) KeepOne(*change, path);
  Flush(*change);
}

void KeepBeforeRename(const std::string& from, const std::string& to, bool targetFree) {
  OpenChange* change = CurrentChange();
  if (change == nullptr) return;
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  KeepRename(*change, from, to, targetFree);
}

void RenameFailed(const std::string& from, const std::string& to) {
  OpenChange* change = CurrentChange();
  if (change == nullptr) return;
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  const std::string source = KeptName(*change, from);
  const std::string target = KeptName(*change, to);
  if (source.empty() || target.empty()) return;
  const std::string targetKey = FileKey(target, change->folderKeys);
  struct stat info;
  bool keep = false;
  // A name noted as free that was not: what stands there is kept, which outweighs "made".
  if (change->assumedFree.erase(targetKey) != 0 && Look(target, info, keep) && keep)
    LinkVersion(*change, target, info, target);
  auto noted = change->movedTo.find(targetKey);
  if (noted == change->movedTo.end() || noted->second != source) return;
  change->movedTo.erase(noted);
  // The version stayed where it was: it is linked there, which outweighs the move noted.
  if (Look(source, info, keep) && keep) LinkVersion(*change, source, info, source);
}

void FlushChangeRecord() {
  OpenChange* change = CurrentChange();
  if (change == nullptr) return;
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  Flush(*change);
}

// ---- Changes ------------------------------------------------------------------------

ChangeScope::ChangeScope(std::string what) {
  auto change = std::make_unique<OpenChange>();
  change->what = std::move(what);
  StartChange(std::move(change));
}

ChangeScope::~ChangeScope() {
  if (!open_) return;
  try {
    FinishChange();
  } catch (...) {
    Platform().change.reset();
  }
}

void ChangeScope::Close() {
  if (!open_) return;
  open_ = false;
  FinishChange();
}

bool ChangeIsOpen() { return CurrentChange() != nullptr; }

void CloseOpenChange() { FinishChange(); }

std::vector<HistoryEntry> ReadHistory() {
  std::vector<HistoryEntry> entries;
  std::vector<int> numbers = EntryNumbers();
  for (auto number = numbers.rbegin(); number != numbers.rend(); ++number) {
    Manifest manifest;
    if (!ReadManifest(*number, manifest)) continue;
    entries.push_back({*number, manifest.when, manifest.what, manifest.ended});
  }
  return entries;
}

}  // namespace booktune::platform
