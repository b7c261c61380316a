#include "circuit/renaming.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "circuit/card_files.h"
#include "circuit/circuit_data.h"
#include "circuit/number_lines.h"
#include "lists/pick_list.h"
#include "platform/dos_files.h"
#include "platform/file_error.h"
#include "ui/buttons.h"

namespace booktune::circuit {
namespace {

// One entry of card.ttl: a line the program does not read, the name, a number line.
struct TitleEntry {
  std::string holder;
  std::string name;
  std::int32_t number = 0;
};

std::vector<TitleEntry> ReadTitleFile() {
  platform::TextReader in("card.ttl");
  const std::int32_t count = ReadNumberLine(in);
  std::vector<TitleEntry> entries;
  for (std::int32_t t = 1; t <= count; ++t) {
    TitleEntry entry;
    entry.holder = in.ReadRequiredLine();
    entry.name = in.ReadRequiredLine();
    entry.number = ReadNumberLine(in);
    entries.push_back(std::move(entry));
  }
  return entries;
}

void WriteTitleFile(platform::TextWriter& out, const std::vector<TitleEntry>& entries,
                    std::string_view oldName, std::string_view newName) {
  out.WriteLine(NumberLine(std::int32_t(entries.size())));
  for (const TitleEntry& entry : entries) {
    out.WriteLine(entry.holder);
    out.WriteLine(entry.name == oldName ? newName : std::string_view(entry.name));
    out.WriteLine(NumberLine(entry.number));
  }
}

// The two families that name titles: r (results) and t (title lists).
constexpr char kResults = 'r';
constexpr char kTitleLists = 't';

// A card file of the r or t family, and where its new version is built.
struct CardFilePair {
  std::string current;
  std::string fresh;
  char family;
};

// Every file of the family in one copy, as a DOS wildcard: "cardra.*", "cardran.*".
std::string FamilyPattern(char family, CardFileCopy copy) {
  return CardFilePrefix(family, copy) + "*";
}

// Files written per batch: each open file holds a descriptor and a write buffer, so a
// circuit of a thousand card files is not written through a thousand open files at once.
constexpr size_t kFilesPerBatch = 32;

// Writes cardn.ttl and, with the cards, cardran.* and cardtan.*, each complete and on disk
// under its new name before this returns. Nothing current is touched.
void BuildNewFiles(const std::vector<TitleEntry>& titles, std::string_view oldName,
                   std::string_view newName, bool withCards) {
  std::vector<CardFilePair> cardFiles;
  if (withCards) {
    for (int k = 1; k <= ChunkCount(Circuit().CardCount); ++k) {
      for (char family : {kResults, kTitleLists})
        cardFiles.push_back(
            {CardFileName(family, k), CardFileName(family, k, CardFileCopy::kNew), family});
    }
  }

  {
    platform::FileBatch batch;
    WriteTitleFile(batch.Open("cardn.ttl", {.kind = platform::FileKind::kOwn}), titles, oldName, newName);
    batch.Commit();
  }
  for (size_t first = 0; first < cardFiles.size(); first += kFilesPerBatch) {
    platform::FileBatch batch;
    for (size_t i = first; i < std::min(cardFiles.size(), first + kFilesPerBatch); ++i) {
      const CardFilePair& file = cardFiles[i];
      platform::TextReader in(file.current);
      platform::TextWriter& out = batch.Open(file.fresh, {.kind = platform::FileKind::kOwn});
      if (file.family == kResults)
        ReplaceTitleInResults(in, out, oldName, newName);
      else
        ReplaceTitleInTitleLists(in, out, oldName, newName);
    }
    batch.Commit();
  }
}

// New r and t files left by a renaming or a deletion that was cut short would be put in
// place by the wildcard renames below as if they were this renaming's.
void DeleteUnfinishedCardFiles() {
  for (char family : {kResults, kTitleLists})
    platform::DeleteMatching(FamilyPattern(family, CardFileCopy::kNew));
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
  std::string line;
  // Record by record: its line count.
  while (in.ReadLine(line)) {
    const std::int32_t count = ReadNumber(line);
    out.WriteLine(NumberLine(count));
    // Match blocks while the count lasts: q, the header, q result lines. Held in 64
    // bits so that no count in a damaged file can overflow it.
    std::int64_t remaining = count;
    while (remaining > 0 && in.ReadLine(line)) {
      const std::int32_t q = ReadNumber(line);
      out.WriteLine(NumberLine(q));
      remaining -= std::int64_t(q) + 2;
      if (!in.ReadLine(line)) return;
      out.WriteLine(ReplaceText(line, oldName, newName));
      for (std::int32_t i = 1; i <= q; ++i) {
        if (!in.ReadLine(line)) return;
        out.WriteLine(ReplaceText(line, oldResult, newResult));
      }
    }
  }
}

void ReplaceTitleInTitleLists(platform::TextReader& in, platform::TextWriter& out,
                              std::string_view oldName, std::string_view newName) {
  std::string line;
  // The record's line count and its entry count.
  while (in.ReadLine(line)) {
    out.WriteLine(NumberLine(ReadNumber(line)));
    if (!in.ReadLine(line)) return;
    const std::int32_t entries = ReadNumber(line);
    out.WriteLine(NumberLine(entries));
    // Three lines per entry, the name in the second.
    for (std::int32_t b = 1; b <= entries; ++b) {
      for (int part = 1; part <= 3; ++part) {
        if (!in.ReadLine(line)) return;
        out.WriteLine(part == 2 ? ReplaceText(line, oldName, newName) : line);
      }
    }
  }
}

void RenameTitle() {
  // The titles.
  std::vector<TitleEntry> titles = ReadTitleFile();
  const int count = int(titles.size());
  std::vector<std::string> items(size_t(count) + 2);
  for (int t = 1; t <= count; ++t) items[t] = titles[t - 1].name;

  // Which one.
  const int chosen = lists::StandardPickList(items, count, 0, "Please Select A Title");
  if (chosen < 1 || chosen > count) return;
  const std::string oldName = titles[chosen - 1].name;

  // Its new name.
  const std::string newName = ui::InputBox("What shall its new name be ?" + std::string(27, ' '),
                                           56, oldName, "Change Title's Name");
  if (newName.empty() || newName == oldName) return;

  // The question comes before any file is written, so that every new file can be
  // complete on disk before the first current one is renamed.
  const bool withCards =
      Circuit().CardCount != 0 &&
      ui::AskYesNo(10, "Would you like the title to be renamed on all cards ?", 1) == "y";
  try {
    DeleteUnfinishedCardFiles();
    BuildNewFiles(titles, oldName, newName, withCards);
  } catch (const platform::FileError&) {
    // Nothing current was touched; what was built so far goes, the error report follows.
    DeleteMatchingIgnoringErrors("cardn.ttl");
    for (char family : {kResults, kTitleLists})
      DeleteMatchingIgnoringErrors(FamilyPattern(family, CardFileCopy::kNew));
    throw;
  }

  // Earlier backups go, whether or not the cards were included.
  DeleteMatchingIgnoringErrors("cardo.ttl");
  for (char family : {kResults, kTitleLists})
    DeleteMatchingIgnoringErrors(FamilyPattern(family, CardFileCopy::kBackup));

  // The new title file in place, the previous one kept.
  platform::RenameFile("card.ttl", "cardo.ttl");
  platform::RenameFile("cardn.ttl", "card.ttl");
  platform::FlushFolderOf("card.ttl");

  // Every current r and t file becomes a backup, every new one current.
  // The patterns match only names whose part before the dot is exactly the family's base.
  if (withCards) {
    for (char family : {kResults, kTitleLists})
      platform::RenameMatching(FamilyPattern(family, CardFileCopy::kCurrent),
                               FamilyPattern(family, CardFileCopy::kBackup));
    platform::FlushFolderOf("card.ttl");
    for (char family : {kResults, kTitleLists})
      platform::RenameMatching(FamilyPattern(family, CardFileCopy::kNew),
                               FamilyPattern(family, CardFileCopy::kCurrent));
  }
  platform::FlushFolderOf("card.ttl");

  ui::ShowMessage("Title was renamed.");
}

void RenameCircuit() {
  // The list of circuits, three lines per entry, every entry kept.
  std::vector<std::string> lines = platform::ReadTextLines("..\\card.lgs");

  // The circuit folder's name.
  const std::string path = platform::CurrentDirectory();
  const std::string folder = path.substr(size_t(LastPosition(path, "\\")));

  // Its entry, compared exactly.
  size_t entry = lines.size();
  for (size_t i = 0; i + 1 < lines.size(); i += 3) {
    if (lines[i + 1] == folder) {
      entry = i;
      break;
    }
  }
  if (entry == lines.size()) {
    ui::ShowMessage("Circuit not found.");
    return;
  }

  // The new name, taken as it comes, empty or unchanged alike.
  lines[entry] = ui::InputBox("What shall the circuit's new name be ?" + std::string(17, ' '), 56,
                              lines[entry], "Change Circuit's Name");

  // The list goes back whole.
  platform::WriteTextLines("..\\card.lgs", lines);
}

}  // namespace booktune::circuit
