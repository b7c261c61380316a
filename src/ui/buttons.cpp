#include "ui/buttons.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "terminal/keys.h"
#include "platform/text_rules.h"
#include "ui/field_edit.h"
#include "ui/help.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::ui {

namespace {

namespace keys = terminal::keys;

constexpr int kFocusBackground = kLightGrey;
constexpr int kLastButtonRow = kLastWindowRow;
constexpr int kMaxButtonRows = 10;
// A box whose top is 0 is centred on this row.
constexpr int kMiddleRow = 12;

std::string WithoutRowMark(std::string_view label) {
  if (!label.empty() && label.front() == '~') label.remove_prefix(1);
  return std::string(label);
}

bool HasFocusedButton() {
  const ButtonState& state = Buttons();
  return state.focused >= 1 && state.focused <= state.count;
}

// Gives the cells of button i (its text, blanks included) a new background; the
// foreground of every cell, the hot-key colour among them, is kept.
void SetButtonBackground(int i, int background) {
  const Button& button = Buttons().table[i];
  terminal::TextScreen& screen = Scr();
  for (int c = button.startColumn; c <= button.endColumn; ++c) {
    screen.SetAttr(button.row, c, KeepingForeground(screen.AttrAt(button.row, c), background));
  }
}

bool IsFocusKey(const std::string& key) {
  return key == keys::kTab || key == keys::kShiftTab || key == keys::kHome || key == keys::kEnd ||
         key == keys::kUp || key == keys::kDown || key == keys::kLeft || key == keys::kRight;
}

int NextFocus(const std::string& key, int focused, int count) {
  if (key == keys::kHome) return 1;
  if (key == keys::kEnd) return count;
  if (key == keys::kTab || key == keys::kRight || key == keys::kDown) {
    return focused >= count ? 1 : focused + 1;
  }
  return focused <= 1 ? count : focused - 1;  // Shift+Tab, Left, Up
}

void MoveFocus(const std::string& key) {
  ButtonState& state = Buttons();
  SetButtonBackground(state.focused, Screen().buttonBackground);
  state.focused = NextFocus(key, state.focused, state.count);
  SetButtonBackground(state.focused, kFocusBackground);
}

// The first button whose text holds the cell of the last left-button press.
int ButtonAtPress() {
  const ButtonState& state = Buttons();
  terminal::ButtonPress press = LastPress();
  for (int i = 1; i <= state.count; ++i) {
    const Button& button = state.table[i];
    if (button.row == press.row && button.startColumn <= press.column &&
        press.column <= button.endColumn) {
      return i;
    }
  }
  return 0;
}

int ButtonWithKey(int code) {
  const ButtonState& state = Buttons();
  for (int i = 1; i <= state.count; ++i) {
    if (state.table[i].key1 == code || state.table[i].key2 == code) return i;
  }
  return 0;
}

// ---- Button box layout ----

struct PlacedButton {
  int index = 0;   // number in the caller's arrays
  int column = 0;  // column given to AddButton
};

struct ButtonRow {
  std::vector<PlacedButton> buttons;  // none for the empty row in front of a "~" label
  int remaining = 0;
};

struct BoxLayout {
  int width = 0;  // W
  int left = 0;
  int boxWidth = 0;  // BW
  std::vector<ButtonRow> rows;
};

enum class Placement { kDone, kWiden, kTooManyRows };

int ButtonNeed(std::string_view label) {
  return int(platform::LabelText(WithoutRowMark(label)).size()) + 4;
}

Placement PlaceButtons(BoxLayout& layout, int n, const std::vector<std::string>& labels,
                       bool limitRows) {
  layout.boxWidth = layout.width + 6;
  // Rounded down, also for a box wider than the screen.
  layout.left = int(std::floor((80 - layout.boxWidth) / 2.0));
  const int usable = layout.boxWidth - 4;
  layout.rows.clear();
  auto startRow = [&](bool emptyRowFirst) {
    if (emptyRowFirst) layout.rows.push_back(ButtonRow{});
    layout.rows.push_back(ButtonRow{{}, usable});
  };
  int remaining = 0;
  for (int i = 1; i <= n; ++i) {
    const int need = ButtonNeed(labels[i]);
    const bool newRowMark = !labels[i].empty() && labels[i].front() == '~';
    if (remaining < need || newRowMark) {
      if (need > usable) return Placement::kWiden;
      const int rowsAfter = int(layout.rows.size()) + (newRowMark ? 2 : 1);
      if (limitRows && rowsAfter > kMaxButtonRows) return Placement::kTooManyRows;
      startRow(newRowMark);
      remaining = usable;
    }
    ButtonRow& row = layout.rows.back();
    row.buttons.push_back({i, layout.left + 3 + (usable - remaining)});
    remaining -= need;
    row.remaining = remaining;
  }
  return Placement::kDone;
}

// Drops the last word of every label that has a blank; false when none had one.
bool CutLabels(int n, std::vector<std::string>& labels) {
  bool cut = false;
  for (int i = 1; i <= n; ++i) {
    const size_t blank = labels[i].rfind(' ');
    if (blank == std::string::npos) continue;
    labels[i].erase(blank);
    cut = true;
  }
  return cut;
}

// Places the buttons, widening the box for a button wider than a row and shortening the
// labels while more than ten rows would be needed. Labels that cannot shrink any further
// are laid out on as many rows as they need; buttons below the last screen row are not
// drawn.
BoxLayout LayOutButtons(int width, int n, std::vector<std::string>& labels) {
  BoxLayout layout;
  layout.width = width;
  bool limitRows = true;
  for (;;) {
    switch (PlaceButtons(layout, n, labels, limitRows)) {
      case Placement::kDone:
        return layout;
      case Placement::kWiden:
        ++layout.width;
        break;
      case Placement::kTooManyRows:
        if (!CutLabels(n, labels)) limitRows = false;
        break;
    }
  }
}

void SpreadButtons(ButtonRow& row) {
  const int m = int(row.buttons.size());
  if (m == 0) return;
  if (m == 1) {
    row.buttons[0].column += platform::Nearest(row.remaining / 2.0);
    return;
  }
  const int gap = row.remaining / (m - 1);
  for (int j = 2; j <= m; ++j) row.buttons[j - 1].column += (j - 1) * gap;
  row.buttons[m - 1].column += row.remaining - (m - 1) * gap;
}

std::string WrapMessage(std::string_view text) {
  int width = 65;
  std::string wrapped = WrapText(text, width);
  while (CountSeparators(wrapped) > 21) {
    ++width;
    if (width >= 78) break;
    wrapped = WrapText(text, width);
  }
  return wrapped;
}

// Where a button box stands: its wrapped message, its window and its rows of buttons.
struct BoxPlan {
  std::string message;
  int height = 0;     // H: the message's lines and the two frame lines
  BoxLayout layout;   // the buttons, placed and spread
  int boxHeight = 0;  // BH
  int top = 0;
};

BoxPlan PlanButtonBox(int top, std::string_view text, int n, std::vector<std::string>& labels) {
  BoxPlan plan;
  plan.message = WrapMessage(text);
  plan.height = CountSeparators(plan.message) + 3;
  plan.layout = LayOutButtons(WindowTextWidth(plan.message), n, labels);
  for (ButtonRow& row : plan.layout.rows) SpreadButtons(row);
  plan.boxHeight = 2 * int(plan.layout.rows.size()) + plan.height + 1;
  if (top == 0) top = platform::Nearest(kMiddleRow - plan.boxHeight / 2.0);
  // A box taller than the screen keeps its top on the screen and is clipped at the bottom.
  if (top < 0) top = 1;
  plan.top = top;
  return plan;
}

std::vector<std::string> YesNoLabels() { return {"", "&Yes", "&No"}; }

// True when the text begins with digits whose number is not 0.
bool StartsWithNonZeroNumber(std::string_view text) {
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
    if (ch != '0') return true;
  }
  return false;
}



