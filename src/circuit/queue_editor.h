// The interference queue editor: empties the queues of one or several wrestlers, or edits
// one wrestler's entry (his name and four slots) in a dialog, in card.fdw. It stays in a
// small menu of its own until OK.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::circuit {

// The queue dialog: the entry's name and its four slots, Cancel and OK.
inline constexpr std::string_view kQueueLayout =
    "17,60,4,16,7,\"oc\",\"\",ringnote.hlp\n"
    "6,22,\"Wrestler's &Name\",20,\"\",-1\n"
    "8,25,\"Queue Slot &1\",20,\"\",-1\n"
    "10,25,\"Queue Slot &2\",20,\"\",-1\n"
    "12,25,\"Queue Slot &3\",20,\"\",-1\n"
    "14,25,\"Queue Slot &4\",20,\"\",-1\n"
    "17,44,\"&Cancel\",-1,\"\",-1\n"
    "17,54,\"&OK\",-1,\"\",-1\n";

inline constexpr int kQueueSlots = 4;

struct QueueEntry {
  std::array<std::string, kQueueSlots + 1> texts;  // 0: the name, 1 to 4: the slots
  // The sorted position of the wrestler the entry belongs to; 0 for none (its name matches
  // nobody of the database, or the user gave it another name).
  int owner = 0;
  bool HasSlots() const;
};

// The queue table of one call of the editor. It holds every entry of card.fdw, however many
// there are.
struct QueueTable {
  std::vector<QueueEntry> entries = std::vector<QueueEntry>(1);  // 1 to Count(), file order
  std::vector<int> entryOf;  // by sorted position, 1 to WrestlerCount: his entry, or 0
  int Count() const { return int(entries.size()) - 1; }
};

// Reads card.fdw (when it exists), five lines per entry up to its end, and links each
// entry to the first wrestler of that exact name. An entry the file ends inside is kept
// with its missing slots empty, unless all it holds is empty lines.
QueueTable LoadQueues();

// Writes the table to card.fdw through cardfdw.new, complete and flushed before it takes
// card.fdw's place: a wrestler's entry under his name and only while a slot is filled, an
// entry of nobody always and under its own name.
void WriteQueues(const QueueTable& table);

// The names for the reset question: the first `listed` (at most nine) joined by ", ", then
// " etc." when there are more.
std::string QueueNameList(const std::vector<int>& positions, int listed = 9);

// "Do you really want to reset the queue(s) for <names> ?", naming fewer than nine (and the
// first one cut short, when it alone is too long) where long names would take the box's
// Yes and No off the screen.
std::string ResetQuestion(const std::vector<int>& positions);

// The main menu's "Interference &Queues".
void QueueEditor();

}  // namespace booktune::circuit
