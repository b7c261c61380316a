// The open-file dialog: name field, file list, folder list, Cancel and OK.
#include "lists/file_dialog.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "lists/line_index.h"
#include "lists/scroll_bar.h"
#include "terminal/cp437.h"
#include "platform/dos_files.h"
#include "platform/scratch_file.h"
#include "platform/folder_listing.h"
#include "platform/folder_names.h"
#include "terminal/keys.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"
#include "ui/buttons.h"
#include "ui/field_edit.h"
#include "ui/program_flow.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::lists {
namespace {

namespace scan = terminal::scan;

constexpr int kMaxEntries = 1000;
constexpr int kVisibleRows = 10;
constexpr int kFirstEntryRow = 8;
constexpr int kLastEntryRow = kFirstEntryRow + kVisibleRows - 1;
constexpr int kNameRow = 5;
constexpr int kNameColumn = 25;
constexpr int kNameCells = 44;
constexpr int kNameEditWidth = 43;
constexpr int kBottomRow = 20;
constexpr int kDirectoryColumn = 14;
// Always 39 cells, so that a shorter folder leaves nothing of a longer one behind.
constexpr int kDirectoryShown = 39;
// A longer folder shows its end, where its own name is; this marks the cut.
constexpr std::string_view kCutMark = "...";
constexpr int kCancelColumn = 54;
constexpr int kOkColumn = 64;
constexpr std::uint8_t kEntryAttribute = ui::Attribute(ui::kWhite, ui::kCyan);
constexpr std::uint8_t kSelectionAttribute = ui::Attribute(ui::kWhite, ui::kBlack);
constexpr std::uint8_t kNameFieldAttribute = ui::Attribute(ui::kBlack, ui::kCyan);

constexpr std::string_view kScratchNames[] = {"files.dat", "files.idx", "dirs.dat", "dirs.idx"};

struct Pane {
  std::string_view title;
  std::string_view dataFile;
  std::string_view indexFile;
  int windowLeft;   // as given to DrawWindow
  int windowRight;
  int entryLeft;    // the entry area
  int entryRight;
  int barColumn;
  int n = 0;
  int top = 1;
  int row = 1;
  int bar = 0;
  int Selected() const { return top + row - 1; }
};

struct FileDialogState {
  std::string directory;
  std::string mask;
  std::string name;  // the name field's text
  Pane panes[3] = {
      {},
      {"Files", "files.dat", "files.idx", 14, 37, 17, 37, 38},
      {"Directories", "dirs.dat", "dirs.idx", 43, 66, 46, 66, 67},
  };
  int active = 1;
  std::string result;
  int lastPressRow = 0;
  bool done = false;

  Pane& Active() { return panes[active]; }
};

// Ends the dialog's traces whichever way it is left: the scroll bars are given back and
// the scratch files deleted.
class DialogTraces {
 public:
  explicit DialogTraces(FileDialogState& dialog) : dialog_(dialog) {}
  ~DialogTraces() {
    for (int p = 1; p <= 2; ++p)
      if (dialog_.panes[p].bar != 0) ScrollBarRelease(dialog_.panes[p].bar);
    for (std::string_view name : kScratchNames) {
      try {
        platform::DeleteScratchFile(name);
      } catch (const std::exception&) {
        // A scratch file that cannot be deleted does no harm; the next dialog replaces it.
      }
    }
  }
  DialogTraces(const DialogTraces&) = delete;
  DialogTraces& operator=(const DialogTraces&) = delete;

 private:
  FileDialogState& dialog_;
};

using platform::BeginsWithDrive;
using platform::CurrentFolder;
using platform::FolderPart;
using platform::IsNameSeparator;
using platform::JoinFolderName;
using platform::ParentFolder;

// A line of the list files cannot hold a line end, and a DOS name cannot reach a name with
// a "\" in it.
bool Listable(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127 || c == '\\';
  });
}

bool IsScratchName(std::string_view name) {
  return std::any_of(std::begin(kScratchNames), std::end(kScratchNames), [&](std::string_view scratch) {
    return name.size() == scratch.size() &&
           std::equal(name.begin(), name.end(), scratch.begin(),
                      [](char a, char b) { return platform::AsciiLower(a) == b; });
  });
}

