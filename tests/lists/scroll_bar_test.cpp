/*
 * Drives scroll bars through create, position, range, click and release calls and checks both the
 * slot table and the cells drawn on the screen. The slots and the time of the last action are
 * shared between bars, so loops that create a bar per case reset that state first. ScrollBarClick
 * takes no coordinates: a scripted press must be polled into the console before the call can see
 * it.
 */
#include "lists/scroll_bar.h"

#include "support/toolkit_test.h"

namespace booktune::lists {
namespace {

constexpr int kArrow = 15 * 16;     // black on bright white
constexpr int kTrack = 8 * 16 + 15; // bright white on dark grey
constexpr int kThumb = 3 * 16;      // black on cyan

class ScrollBarTest : public testing::ToolkitTest {
 protected:
  // Plays the script up to (and including) the first mouse press, so that the driver state
  // holds that press.
  void PressAt(int row, int column) {
    Keys("{Press " + std::to_string(row) + " " + std::to_string(column) + "}");
    Console().PollKey();
  }
  // Finds the thumb by its colour on the rows between the two arrows, in column 70 only, so the
  // bar must stand there. A result of 0 means no thumb and matches no screen row.
  int ThumbRow(int top, int length) {
    for (int r = top + 1; r < top + length - 1; ++r) {
      if (Attr(r, 70) == kThumb) return r;
    }
    return 0;
  }
};

TEST_F(ScrollBarTest, CreateFillsTheLowestFreeSlotAndDrawsTheBar) {
  int besideAttr = Attr(3, 69);
  int slot = ScrollBarCreate(3, 70, 10, 4, 1, 15, 8, 3);
  ASSERT_EQ(slot, 1);
  const ScrollBarSlot& bar = ScrollBars().slots[1];
  EXPECT_EQ(bar.position, 1);
  // Rows and columns count from 1 but the offset from 0, with two bytes a cell and 80 cells a row:
  // row 3, column 70 gives 320 + 138 = 458.
  EXPECT_EQ(bar.cellOffset, 2 * 160 + 69 * 2);
  EXPECT_EQ(bar.bottomRow, 12);
  EXPECT_EQ(bar.trackAttribute, kTrack);
  EXPECT_EQ(bar.arrowAttribute, kArrow);
  EXPECT_EQ(bar.thumbAttribute, kThumb);

  EXPECT_EQ(Console().Screen().CharAt(3, 70), 24);
  EXPECT_EQ(Attr(3, 70), kArrow);
  EXPECT_EQ(Console().Screen().CharAt(12, 70), 25);
  EXPECT_EQ(Attr(12, 70), kArrow);
  for (int r = 4; r <= 11; ++r) {
    EXPECT_EQ(Console().Screen().CharAt(r, 70), ' ') << r;
    EXPECT_EQ(Attr(r, 70), r == 5 ? kThumb : kTrack) << r;  // 1/4 of 8 track cells: t = 2
  }
  EXPECT_EQ(Attr(3, 69), besideAttr);  // nothing beside the bar
}

TEST_F(ScrollBarTest, FiveSlotsThenNoneAndReleaseGivesOneBack) {
  std::uint8_t untouched = Console().Screen().CharAt(2, 20);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(ScrollBarCreate(2, 10 + i, 5, 3, 1, 15, 8, 3), i);
  EXPECT_EQ(ScrollBarCreate(2, 20, 5, 3, 1, 15, 8, 3), 0);
  EXPECT_EQ(Console().Screen().CharAt(2, 20), untouched) << "a bar without a slot is not drawn";
  std::uint8_t before = Console().Screen().CharAt(2, 13);
  ScrollBarRelease(3);
  EXPECT_EQ(ScrollBars().slots[3].row, 0);
  EXPECT_EQ(Console().Screen().CharAt(2, 13), before) << "release leaves the screen alone";
  EXPECT_EQ(ScrollBarCreate(2, 20, 5, 3, 1, 15, 8, 3), 3);
}

TEST_F(ScrollBarTest, ThumbStandsAtTheNearestShareOfTheTrack) {
  struct Case {
    // The thumb row is the top row 2 plus position / maximum of the length - 2 track cells,
    // rounded and at least 1. Length 5 at 12 of 16 gives 2.25, so 2; at 2 of 16 it gives 0.375,
    // which rounds to 0 and is raised to 1.
    int length, maximum, position, thumbRow;
  } cases[] = {
      {10, 4, 1, 2 + 2}, {10, 4, 3, 2 + 6}, {10, 4, 4, 2 + 8},  // reaches the last track cell
      {10, 4, 0, 2 + 1},                                        // never on the top arrow
      {5, 16, 8, 2 + 2},                                        // 1.5 goes to the even 2
      {5, 16, 12, 2 + 2},  {5, 16, 2, 2 + 1},
  };
  for (const Case& c : cases) {
    // Seven cases would run out of the five slots without this reset, and create would return 0.
    ResetScrollBarState();
    int slot = ScrollBarCreate(2, 70, c.length, c.maximum, 0, 15, 8, 3);
    ScrollBarSetPosition(slot, c.position);
    EXPECT_EQ(ThumbRow(2, c.length), c.thumbRow)
        << "length " << c.length << " maximum " << c.maximum << " position " << c.position;
  }
}

TEST_F(ScrollBarTest, SetPositionStopsAtTheMaximumAndRangeDoesNotRedraw) {
  int slot = ScrollBarCreate(2, 70, 10, 4, 1, 15, 8, 3);
  ScrollBarSetPosition(slot, 9);
  EXPECT_EQ(ScrollBarPosition(slot), 4);
  EXPECT_EQ(ThumbRow(2, 10), 10);
  // With the maximum at 8 a redraw would move the thumb to 4/8 of 8 track cells, row 6, so finding
  // it on row 10 proves that none took place.
  ScrollBarSetRange(slot, 8, 2);
  EXPECT_EQ(ScrollBars().slots[slot].maximum, 8);
  EXPECT_EQ(ScrollBars().slots[slot].minimum, 2);
  EXPECT_EQ(ThumbRow(2, 10), 10) << "no redraw";
}

TEST_F(ScrollBarTest, ClickStepsByArrowsAndPagesByTheTrack) {
  // Bar rows 2 to 11, track rows 3 to 10, maximum 40.
  struct Case {
    // A page step is cut at the limits: 8 - 10 is raised to 1 and 35 + 10 is lowered to 40.
    int start, pressRow, after;
  } cases[] = {
      {5, 2, 4},    {1, 2, 1},     // top arrow, not below the minimum
      {5, 11, 6},   {40, 11, 40},  // bottom arrow, not past the maximum
      {20, 3, 10},  {8, 3, 1},     // track above the thumb: minus the bar's length
      {20, 10, 30}, {35, 10, 40},  // below the thumb: plus the length
      {20, 6, 20},                 // the thumb itself (20/40 of 8 cells: t = 4, row 6)
  };
  for (const Case& c : cases) {
    ResetScrollBarState();
    int slot = ScrollBarCreate(2, 70, 10, 40, 1, 15, 8, 3);
    ScrollBarSetPosition(slot, c.start);
    PressAt(c.pressRow, 70);
    EXPECT_EQ(ScrollBarClick(slot), 1) << c.start << " row " << c.pressRow;
    EXPECT_EQ(ScrollBarPosition(slot), c.after) << c.start << " row " << c.pressRow;
  }
}

TEST_F(ScrollBarTest, ClickRedrawsTheThumb) {
  int slot = ScrollBarCreate(2, 70, 10, 4, 1, 15, 8, 3);
  PressAt(11, 70);
  ASSERT_EQ(ScrollBarClick(slot), 1);
  EXPECT_EQ(ThumbRow(2, 10), 2 + 4);  // position 2 of 4
}

TEST_F(ScrollBarTest, ClickElsewhereOrWithoutButtonIsNotTaken) {
  int slot = ScrollBarCreate(2, 70, 10, 40, 1, 15, 8, 3);
  EXPECT_EQ(ScrollBarClick(slot), 0) << "no button down";
  PressAt(5, 69);
  EXPECT_EQ(ScrollBarClick(slot), 0) << "beside the bar";
  PressAt(12, 70);
  EXPECT_EQ(ScrollBarClick(slot), 0) << "below the bar";
  EXPECT_EQ(ScrollBarPosition(slot), 1);
}

TEST_F(ScrollBarTest, ActionsOnAnyBarAreAtMostTwentyASecond) {
  int first = ScrollBarCreate(2, 70, 10, 40, 1, 15, 8, 3);
  int second = ScrollBarCreate(2, 60, 10, 40, 1, 15, 8, 3);
  Keys("{Press 11 70}{Release}{Press 11 60}{Wait 200}");
  Console().PollKey();
  ASSERT_EQ(ScrollBarClick(first), 1);
  double taken = Console().Clock();
  Console().PollKey();
  Console().PollKey();  // the press on the second bar
  int refused = 0;
  // The button stays down on the second bar, so the same press is tried again until a twentieth of
  // a second has passed since the first bar's action. The cap of 100 tries ends the test if the
  // bar never answers.
  while (ScrollBarClick(second) == 0) {
    ++refused;
    ASSERT_LT(refused, 100);
    Console().PollKey();
  }
  double elapsed = Console().Clock() - taken;
  EXPECT_GE(elapsed, 0.05 - 1e-6);
  EXPECT_LT(elapsed, 0.05 + 0.005);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(ScrollBarPosition(first), 2);
  EXPECT_EQ(ScrollBarPosition(second), 2);
}

TEST_F(ScrollBarTest, PointInRectIncludesTheEdges) {
  struct Case {
    // The four misses each lie one cell outside a different edge of rows 2 to 21 and columns 14 to
    // 67.
    int row, column, expected;
  } cases[] = {{2, 14, 1}, {21, 67, 1}, {2, 67, 1}, {10, 30, 1},
               {1, 14, 0}, {22, 30, 0}, {10, 13, 0}, {10, 68, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(PointInRect(c.row, c.column, 2, 21, 14, 67), c.expected) << c.row << "," << c.column;
  }
}

}  // namespace
}  // namespace booktune::lists
