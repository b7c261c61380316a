// DOS file services. Names are given in DOS form (`..\zab.cnf`,
// `plugins\ringmend\ringnote.hlp`, `card?a.*`), relative to the current directory or
// absolute; "\" separates folders ("/" is taken as well). An existing file is found
// whatever its letter case (exact spelling first); a new file gets the spelling it was
// given. On POSIX a drive letter ("C:\zab", "D:") stands for the root of the one file
// system; on Windows the names are the system's own, its drives real, and the lookups
// blind to letter case are the file system's. Failures throw FileError unless a function
// says otherwise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_kind.h"

namespace booktune::platform {

// The machine's path for a DOS name: on POSIX "\" -> "/", each existing component matched
// case-blind; on Windows the name with "\" between its parts (a long one in the
// "\\?\" form without the length limit).
std::filesystem::path ResolveDosPath(std::string_view dosName);
// The name with "/" between its parts and each existing part spelled as the file system
// spells it, so that it names the same entry for a reader that matches letter case.
std::string SpellingOnDisk(std::string_view dosName);

// 1 when the file can be opened for reading; any error counts as missing.
bool FileExists(std::string_view dosName);

// 8.3 wildcard matching: name (up to 8) and extension (up to 3) matched separately; "?"
// matches one character or none at the end of a field, "*" the rest of its field;
// case-blind. A pattern without "." matches names without an extension. Names that do not
// fit 8.3 (a name part over 8 or an extension over 3 characters, several dots, a leading
// dot) match no pattern, as they would not exist for DOS; a pattern field longer than its
// width matches nothing.
bool WildcardMatch(std::string_view pattern, std::string_view fileName);
bool HasWildcards(std::string_view name);
// Matching for the names a user browses, which need not fit 8.3 ("template.html",
// "Documents"): every name WildcardMatch accepts, and beyond that "*" matches any run of
// characters and "?" one character, case-blind, over the whole name; a pattern ending in
// ".*" also matches the name without an extension, so "*.*" matches every name. A name
// beginning with "." is hidden and matches nothing.
bool BrowseMatch(std::string_view pattern, std::string_view fileName);

// The target name of DOS `ren` for one source name and a template with wildcards: each
// position takes the template's character, or the source's where the template has "?"
// (nothing where the source field has ended); "*" fills the rest of its field with "?".
std::string RenameByTemplate(std::string_view sourceName, std::string_view templateName);

// Folder part of a DOS name (up to and including the last "\"; ".\" when there is none),
// and the name part.
struct DosPathParts {
  std::string directory;
  std::string name;
};
DosPathParts SplitPath(std::string_view dosName);

void DeleteFile(std::string_view dosName);                   // missing file: FileError 53
bool DeleteFileIfExists(std::string_view dosName);           // never throws for a missing file
// Every matching name but a folder's goes (a link itself, never what it names). Returns
// how many were deleted (0 when none matches); a missing folder is 76.
int DeleteMatching(std::string_view dosPattern);
// The names DeleteMatching would delete, as DOS names in the pattern's folder; for a name
// without wildcards, that name when anything but a folder stands under it.
std::vector<std::string> EntriesMatching(std::string_view dosPattern);
// DOS NAME: the target must not exist in any letter case (58); a change of letter case only
// is allowed. The target may lie in another folder.
void RenameFile(std::string_view from, std::string_view to);
// `ren` with wildcards: every file matching the source pattern is renamed by the template.
// Returns how many were renamed; none matching is FileError 53. All targets are checked
// before the first rename: one that exists already or that two sources share is FileError
// 58 and nothing is renamed. The template names no folder (52).
int RenameMatching(std::string_view sourcePattern, std::string_view templateName);
// One rename of a wildcard rename: the source as it is spelled in the folder, and its
// target, both DOS names in the pattern's folder.
struct PlannedRename {
  std::string from;
  std::string to;
};
// The renames RenameMatching would make, checked as it checks them (58, 52), none made yet.
// No file matching gives an empty plan.
std::vector<PlannedRename> PlanRenameMatching(std::string_view sourcePattern,
                                              std::string_view templateName);
// Makes the renames in their order, each without replacing anything (a target that exists
// is FileError 58). Names are taken as spelled, not looked up in other letter cases, so
// that thousands of renames cost no search of the folder each. No flush.
void RenamePlanned(const std::vector<PlannedRename>& renames);
// The regular files that match an 8.3 pattern, in case-blind order, as DOS names in the
// pattern's folder; a missing folder is FileError 76.
std::vector<std::string> FilesMatching(std::string_view dosPattern);
// FileError 70 when the named file, or any file matching the pattern, is read-only (the
// permission bits count for root too) or cannot be written; a name under which nothing
// stands passes.
void RefuseReadOnly(std::string_view dosNameOrPattern);
// Flushes the folder that holds the file `dosName` names (it need not exist), so that
// renames and deletions made in it last through a crash.
void FlushFolderOf(std::string_view dosName);
// Flushes the folder itself ("." is the current one): no name in it is looked up, which in
// a folder of thousands of files costs a search of them all when the name is missing.
void FlushFolder(std::string_view dosFolder);

// Removes the temporaries that runs which have ended left in a folder (".", ".."): a run
// killed while it wrote a new version leaves its hidden temporary behind. A folder is
// cleared once per run; the first safe replace in it clears it too.
void RemoveLeftoverTemporaries(std::string_view dosFolder);
// The target is replaced safely; a folder as the target (or a name ending in "\") receives
// the file under its own name. A read-only target is FileError 70. `kind` says whether a
// link under the target's name is followed (a data file) or replaced (an own file).
void CopyFile(std::string_view from, std::string_view to, FileKind kind = FileKind::kData);
// An existing folder is FileError 75, as DOS reports it; a name with "*" or "?" is 52.
void MakeFolder(std::string_view dosName);

// What the attribute probe finds under a name.
struct FileAttributes {
  enum class Found {
    kEntry,        // something stands there: directory and readOnly tell what
    kNoPath,       // its folder does not exist (or a part of it is a file)
    kInvalidName,  // empty, too long, or with wildcards in its name part
    kNothing,      // the folder exists; nothing (readable) stands under the name
  } found = Found::kNothing;
  bool directory = false;
  bool readOnly = false;  // the permission bits count for root too
};
// Never throws.
FileAttributes FileAttributeProbe(std::string_view dosName);

// False only when nothing stands under the name (links followed); an entry that cannot be
// read, or whose folder cannot be searched, counts as there, so that reading it reports why.
bool NameTaken(std::string_view dosName);

// Directory search: entries of `directory` whose names match the pattern (BrowseMatch). With
// directories = true only folders (without "." and ".."), else only files. Sorted
// case-blind. A missing directory gives an empty list.
std::vector<std::string> FindEntries(std::string_view directory, std::string_view pattern,
                                     bool directories);

// Both kinds from one reading of the folder, as two FindEntries calls would give them.
struct FolderSearch {
  std::vector<std::string> files;
  std::vector<std::string> folders;
};
FolderSearch FindFilesAndFolders(std::string_view directory, std::string_view filePattern,
                                 std::string_view folderPattern);

// True when the name is a folder whose entries can be read.
bool FolderCanBeListed(std::string_view dosName);

// The current directory in DOS form (folders joined by "\", no trailing "\"; on POSIX the
// root is "\", on Windows the name begins with its drive).
std::string CurrentDirectory();

// Whole-file byte access.
std::string ReadFileBytes(std::string_view dosName);
// Up to `count` bytes from a byte offset (fewer at the end of the file, none beyond it), for
// records read one by one; a negative offset is FileError 63.
std::string ReadFileBytesAt(std::string_view dosName, long long offset, size_t count);
// True when the name is a regular file of its own (no symbolic link, no second hard link)
// that holds exactly these bytes: replacing it as FileKind::kOwn with them would change
// nothing. Any error reading it is false.
bool OwnFileHolds(std::string_view dosName, std::string_view bytes);
// Writes all bytes by safe replace (see text_file.h).
void WriteFileBytes(std::string_view dosName, std::string_view bytes);
// Writes a whole scratch file, as ScratchWriter in text_file.h does (in place, no flush to
// disk, never through a link, only as a regular file).
void WriteScratchFile(std::string_view dosName, std::string_view bytes);

}  // namespace booktune::platform
