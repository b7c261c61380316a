#include "circuit/card_swap.h"

#include <map>

#include "circuit/card_files.h"
#include "circuit/number_lines.h"
#include "platform/file_error.h"
#include "platform/signal_hold.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"

namespace booktune::circuit {
namespace {

// ---- The marker's text ------------------------------------------------------------------

constexpr std::string_view kMarkerTitle = "Booktune card-file swap";

std::string_view ChangeWord(SwapChange change) {
  return change == SwapChange::kCardDeletion ? "card deletion" : "title renaming";
}

// A name the marker may act on: a bare name in the circuit folder.
bool BareName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

// ---- The actions of a swap --------------------------------------------------------------

struct Action {
  enum class Kind { kWriteMarker, kDelete, kRename, kFlush };
  Kind kind;
  std::string name;  // the file deleted or renamed
  std::string to;    // the rename's target
};

// Thrown where a test cuts the swap off; never leaves this file.
struct SwapCut {};

// Carries the actions out in order; `cutAfter` >= 0 stops after that many file operations.
void Perform(const SwapPlan& plan, const std::vector<Action>& actions, int cutAfter) {
  platform::EndingSignalHold hold;
  int operations = 0;
  for (const Action& action : actions) {
    if (action.kind == Action::Kind::kFlush) {
      platform::FlushFolder(".");
      continue;
    }
    if (cutAfter >= 0 && operations == cutAfter) throw SwapCut{};
    ++operations;
    switch (action.kind) {
      case Action::Kind::kWriteMarker: {
        platform::TextWriter marker(action.name, {.kind = platform::FileKind::kOwn});
        marker.Write(SwapMarkerText(plan));
        marker.Commit();
        break;
      }
      case Action::Kind::kDelete:
        platform::DeleteFileIfExists(action.name);
        break;
      case Action::Kind::kRename:
        platform::RenamePlanned({{action.name, action.to}});
        break;
      case Action::Kind::kFlush:
        break;
    }
  }
  hold.Release();
}

void Run(const SwapPlan& plan, int cutAfter, bool prepared) {
  // The previous backups go, each file by itself, so that a cut can fall between two.
  std::vector<Action> oldBackups;
  for (const std::string& pattern : plan.oldBackups) {
    std::vector<std::string> names;
    try {
      names = platform::EntriesMatching(pattern);
    } catch (const platform::FileError&) {
    }
    for (std::string& name : names) oldBackups.push_back({Action::Kind::kDelete, std::move(name), ""});
  }
  std::vector<Action> actions;
  // The plan becomes the marker of the stage it begins with, on disk before anything is
  // deleted or renamed: written and flushed now, or renamed from the prepared plan (on disk
  // with the new files already) and the folder flushed.
  auto mark = [&](std::string_view marker) {
    if (prepared) {
      actions.push_back({Action::Kind::kRename, std::string(kSwapPlanPrepared), std::string(marker)});
      actions.push_back({Action::Kind::kFlush, "", ""});
    } else {
      actions.push_back({Action::Kind::kWriteMarker, std::string(marker), ""});
    }
  };
  if (oldBackups.empty()) {
    // No backup name holds anything: the renaming can begin at once.
    mark(kSwapMarkerRenaming);
    actions.push_back({Action::Kind::kDelete, std::string(kSwapMarkerBuilding), ""});
  } else {
    mark(kSwapMarkerBackups);
    actions.push_back({Action::Kind::kDelete, std::string(kSwapMarkerBuilding), ""});
    actions.insert(actions.end(), oldBackups.begin(), oldBackups.end());
    actions.push_back({Action::Kind::kFlush, "", ""});
    actions.push_back({Action::Kind::kRename, std::string(kSwapMarkerBackups), std::string(kSwapMarkerRenaming)});
    actions.push_back({Action::Kind::kFlush, "", ""});
  }
  for (const SwapStep& step : plan.steps) {
    for (const platform::PlannedRename& rename : step.renames)
      actions.push_back({Action::Kind::kRename, rename.from, rename.to});
    actions.push_back({Action::Kind::kFlush, "", ""});
  }
  actions.push_back({Action::Kind::kDelete, std::string(kSwapMarkerRenaming), ""});
  actions.push_back({Action::Kind::kFlush, "", ""});
  try {
    Perform(plan, actions, cutAfter);
  } catch (const SwapCut&) {
  }
}

// ---- Recovery ---------------------------------------------------------------------------

// The entries of the circuit folder but its folders, by their names in lower case, as the
// recovery works through a plan: each action it plans changes this picture, not the disk.
class FolderPicture {
 public:
  FolderPicture() {
    for (std::string& name : platform::EntriesMatching("*.*")) {
      std::string key = platform::AsciiLower(name);
      spelling_.emplace(std::move(key), std::move(name));
    }
  }
  bool Has(std::string_view name) const { return spelling_.count(platform::AsciiLower(name)) != 0; }
  // The name as the folder spells it.
  std::string Spelling(std::string_view name) const {
    auto found = spelling_.find(platform::AsciiLower(name));
    return found == spelling_.end() ? std::string(name) : found->second;
  }
  std::vector<std::string> Matching(std::string_view pattern) const {
    std::vector<std::string> names;
    for (const auto& [key, name] : spelling_)
      if (platform::WildcardMatch(pattern, name)) names.push_back(name);
    return names;
  }
  void Remove(std::string_view name) { spelling_.erase(platform::AsciiLower(name)); }
  void Add(std::string_view name) { spelling_[platform::AsciiLower(name)] = std::string(name); }

