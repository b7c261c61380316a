/*
 * Checks which cells are sent to the terminal when one frame follows another, and when the mouse
 * pointer is drawn into a frame. Each comparison starts from two equal frames, changes one or
 * both, and lets a recording writer note the calls in order as text. Without a previous frame the
 * whole screen is expected, one call for each row. The pointer counts as part of the picture: it
 * covers its cell, and the cell beneath must come back when it leaves.
 */
#include "terminal/internal/frame_diff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace booktune::terminal {
namespace {

// Writes down what the comparison asks to send: "clear", "r,c:" + the cells as
// character/attribute pairs in hex, "finish".
class RecordingWriter : public FrameWriter {
 public:
  void Clear() override { calls.push_back("clear"); }
  void WriteCells(int row, int column, std::span<const std::uint8_t> cells) override {
    std::string call = std::to_string(row) + "," + std::to_string(column) + ":";
    // One cell such as " 57/07" takes six characters and the closing zero, so seven of the eight
    // bytes are used.
    char hex[8];
    // Cells come as character and attribute bytes in turn, so the loop steps by two and the span
    // must have an even length.
    for (size_t i = 0; i < cells.size(); i += 2) {
      std::snprintf(hex, sizeof hex, " %02x/%02x", cells[i], cells[i + 1]);
      call += hex;
    }
    calls.push_back(call);
  }
  void Finish() override { calls.push_back("finish"); }

