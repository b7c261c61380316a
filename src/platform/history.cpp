// Recording the history: the open change, its entry and manifest, the hook of the file
// operations, and the bound. What asks the system is in history_files.h.
#include "platform/history.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/change_record.h"
#include "platform/file_error.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/file_io.h"
#include "platform/internal/folder_roots.h"
#include "platform/internal/history_entry.h"
#include "platform/platform_state.h"
#include "platform/side_by_side.h"

namespace booktune::platform {
namespace {

void DropOldestBeside(OpenChange& change, const std::vector<int>& numbers);

// The first part of a relative name names the history folder: its files are never kept.
bool InsideHistory(const std::string& normal) {
  if (normal.empty() || RootLength(normal) > 0) return false;
  size_t separator = normal.find(FolderSeparator());
  return EqualsCaseBlind(std::string_view(normal).substr(0, separator), kHistoryFolder);
}

// The entry of the open change, made on its first kept file: the history folder when it is
// missing, the entry's folder under the next number, and its manifest's head, all on disk.
// A failure leaves nothing behind.
void MakeEntry(OpenChange& change) {
  const bool madeHistory = MakeHistoryFolder();
  std::vector<int> numbers = EntryNumbers();
  int number = numbers.empty() ? 1 : numbers.back() + 1;
  try {
    while (!MakeEntryFolder(number)) ++number;
  } catch (...) {
    if (madeHistory) RemoveEmptyHistoryFolder();
    throw;
  }
  try {
    change.files = CreateEntryFiles(number, ManifestHead(change.what, LocalTimeNow(), change.undoFrom, change.undoTo));
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove_all(SystemPath(EntryFolder(number)), ignored);
    if (madeHistory) RemoveEmptyHistoryFolder();
    throw;
  }
  change.number = number;
  // The entry's folder (and the history's) reach the disk with the first flush, which comes
  // before any file is replaced.
  change.entryPending = true;
  change.historyMade = madeHistory;
  change.linesPending = true;
  DropOldestBeside(change, numbers);
}

void Note(OpenChange& change, const std::string& line) {
  AppendLine(*change.files, line);
  change.linesPending = true;
}

// The path without "." and ".." steps where it has any: the same file always gets the
// same name in the manifest.
std::string Normal(const std::string& path) {
  std::string_view rest = path;
  const char separator = FolderSeparator();
  while (rest.size() > 2 && rest[0] == '.' && rest[1] == separator) rest.remove_prefix(2);
  const std::string dotStep{separator, '.'}, doubled{separator, separator};
  if (rest.find(dotStep) == std::string_view::npos && rest.find(doubled) == std::string_view::npos &&
      !rest.empty() && rest[0] != '.' && rest.back() != separator &&
      (separator == '/' || rest.find('/') == std::string_view::npos))
    return std::string(rest);
  return LexicalNormal(path);
}

// The name a path is kept under: relative to the circuit folder where it lies in it, without
// "." steps; empty for a name the history never keeps (its own files).
std::string KeptName(const OpenChange& change, const std::string& path) {
  std::string normal = Normal(path);
  // The circuit folder's own files are named relative to it, wherever it is.
  if (!change.circuitFolder.empty() && normal.size() > change.circuitFolder.size() &&
      SameSpelling(std::string_view(normal).substr(0, change.circuitFolder.size()), change.circuitFolder))
    normal.erase(0, change.circuitFolder.size());
  if (normal.empty() || normal.back() == FolderSeparator() || InsideHistory(normal)) return "";
  return normal;
}

// The file at `normal` linked (or copied) into the entry as the version of `owner`.
void LinkVersion(OpenChange& change, const std::string& normal, const FileLook& look, const std::string& owner) {
  const int kept = change.nextKept++;
  KeepVersion(*change.files, normal, look, kept);
  change.keptBytes += look.bytes;
  change.linksPending = true;
  Note(change, KeptLine(kept, look, owner));
}

// A file this change renamed another's version to is about to change again: that version
// is linked now, before it goes.
void SettleMove(OpenChange& change, const std::string& key, const std::string& normal) {
  auto moved = change.movedTo.find(key);
  if (moved == change.movedTo.end()) return;
  const std::string owner = moved->second;
  change.movedTo.erase(moved);
  const FileLook look = LookAt(normal);
  if (look.keep) LinkVersion(change, normal, look, owner);
}

// What stands under a name is kept; a folder, FIFO or device is never replaced by the
// program and counts as nothing to keep; a name under which nothing stands is noted as made.
// `sighting`: what stands under the name, looked at before the change was taken.
void KeepOne(OpenChange& change, const std::string& path, const FileLook* sighting = nullptr) {
  const std::string normal = KeptName(change, path);
  if (normal.empty()) return;
  const std::string key = FileKey(normal, change.folderKeys);
  if (!change.seen.insert(key).second) {
    if (!change.movedTo.empty()) SettleMove(change, key, normal);
    return;
  }
  try {
    const FileLook look = sighting != nullptr ? *sighting : LookAt(normal);
    if (look.present && !look.keep) return;
    if (change.number == 0) MakeEntry(change);
    if (!look.present) {
      Note(change, MadeLine(normal));
      return;
    }
    LinkVersion(change, normal, look, normal);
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
void NoteFreeTarget(OpenChange& change, const std::string& target, const std::string& key) {
  if (!change.seen.insert(key).second) {
    if (!change.movedTo.empty()) SettleMove(change, key, target);
    return;
  }
  try {
    if (change.number == 0) MakeEntry(change);
    Note(change, MadeLine(target));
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
  const std::string targetKey = FileKey(target, change.folderKeys);
  auto noted = change.movedTo.find(targetKey);
  if (noted != change.movedTo.end() && noted->second == source) return;
  if (targetFree)
    NoteFreeTarget(change, target, targetKey);
  else
    KeepOne(change, to);
  const std::string key = FileKey(source, change.folderKeys);
  if (change.seen.count(key)) {
    // A version this change moved here moves on: it is linked before it goes.
    if (!change.movedTo.empty()) SettleMove(change, key, source);
    return;
  }
  const FileLook look = LookAt(source);
  if (!look.keep) return;  // the rename itself reports it
  change.seen.insert(key);
  try {
    if (change.number == 0) MakeEntry(change);
    Note(change, MovedLine(look, source, target));
  } catch (...) {
    change.seen.erase(key);
    throw;
  }
  change.movesPending = true;
  change.movedTo[targetKey] = source;
}

// Names the change makes need not be on disk before they are made: a crash can only leave
// such a file behind, never lose one. Kept versions and moves must be before the renames and
// deletions they were kept for; the entry itself before the folder that holds a made name is
// flushed (`forFolder`), so that no name the change made outlasts a crash without the entry
// that notes it, and with the first version kept. A move is only a line: the entry's folder
// is flushed for new links alone.
void Flush(OpenChange& change, bool forFolder) {
  if (change.number == 0 || (!change.linksPending && !change.movesPending && !(forFolder && change.entryPending)))
    return;
  // The flushes are made side by side: none needs another one first, and each waits for the
  // disk, so that a new entry's costs the wait of one.
  std::vector<std::function<void()>> flushes;
  if (change.entryPending) flushes.emplace_back([&] { SyncHistoryFolder(change.historyMade); });
  if (change.linesPending) flushes.emplace_back([&] { SyncManifest(*change.files); });
  if (change.linksPending) flushes.emplace_back([&] { SyncEntryFolder(*change.files); });
  RunSideBySide(flushes.size(), [&](size_t i) { flushes[i](); });
  change.entryPending = change.linesPending = change.movesPending = change.linksPending = false;
}

// ---- The bound ----------------------------------------------------------------------

struct KeptFile {
  long long bytes = 0;
  long long links = 0;         // all links the file system counts
  long long historyLinks = 0;  // those inside the history
};

// Drops entry folders: renamed out of the numbered names first, so that a cut leaves no
// entry half there, then removed.
void RemoveEntries(const std::vector<int>& numbers) {
  for (int number : numbers) {
    const std::filesystem::path going = SystemPath(HistoryPath() + FolderSeparator() + "gone-" + std::to_string(number));
    std::error_code ignored, renamed;
    std::filesystem::remove_all(going, ignored);
    std::filesystem::rename(SystemPath(EntryFolder(number)), going, renamed);
    if (!renamed) std::filesystem::remove_all(going, ignored);
  }
  if (!numbers.empty()) SyncHistoryFolder(false);
}

// The entries the new one pushes past the count of the bound (all but the newest
// kHistoryEntryLimit - 1 before it) are removed beside the change: no change but an undo
// reads an older entry, and the removal waits for the disk. An undo keeps every entry until
// it has ended.
void DropOldestBeside(OpenChange& change, const std::vector<int>& numbers) {
  const size_t before = size_t(kHistoryEntryLimit) - 1;
  if (change.undoFrom != 0 || numbers.size() <= before) return;
  std::vector<int> dropped(numbers.begin(), numbers.end() - std::ptrdiff_t(before));
  auto drop = [&change, dropped] {
    try {
      RemoveEntries(dropped);
    } catch (...) {
      change.droppingError = std::current_exception();
    }
  };
  try {
    change.dropping = std::thread([drop] {
      KeepEndRequestsFromThisThread();
      drop();
    });
  } catch (const std::system_error&) {
    drop();  // no thread to be had: the removal waits here
  }
}

// The removal beside the change has ended; its failure is the change's.
void FinishDropping(OpenChange& change) {
  if (change.dropping.joinable()) change.dropping.join();
  if (change.droppingError) std::rethrow_exception(std::exchange(change.droppingError, nullptr));
}

}  // namespace

// ---- The open change ----------------------------------------------------------------

OpenChange::OpenChange() : circuitFolder(CircuitFolderName()) {}

OpenChange::~OpenChange() {
  if (dropping.joinable()) dropping.join();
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
  Flush(*change, true);
  Note(*change, EndLine(change->keptBytes));
  CloseManifest(*change->files);
  FinishDropping(*change);
  KeepHistoryBound();
}

void ReopenEntry(int number, const Manifest& manifest) {
  auto change = std::make_unique<OpenChange>();
  change->what = manifest.what;
  change->undoFrom = manifest.undoFrom;
  change->undoTo = manifest.undoTo;
  // A line the cut left half written goes.
  change->files = ReopenEntryFiles(number, manifest.completeLength);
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
  while (KeptVersionExists(*change->files, change->nextKept)) ++change->nextKept;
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
    std::map<std::string, KeptFile> files;
    std::map<int, std::vector<std::string>> keptBy;
    for (int number : numbers) {
      Manifest manifest;
      if (!ReadManifest(number, manifest)) continue;
      for (const ManifestRecord& record : manifest.records) {
        if (!record.kept) continue;
        FileLook look;
        try {
          look = LookAt(KeptPath(number, record.number));
        } catch (const FileError&) {
          continue;
        }
        if (!look.present || look.id.empty()) continue;
        KeptFile& file = files[look.id];
        file.bytes = look.bytes;
        file.links = look.links;
        ++file.historyLinks;
        keptBy[number].push_back(look.id);
      }
    }
    long long held = 0;
    for (const auto& [id, file] : files)
      if (file.links <= file.historyLinks) held += file.bytes;
    while (held > kHistoryByteLimit && numbers.size() > 1) {
      int oldest = numbers.front();
      for (const std::string& id : keptBy[oldest]) {
        KeptFile& file = files[id];
        const bool counted = file.links <= file.historyLinks;
        --file.historyLinks;
        --file.links;
        if (counted && file.historyLinks == 0) held -= file.bytes;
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
  // The name is looked at before the change is taken, so that writers side by side wait for
  // each other only while the record is written (each writes files of its own: nothing
  // else changes what stands under the name meanwhile).
  const std::string normal = KeptName(*change, path);
  if (normal.empty()) return;
  const FileLook sighting = LookAt(normal);
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  KeepOne(*change, path, &sighting);
}

void KeepBeforeChange(const std::vector<std::string>& paths) {
  OpenChange* change = CurrentChange();
  if (change == nullptr) return;
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  for (const std::string& path : paths) KeepOne(*change, path);
  Flush(*change, false);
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
  // A name noted as free that was not: what stands there is kept, which outweighs "made".
  if (change->assumedFree.erase(targetKey) != 0) {
    const FileLook look = LookAt(target);
    if (look.keep) LinkVersion(*change, target, look, target);
  }
  auto noted = change->movedTo.find(targetKey);
  if (noted == change->movedTo.end() || noted->second != source) return;
  change->movedTo.erase(noted);
  // The version stayed where it was: it is linked there, which outweighs the move noted.
  const FileLook look = LookAt(source);
  if (look.keep) LinkVersion(*change, source, look, source);
}

void FlushChangeRecord() {
  OpenChange* change = CurrentChange();
  if (change == nullptr) return;
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  Flush(*change, false);
}

void FlushChangeRecordForFolder() {
  OpenChange* change = CurrentChange();
  if (change == nullptr) return;
  std::lock_guard<std::mutex> oneAtATime(hookLock);
  Flush(*change, true);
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