bool InProgramFolder(std::string_view directory) {
  return JoinFolderName(CurrentFolder(), directory) == CurrentFolder();
}

// The drives the directories list offers, from C: to T:, each as "[ C: ]".
constexpr char kFirstDrive = 'C';
constexpr char kLastDrive = 'T';

std::string DriveEntry(char letter) { return std::string("[ ") + letter + ": ]"; }

// The drive a directories list entry names, or '\0' for a folder's name. A folder cannot
// take a drive entry's place: where drives exist, no name holds a ":".
char DriveOfEntry(std::string_view entry) {
  if (entry.size() != 6 || entry.substr(0, 2) != "[ " || entry.substr(3) != ": ]") return '\0';
  const char letter = entry[2];
  return letter >= kFirstDrive && letter <= kLastDrive && platform::DriveExists(letter) == 1 ? letter : '\0';
}

// One list as its two files are to hold it: the entries as lines, and each line's
// starting offset.
class EntryLines {
 public:
  // Room for this many entries of this many bytes in all, without a line end.
  EntryLines(size_t entries, size_t bytes) : lines_(bytes + 2 * entries, '\0') {
    offsets_.reserve(std::min<size_t>(entries, kMaxEntries));
  }
  void Add(std::string_view entry) {
    const size_t end = used_ + entry.size() + 2;
    if (end > lines_.size()) lines_.resize(2 * end);
    offsets_.push_back(std::uint32_t(used_));
    std::memcpy(lines_.data() + used_, entry.data(), entry.size());
    lines_[end - 2] = '\r';
    lines_[end - 1] = '\n';
    used_ = end;
  }
  int Count() const { return int(offsets_.size()); }
  bool Full() const { return Count() >= kMaxEntries; }
  // Both files are written whole, one piece each.
  int Write(std::string_view dataFile, std::string_view indexFile) const {
    platform::ScratchWriter data(dataFile);
    platform::ScratchWriter index(indexFile);
    std::string spare;
    data.Write(std::string_view(lines_).substr(0, used_));
    index.Write(LineIndexRecords(offsets_.data(), offsets_.size(), spare));
    data.Close();
    index.Close();
    return Count();
  }

 private:
  std::string lines_;
  size_t used_ = 0;
  std::vector<std::uint32_t> offsets_;
};

// The entries a list shows, of one kind, from the names the folder search gave: the files
// as they come, or ".." and then the folders with the drive entries among them; at most
// kMaxEntries.
EntryLines ShownEntries(const platform::ListedFolder& found, EntryKind kind, bool inProgramFolder) {
  const std::vector<platform::ListedFolder::Name>& names =
      kind == EntryKind::kFiles ? found.files : found.folders;
  EntryLines shown(names.size() + 1, found.bytes.size() + 2);
  std::vector<std::string> drives;
  if (kind == EntryKind::kDirectories) {
    shown.Add("..");
    for (char letter = kFirstDrive; letter <= kLastDrive; ++letter)
      if (platform::DriveExists(letter) == 1) drives.push_back(DriveEntry(letter));
  }
  // The drive entries, in order, each before the first name that does not sort before it.
  auto drive = drives.begin();
  for (const platform::ListedFolder::Name& listed : names) {
    const std::string_view name = found[listed];
    for (; drive != drives.end() && !shown.Full() && !platform::LessCaseBlind(name, *drive); ++drive)
      shown.Add(*drive);
    if (shown.Full()) break;
    if (!Listable(name)) continue;
    if (kind == EntryKind::kFiles && inProgramFolder && IsScratchName(name)) continue;
    shown.Add(name);
  }
  for (; drive != drives.end() && !shown.Full(); ++drive) shown.Add(*drive);
  return shown;
}

// A name as the dialog shows it, in code page 437.
std::string Shown(std::string_view name) {
  return platform::NamesAreUtf8() ? terminal::FileNameToCp437(name) : std::string(name);
}

// The folder's last characters when it is longer than its place, the cut marked at the start.
std::string ShownDirectory(std::string_view directory) {
  std::string shown = Shown(directory);
  if (shown.size() <= size_t(kDirectoryShown)) return shown;
  return std::string(kCutMark) + shown.substr(shown.size() - (kDirectoryShown - kCutMark.size()));
}

