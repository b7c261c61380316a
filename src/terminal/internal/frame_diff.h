// What a terminal must be sent to go from one frame to the next: only the cells that
// changed, as runs of neighbouring cells in a row.
//
// A frame is what the terminal shows: the text screen's cells (character byte, attribute
// byte, in the text screen's layout) and the mouse pointer, which when shown takes one
// cell: that cell shows the pointer's character with its colours inverted. The comparison
// knows nothing of the terminal; it tells a FrameWriter what to send.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/internal/frame_diff.h is internal to the terminal library"
#endif

#include <array>
#include <cstdint>
#include <span>

#include "terminal/console.h"
#include "terminal/text_screen.h"

namespace booktune::terminal {

struct FramePointer {
  bool shown = false;
  int shape = 0;  // the character shown in the pointer's cell
  int row = 0;
  int column = 0;
  bool operator==(const FramePointer&) const = default;
};

// The pointer a console draws into the frame: a shaped pointer (1 to 254) while it is shown.
// The default pointer is the terminal's own, which keeps the cell as it is.
FramePointer PointerToDraw(const MouseDriver& mouse, bool mousePresent);

struct Frame {
  std::array<std::uint8_t, TextScreen::kBytes> cells{};
  FramePointer pointer;
  bool operator==(const Frame&) const = default;

  // The screen as it is now, with the pointer given.
  static Frame Of(const TextScreen& screen, const FramePointer& pointer);
};

// Receives the changes of one frame, in screen order.
class FrameWriter {
 public:
  virtual ~FrameWriter() = default;
  // What the terminal shows is unknown: it is cleared, and every cell follows.
  virtual void Clear() = 0;
  // `cells` (character, attribute, character, attribute, ...) go to row `row` from column
  // `column` on, one cell per pair; a run never passes the end of its row.
  virtual void WriteCells(int row, int column, std::span<const std::uint8_t> cells) = 0;
  // The frame's changes are complete; called only after Clear or a run of cells.
  virtual void Finish() = 0;
};

// Tells `writer` the cells of `next` that differ from `last`, the frame the terminal shows
// now; without `last` (the first frame, after a resize or whatever else left the terminal
// unknown) the terminal is cleared and sent every cell. Nothing at all is sent when the two
// frames show the same. Returns the number of cells sent.
int SendChangedCells(const Frame* last, const Frame& next, FrameWriter& writer);

}  // namespace booktune::terminal
