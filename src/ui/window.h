// Framed windows, text wrapping and screen save files.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/screen.h"

namespace booktune::ui {

// Raised when a window text cannot be shown ("Cannot handle window."): the screen has been
// cleared in 7 on 0 with the message at its top and the bell sounded; the program entry
// gives the terminal back, repeats the message and ends the program.
struct FatalWindowError : std::runtime_error {
  explicit FatalWindowError(const std::string& text) : std::runtime_error(text), message(text) {}
  std::string message;
};

struct WindowState {
  std::string saveDirectory;  // fixed at the first save of the run; "" until then
};
WindowState& Windows();
void ResetWindowState();

// Where a window stands: columns left and right (its blank margins stand on left and
// right + 2, the frame lines on left + 1 and right + 1), its top row, and its height in
// rows with the frame lines. A top of 0 draws from row 1 but keeps the bottom a height
// from 0, so the window is one row shorter.
struct WindowFrame {
  int left = 0;
  int right = 0;
  int top = 0;
  int height = 0;
};

enum class Shadow : bool { kNone = false, kCast = true };

// How a window looks: frame colours, the foreground of its text (on the frame
// background), its shadow and the title in its top line ("" for none).
struct WindowStyle {
  int frameForeground = kWindowForeground;
  int frameBackground = kWindowBackground;
  int textForeground = kWindowForeground;
  Shadow shadow = Shadow::kNone;
  std::string_view title = {};
};

void DrawWindow(const WindowFrame& frame, std::string_view text, const WindowStyle& style);
// Centred across the screen and as wide and tall as the text needs.
void FitWindow(int top, std::string_view text, const WindowStyle& style);
// The same with the text wrapped first, wider until it fits on the screen; a text that
// cannot fit ends the program with "Cannot handle window.".
void FitWrappedWindow(int top, std::string_view text, const WindowStyle& style);
// The longest text a wrapped window can show: 22 lines of at most 76 characters, which the
// widest wrap (77 columns) gives, each break taking the place of one character. A longer
// text cannot fit at any width, and is refused before any wrapping is tried.
inline constexpr int kLongestWrappedText = 22 * 76;
// Clears the screen in 7 on 0, shows "Cannot handle window." at its top, sounds the bell and
// throws FatalWindowError: the end of the program for a text no window can hold.
[[noreturn]] void CannotHandleWindow();
std::string WrapText(std::string_view text, int width);

// The screen save slots, one for each kind of window. Kinds that share a slot must never
// be open one inside the other: the inner save would replace the outer one.
enum class SaveSlot : int {
  kFileDialog = 5,
  kMessageBox = 8,  // the OK message box
  kInputBox = 8,
  kChoiceBox = 9,   // a button choice box that saves the screen
  kPickList = 9,
  kDialog = 9,
  kTextBrowser = 10,
  kHelpWindow = 11,
  kFieldEdit = 15,
};

void SaveScreen(SaveSlot slot);
// A slot never saved leaves the screen as it is.
void RestoreScreen(SaveSlot slot);

// The width a window needs for a text: the longest line, counting one more for every line
// that a separator follows (the last line may thus lose its final character).
int WindowTextWidth(std::string_view text);

// Counts occurrences of "|" (the line separator).
int CountSeparators(std::string_view text);

}  // namespace booktune::ui
