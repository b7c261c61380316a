// The circuit's history: every change the program makes can be undone whole.
//
// A change (one menu entry run by the shell, or one undo) is opened with ChangeScope. While
// it is open, every file the platform replaces, deletes or renames has its current version
// kept first in the change's entry (change_record.h): a hard link where the file system
// allows (every write replaces a file by a new one, so the link keeps the old bytes at no
// copying cost), a copy elsewhere. A file the change only renames keeps its version under
// the new name: the manifest notes where it went, and an undo finds it there or in the
// entry of the later change that kept that name. Names the change makes are noted, so that
// undoing it removes them. Nothing is kept outside a change, and a change that writes nothing leaves
// no entry.
//
// On disk, in the circuit folder:
//   ringhist\              the history (a name of our own that the simulation never reads)
//   ringhist\<n>\          entry n; numbers only grow
//   ringhist\<n>\manifest.txt
//                          what (the menu entry's words), when, and one line per file: the
//                          kept version ("kept", its number, size and time, the path), a
//                          version renamed ("moved", size and time, old and new path) or a
//                          name the change made ("made", the path); "end" once it closed
//   ringhist\<n>\<k>.old   the kept versions
// The history keeps the last 20 entries and at most 100 MB of disk that only it still
// holds, the newest entry always; older entries go first.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::platform {

inline constexpr std::string_view kHistoryFolder = "ringhist";
inline constexpr int kHistoryEntryLimit = 20;
inline constexpr long long kHistoryByteLimit = 100LL * 1000 * 1000;

// A request the history cannot carry out (no such entry, a kept version changed since):
// nothing was changed. The message is for the user.
class HistoryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One change, open from construction to Close(). Only one is open at a time; opening one
// while another is open is a logic_error.
class ChangeScope {
 public:
  explicit ChangeScope(std::string what);
  // Closes the change as far as it went (an error is on its way out): failures are dropped,
  // and an entry left without its end is completed at the next start.
  ~ChangeScope();
  ChangeScope(const ChangeScope&) = delete;
  ChangeScope& operator=(const ChangeScope&) = delete;

  // Writes the entry's end and keeps the history within its bound. FileError on failure.
  void Close();

 private:
  bool open_ = true;
};

// True while a change is open.
bool ChangeIsOpen();

struct HistoryEntry {
  int number = 0;
  std::string when;  // "2026-12-24 12:50:01", local time
  std::string what;  // the menu entry's words, or the undo's
  bool complete = true;  // false: cut off, not completed since
};

// Every entry, newest first; an empty or missing history gives none.
std::vector<HistoryEntry> ReadHistory();

// Start-up: the newest entry, when a kill or a power cut left it without its end, becomes
// the open change again, so that what the start-up recovery does to finish or undo the cut
// change is kept in it too; CloseOpenChange() then ends it. An undo that was cut off is
// carried out to its end here, and closed. True when an entry was reopened.
bool ResumeInterruptedChange();
// Closes the open change, if any.
void CloseOpenChange();

// What an undo puts back: every entry from `from` to the newest.
struct UndoPlan {
  int from = 0;
  int to = 0;
  std::vector<HistoryEntry> entries;  // the entries undone, oldest first
  std::string what;                   // the undo's own words in the history
  struct Step {
    std::string path;     // the file, relative to the circuit folder or absolute
    std::string kept;     // the kept version (path), empty for a file the changes made
    long long size = 0;   // the kept version as it was kept
    std::string time;
  };
  std::vector<Step> steps;
};

// The circuit as it was just before entry `from` (0: the newest entry): for each file, the
// version kept by the oldest entry from `from` on that kept it; a file that the oldest of
// them made is removed. HistoryError for an empty history, an entry that is not there, or a
// kept version that changed since it was kept.
UndoPlan PlanUndo(int from = 0);
// Carries the plan out as a change of its own (recorded as an entry): every version put
// back by safe replace, every made file removed. A read-only file is FileError 70 before
// anything changes.
void CarryOutUndo(const UndoPlan& plan);

}  // namespace booktune::platform