// The button's text from column + 1 (blank, label, blank) in the button colours, on the
// focus background when it is the focused entry of the table, its hot key in the hot-key
// colour; the shadow at column and along the row below.
void DrawButtonAt(int row, int column, std::string_view label, int entry) {
  const size_t amp = label.find('&');
  const int hotPosition = amp == std::string_view::npos ? 0 : int(amp) + 1;
  const std::string cleaned = platform::LabelText(label);
  const int visible = int(cleaned.size());

  const ScreenState& colours = Screen();
  const int background =
      entry != 0 && entry == Buttons().focused ? kFocusBackground : colours.buttonBackground;
  terminal::TextScreen& screen = Scr();
  screen.SetColours(colours.buttonForeground, background);
  screen.Locate(row, column + 1);
  screen.Print(" " + cleaned + " ");
  if (hotPosition > 0) {
    screen.SetAttr(row, column + 1 + hotPosition, Attribute(colours.hotKeyColour, background));
  }

  const std::uint8_t shadow = screen.AttrAt(row, column) & 240;
  screen.SetCell(row, column, 220, shadow);
  for (int c = column; c <= column + visible + 1; ++c) screen.SetCell(row + 1, c, 223, shadow);
}

}  // namespace

void ClearButtons() { Buttons().count = 0; }

