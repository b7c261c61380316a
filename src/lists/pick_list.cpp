// The pick list: a framed list with a highlight bar, search, multi-selection and a scroll bar.
#include "lists/pick_list.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "lists/scroll_bar.h"
#include "terminal/keys.h"
#include "platform/text_rules.h"
#include "terminal/text_screen.h"
#include "ui/buttons.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::lists {

namespace {

// One such character anywhere in an entry makes it a separator; the cancel entry is one too.
constexpr char kSeparatorChar = '\xC4';
constexpr char kMarked = '\x01';
constexpr char kUnmarked = '\x00';
namespace scan = terminal::scan;

constexpr std::uint8_t kHighlight = ui::Attribute(ui::kWhite, ui::kCyan);
constexpr std::uint8_t kMarkedHighlight = ui::Attribute(ui::kYellow, ui::kCyan);

// Everything one call of the list works on. The items stay in the caller's array.
struct List {
  // A reference, so marks set in items[0] are at once visible to the caller.
  std::vector<std::string>& items;
  int windowTop;     // the window's first row (its frame)
  int windowLeft;    // the window's first column (its frame)
  int windowWidth;   // with the frame
  int windowHeight;  // with the frame, shrunk to the entries when they are fewer
  int rows;          // entry rows shown: windowHeight - 2
  int last;
  int foreground, background;
  bool multi;
  int top = 1;              // the entry on the first row
  int row = 1;              // the highlighted row, 1 to rows
  int bar = 0;              // scroll bar slot, 0 for none
  int markCount = -1;       // characters of code 1 in the mark string; -1 until first counted
  std::string searchText;   // remembered between searches of this call