bool IsFolder(std::string_view name) {
  return platform::FileAttributeProbe(name).directory;
}

// Why a folder cannot be shown: it is not there, or its entries cannot be read.
void FolderMessage(std::string_view folder) {
  ui::ShowMessage("Path " + Shown(folder) + (IsFolder(folder) ? " cannot be read" : " not found"));
}

// --- drawing -------------------------------------------------------------------------------

void PrintCells(int row, int column, std::string_view text, int cells, std::uint8_t attribute) {
  terminal::TextScreen& screen = ui::Scr();
  for (int k = 0; k < cells; ++k) {
    char c = k < int(text.size()) ? text[size_t(k)] : ' ';
    screen.SetCell(row, column + k, std::uint8_t(c), attribute);
  }
}

void DrawNameLine(const FileDialogState& dialog) {
  ui::HidePointer();
  ui::Scr().SetCell(kNameRow, 14, 'F',
                    ui::Attribute(ui::Screen().hotKeyColour, ui::kWindowBackground));
  PrintCells(kNameRow, 15, "ile Name: ", 10, ui::kWindowAttribute);
  PrintCells(kNameRow, kNameColumn, Shown(dialog.name), kNameCells, kNameFieldAttribute);
  ui::ShowPointer();
}

void DrawDirectoryLine(const FileDialogState& dialog) {
  PrintCells(kBottomRow, kDirectoryColumn, ShownDirectory(dialog.directory), kDirectoryShown,
             ui::kWindowAttribute);
}

void DrawList(FileDialogState& dialog, int p) {
  Pane& pane = dialog.panes[p];
  ui::HidePointer();
  if (pane.bar != 0) ScrollBarSetPosition(pane.bar, pane.Selected());
  const int cells = pane.entryRight - pane.entryLeft + 1;
  for (int i = 1; i <= kVisibleRows; ++i) {
    int e = pane.top + i - 1;
    std::string text = e <= pane.n ? Shown(ReadListEntry(pane.dataFile, pane.indexFile, e)) : "";
    PrintCells(kFirstEntryRow + i - 1, pane.entryLeft, text, cells, kEntryAttribute);
  }
  if (p == dialog.active && pane.n > 0) {
    int row = kFirstEntryRow + pane.row - 1;
    for (int c = pane.entryLeft; c <= pane.entryRight; ++c) ui::Scr().SetAttr(row, c, kSelectionAttribute);
  }
  ui::ShowPointer();
}

void DrawLists(FileDialogState& dialog) {
  DrawList(dialog, 1);
  DrawList(dialog, 2);
}

// --- the lists -----------------------------------------------------------------------------

void BuildLists(FileDialogState& dialog) {
  Pane& files = dialog.panes[1];
  Pane& dirs = dialog.panes[2];
  // One reading of the folder serves both lists.
  const platform::ListedFolder found = platform::ListFolderSorted(
      dialog.directory, dialog.name.empty() ? dialog.mask : dialog.name, "*.*");
  const bool inProgramFolder = InProgramFolder(dialog.directory);
  files.n = ShownEntries(found, EntryKind::kFiles, inProgramFolder).Write(files.dataFile, files.indexFile);
  dirs.n = ShownEntries(found, EntryKind::kDirectories, inProgramFolder).Write(dirs.dataFile, dirs.indexFile);
  DrawDirectoryLine(dialog);
}

// After a change of folder or pattern: both lists from their first entry, and an active
// list without entries gives way to the other.
void Rebuild(FileDialogState& dialog) {
  BuildLists(dialog);
  for (int p = 1; p <= 2; ++p) {
    Pane& pane = dialog.panes[p];
    pane.top = 1;
    pane.row = 1;
    if (pane.bar != 0) ScrollBarSetRange(pane.bar, pane.n, 1);
  }
  if (dialog.Active().n == 0) dialog.active = 3 - dialog.active;
  DrawNameLine(dialog);
  DrawLists(dialog);
}

void ChangeDirectory(FileDialogState& dialog, std::string directory) {
  if (!platform::FolderCanBeListed(directory)) {
    FolderMessage(directory);
    return;
  }
  dialog.directory = std::move(directory);
  dialog.name = dialog.mask;
  Rebuild(dialog);
}

// --- moving in a list ----------------------------------------------------------------------