 private:
  std::map<std::string, std::string> spelling_;
};

// The actions that lead from the folder's state to one end of the swap, or why there is
// no such way.
struct Way {
  std::vector<Action> actions;
  std::string problem;  // empty when the way exists
};

void PlanDelete(Way& way, FolderPicture& folder, std::string_view name) {
  way.actions.push_back({Action::Kind::kDelete, folder.Spelling(name), ""});
  folder.Remove(name);
}

void PlanRename(Way& way, FolderPicture& folder, std::string_view from, std::string_view to) {
  way.actions.push_back({Action::Kind::kRename, folder.Spelling(from), std::string(to)});
  folder.Remove(from);
  folder.Add(to);
}

// Finishing the swap from the marker's stage: what is done already is passed over.
Way Forward(const SwapPlan& plan, bool backupsGoing, FolderPicture folder) {
  Way way;
  std::string_view marker = kSwapMarkerRenaming;
  if (backupsGoing) {
    for (const std::string& pattern : plan.oldBackups)
      for (const std::string& name : folder.Matching(pattern)) PlanDelete(way, folder, name);
    way.actions.push_back({Action::Kind::kFlush, "", ""});
    PlanRename(way, folder, kSwapMarkerBackups, kSwapMarkerRenaming);
    way.actions.push_back({Action::Kind::kFlush, "", ""});
  }
  for (const SwapStep& step : plan.steps) {
    for (const platform::PlannedRename& rename : step.renames) {
      const bool from = folder.Has(rename.from), to = folder.Has(rename.to);
      if (!step.intoPlace) {
        // Every backup name holds this swap's file once the old backups are gone.
        if (to) continue;
        if (!from) {
          way.problem = rename.from + " is under none of its names";
          return way;
        }
      } else {
        if (!from && to) continue;
        if (from == to) {
          way.problem = from ? "both " + rename.from + " and " + rename.to + " are there"
                             : rename.from + " is under none of its names";
          return way;
        }
      }
      PlanRename(way, folder, rename.from, rename.to);
    }
    way.actions.push_back({Action::Kind::kFlush, "", ""});
  }
  PlanDelete(way, folder, marker);
  way.actions.push_back({Action::Kind::kFlush, "", ""});
  return way;
}

// Undoing the swap: every current file back under its name, the new files and the marker
// gone. Before the renaming began nothing current has moved.
Way Backward(const SwapPlan& plan, bool backupsGoing, FolderPicture folder) {
  Way way;
  // Where each current file's backup goes.
  std::map<std::string, std::string> backupOf;
  for (const SwapStep& step : plan.steps)
    if (!step.intoPlace)
      for (const platform::PlannedRename& rename : step.renames)
        backupOf[platform::AsciiLower(rename.from)] = rename.to;
  // A current name holds a new file once its own file has become the backup; before the
  // renaming began none does.
  auto movedIn = [&](const std::string& current) {
    if (backupsGoing) return false;
    auto backup = backupOf.find(platform::AsciiLower(current));
    return backup == backupOf.end() || folder.Has(backup->second);
  };

  // The new files that took a current name go; those still under their new names too.
  for (const SwapStep& step : plan.steps) {
    if (!step.intoPlace) continue;
    for (const platform::PlannedRename& rename : step.renames) {
      if (folder.Has(rename.from)) {
        PlanDelete(way, folder, rename.from);
      } else if (folder.Has(rename.to) && movedIn(rename.to)) {
        PlanDelete(way, folder, rename.to);
      }
    }
  }
  way.actions.push_back({Action::Kind::kFlush, "", ""});
  // The backups take their current names again.
  for (const SwapStep& step : plan.steps) {
    if (step.intoPlace) continue;
    for (const platform::PlannedRename& rename : step.renames) {
      const bool from = folder.Has(rename.from), to = folder.Has(rename.to);
      if (from && (backupsGoing || !to)) continue;  // never moved
      if (!from && to && !backupsGoing) {
        PlanRename(way, folder, rename.to, rename.from);
        continue;
      }
      way.problem = rename.from + " is under none of its names";
      return way;
    }
  }
  way.actions.push_back({Action::Kind::kFlush, "", ""});
  PlanDelete(way, folder, backupsGoing ? kSwapMarkerBackups : kSwapMarkerRenaming);
  way.actions.push_back({Action::Kind::kFlush, "", ""});
  return way;
}

std::string CompletedMessage(SwapChange change) {
  if (change == SwapChange::kCardDeletion)
    return "A card deletion was cut off before it had finished. It has now been completed: the "
           "card is deleted, and the previous card files are kept as the backups.";
  return "A title renaming was cut off before it had finished. It has now been completed: the "
         "title has its new name, and the previous files are kept as the backups.";
}

std::string RolledBackMessage(SwapChange change) {
  if (change == SwapChange::kCardDeletion)
    return "A card deletion was cut off before it had finished. It has been undone: the "
           "circuit's cards are as they were before it.";
  return "A title renaming was cut off before it had finished. It has been undone: the titles "
         "are as they were before it.";
}

SwapRecovery LeftAlone(std::string_view change, const std::string& problem) {
  return {SwapRecovery::Outcome::kLeftAlone,
          "A " + std::string(change) +
              " was cut off, and the circuit's files fit neither the state before it nor the "
              "state after it: " +
              problem + ". Nothing has been changed."};
}

void Carry(const SwapPlan& plan, const Way& way) { Perform(plan, way.actions, -1); }

// Only ringswap.0: the change was cut off while it built its new files, before anything
// current was touched. It is undone by removing what it had built.
SwapRecovery RemoveUnfinishedNewFiles(const SwapPlan& plan) {
  FolderPicture folder;
  Way way;
  for (const std::string& pattern : plan.newFiles)
    for (const std::string& name : folder.Matching(pattern)) PlanDelete(way, folder, name);
  way.actions.push_back({Action::Kind::kFlush, "", ""});
  PlanDelete(way, folder, kSwapMarkerBuilding);
  way.actions.push_back({Action::Kind::kFlush, "", ""});
  Carry(plan, way);
  return {SwapRecovery::Outcome::kRolledBack, RolledBackMessage(plan.change)};
}

std::optional<SwapPlan> ReadMarker(std::string_view name) {
  try {
    return ParseSwapMarker(platform::ReadFileBytes(name));
  } catch (const platform::FileError&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<platform::PlannedRename> RenamesByTemplate(std::string_view pattern,
                                                       std::string_view templateName) {
  std::vector<platform::PlannedRename> renames;
  for (std::string& name : platform::FilesMatching(pattern)) {
    std::string target = platform::RenameByTemplate(name, templateName);
    renames.push_back({std::move(name), std::move(target)});
  }
  return renames;
}

void BeginSwap(const SwapPlan& plan, std::vector<std::string>* unflushed) {
  SwapPlan building;
  building.change = plan.change;
  building.newFiles = plan.newFiles;
  building.newFiles.emplace_back(kSwapPlanPrepared);
  const platform::ReplaceOptions options{.temporaryName = kSwapMarkerBuilding,
                                         .kind = platform::FileKind::kOwn,
                                         .flush = unflushed == nullptr};
  if (unflushed == nullptr) {
    platform::TextWriter marker(kSwapMarkerBuilding, options);
    marker.Write(SwapMarkerText(building));
    marker.Commit();
    return;
  }
  // As one of a batch, so that neither the marker nor its folder waits for the disk now.
  platform::FileBatch batch;
  batch.Open(kSwapMarkerBuilding, options).Write(SwapMarkerText(building));
  batch.Commit();
  unflushed->emplace_back(kSwapMarkerBuilding);
}

void AbandonSwap() {
  platform::DeleteFileIfExists(kSwapPlanPrepared);
  platform::DeleteFileIfExists(kSwapMarkerBuilding);
  platform::FlushFolder(".");
}

void PrepareSwap(const SwapPlan& plan, std::vector<std::string>& unflushed) {
  platform::FileBatch batch;
  batch.Open(kSwapPlanPrepared,
             {.temporaryName = kSwapPlanPrepared, .kind = platform::FileKind::kOwn, .flush = false})
      .Write(SwapMarkerText(plan));
  batch.Commit();
  unflushed.emplace_back(kSwapPlanPrepared);
}

void RunSwap(const SwapPlan& plan) { Run(plan, -1, false); }

void RunSwapCutOff(const SwapPlan& plan, int operations) { Run(plan, operations < 0 ? 0 : operations, false); }

void RunPreparedSwap(const SwapPlan& plan) { Run(plan, -1, true); }

void RunPreparedSwapCutOff(const SwapPlan& plan, int operations) {
  Run(plan, operations < 0 ? 0 : operations, true);
}

std::string SwapMarkerText(const SwapPlan& plan) {
  std::string text;
  auto line = [&text](std::string_view content) {
    text += content;
    text += "\r\n";
  };
  line(kMarkerTitle);
  line(ChangeWord(plan.change));
  line(NumberLine(std::int32_t(plan.newFiles.size())));
  for (const std::string& name : plan.newFiles) line(name);
  line(NumberLine(std::int32_t(plan.oldBackups.size())));
  for (const std::string& name : plan.oldBackups) line(name);
  line(NumberLine(std::int32_t(plan.steps.size())));
  for (const SwapStep& step : plan.steps) {
    line(step.intoPlace ? "into place" : "to backups");
    line(NumberLine(std::int32_t(step.renames.size())));
    for (const platform::PlannedRename& rename : step.renames) {
      line(rename.from);
      line(rename.to);
    }
  }
  return text;
}

std::optional<SwapPlan> ParseSwapMarker(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return std::nullopt;  // a marker always ends in CR LF
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  size_t next = 0;
  auto take = [&](std::string_view& line) {
    if (next == lines.size()) return false;
    line = lines[next++];
    return true;
  };
  // A count that the lines left can hold.
  auto count = [&](size_t perItem, size_t& result) {
    std::string_view line;
    if (!take(line)) return false;
    const std::int32_t value = platform::Val(line);
    if (value < 0 || NumberLine(value) != line || size_t(value) * perItem > lines.size() - next) return false;
    result = size_t(value);
    return true;
  };

  SwapPlan plan;
  std::string_view line;
  if (!take(line) || line != kMarkerTitle || !take(line)) return std::nullopt;
  if (line == ChangeWord(SwapChange::kCardDeletion))
    plan.change = SwapChange::kCardDeletion;
  else if (line == ChangeWord(SwapChange::kTitleRenaming))
    plan.change = SwapChange::kTitleRenaming;
  else
    return std::nullopt;
  size_t newFiles = 0, backups = 0, steps = 0;
  if (!count(1, newFiles)) return std::nullopt;
  for (size_t i = 0; i < newFiles; ++i) {
    take(line);
    if (!BareName(line)) return std::nullopt;
    plan.newFiles.emplace_back(line);
  }
  if (!count(1, backups)) return std::nullopt;
  for (size_t i = 0; i < backups; ++i) {
    take(line);
    if (!BareName(line)) return std::nullopt;
    plan.oldBackups.emplace_back(line);
  }
  if (!count(2, steps)) return std::nullopt;
  for (size_t s = 0; s < steps; ++s) {
    SwapStep step;
    take(line);
    if (line == "into place")
      step.intoPlace = true;
    else if (line != "to backups")
      return std::nullopt;
    size_t renames = 0;
    if (!count(2, renames)) return std::nullopt;
    for (size_t r = 0; r < renames; ++r) {
      std::string_view from, to;
      take(from);
      take(to);
      if (!BareName(from) || !BareName(to) || platform::HasWildcards(from) || platform::HasWildcards(to))
        return std::nullopt;
      step.renames.push_back({std::string(from), std::string(to)});
    }
    plan.steps.push_back(std::move(step));
  }
  if (next != lines.size()) return std::nullopt;
  return plan;
}

SwapRecovery RecoverInterruptedSwap() {
  // Every start asks: the markers are looked for first, and only a folder that holds one is
  // pictured whole (thousands of names at 29,970 cards).
  if (platform::EntriesMatching("ringswap.?").empty()) return {};
  FolderPicture folder;
  const bool building = folder.Has(kSwapMarkerBuilding);
  const bool backupsGoing = folder.Has(kSwapMarkerBackups);
  const bool renaming = folder.Has(kSwapMarkerRenaming);
  const std::string_view unknown = "card deletion or title renaming";
  if (!backupsGoing && !renaming) {
    if (!building) return {};
    if (std::optional<SwapPlan> plan = ReadMarker(kSwapMarkerBuilding)) return RemoveUnfinishedNewFiles(*plan);
    // Cut off while the record itself was written: nothing current was touched yet, and
    // whatever stands under the new files' names is the change's.
    SwapPlan anyChange;
    anyChange.newFiles = {CardFilePattern(CardFileCopy::kNew), "cardn.inf", "cardn.ovv", "cardn.ttl",
                          std::string(kSwapPlanPrepared)};
    RemoveUnfinishedNewFiles(anyChange);
    return {SwapRecovery::Outcome::kRolledBack,
            "A card deletion or title renaming was cut off before it had finished. It has been "
            "undone: the circuit is as it was before it."};
  }

  if (backupsGoing && renaming)
    return LeftAlone(unknown, "both " + std::string(kSwapMarkerBackups) + " and " +
                                  std::string(kSwapMarkerRenaming) + " are there");
  const std::string_view markerName = backupsGoing ? kSwapMarkerBackups : kSwapMarkerRenaming;
  std::optional<SwapPlan> plan = ReadMarker(markerName);
  if (!plan) return LeftAlone(unknown, "its record " + std::string(markerName) + " cannot be read");

  // Finishing is what the user asked for; undoing is the way left when a file of the new
  // state is missing. The plan was written after the new files were complete, so the
  // marker of their building is only left over.
  auto carry = [&](Way& way) {
    if (building)
      way.actions.insert(way.actions.begin(), {Action::Kind::kDelete, std::string(kSwapMarkerBuilding), ""});
    Carry(*plan, way);
  };
  Way forward = Forward(*plan, backupsGoing, folder);
  if (forward.problem.empty()) {
    carry(forward);
    return {SwapRecovery::Outcome::kCompleted, CompletedMessage(plan->change)};
  }
  Way backward = Backward(*plan, backupsGoing, folder);
  if (backward.problem.empty()) {
    carry(backward);
    return {SwapRecovery::Outcome::kRolledBack, RolledBackMessage(plan->change)};
  }
  return LeftAlone(ChangeWord(plan->change), forward.problem);
}

}  // namespace booktune::circuit
