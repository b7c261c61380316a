// Vertical scroll bars: a table of five slots, bars drawn straight into the text screen.
#include "lists/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "terminal/text_screen.h"
#include "ui/screen.h"

namespace booktune::lists {

namespace {

constexpr std::uint8_t kUpArrow = 24;
constexpr std::uint8_t kDownArrow = 25;

bool ValidSlot(int slot) {
  // Checks the number before the table is read; a row of 0 means that the slot is free.
  return slot >= 1 && slot <= ScrollBarState::kSlots && ScrollBars().slots[slot].row != 0;
}

// Writes one cell at k rows below the bar's top cell; cells off the buffer are dropped.
void PutCell(const ScrollBarSlot& bar, int k, std::uint8_t ch, int attr) {
  // A screen row takes 160 bytes: 80 cells of a character and an attribute each.
  int offset = bar.cellOffset + k * 160;
  if (offset < 0 || offset + 1 >= terminal::TextScreen::kBytes) return;
  std::uint8_t* bytes = ui::Scr().Bytes();
  bytes[offset] = ch;
  bytes[offset + 1] = std::uint8_t(attr);
}

// Rows below the top cell at which the thumb stands; 0 when the bar has no thumb.
int ThumbOffset(const ScrollBarSlot& bar) {
  // Fewer than three cells leave no track between the arrows.
  if (bar.maximum < 1 || bar.length < 3) return 0;
  double share = double(bar.position) / double(bar.maximum) * double(bar.length - 2);
  // Position 6 of 11 on a bar of 20 cells gives 6 / 11 * 18 = 9.8, so the thumb stands 10 rows
  // down. The limits 1 and length - 2 keep it off both arrows.
  long t = std::max(1L, std::lrint(share));
  return int(std::min<long>(t, bar.length - 2));
}

void Draw(const ScrollBarSlot& bar) {
  PutCell(bar, 0, kUpArrow, bar.arrowAttribute);
  for (int k = 1; k <= bar.length - 2; ++k) PutCell(bar, k, ' ', bar.trackAttribute);
  if (bar.length >= 2) PutCell(bar, bar.length - 1, kDownArrow, bar.arrowAttribute);
  int t = ThumbOffset(bar);
  if (t > 0) PutCell(bar, t, ' ', bar.thumbAttribute);
}

void DrawWithPointerHidden(const ScrollBarSlot& bar) {
  // The pointer is shown again only if it was visible before.
  bool visible = ui::Con().Mouse().Visible();
  ui::HidePointer();
  Draw(bar);
  if (visible) ui::ShowPointer();
}

// The clock runs from midnight; a reading below the last one means the day has turned.
bool RepeatIntervalPassed(double now) {
  double last = ScrollBars().lastAction;
  // A negative last reading means that no bar has been used yet.
  if (last < 0 || now < last) return true;
  constexpr double kInterval = 1.0 / ScrollBarState::kRepeatRate;
  // At 20 actions per second the interval is 0.05; the tiny allowance keeps rounding from delaying
  // a step that is just due.
  return now - last >= kInterval - 1e-9;
}

// New position for a press on row pressRow of the bar; sets *onThumb for the thumb cell.
int SteppedPosition(const ScrollBarSlot& bar, int pressRow, bool* onThumb) {
  *onThumb = false;
  // The arrows move by one, the track by the bar's length, which is one page in the pick list.
  // Position 5 with length 20 and maximum 11 goes to 25 and is cut to 11.
  if (pressRow == bar.row) return std::max(bar.minimum, bar.position - 1);
  if (pressRow == bar.bottomRow) return std::min(bar.maximum, bar.position + 1);
  int t = ThumbOffset(bar);
  int thumbRow = bar.row + t;
  // A bar without a thumb treats its whole track as the thumb, so nothing moves.
  if (t == 0 || pressRow == thumbRow) {
    *onThumb = true;
    return bar.position;
  }
  int step = pressRow < thumbRow ? -bar.length : bar.length;
  return std::max(bar.minimum, std::min(bar.maximum, bar.position + step));
}

}  // namespace

int ScrollBarCreate(int row, int column, int length, int maximum, int minimum, int colourA,
                    int colourB, int thumbColour) {
  auto& slots = ScrollBars().slots;
  // Takes the first free slot and draws the bar at once; 0 tells the caller that all five are in
  // use.
  for (int slot = 1; slot <= ScrollBarState::kSlots; ++slot) {
    if (slots[slot].row != 0) continue;
    ScrollBarSlot& bar = slots[slot];
    bar.position = 1;
    bar.row = row;
    bar.column = column;
    bar.length = length;
    bar.maximum = maximum;
    bar.minimum = minimum;
    bar.colourA = colourA;
    bar.colourB = colourB;
    bar.cellOffset = terminal::TextScreen::Offset(row, column);
    bar.trackAttribute = ui::Attribute(colourA, colourB);
    bar.arrowAttribute = ui::Attribute(ui::kBlack, colourA);
    bar.thumbAttribute = ui::Attribute(ui::kBlack, thumbColour);
    // A bar of 20 cells from row 2 ends on row 21.
    bar.bottomRow = row + length - 1;
    Draw(bar);
    return slot;
  }
  return 0;
}

void ScrollBarSetPosition(int slot, int value) {
  if (!ValidSlot(slot)) return;
  ScrollBarSlot& bar = ScrollBars().slots[slot];
  bar.position = std::min(bar.maximum, value);
  Draw(bar);
}

int ScrollBarPosition(int slot) {
  if (slot < 1 || slot > ScrollBarState::kSlots) return 0;
  // A released slot still reports its last position, since release clears only the row.
  return ScrollBars().slots[slot].position;
}

void ScrollBarSetRange(int slot, int maximum, int minimum) {
  if (!ValidSlot(slot)) return;
  ScrollBarSlot& bar = ScrollBars().slots[slot];
  // The bar is not redrawn and its position is not adjusted here; the new range shows at the next
  // drawing.
  bar.maximum = maximum;
  bar.minimum = minimum;
}

int ScrollBarClick(int slot) {
  if (!ValidSlot(slot)) return 0;
  ScrollBarSlot& bar = ScrollBars().slots[slot];
  double now = ui::Con().Clock();
  // All bars share this clock, so a held button repeats at the set rate instead of at every poll.
  if (!RepeatIntervalPassed(now)) return 0;

  if (!ui::LeftButtonDown()) return 0;
  terminal::ButtonPress press = ui::Con().Mouse().PeekPress(terminal::MouseButton::kLeft);
  if (press.column != bar.column || press.row < bar.row || press.row > bar.bottomRow) return 0;

  // A press on the thumb also restarts the interval, although nothing moves.
  ScrollBars().lastAction = now;
  bool onThumb = false;
  bar.position = SteppedPosition(bar, press.row, &onThumb);
  if (!onThumb) DrawWithPointerHidden(bar);
  return 1;
}

void ScrollBarRelease(int slot) {
  if (slot < 1 || slot > ScrollBarState::kSlots) return;
  // Frees the slot but leaves the bar's cells on the screen; the pick list removes them by
  // restoring the saved screen.
  ScrollBars().slots[slot].row = 0;
}

int PointInRect(int row, int column, int firstRow, int lastRow, int firstColumn, int lastColumn) {
  return firstRow <= row && row <= lastRow && firstColumn <= column && column <= lastColumn ? 1 : 0;
}

}  // namespace booktune::lists