void MoveDown(Pane& pane) {
  pane.row = std::min(pane.n, pane.row + 1);
  if (pane.row > kVisibleRows) {
    pane.row = kVisibleRows;
    pane.top = std::min(pane.top + 1, pane.n - kVisibleRows + 1);
  }
}

void MoveUp(Pane& pane) {
  if (--pane.row < 1) {
    pane.row = 1;
    pane.top = std::max(1, pane.top - 1);
  }
}

void PageDown(Pane& pane) {
  pane.top = std::max(1, std::min(pane.n - kVisibleRows + 1, pane.top + kVisibleRows));
}

void PageUp(Pane& pane) { pane.top = std::max(1, pane.top - kVisibleRows); }

void MoveToEnd(Pane& pane) {
  pane.top = std::max(1, pane.n - kVisibleRows + 1);
  pane.row = kVisibleRows;
  if (pane.Selected() > pane.n) pane.row = pane.n - pane.top + 1;
}

// --- commands ------------------------------------------------------------------------------

enum class Command {
  kNone, kDown, kUp, kPageDown, kPageUp, kHome, kEnd, kSwitch, kOpen, kEditName, kCancel,
  kOk, kEndProgram,
};

Command CommandForKey(const std::string& key) {
  if (key.size() == 2 && key[0] == '\0') {
    switch (static_cast<unsigned char>(key[1])) {
      case scan::kDown: return Command::kDown;
      case scan::kUp: return Command::kUp;
      case scan::kPgDn: return Command::kPageDown;
      case scan::kPgUp: return Command::kPageUp;
      case scan::kHome: return Command::kHome;
      case scan::kEnd: return Command::kEnd;
      case scan::kShiftTab: return Command::kSwitch;
      default: return Command::kNone;
    }
  }
  if (key.size() != 1) return Command::kNone;
  switch (static_cast<unsigned char>(platform::AsciiLower(key[0]))) {
    case 'c': return Command::kCancel;
    case 'f': return Command::kEditName;
    case 'o': return Command::kOk;
    case terminal::keys::kCtrlCCode: return Command::kEndProgram;
    case terminal::keys::kCtrlEnterCode: return Command::kPageDown;
    case terminal::keys::kEnterCode: return Command::kOpen;
    case terminal::keys::kTabCode: return Command::kSwitch;
    default: return Command::kNone;  // Left, Right, "q", Backspace, Esc and the rest
  }
}

// The list whose box (frame and scroll bar included) holds the cell; 0 for none.
int ListAt(const FileDialogState& dialog, terminal::CellPosition cell) {
  for (int p = 1; p <= 2; ++p) {
    const Pane& pane = dialog.panes[p];
    if (PointInRect(cell.row, cell.column, kFirstEntryRow - 1, kLastEntryRow + 1,
                    pane.entryLeft - 2, pane.barColumn) == 1)
      return p;
  }
  return 0;
}

// Wheel steps over a list with entries move its selection as the arrow keys would, three
// entries a step; that list becomes the active one, as a click in it makes it, since only
// the active list shows its selection. Steps anywhere else are dropped.
void Wheel(FileDialogState& dialog, int steps) {
  const int p = ListAt(dialog, ui::PointerPosition());
  if (p == 0 || dialog.panes[p].n == 0) return;
  const bool switched = p != dialog.active;
  dialog.active = p;
  Pane& pane = dialog.Active();
  for (int i = 0; i < std::abs(steps) * ui::kWheelStepEntries; ++i) steps > 0 ? MoveDown(pane) : MoveUp(pane);
  // The entry under a second click is no longer the one the first click chose.
  dialog.lastPressRow = 0;
  if (switched) {
    DrawLists(dialog);
  } else {
    DrawList(dialog, p);
  }
}