void DrawButton(int row, int column, std::string_view label) {
  if (row > kLastButtonRow) return;
  DrawButtonAt(row, column, label, 0);
}

void AddButton(int row, int column, std::string_view label, std::string_view result, int key1,
               int key2, std::int64_t helpContext) {
  if (row > kLastButtonRow) return;
  ButtonState& state = Buttons();
  if (state.count < ButtonState::kMaxButtons) {
    ++state.count;
  } else {
    Bell();
  }
  const int entry = state.count;
  const int visible = int(platform::LabelText(label).size());
  state.table[entry] = Button{row, column + 1, column + visible + 2, key1, key2, helpContext,
                              std::string(result)};
  DrawButtonAt(row, column, label, entry);
}

std::string ButtonInput(bool keyWaiting, std::string key) {
  const bool leftDown = LeftButtonDown();
  if (keyWaiting) key = Con().PollKey();
  if (!leftDown && key.empty()) return "";

  ButtonState& state = Buttons();
  if (IsFocusKey(key) && HasFocusedButton()) {
    MoveFocus(key);
    return "";
  }
  if (key == keys::kEnter && HasFocusedButton()) {
    state.chosen = state.focused;
    state.hit = state.focused;  // so that the pressed look shows the chosen button
    return state.table[state.focused].result;
  }

  const int code = KeyCode(key);
  state.hit = code == 0 ? ButtonAtPress() : ButtonWithKey(code);
  if (state.hit != 0 && state.helpMode) {
    const std::int64_t context = state.table[state.hit].helpContext;
    state.hit = 0;
    state.chosen = 0;
    ShowHelp(context);
    return "";
  }
  state.chosen = state.hit;
  return state.hit != 0 ? state.table[state.hit].result : "";
}

std::string WaitForButton() {
  ShowPointer();
  WaitForMouseRelease();
  std::string result;
  while (result.empty()) result = ButtonInput(true, "");
  HidePointer();
  WaitForMouseRelease();
  return result;
}

void ShowButtonPressed() {
  const ButtonState& state = Buttons();
  const int hit = state.hit;
  const bool shown = hit >= 1 && hit <= state.count;
  if (shown) SetButtonBackground(hit, kFocusBackground);
  WaitForMouseRelease();
  if (shown) SetButtonBackground(hit, Screen().buttonBackground);
}

std::string ButtonBox(int top, std::string_view text, int n, std::vector<std::string>& labels,
                      const std::vector<int>& keys1, const std::vector<int>& keys2,
                      const std::vector<std::string>& results, const ButtonBoxOptions& options) {
  const bool saves = options.screen == BoxScreen::kSaveAndRestore;
  if (saves) SaveScreen(SaveSlot::kChoiceBox);
  ClearButtons();
  Buttons().focused = options.focus;

  const BoxPlan plan = PlanButtonBox(top, text, n, labels);

  HidePointer();
  if (options.screen != BoxScreen::kButtonsOnly) {
    DrawWindow({.left = plan.layout.left,
                .right = plan.layout.left + plan.layout.boxWidth - 1,
                .top = plan.top,
                .height = plan.boxHeight},
               plan.message, {.shadow = Shadow::kCast});
  }
  int row = plan.top + plan.height;
  // A message so long that every button would fall below the screen would leave a box that
  // cannot be answered: the buttons then move up over the message's last lines.
  const int buttonRows = int(plan.layout.rows.size());
  if (buttonRows > 0 && row > kLastButtonRow) row = std::max(1, kLastButtonRow - 2 * (buttonRows - 1));
  for (const ButtonRow& buttonRow : plan.layout.rows) {
    for (const PlacedButton& b : buttonRow.buttons) {
      AddButton(row, b.column, WithoutRowMark(labels[b.index]), results[b.index], keys1[b.index],
                keys2[b.index], kNoHelpContext);
    }
    row += 2;
  }

  std::string result = WaitForButton();
  ClearButtons();
  if (saves) RestoreScreen(SaveSlot::kChoiceBox);
  return result;
}

