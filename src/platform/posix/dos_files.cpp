// DOS file services: existence and attributes, folder search, delete, rename, copy.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "platform/change_record.h"
#include "platform/internal/dos_names.h"
#include "platform/file_error.h"
#include "platform/internal/file_open.h"
#include "platform/history.h"
#include "platform/internal/safe_replace.h"
#include "platform/signal_cleanup.h"
#include "platform/text_rules.h"

namespace booktune::platform {
namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// The folder of a DOS name or pattern, which must exist (else FileError 76).
std::string ExistingFolder(std::string_view dosName) {
  DosPathParts parts = SplitPath(dosName);
  std::string folder = ResolveDosPath(parts.directory).string();
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) ThrowFileError(errno, std::string(dosName));
  if (!S_ISDIR(info.st_mode)) throw FileError(kPathNotFound, std::strerror(ENOTDIR), std::string(dosName));
  return folder;
}

// The regular files of a folder that match an 8.3 pattern, in case-blind order.
std::vector<std::string> MatchingFiles(const std::vector<FolderEntry>& entries,
                                       std::string_view pattern) {
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries)
    if (entry.regular && WildcardMatch(pattern, entry.name)) names.push_back(entry.name);
  std::sort(names.begin(), names.end(), LessCaseBlind);
  return names;
}

// Reads `count` bytes into `out`, or fewer where the file ends first, retrying after a
// signal: from `offset` on, or from the descriptor's position for kFromPosition. Returns how
// many it read.
constexpr off_t kFromPosition = -1;
size_t ReadInto(int fd, char* out, size_t count, off_t offset, const std::string& dosName) {
  size_t used = 0;
  while (used < count) {
    ssize_t got = offset == kFromPosition
                      ? ::read(fd, out + used, count - used)
                      : ::pread(fd, out + used, count - used, offset + off_t(used));
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, dosName);
    }
    if (got == 0) break;
    used += size_t(got);
  }
  return used;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// rename() that never replaces an existing file.
void RenameWithoutReplace(const std::string& from, const std::string& to,
                          const std::string& dosName) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) ThrowFileError(errno, dosName);
#endif
  // File systems without the flag: the caller has checked that the target is free.
  struct stat info;
  if (::lstat(to.c_str(), &info) == 0)
    throw FileError(kFileAlreadyExists, std::strerror(EEXIST), dosName);
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowFileError(errno, dosName);
}

void CopyBytes(int from, int to, const std::string& fromName, const std::string& toName) {
  bool kernelCopy = true;
  for (;;) {
    if (kernelCopy) {
      ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, size_t(1) << 30, 0);
      if (copied > 0) continue;
      if (copied == 0) return;
      if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
          errno == EBADF) {
        kernelCopy = false;  // nothing was copied by the failing call
        continue;
      }
      // Tell a read failure from a write failure by the file it concerns.
      if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT) ThrowFileError(errno, toName);
      ThrowFileError(errno, fromName);
    }
    static thread_local std::vector<char> buffer(256 * 1024);
    ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(errno, fromName);
    }
    if (got == 0) return;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = ::write(to, buffer.data() + done, size_t(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        ThrowFileError(errno, toName);
      }
      done += put;
    }
  }
}

}  // namespace

bool FileExists(std::string_view dosName) {
  try {
    std::string path = ResolveDosPath(dosName).string();
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) return false;
    struct stat info;
    return ::fstat(file.fd, &info) == 0 && !S_ISDIR(info.st_mode);
  } catch (const FileError&) {
    return false;
  }
}