// One look at the mouse between keyboard polls; a click may stand for a key.
Command MouseStep(FileDialogState& dialog) {
  if (int steps = ui::TakeWheelSteps(); steps != 0) {
    Wheel(dialog, steps);
    return Command::kNone;
  }
  Pane& active = dialog.Active();
  if (active.bar != 0 && ScrollBarClick(active.bar) == 1) {
    int position = ScrollBarPosition(active.bar);
    if (position >= 1 && position != active.Selected()) {
      active.row = position - active.top + 1;
      if (active.row > kVisibleRows) {
        active.top += active.row - kVisibleRows;
        active.row = kVisibleRows;
      } else if (active.row < 1) {
        active.top += active.row - 1;
        active.row = 1;
      }
    }
    DrawList(dialog, dialog.active);
    return Command::kNone;
  }

  bool left = ui::LeftButtonDown();
  bool right = !left && ui::RightButtonDown();
  if (left || right) {
    terminal::ButtonPress press =
        ui::LastPress(left ? terminal::MouseButton::kLeft : terminal::MouseButton::kRight);
    if (press.row >= kFirstEntryRow && press.row <= kLastEntryRow) {
      for (int p = 1; p <= 2; ++p) {
        const Pane& pane = dialog.panes[p];
        if (p != dialog.active && pane.n > 0 && press.column >= pane.entryLeft &&
            press.column <= pane.entryRight + 2) {
          dialog.active = p;
          if (dialog.Active().row == 0) dialog.Active().row = 1;
          DrawLists(dialog);
        }
      }
    }
    Pane& pane = dialog.Active();
    int row = press.row - kFirstEntryRow + 1;
    if (PointInRect(press.row, press.column, kFirstEntryRow, kLastEntryRow, pane.entryLeft,
                    pane.entryRight) == 1 &&
        pane.top + row - 1 <= pane.n) {
      pane.row = row;
      bool again = row == dialog.lastPressRow;
      if (!again) DrawList(dialog, dialog.active);
      ui::WaitForMouseRelease();
      dialog.lastPressRow = row;
      return again ? Command::kOpen : Command::kNone;
    }
  }
  if (ui::ClickedInside(kNameRow, kNameColumn, kNameRow, kNameColumn + kNameCells - 1) == 1)
    return Command::kEditName;
  if (ui::ClickedInside(kBottomRow, kOkColumn + 1, kBottomRow, kOkColumn + 4) == 1)
    return Command::kOk;
  if (ui::ClickedInside(kBottomRow, kCancelColumn + 1, kBottomRow, kCancelColumn + 8) == 1)
    return Command::kCancel;
  return Command::kNone;
}

Command WaitForCommand(FileDialogState& dialog) {
  for (;;) {
    std::string key = ui::Con().PollKey();
    if (!key.empty()) {
      Command command = CommandForKey(key);
      if (command != Command::kNone) return command;
      continue;
    }
    if (!ui::MousePresent()) continue;
    Command command = MouseStep(dialog);
    if (command != Command::kNone) return command;
  }
}

// A name typed or chosen: a file ends the dialog, a folder or a mask changes the lists.
bool AnyFileMatches(std::string_view name) {
  const std::string directory = FolderPart(name);
  const platform::ListedFolder found =
      platform::ListFolderSorted(directory, platform::SplitPath(name).name, std::nullopt);
  return ShownEntries(found, EntryKind::kFiles, InProgramFolder(directory)).Count() > 0;
}

// A name on a drive that is not there (on a file system without drive letters, any drive).
bool OnMissingDrive(std::string_view name) {
  return BeginsWithDrive(name) && platform::DriveExists(name[0]) != 1;
}

void TestName(FileDialogState& dialog, const std::string& name) {
  if (OnMissingDrive(name)) {
    ui::ShowMessage("Path " + Shown(name) + " not found");
    return;
  }
  using Found = platform::FileAttributes::Found;
  const platform::FileAttributes attributes = platform::FileAttributeProbe(name);
  if (attributes.found == Found::kNoPath) {
    ui::ShowMessage("Path " + Shown(name) + " not found");
  } else if (attributes.found != Found::kEntry && platform::HasWildcards(name)) {
    const std::string directory = FolderPart(name);
    if (IsFolder(directory) && !platform::FolderCanBeListed(directory)) {
      FolderMessage(directory);
      return;
    }
    if (!AnyFileMatches(name)) {
      ui::ShowMessage("No such files found");
      return;
    }
    dialog.directory = platform::SpellingOnDisk(directory);
    dialog.name = platform::SplitPath(name).name;
  } else if (attributes.found != Found::kEntry) {
    ui::ShowMessage("File " + Shown(name) + " not found.");
  } else if (attributes.directory) {
    if (!platform::FolderCanBeListed(name)) {
      FolderMessage(name);
      return;
    }
    dialog.directory = platform::SpellingOnDisk(name);
    dialog.name = dialog.mask;
  } else {
    dialog.result = platform::SpellingOnDisk(name);
    dialog.done = true;
  }
}

