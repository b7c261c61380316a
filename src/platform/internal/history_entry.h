// The entries of the history on disk (see history.h): their folders, their manifests, and
// the open change that writes one. What asks the system is in history_files.h.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/history_entry.h is internal to the platform library"
#endif

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/internal/history_files.h"

namespace booktune::platform {

// One line of a manifest: a kept version or a name the change made.
struct ManifestRecord {
  bool kept = false;
  bool moved = false;     // the version was renamed to `to` by the change
  int number = 0;         // kept: the version's file <number>.old in the entry
  long long size = 0;     // kept: its size and modification time when it was kept
  std::string time;
  long long bytes = 0;    // kept: the disk it took
  std::string path;
  std::string to;
};

struct Manifest {
  std::string what;
  std::string when;
  int undoFrom = 0;  // an undo's entries, 0 for any other change
  int undoTo = 0;
  bool ended = false;
  long long keptBytes = 0;
  std::vector<ManifestRecord> records;
  size_t completeLength = 0;  // bytes up to the end of the last whole line
};

// "ringhist/<n>", "ringhist/<n>/manifest.txt", "ringhist/<n>/<k>.old" (names of the
// machine, relative to the circuit folder), and the DOS names for error reports.
std::string HistoryPath();
std::string EntryFolder(int number);
std::string ManifestPath(int number);
std::string KeptPath(int number, int kept);
std::string EntryDosName(int number);
std::string ManifestDosName(int number);
std::string KeptDosName(int number, int kept);

// The entries' numbers, oldest first.
std::vector<int> EntryNumbers();
// False when the manifest is missing or does not read as one.
bool ReadManifest(int number, Manifest& manifest);
// The manifest's text read back; false when it does not read as one. A last line without
// its line end (cut off while written) is left out.
bool ParseManifest(std::string_view text, Manifest& manifest);
// Whether the manifest's last line is its end mark, reading only its tail.
bool ManifestEnded(int number, long long& keptBytes);

// The lines of a manifest, as ParseManifest reads them.
std::string ManifestHead(std::string_view what, std::string_view when, int undoFrom, int undoTo);
std::string KeptLine(int kept, const FileLook& look, std::string_view path);
std::string MadeLine(std::string_view path);
std::string MovedLine(const FileLook& look, std::string_view from, std::string_view to);
std::string EndLine(long long keptBytes);

// A key naming a file whatever path reaches it: the folder's identity on its file system,
// and the name as the file system compares names. `folders` caches the folders' keys.
std::string FileKey(const std::string& path, std::unordered_map<std::string, std::string>& folders);

// The change being written.
struct OpenChange {
  std::string what;
  int undoFrom = 0;
  int undoTo = 0;
  std::string circuitFolder;  // the current folder and a separator: names in it are kept relative
  int number = 0;  // 0 until the entry is made
  EntryFilesPointer files;    // the entry's folder and manifest, once made
  bool linesPending = false;  // manifest lines not yet flushed to disk
  bool entryPending = false;  // the entry's folder not yet flushed into the history's
  bool historyMade = false;   // the history folder made for this entry
  bool linksPending = false;  // versions linked into the entry's folder, not yet flushed
  bool movesPending = false;  // moves noted, not yet flushed
  int nextKept = 1;
  long long keptBytes = 0;
  std::unordered_set<std::string> seen;
  std::unordered_map<std::string, std::string> folderKeys;
  // Files this change renamed a version to (by key), and whose version each holds.
  std::unordered_map<std::string, std::string> movedTo;
  // Rename targets noted as made without a look, until their rename is done.
  std::unordered_set<std::string> assumedFree;
  // The oldest entries that this change's own pushes past the bound, removed on a helper
  // thread while the change goes on; the change waits for it before it ends.
  std::thread dropping;
  std::exception_ptr droppingError;
  OpenChange();
  ~OpenChange();
  OpenChange(const OpenChange&) = delete;
  OpenChange& operator=(const OpenChange&) = delete;
};

// The open change, or nullptr.
OpenChange* CurrentChange();
// Makes `change` the open one (logic_error when one is open already).
void StartChange(std::unique_ptr<OpenChange> change);
// Writes the entry's end (when it was made), keeps the bound, and leaves no change open.
void FinishChange();
// Makes an existing entry the open change again, its manifest cut to its whole lines.
void ReopenEntry(int number, const Manifest& manifest);

// The bound: drops the oldest entries while more than kHistoryEntryLimit are kept or the
// disk only the history holds passes kHistoryByteLimit; the newest entry always stays.
void KeepHistoryBound();

// Line escapes of a path in a manifest (tab, CR, LF and "%").
std::string EscapeField(std::string_view text);
std::string UnescapeField(std::string_view text);

}  // namespace booktune::platform
