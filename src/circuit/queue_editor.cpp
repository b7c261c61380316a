#include "circuit/queue_editor.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "circuit/circuit_data.h"
#include "circuit/wrestler_selection.h"
#include "lists/pick_list.h"
#include "platform/dos_files.h"
#include "platform/text_file.h"
#include "ui/buttons.h"
#include "ui/dialog.h"

namespace booktune::circuit {

namespace {

constexpr int kNamesListed = 9;
constexpr int kQuestionTop = 10;
constexpr std::string_view kResetQuestion = "Do you really want to reset the queue(s) for ";

// The first sorted position whose name is exactly `name`, or 0.
int WrestlerNamed(const std::string& name) {
  const CircuitTables& tables = Circuit();
  auto first = tables.WrestlerNames.begin() + 1;
  auto last = first + tables.WrestlerCount;
  auto found = std::lower_bound(first, last, name);
  return found != last && *found == name ? int(found - tables.WrestlerNames.begin()) : 0;
}

// Reads the next entry, each line up to kTextLineKeep bytes; false when the file holds no
// more. `whole` tells whether every line read was held whole.
bool ReadQueueEntry(platform::TextReader& in, QueueEntry& entry, bool& whole) {
  whole = true;
  if (!in.ReadLine(entry.texts[0], kTextLineKeep)) return false;
  whole = entry.texts[0].size() < kTextLineKeep;
  bool complete = true;
  for (int slot = 1; slot <= kQueueSlots && complete; ++slot) {
    std::string& text = entry.texts[size_t(slot)];
    complete = in.ReadLine(text, kTextLineKeep);
    whole = whole && text.size() < kTextLineKeep;
  }
  if (complete) return true;
  return std::any_of(entry.texts.begin(), entry.texts.end(), [](const std::string& t) { return !t.empty(); });
}

bool ReadQueueEntry(platform::TextReader& in, QueueEntry& entry) {
  bool whole;
  return ReadQueueEntry(in, entry, whole);
}

void Clear(QueueTable& table) {
  CircuitTables& tables = Circuit();
  const int count = tables.WrestlerCount;

  // Marks of an earlier multi-selection Clear of this run are still set.
  const lists::Selection selection = AskSelection();
  const int chosen = lists::StandardPickList(tables.WrestlerNames, count, selection, kSelectWrestlerTitle);
  std::vector<int> positions;
  if (selection == lists::Selection::kMultiple) {
    positions = MarkedPositions(tables.WrestlerNames[0], count);
  } else if (chosen >= 1 && chosen <= count) {
    positions.push_back(chosen);
  }
  if (positions.empty()) return;

  if (ui::AskYesNo(kQuestionTop, ResetQuestion(positions), 2) != "y") return;

  for (int i : positions) {
    const int e = table.entryOf[size_t(i)];
    if (e == 0) continue;
    QueueEntry& entry = table.entries[size_t(e)];
    for (int slot = 1; slot <= kQueueSlots; ++slot) entry.texts[size_t(slot)].clear();
    entry.changed = true;
  }
  WriteQueues(table);
}

void Edit(QueueTable& table) {
  CircuitTables& tables = Circuit();
  const int count = tables.WrestlerCount;
  const int i = lists::StandardPickList(tables.WrestlerNames, count, lists::Selection::kSingle, kSelectWrestlerTitle);
  if (i < 1 || i > count) return;

  // A wrestler without an entry gets one; it is written only once a slot is filled.
  if (table.entryOf[size_t(i)] == 0) {
    QueueEntry fresh;
    fresh.texts[0] = tables.WrestlerNames[size_t(i)];
    fresh.owner = i;
    fresh.after = std::numeric_limits<int>::max();  // behind every entry of the file
    fresh.changed = true;
    table.entries.push_back(fresh);
    table.entryOf[size_t(i)] = table.Count();
  }
  const int e = table.entryOf[size_t(i)];
  QueueEntry& entry = table.entries[size_t(e)];

  auto& values = ui::DialogValues();
  for (int k = 0; k <= kQueueSlots; ++k) values[size_t(k + 1)] = entry.texts[size_t(k)];
  if (values[1].empty()) values[1] = tables.WrestlerNames[size_t(i)];
  ui::RunDialog(kQueueLayout, 1);
  if (values[0] == "c") return;

  if (values[1] != entry.texts[0]) {
    const std::string question = "Are you sure you want to rename " + entry.texts[0] + " to " + values[1] +
                                 " ? Unless you rename him in the circuit wrestler database accordingly as "
                                 "well, you will lose his queue.";
    if (ui::AskYesNo(kQuestionTop, question, 2) == "y") {
      entry.owner = 0;
    } else {
      values[1] = entry.texts[0];
    }
  }

  if (ui::AskYesNo(kQuestionTop, "Do you wish to save the changes you made ?", 2) != "y") return;
  for (int k = 0; k <= kQueueSlots; ++k) entry.texts[size_t(k)] = values[size_t(k + 1)];
  entry.changed = true;
  // A renamed entry is the wrestler's no longer: clearing or editing him later in this call
  // must not reach it.
  if (entry.owner == 0) table.entryOf[size_t(i)] = 0;
  WriteQueues(table);
}

}  // namespace

bool QueueEntry::HasSlots() const {
  return std::any_of(texts.begin() + 1, texts.end(), [](const std::string& t) { return !t.empty(); });
}

QueueTable LoadQueues() {
  QueueTable table;
  const int count = Circuit().WrestlerCount;
  table.entryOf.assign(size_t(count) + 1, 0);
  if (!platform::FileExists("card.fdw")) return table;

  // Where each wrestler's last entry stands: the one the editor edits.
  std::vector<int> lastPlace(size_t(count) + 1, 0);
  {
    platform::TextReader in("card.fdw");
    QueueEntry entry;
    for (int place = 1; ReadQueueEntry(in, entry); ++place, entry = QueueEntry())
      if (const int i = WrestlerNamed(entry.texts[0]); i != 0) lastPlace[size_t(i)] = place;
  }

  // Only those entries are held.
  platform::TextReader in("card.fdw");
  QueueEntry entry;
  for (int place = 1; ReadQueueEntry(in, entry); ++place, entry = QueueEntry()) {
    const int i = WrestlerNamed(entry.texts[0]);
    if (i == 0 || lastPlace[size_t(i)] != place) continue;
    entry.owner = i;
    entry.place = place;
    table.entries.push_back(std::move(entry));
    table.entryOf[size_t(i)] = table.Count();
  }
  return table;
}

namespace {

// One write of card.fdw: the file's entries in order, each held one taken from the table.
class QueueWrite {
 public:
  explicit QueueWrite(QueueTable& table) : table_(table), out_("card.fdw", {.temporaryName = "cardfdw.new"}) {
    if (platform::FileExists("card.fdw")) in_.emplace("card.fdw");
  }

