// The entries of the history on disk (see history.h): their folders, their manifests, and
// the open change that writes one. Internal to the platform.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

// "ringhist/<n>", "ringhist/<n>/manifest.txt", "ringhist/<n>/<k>.old" (POSIX, relative to
// the circuit folder), and the manifest's DOS name for error reports.
std::string EntryFolder(int number);
std::string ManifestPath(int number);
std::string KeptPath(int number, int kept);
std::string ManifestDosName(int number);

// The entries' numbers, oldest first.
std::vector<int> EntryNumbers();
// False when the manifest is missing or does not read as one.
bool ReadManifest(int number, Manifest& manifest);
// The manifest's text read back; false when it does not read as one. A last line without
// its line end (cut off while written) is left out.
bool ParseManifest(std::string_view text, Manifest& manifest);
// Whether the manifest's last line is its end mark, reading only its tail.
bool ManifestEnded(int number, long long& keptBytes);

// A key naming a file whatever path reaches it: the folder's device and inode, and the
// name. `folders` caches the folders' keys.
std::string FileKey(const std::string& path, std::unordered_map<std::string, std::string>& folders);

// The change being written.
struct OpenChange {
  std::string what;
  int undoFrom = 0;
  int undoTo = 0;
  std::string circuitFolder;  // the current folder + "/": paths in it are kept relative
  int number = 0;  // 0 until the entry is made
  int manifestFd = -1;
  int folderFd = -1;
  size_t used = 0;            // the manifest's length so far
  char* map = nullptr;        // the manifest mapped, mapSize bytes of it reserved
  size_t mapSize = 0;
  bool mappable = true;       // false: the file system reserves no space; plain writes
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
  OpenChange();
  OpenChange(const OpenChange&) = delete;
  OpenChange& operator=(const OpenChange&) = delete;
  ~OpenChange();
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
