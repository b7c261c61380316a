#include "circuit/renaming.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "circuit/card_files.h"
#include "circuit/card_swap.h"
#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "lists/pick_list.h"
#include "lists/text_browser.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "platform/side_by_side.h"
#include "platform/text_rules.h"
#include "ui/buttons.h"

namespace booktune::circuit {
namespace {

// How much of a name (a title's, a circuit's) is held: names are short in the simulation's
// files and the input box takes 56 characters, so a longer line is held by its start only.
constexpr size_t kNameKeep = 256;

// Bytes of a line gathered before they are searched and written.
constexpr size_t kPieceBytes = 64 * 1024;

// The next line copied to `out` (+ CR LF) piece by piece, every non-overlapping occurrence
// of `from` replaced by `to` as ReplaceText does, holding no more of the line than a piece
// and the length of `from` (in `pending`, the caller's, so that its room is reused from
// line to line). False at the end of the file.
bool CopyReplacing(platform::TextReader& in, platform::TextWriter& out, std::string_view from,
                   std::string_view to, std::string& pending) {
  if (from.empty()) return in.CopyLine(out);
  pending.clear();
  // Writes what cannot hold the start of a further occurrence: with more of the line to
  // come, the last from.size() - 1 bytes stay pending.
  auto release = [&](bool lineEnded) {
    size_t start = 0;
    for (size_t hit; (hit = pending.find(from, start)) != std::string::npos;
         start = hit + from.size()) {
      out.Write(std::string_view(pending).substr(start, hit - start));
      out.Write(to);
    }
    const size_t held = lineEnded ? 0 : std::min(pending.size() - start, from.size() - 1);
    out.Write(std::string_view(pending).substr(start, pending.size() - start - held));
    pending.erase(0, pending.size() - held);
  };
  const bool read = in.ReadLinePieces([&](std::string_view piece) {
    pending.append(piece);
    if (pending.size() >= kPieceBytes) release(false);
  });
  if (!read) return false;
  release(true);
  out.Write("\r\n");
  return true;
}

// The next line copied to `out` as it stands, and the number it holds read from its start.
// A count is never written back in another form: a line read as a count that holds no
// number (a header where a damaged count put it) keeps its text. False at the end.
bool CopyNumberLine(platform::TextReader& in, platform::TextWriter& out, std::int64_t& number) {
  std::string start;
  const bool read = in.ReadLinePieces([&](std::string_view piece) {
    if (start.size() < kNumberLineKeep)
      start.append(piece.substr(0, std::min(piece.size(), kNumberLineKeep - start.size())));
    out.Write(piece);
  });
  if (!read) return false;
  out.Write("\r\n");
  number = platform::Val(start);
  return true;
}

// The next line copied to `out`, or `replacement` written in its place when the line is
// exactly `name`; only name.size() + 1 bytes of the line are held. False at the end.
bool CopyOrReplaceName(platform::TextReader& in, platform::TextWriter& out, std::string_view name,
                       std::string_view replacement) {
  std::string held;
  bool longer = false;  // the line is longer than `name`: it is being copied as it comes
  const bool read = in.ReadLinePieces([&](std::string_view piece) {
    if (!longer) {
      held.append(piece);
      if (held.size() <= name.size()) return;
      longer = true;
      out.Write(held);
      held.clear();
    } else {
      out.Write(piece);
    }
  });
  if (!read) return false;
  out.WriteLine(!longer && held == name ? replacement : std::string_view(held));
  return true;
}

// The titles of card.ttl as the list shows them: each name held by its start.
struct TitleNames {
  std::vector<std::string> names;
  std::vector<bool> cut;  // the name is longer than what is held
};

// card.ttl: the count T, then T entries of a line the program does not read, the name and
// a number line. An entry cut short is FileError 62.
TitleNames ReadTitleNames() {
  platform::TextReader in("card.ttl");
  const std::int32_t count = ReadNumberLine(in);
  TitleNames titles;
  for (std::int32_t t = 1; t <= count; ++t) {
    in.SkipRequiredLine();
    std::string name = in.ReadRequiredLine(kNameKeep + 1);
    const bool cut = name.size() > kNameKeep;
    if (cut) name.resize(kNameKeep);
    titles.names.push_back(std::move(name));
    titles.cut.push_back(cut);
    in.SkipRequiredLine();
  }
  return titles;
}

// cardn.ttl from card.ttl: every entry of the old name gets the new one; every other line,
// the lines after the last entry and what stands after a Ctrl+Z are copied as they stand.
void WriteTitleFile(platform::TextReader& in, platform::TextWriter& out, std::string_view oldName,
                    std::string_view newName) {
  std::int64_t count = 0;
  if (CopyNumberLine(in, out, count)) {
    for (std::int64_t t = 1; t <= count; ++t) {
      if (!in.CopyLine(out) || !CopyOrReplaceName(in, out, oldName, newName) ||
          !in.CopyLine(out))
        break;
    }
    while (in.CopyLine(out)) {
    }
  }
  in.CopyRest(out);
}

// The two families that name titles: r (results) and t (title lists).
constexpr char kResults = 'r';
constexpr char kTitleLists = 't';

// A card file of the r or t family that the renaming rebuilds: its current name, the new
// version built beside it and the backup the current one becomes.
struct CardFilePair {
  std::string current;
  std::string fresh;
  std::string backup;
  char family;
};

// Every file of the family in one copy, as a DOS wildcard: "cardra.*", "cardran.*".
std::string FamilyPattern(char family, CardFileCopy copy) {
  return CardFilePrefix(family, copy) + "*";
}

// The r and t files of the chunks that CardCount names: the only card files a renaming
// rebuilds, and so the only ones it moves.
std::vector<CardFilePair> RebuiltCardFiles() {
  std::vector<CardFilePair> files;
  for (int k = 1; k <= ChunkCount(Circuit().CardCount); ++k) {
    for (char family : {kResults, kTitleLists})
      files.push_back({CardFileName(family, k), CardFileName(family, k, CardFileCopy::kNew),
                       CardFileName(family, k, CardFileCopy::kBackup), family});
  }
  return files;
}

// Files written per batch: each file holds a descriptor until the batch is committed, so a
// circuit of a thousand card files is not written through a thousand open files at once.
constexpr size_t kFilesPerBatch = 64;
// The card files are written by a few writers side by side, each its own share of them: the
// work is the system's (opening, reading, writing), which then runs on several cores.
constexpr size_t kWriters = 4;

// The new versions of cardFiles[begin] to cardFiles[end - 1], each complete under its new
// name and left to be flushed.
void WriteNewCardFiles(const std::vector<CardFilePair>& cardFiles, size_t begin, size_t end,
                       std::string_view oldName, std::string_view newName) {
  for (size_t first = begin; first < end; first += kFilesPerBatch) {
    platform::FileBatch batch;
    for (size_t i = first; i < std::min(end, first + kFilesPerBatch); ++i) {
      const CardFilePair& file = cardFiles[i];
      platform::TextReader in(file.current);
      platform::TextWriter& out = batch.Open(file.fresh, {.temporaryName = file.fresh,
                                                          .kind = platform::FileKind::kOwn,
                                                          .modeOf = file.current,
                                                          .flush = false});
      if (file.family == kResults)
        ReplaceTitleInResults(in, out, oldName, newName);
      else
        ReplaceTitleInTitleLists(in, out, oldName, newName);
      out.Complete();
    }
    batch.Commit();
  }
}

// Writes cardn.ttl and the new versions of `cardFiles`, each complete under its new name;
// they are flushed all at once with the names in `unflushed` before this returns. Nothing
// current is touched.
void BuildNewFiles(const std::vector<CardFilePair>& cardFiles, std::string_view oldName,
                   std::string_view newName, std::vector<std::string> unflushed) {
  // The first job writes cardn.ttl, each other one a writer's share of the card files.
  const size_t writers = std::min(kWriters, cardFiles.size());
  platform::RunSideBySide(writers + 1, [&](size_t job) {
    if (job == 0) {
      platform::TextReader in("card.ttl");
      platform::FileBatch batch;
      platform::TextWriter& out = batch.Open(
          "cardn.ttl", {.temporaryName = "cardn.ttl", .kind = platform::FileKind::kOwn, .modeOf = "card.ttl", .flush = false});
      WriteTitleFile(in, out, oldName, newName);
      batch.Commit();
      return;
    }
    const size_t writer = job - 1;
    WriteNewCardFiles(cardFiles, cardFiles.size() * writer / writers, cardFiles.size() * (writer + 1) / writers,
                      oldName, newName);
  }, kWriters + 1);
  unflushed.emplace_back("cardn.ttl");
  for (const CardFilePair& file : cardFiles) unflushed.push_back(file.fresh);
  platform::FlushFiles(unflushed);
}

// Whatever stands under the new files' names goes before they are written: new files left
// by a renaming or a deletion that was cut short, and links planted there. Errors are not
// ignored here: a name that cannot be cleared is not written.
void ClearNewFileNames() {
  platform::DeleteFileIfExists("cardn.ttl");
  for (char family : {kResults, kTitleLists})
    platform::DeleteMatching(FamilyPattern(family, CardFileCopy::kNew));
}

// What was built, removed after a failure.
void DeleteNewFiles(const std::vector<CardFilePair>& cardFiles) {
  DeleteMatchingIgnoringErrors("cardn.ttl");
  for (const CardFilePair& file : cardFiles) DeleteMatchingIgnoringErrors(file.fresh);
}

// The change and the new files it builds.
SwapPlan RenamingBuild() {
  SwapPlan plan;
  plan.change = SwapChange::kTitleRenaming;
  plan.newFiles = {"cardn.ttl"};
  for (char family : {kResults, kTitleLists})
    plan.newFiles.push_back(FamilyPattern(family, CardFileCopy::kNew));
  return plan;
}

// The renames of the renaming: the title file, then every rebuilt r and t file becomes a
// backup and its new version current. No other file moves: one the renaming did not
// rebuild keeps its name and its content. Earlier backups go, whether or not the cards
// were included; but on a damaged card database the r and t backups may be the only good
// copy of some cards, and stay.
SwapPlan RenamingPlan(const std::vector<CardFilePair>& cardFiles) {
  SwapPlan plan = RenamingBuild();
  plan.oldBackups = {"cardo.ttl"};
  if (Circuit().CardDatabaseCorrupt != 1) {
    for (char family : {kResults, kTitleLists})
      plan.oldBackups.push_back(FamilyPattern(family, CardFileCopy::kBackup));
  }
  // Two steps, each flushed: the title file and every rebuilt card file become backups,
  // then their new versions take the current names.
  SwapStep toBackups{false, {{platform::SpellingOnDisk("card.ttl"), "cardo.ttl"}}};
  SwapStep intoPlace{true, {{"cardn.ttl", "card.ttl"}}};
  for (const CardFilePair& file : cardFiles) {
    const std::string current = platform::SpellingOnDisk(file.current);
    toBackups.renames.push_back({current, file.backup});
    intoPlace.renames.push_back({file.fresh, current});
  }
  plan.steps.push_back(std::move(toBackups));
  plan.steps.push_back(std::move(intoPlace));
  return plan;
}

}  // namespace

std::string ReplaceText(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  size_t start = 0;
  for (size_t hit; (hit = text.find(from, start)) != std::string_view::npos;
       start = hit + from.size()) {
    result.append(text, start, hit - start);
    result.append(to);
  }
  result.append(text, start);
  return result;
}

int LastPosition(std::string_view text, std::string_view part) {
  int last = 0;
  for (size_t from = 0; from <= text.size();) {
    size_t hit = text.find(part, from);
    if (hit == std::string_view::npos) break;
    last = int(hit) + 1;
    from = hit + 1;
  }
  return last;
}

void ReplaceTitleInResults(platform::TextReader& in, platform::TextWriter& out,
                           std::string_view oldName, std::string_view newName) {
  const std::string oldResult = std::string(oldName) + ".)";
  const std::string newResult = std::string(newName) + ".)";
  // Record by record: its line count, then match blocks while the count lasts: q, the
  // header, q result lines. Held in 64 bits so that no count in a damaged file overflows.
  std::string pending;
  auto copyRecords = [&] {
    std::int64_t count = 0;
    while (CopyNumberLine(in, out, count)) {
      std::int64_t q = 0;
      for (std::int64_t remaining = count; remaining > 0; remaining -= q + 2) {
        if (!CopyNumberLine(in, out, q)) return;
        if (!CopyReplacing(in, out, oldName, newName, pending)) return;
        for (std::int64_t i = 1; i <= q; ++i)
          if (!CopyReplacing(in, out, oldResult, newResult, pending)) return;
      }
    }
  };
  copyRecords();
  in.CopyRest(out);
}

void ReplaceTitleInTitleLists(platform::TextReader& in, platform::TextWriter& out,
                              std::string_view oldName, std::string_view newName) {
  // The record's line count and its entry count, then three lines per entry, the name in
  // the second.
  std::string pending;
  auto copyRecords = [&] {
    std::int64_t number = 0, entries = 0;
    while (CopyNumberLine(in, out, number)) {
      if (!CopyNumberLine(in, out, entries)) return;
      for (std::int64_t b = 1; b <= entries; ++b) {
        if (!in.CopyLine(out) || !CopyReplacing(in, out, oldName, newName, pending) ||
            !in.CopyLine(out))
          return;
      }
    }
  };
  copyRecords();
  in.CopyRest(out);
}

void RenameTitle() {
  // The titles.
  const TitleNames titles = ReadTitleNames();
  const int count = int(titles.names.size());
  std::vector<std::string> items(size_t(count) + 2);
  for (int t = 1; t <= count; ++t) items[t] = titles.names[t - 1];

  // Which one.
  const int chosen = lists::StandardPickList(items, count, lists::Selection::kSingle, "Please Select A Title");
  if (chosen < 1 || chosen > count) return;
  if (titles.cut[chosen - 1]) {
    ui::ShowMessage("This title's name is too long to be renamed.");
    return;
  }
  const std::string& oldName = titles.names[chosen - 1];

  // Its new name.
  const std::string newName = ui::InputBox("What shall its new name be ?" + std::string(27, ' '),
                                           56, oldName, "Change Title's Name");
  if (newName.empty() || newName == oldName) return;

  // The cards are renamed only where the start-up found their files in order: records
  // are found by counting, and on a damaged database that would misplace them.
  bool withCards = false;
  if (Circuit().CardCount != 0) {
    if (Circuit().CardDatabaseCorrupt == 1) {
      ui::ShowMessage(
          "This circuit's card database seems to be corrupt. Renaming the title on all cards "
          "has been deactivated for security reasons.");
      lists::BrowseText("ringnote.txt", 1, 24, "q");
    } else {
      // The question comes before any file is written, so that every new file can be
      // complete on disk before the first current one is renamed.
      withCards =
          ui::AskYesNo(10, "Would you like the title to be renamed on all cards ?", 1) == "y";
    }
  }
  const std::vector<CardFilePair> cardFiles =
      withCards ? RebuiltCardFiles() : std::vector<CardFilePair>{};
  // Every file the renaming replaces must be writable, as for every other editor.
  platform::RefuseReadOnly("card.ttl");
  for (const CardFilePair& file : cardFiles) platform::RefuseReadOnly(file.current);
  std::vector<std::string> unflushed;
  BeginSwap(RenamingBuild(), &unflushed);
  try {
    ClearNewFileNames();
    BuildNewFiles(cardFiles, oldName, newName, std::move(unflushed));
  } catch (const platform::FileError&) {
    // Nothing current was touched; what was built so far goes, the error report follows.
    DeleteNewFiles(cardFiles);
    AbandonSwap();
    throw;
  }

  // The previous backups go, the current files become the backups and the new ones take
  // their names; a cut anywhere in between is finished by the next start.
  RunSwap(RenamingPlan(cardFiles));

  ui::ShowMessage("Title was renamed.");
}

void RenameCircuit() {
  // The circuit folder's name.
  const std::string path = platform::CurrentDirectory();
  const std::string folder = path.substr(size_t(LastPosition(path, "\\")));

  // Its entry in the list of circuits, three lines each, compared exactly: the first
  // whose second line is the folder's name. Only the start of each line is held.
  std::string name;
  long long entry = -1;
  bool cut = false;
  {
    platform::TextReader in("..\\card.lgs");
    std::string place;
    for (long long i = 0; in.ReadLine(name, kNameKeep + 1); ++i) {
      if (!in.ReadLine(place, folder.size() + 1)) break;
      if (place == folder) {
        entry = i;
        break;
      }
      if (!in.SkipLine()) break;
    }
  }
  if (entry < 0) {
    ui::ShowMessage("Circuit not found.");
    return;
  }
  cut = name.size() > kNameKeep;
  if (cut) name.resize(kNameKeep);

  // The new name. A circuit is never left without one.
  const std::string newName =
      ui::InputBox("What shall the circuit's new name be ?" + std::string(17, ' '), 56, name,
                   "Change Circuit's Name");
  if (newName.empty()) {
    ui::ShowMessage("A circuit's name cannot be empty: the name was kept.");
    return;
  }

  // The list goes back whole, line by line; an unchanged name stays as it stands, however
  // long, and what stands after a Ctrl+Z is carried along.
  platform::TextWriter out("..\\card.lgs");
  {
    platform::TextReader in("..\\card.lgs");
    const long long nameLine = 3 * entry;
    for (long long line = 0;; ++line) {
      if (line == nameLine && newName != name) {
        if (!in.SkipLine()) break;
        out.WriteLine(newName);
      } else if (!in.CopyLine(out)) {
        break;
      }
    }
    in.CopyRest(out);
  }  // closed before the new list takes its name: Windows renames over no open file
  out.Commit();
}

}  // namespace booktune::circuit