// A typed name names what stands under it as typed, or, where that is nothing and the file
// system spells names in UTF-8, what stands under its UTF-8 spelling: the keyboard types
// code page 437.
std::string TypedNameOnDisk(const std::string& directory, const std::string& typed) {
  std::string name = BeginsWithDrive(typed) ? typed : JoinFolderName(directory, typed);
  if (!platform::NamesAreUtf8()) return name;
  const std::string utf8 = terminal::TypedNameToUtf8(typed);
  if (utf8 == typed || BeginsWithDrive(typed)) return name;
  const std::string other = JoinFolderName(directory, utf8);
  const bool wildcards = platform::HasWildcards(typed);
  auto exists = [](const std::string& n) {
    return platform::FileAttributeProbe(n).found == platform::FileAttributes::Found::kEntry;
  };
  const bool found = wildcards ? AnyFileMatches(name) : exists(name);
  const bool otherFound = wildcards ? AnyFileMatches(other) : exists(other);
  return !found && otherFound ? other : name;
}

void EditName(FileDialogState& dialog) {
  ui::SetColours(ui::kBlack, ui::kCyan);
  std::string answer = ui::FieldEdit(kNameColumn, kNameRow, Shown(dialog.name), kNameEditWidth, 0);
  dialog.name = answer;
  if (answer.empty()) {
    DrawNameLine(dialog);
    return;
  }
  if (IsNameSeparator(answer.back())) {
    answer += dialog.mask;
  } else if (answer.back() == ':') {
    answer += "\\" + dialog.mask;
  }
  TestName(dialog, TypedNameOnDisk(dialog.directory, answer));
  if (!dialog.done) Rebuild(dialog);
}

void OpenSelected(FileDialogState& dialog) {
  Pane& pane = dialog.Active();
  if (pane.n == 0) return;
  std::string entry = ReadListEntry(pane.dataFile, pane.indexFile, pane.Selected());
  dialog.lastPressRow = 0;
  if (dialog.active == 2) {
    const char drive = DriveOfEntry(entry);
    ChangeDirectory(dialog, entry == ".." ? ParentFolder(dialog.directory)
                            : drive != '\0' ? JoinFolderName(dialog.directory, std::string{drive, ':'})
                                             : JoinFolderName(dialog.directory, entry));
  } else {
    // A listed name with "*" or "?" in it is taken as a mask, which changes the lists.
    const std::string directory = dialog.directory, pattern = dialog.name;
    TestName(dialog, JoinFolderName(dialog.directory, entry));
    if (!dialog.done && (dialog.directory != directory || dialog.name != pattern)) Rebuild(dialog);
  }
}

void Act(FileDialogState& dialog, Command command) {
  Pane& pane = dialog.Active();
  bool moves = pane.n > 0;
  switch (command) {
    case Command::kDown: if (moves) MoveDown(pane); break;
    case Command::kUp: if (moves) MoveUp(pane); break;
    case Command::kPageDown: if (moves) PageDown(pane); break;
    case Command::kPageUp: if (moves) PageUp(pane); break;
    case Command::kHome: if (moves) pane.top = 1, pane.row = 1; break;
    case Command::kEnd: if (moves) MoveToEnd(pane); break;
    case Command::kSwitch:
      if (dialog.panes[3 - dialog.active].n > 0) dialog.active = 3 - dialog.active;
      if (dialog.Active().row == 0) dialog.Active().row = 1;
      DrawLists(dialog);
      return;
    case Command::kOpen: OpenSelected(dialog); return;
    case Command::kEditName: EditName(dialog); return;
    case Command::kCancel: dialog.result.clear(); dialog.done = true; return;
    case Command::kOk: dialog.done = true; return;
    case Command::kEndProgram: throw ui::ProgramEndRequested{};
    case Command::kNone: return;
  }
  DrawList(dialog, dialog.active);
}