  std::vector<std::string> calls;
};

std::string Joined(const std::vector<std::string>& calls) {
  std::string out;
  for (const std::string& call : calls) out += (out.empty() ? "" : " | ") + call;
  return out;
}

// A screen of light grey blanks on black with a little text.
Frame Base() {
  // The word fills columns 10 to 17 of row 3. The cases count on it: restoring column 10 must send
  // 'W' (57) and column 11 'r' (72).
  TextScreen screen;
  screen.Locate(3, 10);
  screen.Print("Wrestler");
  return Frame::Of(screen, {});
}

void SetCell(Frame& frame, int row, int column, std::uint8_t ch, std::uint8_t attr) {
  // Offset takes a row and column counted from 1 and gives the place of the character byte; the
  // attribute is the byte after it.
  frame.cells[size_t(TextScreen::Offset(row, column))] = ch;
  frame.cells[size_t(TextScreen::Offset(row, column)) + 1] = attr;
}

struct ChangeCase {
  const char* what;
  std::function<void(Frame& last, Frame& next)> change;
  std::vector<std::string> calls;
  // Counts cells, not calls: a run of three neighbours is one call but three sent.
  int sent;
};

TEST(SendChangedCells, SendsOnlyTheCellsThatChanged) {
  // "finish" is expected only after something was sent; a case without a difference gives no
  // calls. The change may touch the last frame as well as the next, since some cases need a state
  // that was already on the screen.
  const std::vector<ChangeCase> cases = {
      {"unchanged frame sends nothing", [](Frame&, Frame&) {}, {}, 0},
      {"one changed character sends that cell",
       [](Frame&, Frame& next) { SetCell(next, 3, 10, 'w', 0x07); },
       {"3,10: 77/07", "finish"}, 1},
      {"a colour change alone is sent",
       [](Frame&, Frame& next) { SetCell(next, 3, 11, 'r', 0x1f); },
       {"3,11: 72/1f", "finish"}, 1},
      {"neighbouring changes go as one run",
       [](Frame&, Frame& next) {
         for (int c = 10; c <= 12; ++c) SetCell(next, 3, c, 'x', 0x30);
       },
       {"3,10: 78/30 78/30 78/30", "finish"}, 3},
      {"changes with an unchanged cell between them are two runs",
       [](Frame&, Frame& next) {
         SetCell(next, 5, 1, 'a', 0x07);
         SetCell(next, 5, 3, 'b', 0x07);
       },
       {"5,1: 61/07", "5,3: 62/07", "finish"}, 2},
      {"a run stops at the end of its row",
       [](Frame&, Frame& next) {
         // Column 80 of row 7 and column 1 of row 8 lie side by side in memory, so a run that
         // looked at offsets alone would join them.
         SetCell(next, 7, 80, 'a', 0x07);
         SetCell(next, 8, 1, 'b', 0x07);
       },
       {"7,80: 61/07", "8,1: 62/07", "finish"}, 2},
      {"the last cell of the screen",
       [](Frame&, Frame& next) { SetCell(next, 25, 80, 'z', 0x4e); },
       {"25,80: 7a/4e", "finish"}, 1},
      {"a cell changed and changed back sends nothing",
       [](Frame& last, Frame& next) {
         SetCell(last, 9, 9, 'q', 0x07);
         SetCell(next, 9, 9, 'q', 0x07);
       },
       {}, 0},
      {"the pointer shown takes its cell, colours inverted",
       [](Frame&, Frame& next) { next.pointer = {true, 24, 3, 10}; },
       {"3,10: 18/70", "finish"}, 1},
      {"the pointer moved restores the old cell and draws the new one",
       [](Frame& last, Frame& next) {
         // Column 11 between the two places is unchanged, so this makes two runs: the old cell
         // goes back to 'W' in 07, and the new one gets shape 24 (hex 18).
         last.pointer = {true, 24, 3, 10};
         next.pointer = {true, 24, 3, 12};
       },
       {"3,10: 57/07", "3,12: 18/70", "finish"}, 2},
      {"the pointer hidden restores its cell",
       [](Frame& last, Frame&) { last.pointer = {true, 63, 3, 11}; },
       {"3,11: 72/07", "finish"}, 1},
      {"a cell changed under the pointer keeps the pointer on top",
       [](Frame& last, Frame& next) {
         // Inverting swaps the two halves of the attribute, so the new colour 1e shows as e1 under
         // the pointer. The new 'W' itself is not sent, as the pointer hides it.
         last.pointer = next.pointer = {true, 24, 3, 10};
         SetCell(next, 3, 10, 'W', 0x1e);
       },
       {"3,10: 18/e1", "finish"}, 1},
      {"the pointer's shape changed",
       [](Frame& last, Frame& next) {
         last.pointer = {true, 24, 3, 10};
         next.pointer = {true, 63, 3, 10};
       },
       {"3,10: 3f/70", "finish"}, 1},
      {"a hidden pointer's place does not count",
       [](Frame& last, Frame& next) {
         // Shape and place both differ here, so comparing the pointers field by field without
         // regard to shown would send cells for nothing.
         last.pointer = {false, 24, 3, 10};
         next.pointer = {false, 63, 4, 4};
       },
       {}, 0},
      {"a pointer off the screen draws nothing",
       [](Frame&, Frame& next) { next.pointer = {true, 24, 26, 81}; },
       {}, 0},
  };
  for (const ChangeCase& c : cases) {
    // Both frames are built anew because the change writes into them.
    Frame last = Base();
    Frame next = Base();
    c.change(last, next);
    RecordingWriter writer;
    int sent = SendChangedCells(&last, next, writer);
    EXPECT_EQ(Joined(writer.calls), Joined(c.calls)) << c.what;
    EXPECT_EQ(sent, c.sent) << c.what;
  }
}

TEST(SendChangedCells, WithoutTheLastFrameClearsAndSendsEveryCell) {
  Frame next = Base();
  // The pointer sits on the last cell, to show that the first full frame already includes it and
  // needs no second call.
  next.pointer = {true, 24, 25, 80};
  RecordingWriter writer;
  EXPECT_EQ(SendChangedCells(nullptr, next, writer), 2000);

  // One clear, 25 rows and one finish make 27 calls.
  ASSERT_EQ(writer.calls.size(), 27u);
  EXPECT_EQ(writer.calls.front(), "clear");
  EXPECT_EQ(writer.calls.back(), "finish");
  std::string blank;
  for (int c = 1; c <= 80; ++c) blank += " 20/07";
  for (int row = 1; row <= 25; ++row) {
    // The clear takes index 0, so the row number is also the index of its call.
    const std::string& call = writer.calls[size_t(row)];
    std::string prefix = std::to_string(row) + ",1:";
    ASSERT_EQ(call.substr(0, prefix.size()), prefix) << "row " << row;
    std::string cells = call.substr(prefix.size());
    if (row == 3) {
      // A cell is six characters of text, so column 10 starts after 9 * 6 and the word's eight
      // cells take 8 * 6.
      EXPECT_EQ(cells.substr(9 * 6, 8 * 6), " 57/07 72/07 65/07 73/07 74/07 6c/07 65/07 72/07");
    } else if (row == 25) {
      EXPECT_EQ(cells, blank.substr(0, 79 * 6) + " 18/70");  // the pointer, drawn in at once
    } else {
      EXPECT_EQ(cells, blank) << "row " << row;
    }
  }
}

// Only a shaped pointer that is shown is drawn into the frame; the default pointer is the
// terminal's own.
TEST(PointerToDraw, IsTheShapedPointerWhileItIsShown) {
  struct Case {
    const char* what;
    bool present;
    bool visible;
    int shape;
    bool drawn;
  };
  const Case cases[] = {
      {"help pointer shown", true, true, '?', true},
      {"shape 254", true, true, 254, true},
      {"default pointer 0", true, true, 0, false},
      {"default pointer 255", true, true, 255, false},
      {"hidden", true, false, '?', false},
      {"no mouse", false, true, '?', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MouseDriver mouse;
    // The move gives the driver a known position, which the drawn pointer must take over.
    mouse.Apply({MouseEvent::Kind::kMove, MouseButton::kLeft, 7, 12});
    mouse.SetVisible(c.visible);
    mouse.SetShape(c.shape);
    FramePointer pointer = PointerToDraw(mouse, c.present);
    EXPECT_EQ(pointer.shown, c.drawn);
    // For a pointer that is not shown, just the flag is checked; its shape and place may be
    // whatever the function leaves there.
    if (c.drawn) {
      EXPECT_EQ(pointer, (FramePointer{true, c.shape, 7, 12}));
    }
  }
}

}  // namespace
}  // namespace booktune::terminal