bool NameTaken(std::string_view dosName) {
  struct stat info;
  if (::stat(ResolveDosPath(dosName).c_str(), &info) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

void DeleteFile(std::string_view dosName) {
  std::string path = ResolveDosPath(dosName).string();
  KeepBeforeChange(path);
  if (::unlink(path.c_str()) != 0) ThrowFileError(errno, std::string(dosName));
}

bool DeleteFileIfExists(std::string_view dosName) {
  std::string path = ResolveDosPath(dosName).string();
  KeepBeforeChange(path);
  if (::unlink(path.c_str()) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  ThrowFileError(errno, std::string(dosName));
}

std::vector<std::string> EntriesMatching(std::string_view dosPattern) {
  DosPathParts parts = SplitPath(dosPattern);
  std::string folder = ExistingFolder(dosPattern);
  if (!HasWildcards(parts.name)) {
    struct stat info;
    if (::lstat(ResolveDosPath(dosPattern).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return {};
    return {std::string(dosPattern)};
  }
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) ThrowFileError(errno, std::string(dosPattern));
  // Every name that matches but a folder's: a link that leads nowhere (or to anything but a
  // folder) stands in the way of the names the program makes as much as a file does.
  std::vector<FolderEntry> files;
  for (FolderEntry& entry : entries) {
    if (entry.directory) continue;
    entry.regular = true;
    files.push_back(std::move(entry));
  }
  std::vector<std::string> names;
  for (const std::string& name : MatchingFiles(files, parts.name))
    names.push_back(DosJoin(parts.directory, name));
  return names;
}

int DeleteMatching(std::string_view dosPattern) {
  DosPathParts parts = SplitPath(dosPattern);
  if (!HasWildcards(parts.name)) {
    ExistingFolder(dosPattern);
    return DeleteFileIfExists(dosPattern) ? 1 : 0;
  }
  std::string folder = ExistingFolder(dosPattern);
  int deleted = 0;
  const std::vector<std::string> names = EntriesMatching(dosPattern);
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(JoinPath(folder, SplitPath(name).name));
  KeepBeforeChange(paths);
  for (const std::string& name : names) {
    if (::unlink(JoinPath(folder, SplitPath(name).name).c_str()) == 0) {
      ++deleted;
    } else if (errno != ENOENT) {
      ThrowFileError(errno, name);
    }
  }
  return deleted;
}

void RenameFile(std::string_view from, std::string_view to) {
  std::string fromName(from), toName(to);
  std::string source = ResolveDosPath(from).string();
  struct stat sourceInfo;
  if (::lstat(source.c_str(), &sourceInfo) != 0) ThrowFileError(errno, fromName);

  DosPathParts target = SplitPath(to);
  if (target.name.empty() || target.name == "." || target.name == "..")
    throw FileError(kBadFileName, "no file name given", toName);
  std::string folder = ExistingFolder(to);
  std::string destination = JoinPath(folder, target.name);  // the new name as given

  // The target must not exist in any letter case, unless it is the source itself (a change
  // of letter case only).
  std::string existing = FindCaseBlind(folder, target.name);
  if (!existing.empty()) {
    struct stat existingInfo;
    bool same = ::lstat(JoinPath(folder, existing).c_str(), &existingInfo) == 0 &&
                SameFile(existingInfo, sourceInfo);
    if (!same) throw FileError(kFileAlreadyExists, std::strerror(EEXIST), toName);
    if (destination == source) return;
    KeepBeforeRename(source, destination);
    if (::rename(source.c_str(), destination.c_str()) != 0) {
      int error = errno;
      RenameFailed(source, destination);
      ThrowFileError(error, toName);
    }
    return;
  }
  KeepBeforeRename(source, destination, true);
  try {
    RenameWithoutReplace(source, destination, toName);
  } catch (...) {
    RenameFailed(source, destination);
    throw;
  }
}

std::vector<PlannedRename> PlanRenameMatching(std::string_view sourcePattern,
                                              std::string_view templateName) {
  DosPathParts parts = SplitPath(sourcePattern);
  if (templateName.find_first_of("\\/") != std::string_view::npos)
    throw FileError(kBadFileName, "a rename target cannot name a folder", std::string(templateName));
  std::string folder = ExistingFolder(sourcePattern);
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) ThrowFileError(errno, std::string(sourcePattern));

  // Collect every match and its target first, and check all targets before renaming any:
  // a target that exists already (in any letter case) or that two sources share stops the
  // whole command, so that no file is lost.
  std::vector<std::string> sources = MatchingFiles(entries, parts.name);
  std::unordered_map<std::string, std::string> present;  // lower case -> spelling
  for (const FolderEntry& entry : entries) present.emplace(AsciiLower(entry.name), entry.name);
  std::unordered_map<std::string, std::string> claimed;
  std::vector<PlannedRename> plan;
  for (const std::string& source : sources) {
    std::string target = RenameByTemplate(source, templateName);
    std::string key = AsciiLower(target);
    if (target.empty() || target == "." || target == "..")
      throw FileError(kBadFileName, "the template gives no name", std::string(templateName));
    if (target == source) continue;
    auto clash = present.find(key);
    if ((clash != present.end() && clash->second != source) || claimed.count(key))
      throw FileError(kFileAlreadyExists, std::strerror(EEXIST), DosJoin(parts.directory, target));
    claimed.emplace(key, source);
    plan.push_back({DosJoin(parts.directory, source), DosJoin(parts.directory, target)});
  }
  return plan;
}

void RenamePlanned(const std::vector<PlannedRename>& renames) {
  for (const PlannedRename& rename : renames) {
    std::string from = ResolveDosPath(SplitPath(rename.from).directory).string();
    std::string to = JoinPath(from, SplitPath(rename.to).name);
    from = JoinPath(from, SplitPath(rename.from).name);
    const bool caseOnly = EqualsCaseBlind(SplitPath(rename.from).name, SplitPath(rename.to).name);
    KeepBeforeRename(from, to, !caseOnly);
    try {
      if (caseOnly) {
        if (::rename(from.c_str(), to.c_str()) != 0) ThrowFileError(errno, rename.from);
      } else {
        RenameWithoutReplace(from, to, rename.to);
      }
    } catch (...) {
      RenameFailed(from, to);
      throw;
    }
  }
}

int RenameMatching(std::string_view sourcePattern, std::string_view templateName) {
  std::vector<PlannedRename> plan = PlanRenameMatching(sourcePattern, templateName);
  if (plan.empty() && FilesMatching(sourcePattern).empty())
    throw FileError(kFileNotFound, "no file matches", std::string(sourcePattern));
  // Every file the renames touch is kept before the first of them.
  for (const PlannedRename& rename : plan) {
    const std::string folder = ResolveDosPath(SplitPath(rename.from).directory).string();
    KeepBeforeRename(JoinPath(folder, SplitPath(rename.from).name), JoinPath(folder, SplitPath(rename.to).name),
                     !EqualsCaseBlind(SplitPath(rename.from).name, SplitPath(rename.to).name));
  }
  FlushChangeRecord();
  RenamePlanned(plan);
  if (!plan.empty()) SyncFolder(ExistingFolder(sourcePattern), std::string(sourcePattern));
  return int(plan.size());
}

std::vector<std::string> FilesMatching(std::string_view dosPattern) {
  DosPathParts parts = SplitPath(dosPattern);
  std::string folder = ExistingFolder(dosPattern);
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) ThrowFileError(errno, std::string(dosPattern));
  std::vector<std::string> names;
  for (const std::string& name : MatchingFiles(entries, parts.name))
    names.push_back(DosJoin(parts.directory, name));
  return names;
}

void RefuseReadOnly(std::string_view dosNameOrPattern) {
  std::vector<std::string> names;
  if (HasWildcards(SplitPath(dosNameOrPattern).name)) {
    names = FilesMatching(dosNameOrPattern);
  } else {
    names.emplace_back(dosNameOrPattern);
  }
  for (const std::string& name : names) {
    std::string path = ResolveDosPath(name).string();
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) continue;  // nothing there to refuse
    // As a safe replace refuses it: the permission bits count even for root.
    if ((info.st_mode & 0222) == 0) throw FileError(kPermissionDenied, "the file is read-only", name);
    if (::access(path.c_str(), W_OK) != 0) ThrowFileError(errno, name);
  }
}

void CopyFile(std::string_view from, std::string_view to, FileKind kind) {
  std::string fromName(from), toName(to);
  std::string source = ResolveDosPath(from).string();
  Descriptor input{OpenRegularForReading(source, fromName)};
  struct stat sourceInfo;
  if (::fstat(input.fd, &sourceInfo) != 0) ThrowFileError(errno, fromName);

  // A folder as the target receives the file under its own name, as DOS copy does.
  struct stat targetInfo;
  if (!toName.empty() && (toName.back() == '\\' || toName.back() == '/' ||
                          (::stat(ResolveDosPath(to).c_str(), &targetInfo) == 0 &&
                           S_ISDIR(targetInfo.st_mode))))
    toName = DosJoin(toName, SplitPath(from).name);

  IgnoreFileSizeSignal();
  ReplaceTarget replace = FindReplaceTarget(toName, kind);
  const std::string& target = replace.path;
  // A copy onto the file itself changes nothing; an own name is always given a file of its
  // own, also where it is a link to the source.
  if (kind == FileKind::kData && ::stat(target.c_str(), &targetInfo) == 0 &&
      SameFile(targetInfo, sourceInfo))
    return;
  KeepBeforeChange(target);
  std::string temp;
  Descriptor output{CreateTemporaryBeside(target, temp, toName)};
  try {
    CopyBytes(input.fd, output.fd, fromName, toName);
    SyncTemporary(output.fd, replace.modeSource, toName);
    int fd = output.fd;
    output.fd = -1;
    if (::close(fd) != 0) ThrowFileError(errno, toName);
    FlushChangeRecord();
    InstallTemporary(temp, target, toName);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  SyncFolderOf(target, toName);
}

void MakeFolder(std::string_view dosName) {
  if (HasWildcards(dosName)) throw FileError(kBadFileName, "a folder name cannot hold \"*\" or \"?\"", std::string(dosName));
  std::string path = ResolveDosPath(dosName).string();
  if (::mkdir(path.c_str(), 0777) == 0) return;
  // DOS reports an existing folder as an access error.
  if (errno == EEXIST) throw FileError(kPathFileAccessError, std::strerror(EEXIST), std::string(dosName));
  ThrowFileError(errno, std::string(dosName));
}

FileAttributes FileAttributeProbe(std::string_view dosName) {
  using Found = FileAttributes::Found;
  try {
    if (dosName.empty()) return {Found::kInvalidName};
    DosPathParts parts = SplitPath(dosName);
    struct stat info;
    std::string folder = ResolveDosPath(parts.directory).string();
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {Found::kNoPath};
    if (HasWildcards(parts.name)) return {Found::kInvalidName};
    std::string path = ResolveDosPath(dosName).string();
    if (::stat(path.c_str(), &info) != 0) {
      if (errno == ENAMETOOLONG) return {Found::kInvalidName};
      if (errno == ENOTDIR) return {Found::kNoPath};
      return {Found::kNothing};
    }
    return {.found = Found::kEntry,
            .directory = S_ISDIR(info.st_mode),
            .readOnly = (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0};
  } catch (const FileError& error) {
    return {error.Number() == kBadFileName ? Found::kInvalidName : Found::kNothing};
  } catch (...) {
    return {Found::kNothing};
  }
}

namespace {

// The history folder of the circuit (history.h) is the program's own: a listing of the
// circuit folder never shows it.
bool IsHistoryFolder(const std::string& folder, const FolderEntry& entry) {
  if (!entry.directory || !EqualsCaseBlind(entry.name, kHistoryFolder)) return false;
  struct stat listed, current;
  return ::stat(folder.c_str(), &listed) == 0 && ::stat(".", &current) == 0 &&
         SameFile(listed, current);
}

// The order of LessCaseBlind, with each name lowered once instead of at every comparison (a
// large folder's sort compared many long common beginnings letter by letter).
void SortCaseBlind(std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) keyed.emplace_back(AsciiLower(name), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  for (size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

// One reading of the folder for the kinds asked for (a null pattern leaves its kind out).
FolderSearch SearchFolder(std::string_view directory, const std::string_view* filePattern,
                          const std::string_view* folderPattern) {
  std::string folder = directory.empty() ? "." : ResolveDosPath(directory).string();
  std::vector<FolderEntry> entries;
  FolderSearch found;
  if (!ListFolder(folder, entries)) return found;
  for (FolderEntry& entry : entries) {
    if (IsHistoryFolder(folder, entry)) continue;
    if (entry.regular && filePattern != nullptr && BrowseMatch(*filePattern, entry.name))
      found.files.push_back(std::move(entry.name));
    else if (entry.directory && folderPattern != nullptr && BrowseMatch(*folderPattern, entry.name))
      found.folders.push_back(std::move(entry.name));
  }
  SortCaseBlind(found.files);
  SortCaseBlind(found.folders);
  return found;
}

}  // namespace

std::vector<std::string> FindEntries(std::string_view directory, std::string_view pattern,
                                     bool directories) {
  FolderSearch found = directories ? SearchFolder(directory, nullptr, &pattern)
                                   : SearchFolder(directory, &pattern, nullptr);
  return directories ? std::move(found.folders) : std::move(found.files);
}

FolderSearch FindFilesAndFolders(std::string_view directory, std::string_view filePattern,
                                 std::string_view folderPattern) {
  return SearchFolder(directory, &filePattern, &folderPattern);
}

bool FolderCanBeListed(std::string_view dosName) {
  // A folder that opens for reading can be listed: the listing itself is the caller's next
  // step, and reading even its first entry fetches a large block of a large folder.
  std::string path;
  try {
    path = ResolveDosPath(dosName).string();
  } catch (const FileError&) {
    return false;
  }
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string ReadFileBytes(std::string_view dosName) {
  std::string name(dosName);
  std::string path = ResolveDosPath(dosName).string();
  Descriptor file{OpenRegularForReading(path, name)};
  struct stat info;
  if (::fstat(file.fd, &info) != 0) ThrowFileError(errno, name);
  std::string bytes;
  // The size is only a first guess: the file is read to its end.
  bytes.resize(size_t(info.st_size) + 1);
  size_t used = 0;
  for (;;) {
    used += ReadInto(file.fd, bytes.data() + used, bytes.size() - used, kFromPosition, name);
    if (used < bytes.size()) break;  // the end came before the buffer was full
    bytes.resize(bytes.size() * 2);
  }
  bytes.resize(used);
  return bytes;
}

bool OwnFileHolds(std::string_view dosName, std::string_view bytes) {
  std::string path = ResolveDosPath(dosName).string();
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 ||
      info.st_size != off_t(bytes.size()))
    return false;
  try {
    return ReadFileBytes(dosName) == bytes;
  } catch (const FileError&) {
    return false;
  }
}

std::string ReadFileBytesAt(std::string_view dosName, long offset, size_t count) {
  std::string name(dosName);
  if (offset < 0) throw FileError(kBadRecordNumber, "negative position", name);
  std::string path = ResolveDosPath(dosName).string();
  Descriptor file{OpenRegularForReading(path, name)};
  std::string bytes(count, '\0');
  bytes.resize(ReadInto(file.fd, bytes.data(), count, off_t(offset), name));
  return bytes;
}

void FlushFolderOf(std::string_view dosName) {
  std::string path = ResolveDosPath(dosName).string();
  SyncFolderOf(path, std::string(dosName));
}

}  // namespace booktune::platform