  void Run() {
    for (int e = 1; e <= table_.Count(); ++e) {
      QueueEntry& entry = table_.entries[size_t(e)];
      if (entry.place != 0) {
        CopyEntriesUpTo(entry.place - 1);
        TakeEntry(entry);
      } else {
        CopyEntriesUpTo(entry.after);
        PutEntry(entry);
      }
    }
    CopyEntriesUpTo(std::numeric_limits<int>::max());
    if (in_) {
      while (in_->SkipLine()) {
      }
      in_->CopyRest(out_);
    }
    in_.reset();  // closed before the new file takes its name: Windows renames over no open file
    out_.Commit();
  }

 private:
  // Reads the file's next entry; false at its end.
  bool ReadNext(QueueEntry& entry, long long& start, bool& whole) {
    if (!in_ || atEnd_) return false;
    start = in_->Tell();
    if (!ReadQueueEntry(*in_, entry, whole)) {
      atEnd_ = true;
      return false;
    }
    ++placesRead_;
    return true;
  }

  // The entry's lines as they stand in the file.
  void CopyAsRead(const QueueEntry& entry, long long start, bool whole) {
    if (whole) {
      for (const std::string& text : entry.texts) out_.WriteLine(text);
    } else {
      // A line longer than the table holds is copied from the file, piece by piece.
      in_->Seek(start);
      for (int line = 0; line <= kQueueSlots; ++line)
        if (!in_->CopyLine(out_)) out_.WriteLine("");
    }
    ++written_;
  }

