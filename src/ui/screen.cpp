#include "ui/screen.h"

#include <charconv>
#include <string>
#include <vector>

#include "platform/dos_files.h"
#include "terminal/keys.h"
#include "platform/text_file.h"
#include "platform/text_rules.h"

namespace booktune::ui {

terminal::Console& Con() { return terminal::ActiveConsole(); }
terminal::TextScreen& Scr() { return terminal::ActiveConsole().Screen(); }

// ---------------------------------------------------------------------------------------
// Start-up and the colour file

void InitScreen() {
  // A terminal always shows bright backgrounds; there is no blinking to switch off, and the
  // console has found the mouse (or not) when it was made.
}

namespace {

constexpr int kDefaultColours[3] = {15, 9, 12};
// Far more than blanks and two digits take; a line that long is read as no colour.
constexpr size_t kColourLineKeep = 256;

// One colour line: an integer 0 to 15 with blanks around it; anything else is -1.
int ParseColourLine(std::string_view line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return -1;
  size_t last = line.find_last_not_of(" \t");
  std::string_view number = line.substr(first, last - first + 1);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size() || number.empty()) return -1;
  return (value >= 0 && value <= 15) ? value : -1;
}

}  // namespace

void LoadColourFile(std::string_view dosPath) {
  // Only a file that is not there gets the defaults: one that cannot be read is reported
  // as such, and is never overwritten.
  if (!platform::NameTaken(dosPath)) {
    platform::WriteTextLines(dosPath, {" 15 ", " 9 ", " 12 "});
  }
  // A value that cannot be read, or lies outside the palette, keeps its default; the user's
  // file is left as it is.
  // Only the start of the first three lines is read: a colour line is short.
  platform::TextReader file(dosPath);
  int values[3];
  std::string line;
  for (int i = 0; i < 3; ++i) {
    int value = file.ReadLine(line, kColourLineKeep) && line.size() < kColourLineKeep ? ParseColourLine(line) : -1;
    values[i] = value < 0 ? kDefaultColours[i] : value;
  }
  Screen().buttonForeground = values[0];
  Screen().buttonBackground = values[1];
  Screen().hotKeyColour = values[2];
}

// ---------------------------------------------------------------------------------------
// Key codes

int KeyCode(std::string_view key) {
  if (key.empty()) return 0;
  if (key[0] == '\0' && key.size() >= 2) return -int(static_cast<unsigned char>(key[1]));
  return static_cast<unsigned char>(platform::AsciiLower(key[0]));
}

int AltKeyCode(char ch) { return -terminal::keys::AltScanCode(ch); }

int AltKeyCode(std::string_view text) { return text.empty() ? 0 : AltKeyCode(text[0]); }

// ---------------------------------------------------------------------------------------
// Error click and input waits

void ErrorClick() { Con().Beep(1000, 11); }

void Bell() { Con().Beep(800, 250); }

void WaitAnyInput() {
  WaitForMouseRelease();
  while (true) {
    if (!Con().PollKey().empty()) break;
    if (LeftButtonDown() || RightButtonDown()) break;
  }
  WaitForMouseRelease();
}

int ClickedInside(int top, int left, int bottom, int right) {
  if (!LeftButtonDown()) return 0;
  // Only the cell is needed: the press count is left for the caller's own queries.
  terminal::ButtonPress press = Con().Mouse().PeekPress(terminal::MouseButton::kLeft);
  if (press.row < top || press.row > bottom || press.column < left || press.column > right) {
    return 0;
  }
  WaitForMouseRelease();
  return 1;
}

// ---------------------------------------------------------------------------------------
// Mouse driver

bool MousePresent() { return Con().MousePresent(); }

void ShowPointer() {
  if (MousePresent()) Con().Mouse().SetVisible(true);
}

void HidePointer() {
  if (MousePresent()) Con().Mouse().SetVisible(false);
}

bool LeftButtonDown() { return MousePresent() && Con().Mouse().Down(terminal::MouseButton::kLeft); }

bool RightButtonDown() {
  return MousePresent() && Con().Mouse().Down(terminal::MouseButton::kRight);
}

terminal::ButtonPress LastPress(terminal::MouseButton button) {
  if (!MousePresent()) return {};
  return Con().Mouse().TakePress(button);
}

terminal::CellPosition PointerPosition() {
  if (!MousePresent()) return {};
  return Con().Mouse().Position();
}

int TakeWheelSteps() { return MousePresent() ? Con().Mouse().TakeWheel() : 0; }

void WaitForMouseRelease() {
  if (MousePresent()) Con().WaitForRelease();
}

void SetPointerShape(int character) {
  if (MousePresent()) Con().Mouse().SetShape(character);
}

// ---------------------------------------------------------------------------------------
// Positioned output

void Locate(int row, int column) { Scr().Locate(row, column); }
void SetColours(int foreground, int background) { Scr().SetColours(foreground, background); }
void Print(std::string_view text) { Scr().Print(text); }
void ClearScreen() { Scr().Clear(); }

}  // namespace booktune::ui