  // With top 5 and row 3 the highlight is on entry 7. Every movement must leave this between 1 and
  // last.
  int Highlighted() const { return top + row - 1; }
  // The largest top that still fills all rows: 30 entries in 20 rows give 11. Since rows never
  // exceeds last, the result is at least 1.
  int LastTop() const { return last - rows + 1; }
  const std::string& Entry(int e) const { return items[e]; }
  bool IsSeparator(int e) const { return Entry(e).find(kSeparatorChar) != std::string::npos; }
  // Entry e has its mark at character e - 1; an entry beyond the end of the mark string counts as
  // unmarked.
  bool IsMarked(int e) const {
    const std::string& marks = items[0];
    return multi && e >= 1 && e <= int(marks.size()) && marks[e - 1] == kMarked;
  }
};

// --- drawing ---------------------------------------------------------------------------

void DrawEntryRow(const List& list, int i) {
  terminal::TextScreen& scr = ui::Scr();
  // Row 1 shows the entry at top. As top stays at or below LastTop(), e never passes last.
  int e = list.top + i - 1;
  int r = list.windowTop + i;
  std::uint8_t windowAttr = ui::Attribute(list.foreground, list.background);
  int textForeground = list.multi ? (list.IsMarked(e) ? ui::kYellow : ui::kWhite) : list.foreground;
  std::uint8_t textAttr = ui::Attribute(textForeground, list.background);
  // The highlight replaces the normal colours, but a marked entry keeps yellow text so that its
  // mark can still be seen under the bar.
  if (e == list.Highlighted()) textAttr = list.IsMarked(e) ? kMarkedHighlight : kHighlight;

  scr.SetCell(r, list.windowLeft + 2, ' ', windowAttr);
  scr.SetCell(r, list.windowLeft + 3, ' ', windowAttr);
  const std::string& text = list.Entry(e);
  // Text runs from windowLeft + 4 to windowLeft + windowWidth - 3. A width of 60 gives 54 cells,
  // exactly the length of the cancel entry.
  int cells = list.windowWidth - 6;
  for (int k = 0; k < cells; ++k) {
    // Short entries are padded with blanks, which wipes the text of the entry shown there before;
    // long ones are cut.
    char ch = k < int(text.size()) ? text[k] : ' ';
    scr.SetCell(r, list.windowLeft + 4 + k, std::uint8_t(ch), textAttr);
  }
}

void DrawEntries(const List& list) {
  ui::HidePointer();
  ui::SetColours(list.foreground, list.background);
  for (int i = 1; i <= list.rows; ++i) DrawEntryRow(list, i);
  ui::ShowPointer();
}

// The bar follows the top entry, not the highlighted one, because its range is 1 to LastTop().
void Redraw(const List& list) {
  DrawEntries(list);
  if (list.bar != 0) ScrollBarSetPosition(list.bar, list.top);
}

void ShowMarkCounter(List& list) {
  // The marks are counted only at the first display, which includes those the caller had set; from
  // then on SetMark keeps the number current.
  if (list.markCount < 0) {
    const std::string& marks = list.items[0];
    list.markCount = int(std::count(marks.begin(), marks.end(), kMarked));
  }
  // The trailing characters cover the end of a longer earlier text: going from 10 to 9 moves the
  // words one cell to the left.
  std::string text = " " + std::to_string(list.markCount) + " items selected " + std::string(5, '\xCD');
  ui::HidePointer();
  ui::SetColours(ui::kWindowForeground, ui::kWindowBackground);
  ui::Locate(list.windowTop + list.windowHeight - 1, list.windowLeft + 3);
  ui::Print(text);
  ui::ShowPointer();
}

// --- marks -------------------------------------------------------------------------------

// Sets the mark of entry e and keeps the counter (once counted) in step.
void SetMark(List& list, int e, bool marked) {
  // Needs e from 1 and a mark string that reaches entry e; Open lengthens the string to last
  // characters for this.
  char& mark = list.items[0][e - 1];
  char wanted = marked ? kMarked : kUnmarked;
  if (list.markCount >= 0) {
    // Only a real change counts, so marking an entry twice adds one.
    if (mark == kMarked && !marked) --list.markCount;
    if (mark != kMarked && marked) ++list.markCount;
  }
  mark = wanted;
}

// Works from the highlighted entry to the last one. Separators are passed over when marking, but
// clearing includes them.
void MarkToEnd(List& list, bool marked) {
  for (int e = list.Highlighted(); e <= list.last; ++e) {
    if (marked && list.IsSeparator(e)) continue;
    SetMark(list, e, marked);
  }
  ShowMarkCounter(list);
}

// --- movement ----------------------------------------------------------------------------

void MoveUp(List& list) {
  if (list.Highlighted() == 1) return;
  // The highlight climbs within the window first; the entries scroll only when it is already on
  // the first row.
  if (--list.row < 1) {
    list.top = std::max(1, list.top - 1);
    list.row = 1;
  }
}

void MoveDown(List& list) {
  if (list.Highlighted() == list.last) return;
  if (++list.row > list.rows) {
    // This cannot push top past LastTop(): the highlight was on the bottom row and not yet on the
    // last entry.
    list.top += 1;
    list.row = list.rows;
  }
}

// The highlight keeps its row while a full page fits above. Otherwise the list goes to its start
// and the highlight moves up by one page: with 20 rows, top 11 and row 15 (entry 25) become top 1
// and row 5.
void PageUp(List& list) {
  int old = list.Highlighted();
  if (old == 1) return;
  list.top -= list.rows;
  if (list.top < 1) {
    list.top = 1;
    list.row = std::max(1, old - list.rows);
  }
}

// A page that would run past the end puts the highlight on the last entry, whatever its row was:
// with 30 entries in 20 rows, top 1 and row 5 become top 11 and row 20.
void PageDown(List& list) {
  if (list.Highlighted() == list.last) return;
  list.top += list.rows;
  if (list.top > list.LastTop()) {
    list.top = list.LastTop();
    list.row = list.rows;
  }
}

// --- search ------------------------------------------------------------------------------

bool ContainsLower(const std::string& entry, const std::string& lowerNeedle) {
  // Only the entry's characters are lowered here, so the needle must arrive in lower case.
  auto it = std::search(entry.begin(), entry.end(), lowerNeedle.begin(), lowerNeedle.end(),
                        [](char a, char b) { return platform::AsciiLower(a) == b; });
  return it != entry.end();
}

// An empty search text does nothing: every entry would match it.
void Search(List& list) {
  if (list.searchText.empty()) return;
  std::string needle = platform::AsciiLower(list.searchText);
  int from = list.Highlighted();
  int e = from;
  do {
    // Starts after the highlighted entry and wraps from last to 1, so repeated searches walk
    // through all matches. The highlighted entry is tested last, which also covers a list of one
    // entry.
    e = 1 + (e % list.last);
    if (ContainsLower(list.Entry(e), needle)) {
      // A match already in view moves only the highlight. Any other goes to the first row, or
      // lower near the end: entry 25 of 30 in 20 rows gives top 11 and row 15.
      if (e < list.top || e >= list.top + list.rows) list.top = std::min(list.LastTop(), e);
      list.row = e - list.top + 1;
      Redraw(list);
      return;
    }
  } while (e != from);
  ui::ShowMessage("String not found!");
}

void AskAndSearch(List& list) {
  // The text is kept for the 'n' key; an empty one makes later 'n' presses do nothing.
  list.searchText = ui::InputBox("What string do you want to search for ?", 30, "", "");
  Search(list);
}

// --- mouse -------------------------------------------------------------------------------

void Wheel(List& list, int steps) {
  // Positive steps move down. The moves stop by themselves at either end, so a large step count
  // does no harm.
  for (int i = 0; i < std::abs(steps) * ui::kWheelStepEntries; ++i) steps > 0 ? MoveDown(list) : MoveUp(list);
  Redraw(list);
}

// One mouse step between keyboard polls; returns a key it supplies ("\r" or " "), or "".
std::string MouseStep(List& list) {
  if (int steps = ui::TakeWheelSteps(); steps != 0) {
    Wheel(list, steps);
    return "";
  }
  // A press on the thumb also returns 1 but leaves the position alone, so the press is used up
  // without a redraw.
  if (list.bar != 0 && ScrollBarClick(list.bar) == 1) {
    int position = ScrollBarPosition(list.bar);
    if (position != list.top) {
      // Only top changes; the highlight keeps its row and so lands on another entry. The bar has
      // already drawn itself, hence DrawEntries and not Redraw.
      list.top = position;
      DrawEntries(list);
    }
    return "";
  }

  bool left = ui::LeftButtonDown();
  bool right = !left && ui::RightButtonDown();
  if (!left && !right) return "";

  terminal::ButtonPress press =
      ui::LastPress(left ? terminal::MouseButton::kLeft : terminal::MouseButton::kRight);
  // Only the text cells react; presses on the frame, the blanks beside the text or the scroll bar
  // column end here.
  if (PointInRect(press.row, press.column, list.windowTop + 1, list.windowTop + list.rows, list.windowLeft + 4,
                  list.windowLeft + list.windowWidth - 3) == 0) {
    return "";
  }
  int oldRow = list.row;
  list.row = press.row - list.windowTop;
  DrawEntries(list);
  ui::WaitForMouseRelease();

  // A left press on another row only moves the highlight; a press on the row already highlighted
  // acts on it. The right button confirms at once on any row.
  if (!right && list.row != oldRow) return "";
  // With several choices the left button acts as the space key, which toggles the mark or, on a
  // separator, confirms.
  if (list.multi && left) return " ";
  return "\r";
}

std::string WaitForKey(List& list) {
  while (true) {
    std::string key = ui::Con().PollKey();
    // Waiting keys go before the mouse, which is looked at only when the keyboard has nothing.
    if (!key.empty()) return key;
    if (!ui::MousePresent()) continue;
    key = MouseStep(list);
    if (!key.empty()) return key;
  }
}

// --- the list ----------------------------------------------------------------------------

void Open(List& list, int start, std::string_view title) {
  if (list.multi && int(list.items[0].size()) < list.last) {
    // Marks the caller already set are kept; only the missing ones are added, as unmarked.
    list.items[0].resize(size_t(list.last), kUnmarked);
  }
  ui::HidePointer();
  ui::SaveScreen(ui::SaveSlot::kPickList);
  ui::TakeWheelSteps();  // steps turned before the list opened scroll nothing

  ui::DrawWindow({.left = list.windowLeft, .right = list.windowLeft + list.windowWidth - 1, .top = list.windowTop, .height = list.windowHeight},
                 "",
                 {.frameForeground = list.foreground,
                  .frameBackground = list.background,
                  .textForeground = list.foreground,
                  .shadow = ui::Shadow::kCast,
                  .title = title});
  // The start entry goes on the first row unless too few entries follow it: entry 31 of 31 in 20
  // rows gives top 12 and row 20.
  list.top = std::max(1, std::min(list.LastTop(), start));
  list.row = start - list.top + 1;

  if (list.windowHeight >= 6) {
    // The bar stands on the right frame column and gets LastTop() as its maximum. The slot is 0
    // when the table is full, and the list then works without a bar.
    list.bar = ScrollBarCreate(list.windowTop + 1, list.windowLeft + list.windowWidth - 1, list.rows, list.LastTop(), 1,
                               ui::kWhite, ui::kDarkGrey, ui::kCyan);
    if (list.bar != 0) ScrollBarSetPosition(list.bar, list.top);
  }
  DrawEntries(list);
}

// Acts on one key; returns true when the key confirms the highlighted entry.
bool ActOnKey(List& list, const std::string& key) {
  if (key == "\r") return true;
  if (key.size() != 1) return false;
  int e = list.Highlighted();
  bool separator = list.IsSeparator(e);
  const unsigned char k = static_cast<unsigned char>(key[0]);
  switch (k) {
    case scan::kUp: MoveUp(list); break;
    case scan::kDown: MoveDown(list); break;
    case scan::kPgUp: PageUp(list); break;
    case scan::kPgDn: PageDown(list); break;
    case scan::kHome: list.top = 1; list.row = 1; break;
    case scan::kEnd: list.top = list.LastTop(); list.row = list.rows; break;
    case 's': AskAndSearch(list); break;
    case 'n': Search(list); break;
    case ' ':
      // Space confirms on a separator even with several choices, so the cancel entry can be chosen
      // by space or left button.
      if (separator) return true;
      if (list.multi) {
        SetMark(list, e, !list.IsMarked(e));
        ShowMarkCounter(list);
      }
      break;
    case scan::kRight:
    case scan::kLeft:
      // Right marks and left clears, then the highlight moves on, so that holding the key treats a
      // run of entries.
      if (list.multi && !separator) {
        SetMark(list, e, k == scan::kRight);
        ShowMarkCounter(list);
        MoveDown(list);
      }
      break;
    case '+': if (list.multi) MarkToEnd(list, true); break;
    case '-': if (list.multi) MarkToEnd(list, false); break;
    default: return false;
  }
  // A search redraws by itself when it finds something, and otherwise leaves the list as it was.
  if (k != 's' && k != 'n') Redraw(list);
  return false;
}

}  // namespace