  // The entries the table does not hold, up to the file's entry `place`: one of nobody is
  // kept, an earlier one of a wrestler's name only while it has slots.
  void CopyEntriesUpTo(int place) {
    QueueEntry entry;
    long long start = 0;
    bool whole = true;
    while (placesRead_ < place && ReadNext(entry, start, whole)) {
      if (WrestlerNamed(entry.texts[0]) == 0 || entry.HasSlots()) CopyAsRead(entry, start, whole);
      entry = QueueEntry();
    }
  }

  // The table's entry at the file's next place.
  void TakeEntry(QueueEntry& held) {
    QueueEntry read;
    long long start = 0;
    bool whole = true;
    if (!ReadNext(read, start, whole)) {
      // The file no longer holds it: written from the table.
      held.place = 0;
      held.after = placesRead_;
      held.changed = true;
      PutEntry(held);
      return;
    }
    if (!Kept(held)) {
      Dropped(held);
      return;
    }
    if (held.changed) {
      PutTexts(held);
    } else {
      CopyAsRead(read, start, whole);
    }
    held.place = written_;
    held.changed = false;
  }

  // A table entry that is not in the file.
  void PutEntry(QueueEntry& entry) {
    if (!Kept(entry)) {
      Dropped(entry);
      return;
    }
    PutTexts(entry);
    entry.place = written_;
    entry.changed = false;
  }

  static bool Kept(const QueueEntry& entry) { return entry.owner == 0 || entry.HasSlots(); }

  void Dropped(QueueEntry& entry) {
    entry.place = 0;
    entry.after = written_;
    entry.changed = true;
  }

  void PutTexts(const QueueEntry& entry) {
    const CircuitTables& tables = Circuit();
    out_.WriteLine(entry.owner != 0 ? tables.WrestlerNames[size_t(entry.owner)] : entry.texts[0]);
    for (int slot = 1; slot <= kQueueSlots; ++slot) out_.WriteLine(entry.texts[size_t(slot)]);
    ++written_;
  }

  QueueTable& table_;
  platform::TextWriter out_;
  std::optional<platform::TextReader> in_;
  bool atEnd_ = false;
  int placesRead_ = 0;  // the file's entries read so far
  int written_ = 0;     // entries of the new file so far
};

}  // namespace

void WriteQueues(QueueTable& table) { QueueWrite(table).Run(); }

std::string QueueNameList(const std::vector<int>& positions, int listed) {
  const CircuitTables& tables = Circuit();
  const size_t shown = size_t(std::clamp(listed, 0, kNamesListed));
  std::string list;
  for (size_t k = 0; k < positions.size() && k < shown; ++k) {
    if (k > 0) list += ", ";
    list += tables.WrestlerNames[size_t(positions[k])];
  }
  if (positions.size() > shown) list += " etc.";
  return list;
}

std::string ResetQuestion(const std::vector<int>& positions) {
  auto question = [](const std::string& names) { return std::string(kResetQuestion) + names + " ?"; };
  for (int listed = kNamesListed; listed >= 1; --listed) {
    std::string asked = question(QueueNameList(positions, listed));
    if (ui::YesNoQuestionFits(kQuestionTop, asked)) return asked;
  }
  // Even the first name alone is too long: the longest start of it that fits.
  const std::string first = positions.empty() ? std::string() : Circuit().WrestlerNames[size_t(positions[0])];
  const std::string etc = positions.size() > 1 ? " etc." : "";
  size_t fits = 0, tooLong = first.size();
  while (tooLong - fits > 1) {
    const size_t middle = fits + (tooLong - fits) / 2;
    if (ui::YesNoQuestionFits(kQuestionTop, question(first.substr(0, middle) + etc)))
      fits = middle;
    else
      tooLong = middle;
  }
  return question(first.substr(0, fits) + etc);
}

void QueueEditor() {
  QueueTable table = LoadQueues();
  const std::string text = std::string(12, ' ') + "Please make your choice !" + std::string(13, ' ');
  for (;;) {
    std::vector<std::string> labels = {"", "&Clear Wrestler's Queue", "&Edit Wrestler's Queue", "~&OK"};
    if (ui::ChoiceBox(5, text, 3, labels, ui::BoxScreen::kSaveAndRestore) == "o") return;
    // Read once: the boxes of Clear and Edit choose buttons of their own.
    const int chosen = ui::ChosenButton();
    if (chosen == 1) Clear(table);
    if (chosen == 2) Edit(table);
  }
}

}  // namespace booktune::circuit
