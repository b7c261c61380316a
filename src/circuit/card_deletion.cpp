#include "circuit/card_deletion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "circuit/card_files.h"
#include "circuit/card_swap.h"
#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "lists/pick_list.h"
#include "lists/text_browser.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/side_by_side.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"
#include "ui/buttons.h"
#include "ui/program_flow.h"

namespace booktune::circuit {
namespace {

// The families in the order they are rebuilt.
constexpr std::string_view kRebuildOrder = "srfct";

// Files written as one batch: each file holds a descriptor until the batch is committed, so
// a circuit of a thousand card files is not written through a thousand at once (nor through
// more than five batches, one for each family written side by side).
constexpr int kFilesPerBatch = 64;

bool IsDeleted(const std::vector<int>& deleted, int card) {
  return std::find(deleted.begin(), deleted.end(), card) != deleted.end();
}

// The files a deletion builds beside the current ones.
const std::vector<std::string> kNewFiles = {CardFilePattern(CardFileCopy::kNew), "cardn.ovv", "cardn.inf"};

// New files that a deletion or renaming cut short left behind; the wildcard renames would
// otherwise put them in place as if they were this deletion's.
void DeleteUnfinishedNewFiles() {
  for (const std::string& pattern : kNewFiles) DeleteMatchingIgnoringErrors(pattern);
}

// The index files' renames, with the current names as the folder spells them.
platform::PlannedRename IndexRename(std::string_view from, std::string_view to) {
  return {platform::SpellingOnDisk(from), std::string(to)};
}

}  // namespace

SwapPlan CardDeletionBuild() {
  SwapPlan plan;
  plan.change = SwapChange::kCardDeletion;
  plan.newFiles = kNewFiles;
  return plan;
}

SwapPlan CardDeletionSwap() {
  SwapPlan plan = CardDeletionBuild();
  plan.oldBackups = {CardFilePattern(CardFileCopy::kBackup), "cardo.ovv", "cardo.inf"};
  // Two steps, each flushed: every current file becomes a backup (the list and count first),
  // then every new file takes the current name (the list and count last).
  SwapStep toBackups{false, {IndexRename("card.inf", "cardo.inf"), IndexRename("card.ovv", "cardo.ovv")}};
  for (auto& rename : RenamesByTemplate(CardFilePattern(CardFileCopy::kCurrent), CardFilePattern(CardFileCopy::kBackup)))
    toBackups.renames.push_back(std::move(rename));
  SwapStep intoPlace{true, RenamesByTemplate(CardFilePattern(CardFileCopy::kNew), CardFilePattern(CardFileCopy::kCurrent))};
  intoPlace.renames.push_back(IndexRename("cardn.inf", "card.inf"));
  intoPlace.renames.push_back(IndexRename("cardn.ovv", "card.ovv"));
  plan.steps.push_back(std::move(toBackups));
  plan.steps.push_back(std::move(intoPlace));
  return plan;
}

namespace {

// Every file the deletion replaces or turns into a backup must be writable, as for every
// other editor; this is checked before anything is written.
void RefuseReadOnlyCardFiles() {
  platform::RefuseReadOnly("card.inf");
  platform::RefuseReadOnly("card.ovv");
  platform::RefuseReadOnly(CardFilePattern(CardFileCopy::kCurrent));
}

void ChooseAndDelete() {
  CircuitTables& tables = Circuit();

  // The card.
  std::vector<std::string> items = tables.CardList;
  const int n = lists::StandardPickList(items, tables.CardCount, lists::Selection::kSingle, "Please Select A Card");
  if (n < 1 || n > tables.CardCount) return;

  // The preview.
  if (ui::AskYesNo(10, "Would you like to see a preview of the card just to be sure ?", 1) == "y") {
    ExtractCardRecord(CardFamilyBase('r'), n, "cardra.out");
    lists::BrowseText("cardra.out", 1, 24, "q");
  }

  if (ui::AskYesNo(10, "Would you like to delete this card ?", 2) == "n") return;

  const std::vector<int> deleted = {n};
  RefuseReadOnlyCardFiles();

  // Every new file is written and flushed under its new name before anything
  // current is touched; a failure removes them all and leaves the folder as it was.
  std::vector<std::string> unflushed;
  SwapPlan swap;
  BeginSwap(CardDeletionBuild(), &unflushed);
  try {
    DeleteUnfinishedNewFiles();
    // The five families are rebuilt side by side, each reading and writing files of its own:
    // the work is the system's (opening, reading, writing), which then runs on several cores.
    // Written first, flushed all at once: the flushes of the five families share the disk's
    // time instead of waiting in turn.
    std::array<std::vector<std::string>, kRebuildOrder.size()> written;
    platform::RunSideBySide(kRebuildOrder.size(), [&](size_t i) {
      const char family = kRebuildOrder[i];
      RebuildFamily(CardFilePrefix(family), CardFilePrefix(family, CardFileCopy::kNew), deleted, &written[i]);
    });
    for (const std::vector<std::string>& names : written) unflushed.insert(unflushed.end(), names.begin(), names.end());
    RebuildOverview(deleted, &unflushed);
    RebuildCardInfo(deleted, &unflushed);
    // The swap's plan goes to disk with the new files, so that it need not wait for the disk
    // after them.
    swap = CardDeletionSwap();
    PrepareSwap(swap, unflushed);
    platform::FlushFiles(unflushed);
  } catch (const platform::FileError&) {
    DeleteUnfinishedNewFiles();
    AbandonSwap();
    throw;
  }

  // The previous backups go, the current files become the backups and the new ones take
  // their names; a cut anywhere in between is finished by the next start.
  RunPreparedSwap(swap);

  ui::ShowMessage("Card deleted successfully.");
  throw ui::RestartProgram{};
}

}  // namespace

void RebuildFamily(std::string_view oldPrefix, std::string_view newPrefix,
                   const std::vector<int>& deleted, std::vector<std::string>* unflushed) {
  const std::string oldName(oldPrefix);
  const std::string newName(newPrefix);
  std::vector<std::string> written;  // new files committed so far
  try {
    // Cards kept so far, and the new file they are written to.
    int kept = 0;
    int lastOpened = 0;
    std::optional<platform::TextReader> in;
    std::optional<platform::FileBatch> batch;
    std::vector<std::string> inBatch;
    int filesInBatch = 0;
    platform::TextWriter* out = nullptr;
    auto commitBatch = [&] {
      if (!batch) return;
      batch->Commit();
      batch.reset();
      written.insert(written.end(), inBatch.begin(), inBatch.end());
      inBatch.clear();
      filesInBatch = 0;
    };

    // Card by card: a new chunk of the old family is opened every 30 cards, a new file
    // every 30 kept cards.
    for (int k = 1; k <= Circuit().CardCount; ++k) {
      const bool isDeleted = IsDeleted(deleted, k);
      if (!isDeleted) ++kept;
      if ((k - 1) % kCardsPerChunk == 0) {
        in.reset();
        in.emplace(oldName + ChunkNumberText(ChunkOfCard(k)));
      }
      if (kept >= 1 && (kept - 1) % kCardsPerChunk == 0 && kept != lastOpened) {
        if (out != nullptr) out->Complete();  // the file before is whole
        if (filesInBatch == kFilesPerBatch) commitBatch();
        if (!batch) batch.emplace();
        const std::string name = newName + ChunkNumberText(ChunkOfCard(kept));
        // Written under its own name: it is new, and nothing reads it before the swap.
        out = &batch->Open(name, {.temporaryName = name,
                                  .kind = platform::FileKind::kOwn,
                                  .modeOf = oldName + ChunkNumberText(ChunkOfCard(kept)),
                                  .flush = unflushed == nullptr});
        inBatch.push_back(name);
        ++filesInBatch;
        lastOpened = kept;
      }

      // The kept record's number line goes first, then its lines as they are read.
      std::string numberLine;
      if (!in->ReadLine(numberLine, kNumberLineKeep)) continue;  // the file has ended
      const std::int32_t lineCount = platform::Val(numberLine);
      if (!isDeleted) out->WriteLine(NumberLine(lineCount));
      for (std::int32_t i = 1; i <= lineCount; ++i) {
        if (!(isDeleted ? in->SkipLine() : in->CopyLine(*out))) break;
      }
    }

    // The last batch of new files is committed.
    in.reset();
    commitBatch();
    if (unflushed != nullptr) unflushed->insert(unflushed->end(), written.begin(), written.end());
  } catch (...) {
    for (const std::string& name : written) DeleteMatchingIgnoringErrors(name);
    throw;
  }
}

void RebuildOverview(const std::vector<int>& deleted, std::vector<std::string>* unflushed) {
  platform::TextReader in("card.ovv");
  platform::FileBatch batch;
  platform::TextWriter& out = batch.Open(
      "cardn.ovv", {.kind = platform::FileKind::kOwn, .modeOf = "card.ovv", .flush = unflushed == nullptr});
  std::string line;
  for (int k = 1; k <= Circuit().CardCount && in.ReadLine(line); ++k) {
    if (!IsDeleted(deleted, k)) out.WriteLine(line);
  }
  batch.Commit();
  if (unflushed != nullptr) unflushed->push_back("cardn.ovv");
}

void RebuildCardInfo(const std::vector<int>& deleted, std::vector<std::string>* unflushed) {
  std::int32_t count;
  {
    platform::TextReader in("card.inf");
    count = ReadNumberLine(in);
  }
  platform::FileBatch batch;
  batch.Open("cardn.inf", {.kind = platform::FileKind::kOwn, .modeOf = "card.inf", .flush = unflushed == nullptr})
      .WriteLine(NumberLine(count - std::int32_t(deleted.size())));
  batch.Commit();
  if (unflushed != nullptr) unflushed->push_back("cardn.inf");
}

void DeleteCard() {
  // Damaged card files are never rewritten by position.
  if (Circuit().CardDatabaseCorrupt == 1) {
    ui::ShowMessage(
        "This circuit's card database seems to be corrupt. The card deleting option has been "
        "deactivated for security reasons.");
    lists::BrowseText("ringnote.txt", 1, 24, "q");
    return;
  }
  ChooseAndDelete();
}

}  // namespace booktune::circuit
