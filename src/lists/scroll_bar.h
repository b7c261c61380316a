// Vertical scroll bars drawn straight into the text screen, in a table of five slots.
#pragma once

#include <array>

namespace booktune::lists {

struct ScrollBarSlot {
  int position = 0;
  int row = 0;  // 0 marks a free slot
  int column = 0;
  int length = 0;
  int maximum = 0;
  int colourA = 0;
  int colourB = 0;
  int cellOffset = 0;
  int trackAttribute = 0;
  int arrowAttribute = 0;
  int thumbAttribute = 0;
  int bottomRow = 0;
  int minimum = 0;
};

struct ScrollBarState {
  static constexpr int kSlots = 5;
  std::array<ScrollBarSlot, kSlots + 1> slots{};  // slots 1 to 5
  double lastAction = -1;                         // clock of the last mouse action on a bar
  static constexpr int kRepeatRate = 20;          // actions per second
};
ScrollBarState& ScrollBars();
void ResetScrollBarState();

int ScrollBarCreate(int row, int column, int length, int maximum, int minimum, int colourA,
                    int colourB, int thumbColour);
void ScrollBarSetPosition(int slot, int value);
int ScrollBarPosition(int slot);
void ScrollBarSetRange(int slot, int maximum, int minimum);
int ScrollBarClick(int slot);
void ScrollBarRelease(int slot);
int PointInRect(int row, int column, int firstRow, int lastRow, int firstColumn, int lastColumn);

}  // namespace booktune::lists
