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
  // Where the entry stands in card.fdw: its place among the file's entries (from 1), or 0
  // when it is not there (appended, or dropped by a write while its slots were empty).
  int place = 0;
  // For an entry not in the file: how many of the file's entries come before it.
  int after = 0;
  // The texts differ from the entry's lines in the file (or it is not there).
  bool changed = false;
  bool HasSlots() const;
};

// The queue table of one call of the editor: the entries the editor can reach, in file
// order: each wrestler's (the last entry of his name in card.fdw, or one appended for him)
// and those the user has renamed. The file's other entries (of nobody, or an earlier one of
// a name that occurs twice) are not held: every write takes them from the file as they
// stand, so that a file of any size costs the table no memory. Lines are held up to
// kTextLineKeep bytes; an entry the user leaves unchanged is written from the file whole.
struct QueueTable {
  std::vector<QueueEntry> entries = std::vector<QueueEntry>(1);  // 1 to Count()
  std::vector<int> entryOf;  // by sorted position, 1 to WrestlerCount: his entry, or 0
  int Count() const { return int(entries.size()) - 1; }
};

// Reads card.fdw (when it exists), five lines per entry up to its end, and links each
// wrestler to the last entry of his exact name. An entry the file ends inside counts with
// its missing slots empty, unless all it holds is empty lines.
QueueTable LoadQueues();

// Writes card.fdw through cardfdw.new, complete and flushed before it takes card.fdw's
// place: a wrestler's entry under his name and only while a slot is filled, an entry of
// nobody always and under its own name; entries the table does not hold are copied from
// the file as they stand (an earlier entry of a wrestler's name without slots is dropped),
// and what stands after a Ctrl+Z that ends the file's text is carried along unchanged.
// The table then describes the new file.
void WriteQueues(QueueTable& table);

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
