// DOS file services: existence and attributes, folder search, delete, rename, copy. What
// they ask the file system is in internal/file_system.h.
#include "platform/dos_files.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "platform/change_record.h"
#include "platform/file_error.h"
#include "platform/folder_listing.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/file_open.h"
#include "platform/internal/file_system.h"
#include "platform/internal/safe_replace.h"
#include "platform/signal_cleanup.h"
#include "platform/text_rules.h"

namespace booktune::platform {
namespace {

// The folder of a DOS name or pattern, which must exist (else FileError 76).
std::string ExistingFolder(std::string_view dosName) {
  DosPathParts parts = SplitPath(dosName);
  std::string folder = ResolvedPath(parts.directory);
  RequireFolder(folder, std::string(dosName));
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

}  // namespace

// Opening is the test: a file that stands there but cannot be read counts as missing, as does a
// name that cannot be resolved. NameTaken answers whether the name is in use.
bool FileExists(std::string_view dosName) {
  try {
    return OpensForReading(ResolvedPath(dosName));
  } catch (const FileError&) {
    return false;
  }
}

bool NameTaken(std::string_view dosName) { return SomethingAt(ResolvedPath(dosName)); }

void DeleteFile(std::string_view dosName) {
  std::string path = ResolvedPath(dosName);
  KeepBeforeChange(path);
  RemoveFile(path, std::string(dosName));
}

bool DeleteFileIfExists(std::string_view dosName) {
  std::string path = ResolvedPath(dosName);
  KeepBeforeChange(path);
  return RemoveFileIfThere(path, std::string(dosName));
}

std::vector<std::string> EntriesMatching(std::string_view dosPattern) {
  DosPathParts parts = SplitPath(dosPattern);
  std::string folder = ExistingFolder(dosPattern);
  if (!HasWildcards(parts.name)) {
    // A folder, or nothing at all, under the plain name gives an empty list. Otherwise the name
    // comes back as the caller spelled it, not as the disk does.
    if (EntryKindAt(ResolvedPath(dosPattern)) != EntryKind::kOther) return {};
    return {std::string(dosPattern)};
  }
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) ThrowLastError(std::string(dosPattern));
  // Every name that matches but a folder's: a link that leads nowhere (or to anything but a
  // folder) stands in the way of the names the program makes as much as a file does.
  std::vector<FolderEntry> files;
  for (FolderEntry& entry : entries) {
    if (entry.directory) continue;
    // MatchingFiles passes regular files alone, so the flag is set by hand to let links and other
    // entries through its test. The listing is not used after this loop, so its entries can be
    // moved out.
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
    // Called for its check: a missing folder throws here instead of counting as 0 deleted.
    ExistingFolder(dosPattern);
    return DeleteFileIfExists(dosPattern) ? 1 : 0;
  }
  std::string folder = ExistingFolder(dosPattern);
  int deleted = 0;
  const std::vector<std::string> names = EntriesMatching(dosPattern);
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(JoinPath(folder, SplitPath(name).name));
  KeepBeforeChange(paths);
  // An entry that vanished since the listing is not counted. An error part way through throws, and
  // the deletions made before it stand.
  for (const std::string& name : names)
    if (RemoveFileIfThere(JoinPath(folder, SplitPath(name).name), name)) ++deleted;
  return deleted;
}

// Takes one of two routes. When the target is not found in any spelling, the rename is one that
// refuses to replace. When the entry found is the source itself, a replacing rename changes its
// spelling: ZAB.CNF to zab.cnf finds ZAB.CNF, sees the same identity and goes on because the two
// paths differ.
void RenameFile(std::string_view from, std::string_view to) {
  std::string fromName(from), toName(to);
  std::string source = ResolvedPath(from);
  const FileIdentity sourceFile = RequireIdentityAt(source, false, fromName);

  DosPathParts target = SplitPath(to);
  if (target.name.empty() || target.name == "." || target.name == "..")
    throw FileError(kBadFileName, "no file name given", toName);
  std::string folder = ExistingFolder(to);
  std::string destination = JoinPath(folder, target.name);  // the new name as given

  // The target must not exist in any letter case, unless it is the source itself (a change
  // of letter case only).
  std::string existing = FindCaseBlind(folder, target.name);
  if (!existing.empty()) {
    if (!(IdentityAt(JoinPath(folder, existing), false) == sourceFile))
      throw FileError(kFileAlreadyExists, std::strerror(EEXIST), toName);
    if (destination == source) return;
    KeepBeforeRename(source, destination);
    try {
      RenameReplacing(source, destination, toName);
    } catch (...) {
      // KeepBeforeRename noted the source as moved to the target. It did not move, so its version
      // must be kept by a link before the error goes on.
      RenameFailed(source, destination);
      throw;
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
  if (!ListFolder(folder, entries)) ThrowLastError(std::string(sourcePattern));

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
    // A file that keeps its name needs no rename, but it stays in present, so another source that
    // maps to it still clashes.
    if (target == source) continue;
    // The map present shows the folder before any rename, so a target held by a file that is
    // itself due to be renamed is refused too. A change of case passes, as the spelling found is
    // the source. With card1.a and card2.a and the template card.a, the first claims card.a and
    // the second finds it in claimed.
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
    std::string from = ResolvedPath(SplitPath(rename.from).directory);
    std::string to = JoinPath(from, SplitPath(rename.to).name);
    // Up to here from holds the folder, which to was built on; swapping these two lines would put
    // the target below the source file.
    from = JoinPath(from, SplitPath(rename.from).name);
    // Where the file system ignores letter case, the new spelling already finds the source, and a
    // rename that refuses an existing target would fail. A case change therefore takes the
    // replacing rename, and the hook is told to look at the target first.
    const bool caseOnly = EqualsCaseBlind(SplitPath(rename.from).name, SplitPath(rename.to).name);
    KeepBeforeRename(from, to, !caseOnly);
    try {
      if (caseOnly) {
        RenameReplacing(from, to, rename.from);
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
  // An empty plan has two meanings: no file matched, or every match already bears its target name,
  // as with *.txt renamed to *.txt. A second listing tells them apart, and the latter returns 0.
  if (plan.empty() && FilesMatching(sourcePattern).empty())
    throw FileError(kFileNotFound, "no file matches", std::string(sourcePattern));
  // Every file the renames touch is kept before the first of them.
  for (const PlannedRename& rename : plan) {
    const std::string folder = ResolvedPath(SplitPath(rename.from).directory);
    KeepBeforeRename(JoinPath(folder, SplitPath(rename.from).name), JoinPath(folder, SplitPath(rename.to).name),
                     !EqualsCaseBlind(SplitPath(rename.from).name, SplitPath(rename.to).name));
  }
  FlushChangeRecord();
  RenamePlanned(plan);
  if (!plan.empty()) SyncFolder(ExistingFolder(sourcePattern), std::string(sourcePattern));
  return int(plan.size());
}

// A plain name goes through the same listing, so zab.cnf can come back as ZAB.CNF, and a name that
// does not fit 8.3 gives an empty list.
std::vector<std::string> FilesMatching(std::string_view dosPattern) {
  DosPathParts parts = SplitPath(dosPattern);
  std::string folder = ExistingFolder(dosPattern);
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, entries)) ThrowLastError(std::string(dosPattern));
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
  for (const std::string& name : names) RefuseIfReadOnly(ResolvedPath(name), name);
}

void CopyFile(std::string_view from, std::string_view to, FileKind kind) {
  std::string fromName(from), toName(to);
  std::string source = ResolvedPath(from);
  // The source is opened before the target is looked at, so a missing source fails with the target
  // untouched.
  OpenFile input(OpenRegularForReading(source, fromName));
  const FileIdentity sourceFile = IdentityOf(input.get(), fromName);

  // A folder as the target receives the file under its own name, as DOS copy does.
  if (!toName.empty() && (toName.back() == '\\' || toName.back() == '/' || IsFolderAt(ResolvedPath(to))))
    toName = DosJoin(toName, SplitPath(from).name);

  // A write past the process's file size limit raises a signal that would end the run on POSIX.
  // With it ignored the write fails as an error instead, and the catch below can remove the
  // temporary.
  IgnoreFileSizeSignal();
  ReplaceTarget replace = FindReplaceTarget(toName, kind);
  const std::string& target = replace.path;
  // A copy onto the file itself changes nothing; an own name is always given a file of its
  // own, also where it is a link to the source.
  if (kind == FileKind::kData && IdentityAt(target, true) == sourceFile) return;
  KeepBeforeChange(target);
  std::string temp;
  OpenFile output(CreateTemporaryBeside(target, temp, toName));
  try {
    CopyOpenFile(input.get(), output.get(), fromName, toName);
    // The order counts. The new bytes go to disk and the history is flushed before
    // InstallTemporary puts the file under the target's name; installed earlier, a crash could
    // leave a partly written target, or a new one without the version it replaced.
    SyncTemporary(output.get(), replace.modeSource, toName);
    output.Close(toName);
    FlushChangeRecord();
    InstallTemporary(temp, target, toName);
  } catch (...) {
    output.CloseQuietly();
    RemoveQuietly(temp);
    throw;
  }
  // Outside the try, since the temporary has become the target by now. A failure here is reported
  // although the new version stands.
  SyncFolderOf(target, toName);
}

void MakeFolder(std::string_view dosName) {
  if (HasWildcards(dosName)) throw FileError(kBadFileName, "a folder name cannot hold \"*\" or \"?\"", std::string(dosName));
  // DOS reports an existing folder as an access error.
  if (!MakeFolderAt(ResolvedPath(dosName), std::string(dosName)))
    throw FileError(kPathFileAccessError, std::strerror(EEXIST), std::string(dosName));
}

FileAttributes FileAttributeProbe(std::string_view dosName) {
  using Found = FileAttributes::Found;
  try {
    if (dosName.empty()) return {Found::kInvalidName};
    DosPathParts parts = SplitPath(dosName);
    // The folder is tested before the wildcards, so *.cnf in a missing folder gives kNoPath, not
    // kInvalidName.
    if (!IsFolderAt(ResolvedPath(parts.directory))) return {Found::kNoPath};
    if (HasWildcards(parts.name)) return {Found::kInvalidName};
    return AttributesAt(ResolvedPath(dosName));
  } catch (const FileError& error) {
    return {error.Number() == kBadFileName ? Found::kInvalidName : Found::kNothing};
  } catch (...) {
    return {Found::kNothing};
  }
}

namespace {

// A ListedFolder::Name is read through the listing it came from, so the texts are copied into
// strings that can outlive it.
std::vector<std::string> Spelled(const ListedFolder& listed, const std::vector<ListedFolder::Name>& names) {
  std::vector<std::string> spelled;
  spelled.reserve(names.size());
  for (ListedFolder::Name name : names) spelled.emplace_back(listed[name]);
  return spelled;
}

}  // namespace

std::vector<std::string> FindEntries(std::string_view directory, std::string_view pattern,
                                     bool directories) {
  const ListedFolder listed = directories ? ListFolderSorted(directory, std::nullopt, pattern)
                                          : ListFolderSorted(directory, pattern, std::nullopt);
  return Spelled(listed, directories ? listed.folders : listed.files);
}

FolderSearch FindFilesAndFolders(std::string_view directory, std::string_view filePattern,
                                 std::string_view folderPattern) {
  const ListedFolder listed = ListFolderSorted(directory, filePattern, folderPattern);
  return {Spelled(listed, listed.files), Spelled(listed, listed.folders)};
}

bool FolderCanBeListed(std::string_view dosName) {
  std::string path;
  try {
    path = ResolvedPath(dosName);
  } catch (const FileError&) {
    return false;
  }
  return CanListFolder(path);
}

std::string ReadFileBytes(std::string_view dosName) {
  std::string name(dosName);
  OpenFile file(OpenRegularForReading(ResolvedPath(dosName), name));
  std::string bytes;
  // The size is only a first guess: the file is read to its end.
  bytes.resize(size_t(SizeOfOpenFile(file.get(), name)) + 1);
  size_t used = 0;
  // The buffer starts one byte larger than the size: 100 bytes read into 101 end the loop in one
  // pass. An exactly full buffer may mean the file has grown, so it doubles and reading goes on.
  // The spare byte also keeps an empty file's buffer at 1, as doubling 0 would never grow it.
  for (;;) {
    used += ReadFull(file.get(), bytes.data() + used, bytes.size() - used, name);
    if (used < bytes.size()) break;  // the end came before the buffer was full
    bytes.resize(bytes.size() * 2);
  }
  bytes.resize(used);
  return bytes;
}

bool OwnFileHolds(std::string_view dosName, std::string_view bytes) {
  try {
    if (!OwnFileOfSize(ResolvedPath(dosName), static_cast<long long>(bytes.size()))) return false;
    return ReadFileBytes(dosName) == bytes;
  } catch (const FileError&) {
    return false;
  }
}

std::string ReadFileBytesAt(std::string_view dosName, long long offset, size_t count) {
  std::string name(dosName);
  if (offset < 0) throw FileError(kBadRecordNumber, "negative position", name);
  OpenFile file(OpenRegularForReading(ResolvedPath(dosName), name));
  std::string bytes(count, '\0');
  // ReadFullAt returns how many bytes it got, and the string shrinks to that: 10 bytes asked at
  // offset 96 of a 100-byte file give 4.
  bytes.resize(ReadFullAt(file.get(), offset, bytes.data(), count, name));
  return bytes;
}

void FlushFolderOf(std::string_view dosName) {
  SyncFolderOf(ResolvedPath(dosName), std::string(dosName));
}

void FlushFolder(std::string_view dosFolder) { SyncFolder(ResolvedPath(dosFolder), std::string(dosFolder)); }

}  // namespace booktune::platform
