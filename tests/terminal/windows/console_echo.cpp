// A small program for trying the Windows console by hand: it draws a framed screen in the
// sixteen colours and shows every key it gets as its DOS key string, and the mouse driver's
// state. Esc ends it.
#include <cstdio>
#include <exception>
#include <string>

#include "terminal/console.h"
#include "terminal/keys.h"
#include "terminal/terminal_console.h"

using namespace booktune::terminal;

namespace {

// Draws a double-line frame from CP437 codes; the given rows and columns are the frame's own
// cells. Both loops stop short of the ends, which leaves the four corners to the last calls.
void Frame(TextScreen& screen, int top, int left, int bottom, int right, std::uint8_t attr) {
  for (int c = left + 1; c < right; ++c) {
    screen.SetCell(top, c, 205, attr);
    screen.SetCell(bottom, c, 205, attr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    screen.SetCell(r, left, 186, attr);
    screen.SetCell(r, right, 186, attr);
  }
  screen.SetCell(top, left, 201, attr);
  screen.SetCell(top, right, 187, attr);
  screen.SetCell(bottom, left, 200, attr);
  screen.SetCell(bottom, right, 188, attr);
}

// Joins the key's byte values with commas. The cast to unsigned char keeps bytes above 127
// positive: 0x82 shows as 130, and an extended key of bytes 0 and 72 as "0,72".
std::string KeyText(const std::string& key) {
  std::string text;
  for (char c : key) text += (text.empty() ? "" : ",") + std::to_string(static_cast<unsigned char>(c));
  return text;
}

void Draw(Console& console, const std::string& lastKeys) {
  TextScreen& screen = console.Screen();
  screen.SetColours(14, 1);
  screen.Clear();
  Frame(screen, 1, 1, 25, 80, 0x1F);
  screen.Locate(2, 3);
  screen.Print("Keys and the mouse on this console. Esc ends.");
  for (int colour = 0; colour < 16; ++colour) {
    // Black text would vanish on colour 0, so that one swatch gets white.
    screen.SetColours(colour == 0 ? 15 : 0, colour);
    // Each swatch is three cells wide, " 9 " or " 10", and starts four columns after the one
    // before, so one blank cell separates them.
    screen.Locate(4, 3 + colour * 4);
    screen.Print(" " + std::to_string(colour) + (colour < 10 ? " " : ""));
  }
  screen.SetColours(15, 4);
  screen.Locate(6, 3);
  screen.Print("CP437: \xb0\xb1\xb2\xdb \xc9\xcd\xbb\xc4\xb3 \x82\x9c\xe1\xe3\xfb \x18\x19\x1a\x1b");
  screen.SetColours(14, 1);
  screen.Locate(8, 3);
  screen.Print("Last keys: " + lastKeys);
  const MouseDriver& mouse = console.Mouse();
  screen.Locate(10, 3);
  screen.Print("Mouse at " + std::to_string(mouse.Position().row) + "," + std::to_string(mouse.Position().column) +
               (mouse.Down(MouseButton::kLeft) ? "  left down" : "") + (mouse.Down(MouseButton::kRight) ? "  right down" : ""));
  screen.Locate(11, 3);
  ButtonPress press = console.Mouse().PeekPress(MouseButton::kLeft);
  screen.Print("Last left press " + std::to_string(press.row) + "," + std::to_string(press.column) + " (" +
               std::to_string(press.count) + " presses)");
}

}  // namespace

int main() {
  try {
    auto console = OpenTerminalConsole();
    console->Mouse().SetVisible(true);
    std::string lastKeys;
    for (;;) {
      Draw(*console, lastKeys);
      std::string key = console->PollKey();
      // An empty key still leads to a redraw, which keeps the mouse lines current while nothing is
      // typed.
      if (key.empty()) continue;
      if (key == keys::kEsc) break;
      if (key == "?") console->Mouse().SetShape(console->Mouse().Shape() == '?' ? 0 : '?');
      // Checked before appending: 50 characters plus "[0,72] " make 57, which from column 14 end
      // at column 70, inside the frame.
      if (lastKeys.size() > 50) lastKeys.clear();
      lastKeys += "[" + KeyText(key) + "] ";
    }
    console->Shutdown();
  } catch (const std::exception& error) {
    // The console object is destroyed before this handler runs and gives the console back, so the
    // message is not lost with the program's screen.
    std::fprintf(stderr, "console_echo: %s\n", error.what());
    return 1;
  }
  return 0;
}
