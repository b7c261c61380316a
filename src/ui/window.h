// Framed windows, text wrapping and screen save files.
#pragma once

#include <string>
#include <string_view>

namespace booktune::ui {

// Raised when a window text cannot be shown ("Cannot handle window."): the screen has been
// cleared in 7 on 0 with the message at its top and the bell sounded; the program entry
// gives the terminal back, repeats the message and ends the program.
struct FatalWindowError {
  std::string message;
};

struct WindowState {
  std::string saveDirectory;  // fixed at the first save of the run; "" until then
};
WindowState& Windows();
void ResetWindowState();

void DrawWindow(int left, int right, int top, int height, int frameForeground,
                int frameBackground, std::string_view text, int textForeground, bool shadow,
                std::string_view title);
void FitWindow(int top, int frameForeground, int frameBackground, std::string_view text,
               int textForeground, bool shadow, std::string_view title);
void FitWrappedWindow(int top, int frameForeground, int frameBackground, std::string_view text,
                      int textForeground, bool shadow, std::string_view title);
std::string WrapText(std::string_view text, int width);

void SaveScreen(int slot);
// A slot never saved leaves the screen as it is.
void RestoreScreen(int slot);

// The width a window needs for a text: the longest line, counting one more for every line
// that a separator follows (the last line may thus lose its final character).
int WindowTextWidth(std::string_view text);

// Counts occurrences of "|" (the line separator).
int CountSeparators(std::string_view text);
// NEAREST: the nearest integer, halves to the even neighbour.
int Nearest(double value);

}  // namespace booktune::ui
