// The toolkit's lowest layer: screen access, colours and the colour file, key codes, the
// mouse-driver operations, the error click and the wait for any input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminal/console.h"
#include "terminal/text_screen.h"

namespace booktune::ui {

// Colours of the standard text palette.
enum Colour : int {
  kBlack = 0, kBlue = 1, kGreen = 2, kCyan = 3, kRed = 4, kMagenta = 5, kBrown = 6,
  kLightGrey = 7, kDarkGrey = 8, kLightBlue = 9, kLightGreen = 10, kLightCyan = 11,
  kLightRed = 12, kLightMagenta = 13, kYellow = 14, kWhite = 15,
};

// 16 * background + foreground.
constexpr std::uint8_t Attribute(int foreground, int background) {
  return std::uint8_t(16 * background + foreground);
}

// A cell's attribute with a new foreground, its background kept, and with a new
// background, its foreground kept.
constexpr std::uint8_t KeepingBackground(std::uint8_t attribute, int foreground) {
  return std::uint8_t((attribute & 240) + foreground);
}
constexpr std::uint8_t KeepingForeground(std::uint8_t attribute, int background) {
  return std::uint8_t((attribute & 15) + 16 * background);
}

// The colours every framed window, message box and dialog is drawn in, and the screen's
// own colours, which each window leaves set behind it.
inline constexpr int kWindowForeground = kWhite;
inline constexpr int kWindowBackground = kRed;
inline constexpr std::uint8_t kWindowAttribute = Attribute(kWindowForeground, kWindowBackground);
inline constexpr int kDefaultForeground = kYellow;
inline constexpr int kDefaultBackground = kBlue;
// Cells a shadow falls on keep their characters and take this attribute.
inline constexpr std::uint8_t kShadowAttribute = Attribute(kDarkGrey, kBlack);

// The screen: rows 1 to 25, columns 1 to 80. A window's bottom frame line never stands
// below row 24; row 25 holds the main menu's banner.
inline constexpr int kScreenRows = terminal::TextScreen::kRows;
inline constexpr int kScreenColumns = terminal::TextScreen::kColumns;
inline constexpr int kLastWindowRow = kScreenRows - 1;
inline constexpr int kBannerRow = kScreenRows;
// A text n characters wide is centred from column Nearest(kCentreColumn - n / 2).
inline constexpr int kCentreColumn = 41;

struct ScreenState {
  int buttonForeground = 15;
  int buttonBackground = 9;
  int hotKeyColour = 12;
};
ScreenState& Screen();
void ResetScreenState();

// The active console and its text screen.
terminal::Console& Con();
terminal::TextScreen& Scr();

// Switches to bright backgrounds (a terminal always shows them). Whether a mouse is present
// is the console's answer, asked through MousePresent().
void InitScreen();
bool MousePresent();
// Reads the three colours; a missing file is first created with the defaults 15, 9, 12.
void LoadColourFile(std::string_view dosPath);

// 0 for "", the lower-case character code for one character, minus the scan code for an
// extended key.
int KeyCode(std::string_view key);
// Minus the scan code of the key that carries the character (letters case-blind, digits
// 120-129); 0 for any other character.
int AltKeyCode(char ch);
int AltKeyCode(std::string_view text);  // of its first character; 0 for ""

// 1000 Hz for about 11 ms; never blocks.
void ErrorClick();
// The bell of the PC speaker; never blocks.
void Bell();
// Waits for all mouse buttons up, then for a key (consumed) or a mouse button down, then
// for all buttons up again.
void WaitAnyInput();
// 1 when the left button is down and its last press lies in the rectangle (corners
// included), after waiting for the release; else 0.
int ClickedInside(int top, int left, int bottom, int right);

// Mouse-driver operations; without a mouse they do nothing and report no button down.
void ShowPointer();
void HidePointer();
bool LeftButtonDown();
bool RightButtonDown();
terminal::ButtonPress LastPress(terminal::MouseButton button = terminal::MouseButton::kLeft);
terminal::CellPosition PointerPosition();
// Wheel steps since the last call (down positive, up negative); 0 without a mouse.
int TakeWheelSteps();
// A wheel step moves a list three entries (or a text three lines), as three presses of Up
// or Down would.
inline constexpr int kWheelStepEntries = 3;
void WaitForMouseRelease();
void SetPointerShape(int character);

// Positioned output with the current colours (LOCATE / COLOR / PRINT).
void Locate(int row, int column);
void SetColours(int foreground, int background);
void Print(std::string_view text);
void ClearScreen();  // in the current colours

}  // namespace booktune::ui
