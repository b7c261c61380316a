// Push buttons, the button table, and the boxes built from them: button choice boxes,
// Yes/No questions, OK message boxes and input boxes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::ui {

// The help context of a button or control that has no help entry of its own.
inline constexpr std::int64_t kNoHelpContext = -1;

struct Button {
  int row = 0;
  int startColumn = 0;  // first column of the button text (given column + 1)
  int endColumn = 0;    // last column (given column + visible label length + 2)
  int key1 = 0;
  int key2 = 0;
  std::int64_t helpContext = kNoHelpContext;
  std::string result;
};

struct ButtonState {
  static constexpr int kMaxButtons = 33;
  std::vector<Button> table = std::vector<Button>(kMaxButtons + 1);  // entries 1 to 33
  int count = 0;
  int focused = 0;
  int chosen = 0;  // ChosenButton
  int hit = 0;
  // Chosen buttons show their help instead: set by the dialog runner only while it offers
  // a key to its own buttons in help mode, so that no other box is ever answered with help.
  bool helpMode = false;
};
ButtonState& Buttons();
void ResetButtonState();
inline int ChosenButton() { return Buttons().chosen; }

// Empties the button table; the buttons stay on the screen.
void ClearButtons();
// Draws a button at (row, column): the shadow at column and along the row below, the
// label from column + 1 in the button colours (the focus background when it becomes the
// focused entry), its "&" letter in the hot-key colour. It joins the table: key1 and key2
// are the key codes (KeyCode) that choose it (0 for none) besides a click on its text,
// result is what choosing it returns. A 34th button beeps and takes the place of button
// 33. A row below 24 draws and adds nothing.
void AddButton(int row, int column, std::string_view label, std::string_view result, int key1,
               int key2, std::int64_t helpContext);
// Draws a button as AddButton does, without a table entry: it is never chosen or focused,
// for a caller that handles clicks on it itself.
void DrawButton(int row, int column, std::string_view label);
// One poll of the table (the key polled here when keyWaiting, else `key`): a focus key
// moves the focus, Enter chooses the focused button, a button's key or a left click on its
// text chooses it. Returns the chosen button's result (ChosenButton() tells its number),
// or "" when none was chosen; in help mode a chosen button shows its help instead and ""
// is returned.
std::string ButtonInput(bool keyWaiting, std::string key);
// Polls until a button is chosen, with the pointer shown and the mouse released before and
// after; returns its result.
std::string WaitForButton();
// Shows the button last hit (by ButtonInput) on the focus background until the mouse
// button is released, then in its own colours again.
void ShowButtonPressed();

// What a button box does with the screen under it.
enum class BoxScreen {
  kSaveAndRestore,  // saved in the choice-box slot first and brought back afterwards
  kDrawOver,        // the box is drawn over the screen and left there
  kButtonsOnly,     // no window: only the buttons are drawn
};

struct ButtonBoxOptions {
  BoxScreen screen = BoxScreen::kSaveAndRestore;
  int focus = 0;  // the button that has the focus at the start; 0 for none
};

// Arrays are indexed 1 to n (element 0 unused). labels may be shortened by the layout.
// top 0 centres the box vertically. Returns the chosen button's result; ChosenButton()
// tells its number.
std::string ButtonBox(int top, std::string_view text, int n, std::vector<std::string>& labels,
                      const std::vector<int>& keys1, const std::vector<int>& keys2,
                      const std::vector<std::string>& results, const ButtonBoxOptions& options);
// n = -1: the array's upper bound less trailing empty labels. The first button has the focus.
std::string ChoiceBox(int top, std::string_view text, int n, std::vector<std::string>& labels,
                      BoxScreen screen);
// Returns "y" or "n"; defaultButton 1 gives Yes the focus, 2 No.
std::string AskYesNo(int top, std::string_view question, int defaultButton);
// True when AskYesNo(top, question, ...) shows its whole box on the screen. A question too
// long for the screen is clipped, and Yes and No below the last row cannot be chosen: a
// caller that builds its question from names of the files shortens it until this holds.
bool YesNoQuestionFits(int top, std::string_view question);
void MessageBoxAt(int top, std::string_view message);
void ShowMessage(std::string_view message);
std::string InputBox(std::string_view prompt, int width, std::string_view value,
                     std::string_view title);

}  // namespace booktune::ui
