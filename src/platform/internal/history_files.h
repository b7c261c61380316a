// What the history asks the system (history.cpp, history_undo.cpp and the manifest's
// rules): looks at files, the history's folders, an entry's manifest and kept versions, and
// versions put back. Names are the machine's (relative to the circuit folder or full), with
// the separator of internal/folder_roots.h. Failures throw FileError naming `dosName` or the
// history's file.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/history_files.h is internal to the platform library"
#endif

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace booktune::platform {

// What stands under a name, a link not followed.
struct FileLook {
  bool present = false;    // something stands there
  bool keep = false;       // a regular file or a link: a version the history keeps
  long long size = 0;
  std::string time;        // the modification time, as a manifest notes it
  long long bytes = 0;     // the disk it takes
  std::string id;          // the file's identity on its file system
  long long links = 0;     // the names the file system counts for it
};
// FileError for a failure other than "nothing there".
FileLook LookAt(const std::string& path);
// A folder's identity on its file system (links followed); "" when it cannot be looked at.
std::string FolderIdentity(const std::string& folder);
// A name as the file system compares names, for keys.
std::string ComparedName(std::string_view name);
// The name without "." and ".." steps and repeated separators, with this machine's separator.
std::string LexicalNormal(const std::string& path);
// The current folder's full name, with a separator at its end.
std::string CircuitFolderName();
// Local time "2026-12-24 12:50:01".
std::string LocalTimeNow();
// The names of the machine as std::filesystem takes them, and back.
std::filesystem::path SystemPath(const std::string& name);
std::string SystemName(const std::filesystem::path& path);

// A file of the history read whole, or its last `count` bytes; false when it cannot be read
// (a link is never followed).
bool ReadHistoryFile(const std::string& path, std::string& text);
bool ReadHistoryFileTail(const std::string& path, size_t count, std::string& tail);

// The history's folders. MakeHistoryFolder makes the history folder when it is missing (a
// symbolic link under its name is removed, never followed) and says whether it made it;
// MakeEntryFolder is false when the name is taken. SyncHistoryFolder flushes the history
// folder, and the circuit folder too when the history was made.
bool MakeHistoryFolder();
bool MakeEntryFolder(int number);
void RemoveEmptyHistoryFolder();
bool IsRealFolder(const std::string& path);
void SyncHistoryFolder(bool historyMade);

// An entry's folder and manifest while a change writes it.
struct EntryFiles;
struct EntryFilesDeleter {
  void operator()(EntryFiles* files) const;
};
using EntryFilesPointer = std::unique_ptr<EntryFiles, EntryFilesDeleter>;

// The entry's manifest made (it must not exist) and its head written.
EntryFilesPointer CreateEntryFiles(int number, std::string_view head);
// An existing entry opened again, its manifest cut to `length` bytes.
EntryFilesPointer ReopenEntryFiles(int number, size_t length);
// A line in the system's hands at once, so that a kill right after finds it; on disk with
// SyncManifest.
void AppendLine(EntryFiles& files, std::string_view line);
void SyncManifest(EntryFiles& files);
// The versions linked into the entry's folder, on disk.
void SyncEntryFolder(EntryFiles& files);
// The manifest as long as its lines, on disk: the end of a change.
void CloseManifest(EntryFiles& files);
// The file at `path` kept as version `kept` of the entry: a hard link where the file
// system allows, else a copy flushed to disk.
void KeepVersion(EntryFiles& files, const std::string& path, const FileLook& look, int kept);
bool KeptVersionExists(EntryFiles& files, int kept);

// Putting versions back. StageVersion links (or copies and flushes) a kept version to a
// temporary beside `path`, and returns it; "" when the version is the file there already.
std::string StageVersion(const std::string& kept, const std::string& path, const std::string& dosName);
// The staged temporary renamed over the file.
void PutInPlace(const std::string& temp, const std::string& path, const std::string& dosName);
void RemoveStaged(const std::string& temp);
// A file the undone changes made, removed; a folder there, or nothing, stays as it is.
void RemoveMadeFile(const std::string& path, const std::string& dosName);
// A regular file (a link followed) that the program may not write.
bool IsReadOnlyFile(const std::string& path);

}  // namespace booktune::platform