// The folder to open on: the start's folder when it names a file (or a file that is gone
// from a folder that is still there), else the start itself, as a full name; the program's
// folder when that cannot be listed. A start such as "..\templates\head.htm" is taken from
// the program's folder, as the names of the circuit's files are.
std::string StartDirectory(std::string_view start) {
  std::string text(start);
  if (text.size() >= 2 && text[0] == '.' && IsNameSeparator(text[1]))
    text = JoinFolderName(CurrentFolder(), text.substr(2));
  if (text.empty() || OnMissingDrive(text)) return CurrentFolder();
  if (platform::FileExists(text)) text = platform::SplitPath(text).directory;
  std::string directory = JoinFolderName(CurrentFolder(), text);
  if (!platform::FolderCanBeListed(directory) && !IsFolder(directory))
    directory = JoinFolderName(CurrentFolder(), platform::SplitPath(text).directory);
  return platform::FolderCanBeListed(directory) ? platform::SpellingOnDisk(directory)
                                                : CurrentFolder();
}

void Open(FileDialogState& dialog) {
  ui::HidePointer();
  ui::SaveScreen(ui::SaveSlot::kFileDialog);
  ui::TakeWheelSteps();
  ui::DrawWindow({.left = 10, .right = 70, .top = 3, .height = 20}, "",
                 {.shadow = ui::Shadow::kCast, .title = "Open File"});
  BuildLists(dialog);
  for (int p = 1; p <= 2; ++p) {
    Pane& pane = dialog.panes[p];
    ui::DrawWindow({.left = pane.windowLeft, .right = pane.windowRight, .top = 7, .height = 12},
                   "",
                   {.frameForeground = ui::kWhite, .frameBackground = ui::kCyan,
                    .textForeground = ui::kWhite, .shadow = ui::Shadow::kNone,
                    .title = pane.title});
    pane.bar = ScrollBarCreate(kFirstEntryRow, pane.barColumn, kVisibleRows, pane.n, 1, ui::kWhite,
                               ui::kDarkGrey, ui::kCyan);
  }
  ui::DrawButton(kBottomRow, kCancelColumn, "&Cancel");
  ui::DrawButton(kBottomRow, kOkColumn, "&OK");
  dialog.active = dialog.panes[1].n > 0 ? 1 : 2;
  DrawNameLine(dialog);
  DrawLists(dialog);
}

}  // namespace

std::string FileDialog(std::string_view mask, std::string_view start) {
  FileDialogState dialog;
  DialogTraces traces(dialog);
  dialog.mask = mask.empty() ? "*.*" : std::string(mask);
  dialog.directory = StartDirectory(start);
  Open(dialog);
  while (!dialog.done) Act(dialog, WaitForCommand(dialog));
  ui::HidePointer();
  ui::RestoreScreen(ui::SaveSlot::kFileDialog);
  return dialog.result;
}

int BuildEntryList(std::string_view directory, std::string_view pattern, EntryKind kind,
                   std::string_view dataFile, std::string_view indexFile) {
  const platform::ListedFolder found = kind == EntryKind::kFiles
                                           ? platform::ListFolderSorted(directory, pattern, std::nullopt)
                                           : platform::ListFolderSorted(directory, std::nullopt, pattern);
  return ShownEntries(found, kind, InProgramFolder(directory)).Write(dataFile, indexFile);
}

std::string ReadListEntry(std::string_view dataFile, std::string_view indexFile, int k) {
  if (k < 1) return "";
  std::string record = platform::ReadFileBytesAt(indexFile, (k - 1LL) * kLineIndexRecordSize,
                                                 kLineIndexRecordSize);
  if (record.size() < kLineIndexRecordSize) return "";
  const std::int32_t offset = LineIndexOffset(record.data());
  if (offset < 0) return "";
  constexpr size_t kLongestLine = 512;  // longer than any file name
  std::string line = platform::ReadFileBytesAt(dataFile, offset, kLongestLine);
  line.resize(std::min(line.size(), line.find_first_of("\r\n")));
  return line;
}

std::string NameToStore(std::string_view fullName) {
  const std::string circuit = CurrentFolder();
  const std::string main = ParentFolder(circuit);
  const std::string below = main == circuit ? "" : platform::DosNameBelow(main, fullName);
  return below.empty() ? std::string(fullName) : "..\\" + below;
}

}  // namespace booktune::lists
