// The card-file swap, shared by card deletion and title renaming, and the start-up recovery
// of a swap that was cut off.
//
// A swap puts new versions of several circuit files in place while the current ones become
// the backups:
//   1. BeginSwap writes the marker ringswap.0 (new files are being built);
//   2. every new file is written in full and flushed under its new name (cardsan.001,
//      cardn.inf, cardn.ttl, ...); nothing current is touched;
//   3. RunSwap writes the plan durably as the marker ringswap.1 (the old backups are
//      going) and removes ringswap.0 (the plan may instead be written as ringswap.new in
//      step 2 and flushed with the new files, then only renamed to its marker's name here
//      and the folder flushed);
//   4. deletes the previous backups and flushes the folder;
//   5. renames the marker to ringswap.2 (renaming) and flushes (with no previous backups
//      at all, the plan is written as ringswap.2 at once, and 4 and 5 are left out);
//   6. makes each rename step (current files to backups, then new files into place),
//      flushing the folder after each;
//   7. removes the marker and flushes.
// The marker's name tells the stages apart: a cut while building is undone by removing the
// new files; one before the old backups were all gone (a backup name may still hold a
// previous backup) from one after (every backup name holds this swap's file) is finished.
// No file the simulation reads changes meaning: the markers are names of our own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_files.h"

namespace booktune::circuit {

// Which change the swap belongs to, for what the user is told.
enum class SwapChange { kCardDeletion, kTitleRenaming };

struct SwapStep {
  // True for a step that moves new files to the current names, false for one that makes
  // current files backups.
  bool intoPlace = false;
  std::vector<platform::PlannedRename> renames;
};

struct SwapPlan {
  SwapChange change = SwapChange::kCardDeletion;
  // Names and 8.3 wildcards of the new files being built, removed when the change is undone
  // before its plan was written.
  std::vector<std::string> newFiles;
  // Names and 8.3 wildcards of the previous backups, deleted before the first rename.
  std::vector<std::string> oldBackups;
  std::vector<SwapStep> steps;
};

// Every regular file matching the 8.3 pattern with the name the DOS template gives it, as
// `ren` renames them; none matching gives none.
std::vector<platform::PlannedRename> RenamesByTemplate(std::string_view pattern,
                                                       std::string_view templateName);

// The markers of a change whose new files are being built, of a swap whose old backups
// are being removed, and of one that is renaming.
inline constexpr std::string_view kSwapMarkerBuilding = "ringswap.0";
inline constexpr std::string_view kSwapMarkerBackups = "ringswap.1";
inline constexpr std::string_view kSwapMarkerRenaming = "ringswap.2";
// The plan written beside the new files, not yet a marker: it counts as one of the new files.
inline constexpr std::string_view kSwapPlanPrepared = "ringswap.new";

// Writes ringswap.0, naming the change and its new files (plan.newFiles and the prepared
// plan; the rest of the plan is not read), before the first new file is written: flushed at once, or with
// `unflushed` added to that list, to be flushed with the new files (a power cut before
// that leaves new files that no marker claims: they are not read, and the next change
// replaces them).
void BeginSwap(const SwapPlan& plan, std::vector<std::string>* unflushed = nullptr);
// The new files could not be built and are removed again: ringswap.0 goes too, and the
// plan when it was prepared.
void AbandonSwap();

// Writes the plan as ringswap.new once every new file is written, to be flushed with them:
// its name is added to `unflushed`. RunPreparedSwap then carries the swap out with it.
void PrepareSwap(const SwapPlan& plan, std::vector<std::string>& unflushed);

// Runs the swap. Catchable signals that end the program are held from the marker's first
// write to the last flush; one that came meanwhile then ends the program. A file error
// leaves the marker, so that the next start completes the swap.
void RunSwap(const SwapPlan& plan);
// The same, cut off after `operations` file operations (each delete, rename and marker
// write counts one), as a kill would cut it: for tests of the recovery.
void RunSwapCutOff(const SwapPlan& plan, int operations);
// The same for a plan that PrepareSwap wrote and FlushFiles flushed: the plan becomes the
// marker by a rename (which counts as its write), and only the folder waits for the disk.
void RunPreparedSwap(const SwapPlan& plan);
void RunPreparedSwapCutOff(const SwapPlan& plan, int operations);

// The marker's text, and the plan read back from it (nothing when the text is not a plan
// this program wrote: a marker damaged by hand is never acted on).
std::string SwapMarkerText(const SwapPlan& plan);
std::optional<SwapPlan> ParseSwapMarker(std::string_view text);

// What the start-up recovery found and did.
struct SwapRecovery {
  enum class Outcome {
    kNothing,     // no swap was cut off
    kCompleted,   // the swap was finished
    kRolledBack,  // the circuit was put back as it was before the change
    kLeftAlone,   // the files fit neither; nothing was changed
  };
  Outcome outcome = Outcome::kNothing;
  // What the user is told, once, in a message box; empty for kNothing.
  std::string message;
};

// Looks for a card deletion or title renaming that was cut off (by a kill or a power cut)
// and finishes it, or undoes it, whichever the files allow without loss; a state that fits
// neither is reported and left as it is. Runs at start-up before the card list is loaded.
SwapRecovery RecoverInterruptedSwap();

}  // namespace booktune::circuit
