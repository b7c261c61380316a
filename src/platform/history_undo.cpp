// Undoing entries of the history, and completing an entry that a kill cut off. What asks
// the system is in history_files.h.
#include <algorithm>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/change_record.h"
#include "platform/file_error.h"
#include "platform/history.h"
#include "platform/internal/dos_names.h"
#include "platform/internal/folder_roots.h"
#include "platform/internal/history_entry.h"
#include "platform/internal/safe_replace.h"

namespace booktune::platform {
namespace {

std::string DosNameOf(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// The manifests of every entry from `from` on, oldest first, with each file's record: in
// one entry a version linked after the file was moved outweighs the move.
struct EntryRecords {
  int number = 0;
  Manifest manifest;
  std::unordered_map<std::string, const ManifestRecord*> byFile;
};

std::vector<EntryRecords> ReadEntriesFrom(int from, std::unordered_map<std::string, std::string>& folders) {
  std::vector<EntryRecords> entries;
  for (int number : EntryNumbers()) {
    if (number < from) continue;
    EntryRecords& entry = entries.emplace_back();
    entry.number = number;
    if (!ReadManifest(number, entry.manifest))
      throw HistoryError("Entry " + std::to_string(number) +
                         " of the history cannot be read: nothing was undone.");
  }
  for (EntryRecords& entry : entries) {
    for (const ManifestRecord& record : entry.manifest.records) {
      auto [it, added] = entry.byFile.emplace(FileKey(record.path, folders), &record);
      // A version linked later in the same change outweighs a move or a name noted as made
      // (a rename that failed).
      if (!added && record.kept && !it->second->kept) it->second = &record;
    }
  }
  return entries;
}

// Where the version that entry `index` moved to `path` is now: kept by the first later
// entry that touched the name, or moved on by it, or still under the name.
std::string FindMoved(const std::vector<EntryRecords>& entries, size_t index, const std::string& path,
                      std::unordered_map<std::string, std::string>& folders, int depth = 0) {
  const std::string key = FileKey(path, folders);
  for (size_t later = index + 1; later < entries.size() && depth < 1000; ++later) {
    auto found = entries[later].byFile.find(key);
    if (found == entries[later].byFile.end()) continue;
    const ManifestRecord& record = *found->second;
    if (record.kept) return KeptPath(entries[later].number, record.number);
    if (record.moved) return FindMoved(entries, later, record.to, folders, depth + 1);
    break;  // made there: the name was free, the version gone
  }
  return path;
}

// A manifest is a file in the circuit folder like any other and may have been written by
// anyone: an undo puts files back only in the circuit folder and the main folder, or at
// the file that a symbolic link there leads to now (a data file behind a link is kept under
// the name the link leads to).
class PlacesToPutBack {
 public:
  bool Allow(const std::string& path) {
    const std::filesystem::path normal = SystemPath(path).lexically_normal();
    std::vector<std::string> parts;
    for (const auto& part : normal) parts.push_back(SystemName(part));
    auto isName = [](const std::string& name) { return !name.empty() && name != "." && name != ".."; };
    if (parts.size() == 1 && isName(parts[0])) return true;
    if (parts.size() == 2 && parts[0] == ".." && isName(parts[1])) return true;
    if (!linkTargetsRead_) ReadLinkTargets();
    std::error_code error;
    return linkTargets_.count(SystemName(std::filesystem::weakly_canonical(SystemPath(path), error))) != 0 && !error;
  }

 private:
  void ReadLinkTargets() {
    linkTargetsRead_ = true;
    for (const char* folder : {".", ".."}) {
      std::error_code error;
      for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (!it->is_symlink(ignored)) continue;
        const std::filesystem::path target = std::filesystem::weakly_canonical(it->path(), ignored);
        if (!ignored) linkTargets_.insert(SystemName(target));
      }
    }
  }
  bool linkTargetsRead_ = false;
  std::unordered_set<std::string> linkTargets_;
};

void RefuseOutside(PlacesToPutBack& places, int entry, const std::string& path) {
  if (!places.Allow(path))
    throw HistoryError("Entry " + std::to_string(entry) + " of the history names " + DosNameOf(path) +
                       ", outside this circuit and its main folder: nothing was undone.");
}

// Entries `from` to `to`, oldest first, and for each file the record of the oldest of them.
UndoPlan PlanRange(int from, int to) {
  UndoPlan plan;
  plan.from = from;
  plan.to = to;
  std::unordered_map<std::string, std::string> folders;
  const std::vector<EntryRecords> entries = ReadEntriesFrom(from, folders);
  std::unordered_set<std::string> planned;
  PlacesToPutBack places;
  for (size_t index = 0; index < entries.size(); ++index) {
    const EntryRecords& entry = entries[index];
    if (entry.number > to) break;
    for (const ManifestRecord& record : entry.manifest.records) {
      RefuseOutside(places, entry.number, record.path);
      if (record.moved) RefuseOutside(places, entry.number, record.to);
    }
    plan.entries.push_back({entry.number, entry.manifest.when, entry.manifest.what, entry.manifest.ended});
    for (const ManifestRecord& record : entry.manifest.records) {
      const std::string key = FileKey(record.path, folders);
      if (entry.byFile.at(key) != &record || !planned.insert(key).second) continue;
      UndoPlan::Step step;
      step.path = record.path;
      if (record.kept) step.kept = KeptPath(entry.number, record.number);
      if (record.moved) step.kept = FindMoved(entries, index, record.to, folders);
      step.size = record.size;
      step.time = record.time;
      plan.steps.push_back(std::move(step));
    }
  }
  return plan;
}

// Puts every file of the plan back, inside the open change: all current versions kept and
// flushed first; then every version staged beside its file before any is renamed into
// place (a version may still stand under a name that the undo gives back another), then
// each made file removed, then every folder flushed.
void Restore(const UndoPlan& plan) {
  std::vector<std::string> paths;
  for (const UndoPlan::Step& step : plan.steps) paths.push_back(step.path);
  KeepBeforeChange(paths);
  std::vector<std::pair<std::string, std::string>> staged;  // temporary, file
  try {
    for (const UndoPlan::Step& step : plan.steps) {
      if (step.kept.empty()) continue;
      std::string temp = StageVersion(step.kept, step.path, DosNameOf(step.path));
      if (!temp.empty()) staged.emplace_back(std::move(temp), step.path);
    }
  } catch (...) {
    for (const auto& [temp, path] : staged) RemoveStaged(temp);
    throw;
  }
  std::set<std::string> folders;
  for (size_t i = 0; i < staged.size(); ++i) {
    try {
      PutInPlace(staged[i].first, staged[i].second, DosNameOf(staged[i].second));
    } catch (...) {
      for (size_t j = i; j < staged.size(); ++j) RemoveStaged(staged[j].first);
      throw;
    }
  }
  for (const UndoPlan::Step& step : plan.steps) {
    folders.insert(FolderOfPath(step.path));
    if (step.kept.empty()) RemoveMadeFile(step.path, DosNameOf(step.path));
  }
  for (const std::string& folder : folders) SyncFolder(folder, DosNameOf(folder));
}

// A kept version that another program wrote in place since (a hard link shares its bytes
// with the name it was kept from) would put back the wrong bytes.
void RequireUnchanged(const UndoPlan& plan) {
  for (const UndoPlan::Step& step : plan.steps) {
    if (step.kept.empty()) continue;
    FileLook look;
    try {
      look = LookAt(step.kept);
    } catch (const FileError&) {
    }
    if (!look.present || look.size != step.size || look.time != step.time)
      throw HistoryError("The version of " + DosNameOf(step.path) + " kept in the history was changed after it was kept: nothing was undone.");
  }
}

// A read-only file is refused as every write refuses it, before anything changes.
void RefuseReadOnlyTargets(const UndoPlan& plan) {
  for (const UndoPlan::Step& step : plan.steps) {
    if (IsReadOnlyFile(step.path))
      throw FileError(kPermissionDenied, "the file is read-only", DosNameOf(step.path));
  }
}

void RunAsChange(const UndoPlan& plan, OpenChange* reopened) {
  if (reopened == nullptr) {
    auto change = std::make_unique<OpenChange>();
    change->what = plan.what;
    change->undoFrom = plan.from;
    change->undoTo = plan.to;
    StartChange(std::move(change));
  }
  try {
    Restore(plan);
  } catch (...) {
    try {
      FinishChange();
    } catch (...) {
    }
    throw;
  }
  FinishChange();
}

bool HoldsOnlyItsManifest(int number) {
  std::vector<FolderEntry> entries;
  if (!ListFolder(EntryFolder(number), entries)) return false;
  const std::string manifest = SystemName(SystemPath(ManifestPath(number)).filename());
  return std::all_of(entries.begin(), entries.end(), [&](const FolderEntry& entry) { return entry.name == manifest; });
}

}  // namespace

UndoPlan PlanUndo(int from) {
  std::vector<int> numbers = EntryNumbers();
  if (numbers.empty()) throw HistoryError("The history of this circuit is empty: there is nothing to undo.");
  const int newest = numbers.back();
  if (from == 0) from = newest;
  if (std::find(numbers.begin(), numbers.end(), from) == numbers.end())
    throw HistoryError("The history holds no entry " + std::to_string(from) + " (its entries are " +
                       std::to_string(numbers.front()) + " to " + std::to_string(newest) + ").");
  UndoPlan plan = PlanRange(from, newest);
  plan.what = from == newest ? "Undo of entry " + std::to_string(from) + " (" + plan.entries.back().what + ")"
                             : "Undo of entries " + std::to_string(from) + " to " + std::to_string(newest);
  RequireUnchanged(plan);
  return plan;
}

void CarryOutUndo(const UndoPlan& plan) {
  RequireUnchanged(plan);
  RefuseReadOnlyTargets(plan);
  RunAsChange(plan, nullptr);
}

bool ResumeInterruptedChange() {
  if (CurrentChange() != nullptr) return false;
  std::vector<int> numbers = EntryNumbers();
  if (numbers.empty()) return false;
  const int newest = numbers.back();
  long long bytes = 0;
  if (ManifestEnded(newest, bytes)) return false;
  Manifest manifest;
  const bool readable = ReadManifest(newest, manifest);
  if (readable && manifest.ended) return false;
  // Cut off before it kept anything: no file of the circuit was touched. That is so too for
  // an entry without a manifest that reads, when it holds nothing else (its manifest's head
  // is written before the first version is kept); left there, it would stop every undo.
  if (readable ? manifest.records.empty() : HoldsOnlyItsManifest(newest)) {
    std::error_code ignored;
    std::filesystem::remove_all(SystemPath(EntryFolder(newest)), ignored);
    return false;
  }
  if (!readable) return false;
  ReopenEntry(newest, manifest);
  if (manifest.undoFrom > 0) {
    // An undo is finished: every file of its plan put back, as it would have been.
    RunAsChange(PlanRange(manifest.undoFrom, manifest.undoTo), CurrentChange());
  }
  return true;
}

}  // namespace booktune::platform