std::string ChoiceBox(int top, std::string_view text, int n, std::vector<std::string>& labels,
                      BoxScreen screen) {
  if (n == -1) {
    n = int(labels.size()) - 1;
    while (n >= 1 && labels[n].empty()) --n;
  }
  n = std::max(n, 0);
  if (int(labels.size()) < n + 1) labels.resize(n + 1);

  std::vector<int> keys1(n + 1, 0);
  std::vector<int> keys2(n + 1, 0);
  std::vector<std::string> results(n + 1);
  for (int i = 1; i <= n; ++i) {
    const size_t amp = labels[i].find('&');
    if (amp == std::string::npos) continue;
    const std::string rest = labels[i].substr(amp + 1);
    results[i] = StartsWithNonZeroNumber(rest) ? platform::AsciiLower(rest)
                                            : platform::AsciiLower(rest.substr(0, 1));
    if (results[i].empty()) continue;
    keys1[i] = static_cast<unsigned char>(results[i][0]);
    keys2[i] = AltKeyCode(results[i]);
  }
  return ButtonBox(top, text, n, labels, keys1, keys2, results,
                   {.screen = screen, .focus = 1});
}

bool YesNoQuestionFits(int top, std::string_view question) {
  std::vector<std::string> labels = YesNoLabels();
  const BoxPlan plan = PlanButtonBox(top, question, 2, labels);
  // A top of 0 draws from row 1 with the bottom counted from 0, as DrawWindow does.
  const int bottom = plan.top + plan.boxHeight - 1;
  return bottom <= kLastWindowRow && plan.layout.left >= 1 &&
         plan.layout.left + plan.layout.boxWidth + 1 <= kScreenColumns;
}

std::string AskYesNo(int top, std::string_view question, int defaultButton) {
  std::vector<std::string> labels = YesNoLabels();
  return ButtonBox(top, question, 2, labels, {0, 'y', 'n'}, {0, AltKeyCode('y'), AltKeyCode('n')},
                   {"", "y", "n"},
                   {.screen = BoxScreen::kSaveAndRestore, .focus = defaultButton});
}

void MessageBoxAt(int top, std::string_view message) {
  SaveScreen(SaveSlot::kMessageBox);
  std::vector<std::string> labels{"", "&OK"};
  ButtonBox(top, WrapText(message, 50), 1, labels, {0, keys::kEnterCode}, {0, 'o'}, {"", "x"},
            {.screen = BoxScreen::kDrawOver, .focus = 0});
  ClearButtons();
  RestoreScreen(SaveSlot::kMessageBox);
}

void ShowMessage(std::string_view message) { MessageBoxAt(0, message); }

std::string InputBox(std::string_view prompt, int width, std::string_view value,
                     std::string_view title) {
  SaveScreen(SaveSlot::kInputBox);
  std::string text(prompt);
  if (text.find('|') == std::string::npos) text = WrapText(text, 56);
  const int separators = CountSeparators(text);
  HidePointer();
  FitWindow(platform::Nearest(10 - separators / 2.0), text + "||", {.shadow = Shadow::kCast, .title = title});
  SetColours(kWindowForeground, kWindowBackground);
  const int fieldColumn = platform::Nearest(kCentreColumn - width / 2.0);
  const std::string edited =
      FieldEdit(fieldColumn, platform::Nearest(13 + separators / 2.0), value, width, 0);
  RestoreScreen(SaveSlot::kInputBox);
  return edited;
}

}  // namespace booktune::ui