const std::string& CancelEntry() {
  static const std::string entry = std::string(23, '\xC4') + " Cancel " + std::string(23, '\xC4');
  return entry;
}

int PickList(std::vector<std::string>& items, int last, const PickListOptions& options) {
  // Index 0 is reserved for the marks, so the array needs last + 1 elements.
  if (last < 1 || int(items.size()) <= last) {
    throw std::invalid_argument("PickList: the item array must hold entries 1 to last");
  }
  // The smallest window has one entry row and one text cell.
  if (options.height < 3 || options.width < 7) {
    throw std::invalid_argument("PickList: window too small");
  }
  // Five entries need a height of 7, the two frame rows included.
  const int height = std::min(options.height, last + 2);
  List list{.items = items,
            .windowTop = options.top,
            .windowLeft = options.left,
            .windowWidth = options.width,
            .windowHeight = height,
            .rows = height - 2,
            .last = last,
            .foreground = options.foreground,
            .background = options.background,
            .multi = options.selection == Selection::kMultiple,
            .searchText = {}};

  Open(list, std::clamp(options.start, 1, last), options.title);
  while (true) {
    // An extended key is reduced to its scan code, because ActOnKey handles single characters
    // only.
    std::string key = terminal::keys::ScanCodeAlone(WaitForKey(list));
    if (ActOnKey(list, key)) break;
  }

  ui::HidePointer();
  ui::RestoreScreen(ui::SaveSlot::kPickList);
  // The slot must be given back, or later lists would run out of the five; slot 0 is ignored.
  ScrollBarRelease(list.bar);
  return list.Highlighted();
}

int StandardPickList(std::vector<std::string>& items, int n, Selection selection,
                     std::string_view title) {
  // Room for the marks at 0, the n entries and the cancel entry at n + 1. A longer array keeps its
  // size, and its element n + 1 is overwritten.
  if (int(items.size()) < n + 2) items.resize(size_t(n) + 2);
  items[size_t(n) + 1] = CancelEntry();
  return PickList(items, n + 1,
                  {.start = n + 1,
                   .selection = selection,
                   .title = title});
}

}  // namespace booktune::lists
