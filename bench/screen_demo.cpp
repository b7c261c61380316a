// The screen the terminal benchmark measures: a list of 21 entries in a framed window over
// the shaded desktop, filling the whole screen. Keys: "x" moves the highlight one row down
// (an attribute change of 54 cells), "q" ends.
#include <memory>
#include <string>

#include "terminal/terminal_console.h"

using booktune::terminal::TextScreen;

namespace {

constexpr int kLeft = 13, kRight = 68, kTop = 2, kRows = 21;
constexpr std::uint8_t kListAttr = 0x30;       // black on cyan
constexpr std::uint8_t kHighlightAttr = 0x1F;  // white on blue

void Fill(TextScreen& screen, int row, int left, int right, std::uint8_t ch, std::uint8_t attr) {
  for (int column = left; column <= right; ++column) screen.SetCell(row, column, ch, attr);
}

void DrawList(TextScreen& screen) {
  for (int row = 1; row <= TextScreen::kRows; ++row) Fill(screen, row, 1, 80, 176, 0x17);
  screen.SetColours(14, 1);
  screen.Locate(1, 1);
  screen.Print(" Booktune                                                     Circuit: demo    ");
  Fill(screen, kTop, kLeft, kRight, 205, 0x4F);
  Fill(screen, kTop + kRows + 1, kLeft, kRight, 205, 0x4F);
  screen.SetCell(kTop, kLeft, 201, 0x4F);
  screen.SetCell(kTop, kRight, 187, 0x4F);
  screen.SetCell(kTop + kRows + 1, kLeft, 200, 0x4F);
  screen.SetCell(kTop + kRows + 1, kRight, 188, 0x4F);
  for (int i = 1; i <= kRows; ++i) {
    int row = kTop + i;
    screen.SetCell(row, kLeft, 186, 0x4F);
    screen.SetCell(row, kRight, 186, 0x4F);
    std::string name = "Wrestler " + std::to_string(i);
    std::string text = " " + name + std::string(30 - name.size(), ' ') + "Contract: signed      ";
    for (int k = 0; k < 54; ++k) screen.SetCell(row, kLeft + 1 + k, std::uint8_t(text[size_t(k)]), kListAttr);
    screen.SetCell(row, kRight - 1, i == 1 ? 30 : (i == kRows ? 31 : 177), 0x13);
    Fill(screen, row, kRight + 1, kRight + 2, 176, 0x08);
  }
  screen.SetColours(0, 7);
  screen.Locate(25, 1);
  screen.Print(" Up/Down choose  Enter confirm  Space mark  F1 help                             ");
}

void Highlight(TextScreen& screen, int entry, std::uint8_t attr) {
  for (int k = 0; k < 54; ++k) screen.SetAttr(kTop + entry, kLeft + 1 + k, attr);
}

}  // namespace

int main() {
  std::unique_ptr<booktune::terminal::Console> console = booktune::terminal::OpenTerminalConsole();
  TextScreen& screen = console->Screen();
  DrawList(screen);
  int entry = 1;
  for (;;) {
    std::string key = console->PollKey();
    if (key == "q") break;
    if (key == "x" && entry < kRows) {
      // Only the new row changes: the old one stays marked, as a multi-selection would.
      Highlight(screen, ++entry, kHighlightAttr);
    }
  }
  console->Shutdown();
  return 0;
}
