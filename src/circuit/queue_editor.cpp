#include "circuit/queue_editor.h"

#include <algorithm>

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

// Reads the next entry; false when the file holds no more.
bool ReadQueueEntry(platform::TextReader& in, QueueEntry& entry) {
  if (!in.ReadLine(entry.texts[0])) return false;
  bool complete = true;
  for (int slot = 1; slot <= kQueueSlots && complete; ++slot) complete = in.ReadLine(entry.texts[size_t(slot)]);
  if (complete) return true;
  return std::any_of(entry.texts.begin(), entry.texts.end(), [](const std::string& t) { return !t.empty(); });
}

void Clear(QueueTable& table) {
  CircuitTables& tables = Circuit();
  const int count = tables.WrestlerCount;

  // Marks of an earlier multi-selection Clear of this run are still set.
  const bool multi = AskMoreThanOne();
  const int chosen = lists::StandardPickList(tables.WrestlerNames, count, multi ? 1 : 0, kSelectWrestlerTitle);
  std::vector<int> positions;
  if (multi) {
    positions = MarkedPositions(tables.WrestlerNames[0], count);
  } else if (chosen >= 1 && chosen <= count) {
    positions.push_back(chosen);
  }
  if (positions.empty()) return;

  if (ui::AskYesNo(kQuestionTop, ResetQuestion(positions), 2) != "y") return;

  for (int i : positions) {
    const int e = table.entryOf[size_t(i)];
    if (e == 0) continue;
    for (int slot = 1; slot <= kQueueSlots; ++slot) table.entries[size_t(e)].texts[size_t(slot)].clear();
  }
  WriteQueues(table);
}

void Edit(QueueTable& table) {
  CircuitTables& tables = Circuit();
  const int count = tables.WrestlerCount;
  const int i = lists::StandardPickList(tables.WrestlerNames, count, 0, kSelectWrestlerTitle);
  if (i < 1 || i > count) return;

  // A wrestler without an entry gets one; it is written only once a slot is filled.
  if (table.entryOf[size_t(i)] == 0) {
    QueueEntry fresh;
    fresh.texts[0] = tables.WrestlerNames[size_t(i)];
    fresh.owner = i;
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
  table.entryOf.assign(size_t(Circuit().WrestlerCount) + 1, 0);
  if (!platform::FileExists("card.fdw")) return table;
  platform::TextReader in("card.fdw");
  for (QueueEntry entry; ReadQueueEntry(in, entry); entry = QueueEntry()) {
    table.entries.push_back(entry);
    const int e = table.Count();
    // A name that occurs twice: both entries are his, and the later one is the one edited.
    if (const int i = WrestlerNamed(entry.texts[0]); i != 0) {
      table.entries[size_t(e)].owner = i;
      table.entryOf[size_t(i)] = e;
    }
  }
  return table;
}

void WriteQueues(const QueueTable& table) {
  const CircuitTables& tables = Circuit();
  platform::TextWriter out("card.fdw", {.temporaryName = "cardfdw.new"});
  for (int e = 1; e <= table.Count(); ++e) {
    const QueueEntry& entry = table.entries[size_t(e)];
    if (entry.owner != 0 && !entry.HasSlots()) continue;
    out.WriteLine(entry.owner != 0 ? tables.WrestlerNames[size_t(entry.owner)] : entry.texts[0]);
    for (int slot = 1; slot <= kQueueSlots; ++slot) out.WriteLine(entry.texts[size_t(slot)]);
  }
  out.Commit();
}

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
    if (ui::ChoiceBox(5, text, 3, labels, 1) == "o") return;
    // Read once: the boxes of Clear and Edit choose buttons of their own.
    const int chosen = ui::ChosenButton();
    if (chosen == 1) Clear(table);
    if (chosen == 2) Edit(table);
  }
}

}  // namespace booktune::circuit
