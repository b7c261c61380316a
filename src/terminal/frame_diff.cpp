/*
 * Compares two snapshots of the text screen and passes the cells that differ to a FrameWriter. The
 * mouse pointer is first drawn into a copy of each frame, so the comparison treats it like any
 * other cell. When it moves over unchanged text, its old cell is therefore sent again with the
 * text, and its new cell with the pointer.
 */
#include "terminal/internal/frame_diff.h"

#include <cstring>

namespace booktune::terminal {

namespace {

using Cells = std::array<std::uint8_t, TextScreen::kBytes>;

constexpr int kRowBytes = TextScreen::kColumns * 2;

// The cells as the terminal shows them: the pointer's cell with the pointer drawn in.
Cells Shown(const Frame& frame) {
  Cells cells = frame.cells;
  const FramePointer& pointer = frame.pointer;
  if (pointer.shown && TextScreen::OnScreen(pointer.row, pointer.column)) {
    int offset = TextScreen::Offset(pointer.row, pointer.column);
    std::uint8_t attr = cells[offset + 1];
    cells[offset] = std::uint8_t(pointer.shape);
    // Swapping the two halves of the attribute swaps the colours: 0x1F becomes 0xF1.
    cells[offset + 1] = std::uint8_t(((attr & 15) << 4) | (attr >> 4));
  }
  return cells;
}

bool SameCell(const std::uint8_t* a, const std::uint8_t* b) { return a[0] == b[0] && a[1] == b[1]; }

}  // namespace

FramePointer PointerToDraw(const MouseDriver& mouse, bool mousePresent) {
  if (!mousePresent || !mouse.Visible() || mouse.Shape() < 1 || mouse.Shape() > 254) return {};
  return {true, mouse.Shape(), mouse.Position().row, mouse.Position().column};
}

Frame Frame::Of(const TextScreen& screen, const FramePointer& pointer) {
  Frame frame;
  std::memcpy(frame.cells.data(), screen.Bytes(), frame.cells.size());
  frame.pointer = pointer;
  return frame;
}

int SendChangedCells(const Frame* last, const Frame& next, FrameWriter& writer) {
  const Cells now = Shown(next);
  if (last == nullptr) {
    writer.Clear();
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      // The span points into the local `now`, so a writer that needs the cells after the call must
      // copy them.
      writer.WriteCells(row, 1, std::span(now).subspan(size_t(TextScreen::Offset(row, 1)), kRowBytes));
    }
    writer.Finish();
    return TextScreen::kRows * TextScreen::kColumns;
  }

  const Cells before = Shown(*last);
  int sent = 0;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const int rowStart = TextScreen::Offset(row, 1);
    // Equal rows are passed over whole; only a row with a difference is searched cell by cell.
    if (std::memcmp(now.data() + rowStart, before.data() + rowStart, kRowBytes) == 0) continue;
    int column = 1;
    while (column <= TextScreen::kColumns) {
      int offset = rowStart + (column - 1) * 2;
      if (SameCell(now.data() + offset, before.data() + offset)) {
        ++column;
        continue;
      }
      int end = column + 1;  // one past the run of changed cells
      while (end <= TextScreen::kColumns &&
             !SameCell(now.data() + rowStart + (end - 1) * 2, before.data() + rowStart + (end - 1) * 2)) {
        ++end;
      }
      writer.WriteCells(row, column, std::span(now).subspan(size_t(offset), size_t(end - column) * 2));
      sent += end - column;
      // The search goes on where the run ended: with columns 5 to 7 changed, `end` is 8, three
      // cells are sent and column 8 is looked at next.
      column = end;
    }
  }
  if (sent > 0) writer.Finish();
  return sent;
}

}  // namespace booktune::terminal
