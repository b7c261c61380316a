// The dialog runner: draws a layout, lets the user edit its controls, hands the values back.
#include "ui/dialog.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text_rules.h"
#include "ui/buttons.h"
#include "ui/field_edit.h"
#include "ui/help.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::ui {

namespace {

// Letter code for labels without a hot key. It is not 0, because ControlInput and AddButton read
// code 0 as no key.
constexpr int kNoHotKey = 255;
constexpr int kLabelForeground = kWindowForeground, kLabelBackground = kWindowBackground;
constexpr int kValueForeground = kBlack, kValueBackground = kCyan;
constexpr int kEditForeground = kWhite, kEditBackground = kCyan;
constexpr std::uint8_t kMarkerAttr = kWindowAttribute;
// While help mode is on the marker shows the window's colours the other way round.
constexpr std::uint8_t kMarkerHelpAttr = Attribute(kWindowBackground, kWindowForeground);
constexpr int kHelpPointer = '?';

bool IsInputField(const DialogControl& c) { return c.kind >= 1; }
bool IsCheckBox(const DialogControl& c) { return c.kind == -2; }
bool IsButton(const DialogControl& c) { return c.kind == -1; }
bool IsLabel(const DialogControl& c) { return c.kind == -3; }

// The hot-key letter (lower case), or character 255 when the label has no "&".
char HotKeyLetter(std::string_view label) {
  const char letter = platform::HotKeyLetter(label);
  return letter == '\0' ? char(kNoHotKey) : letter;
}

int HotKeyCode(std::string_view label) { return static_cast<unsigned char>(HotKeyLetter(label)); }

std::string BlanksRemoved(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

int FocusableCount() { return Dialog().focusableCount; }
// Controls are numbered from 1 but stored from 0, and there is no range check: j must be 1 to the
// number of records.
const DialogControl& Control(int j) { return Dialog().running.controls[size_t(j) - 1]; }
// One blank separates label and value: a label at column 10 with four visible characters fills 10
// to 13, and the value starts at 10 + 4 + 1 = 15.
int ValueColumn(const DialogControl& c) { return c.column + int(platform::LabelText(c.label).size()) + 1; }

// --- drawing ---------------------------------------------------------------------------

void DrawControlLabel(const DialogControl& c) {
  std::string shown = platform::LabelText(c.label);
  SetColours(kLabelForeground, kLabelBackground);
  Locate(c.row, c.column);
  Print(shown + " ");
  // The position of "&" in the raw label is also that of the hot-key letter in the shown text: in
  // "Sa&ve" and "Save" both are 2. The bound skips an "&" at the very end. Recolouring follows
  // Print because it starts from the attribute of the printed cell.
  size_t p = c.label.find('&');
  if (p != std::string::npos && p < shown.size()) {
    const int column = c.column + int(p);
    const std::uint8_t attr = Scr().AttrAt(c.row, column);
    Scr().SetAttr(c.row, column, KeepingBackground(attr, Screen().hotKeyColour));
  }
}

std::string CheckBoxText(std::string_view value) {
  std::string v = BlanksRemoved(value);
  if (v == "1") return "[X]";
  if (v == "2") return "[\xFE]";
  return "[ ]";
}

void DrawValue(int j, int fieldCells) {
  const DialogControl& c = Control(j);
  const std::string& value = Dialog().current[size_t(j)];
  SetColours(kValueForeground, kValueBackground);
  Locate(c.row, ValueColumn(c));
  if (IsInputField(c)) {
    // The shown value is cut to the field width, then padded with blanks to fieldCells to wipe out
    // the rest of a longer old value. With 8 for both, "abc" is followed by 5 blanks. The stored
    // value keeps its length.
    std::string shown = value.substr(0, std::min<size_t>(size_t(c.kind), value.size()));
    shown.resize(size_t(fieldCells), ' ');
    Print(shown);
  } else {
    Print(CheckBoxText(value));
  }
}

void DrawStaticLabel(const DialogLayout& layout, const DialogControl& c, const std::string& text) {
  // With column 5 and right edge 40 the room is 34 cells, columns 5 to 38. A negative room would
  // turn into a huge size_t below, hence the lower bound.
  int room = std::max(0, layout.right - c.column - 1);
  SetColours(kLabelForeground, kLabelBackground);
  Locate(c.row, c.column);
  if (text == "\xC4") {
    Print(std::string(size_t(room), '\xC4'));
  } else {
    Print(text.substr(0, std::min(text.size(), size_t(room))));
  }
}

int MarkerRow(const DialogLayout& layout) { return std::max(1, layout.top); }

void DrawHelpMarker(const DialogLayout& layout) {
  Scr().SetCell(MarkerRow(layout), layout.left + 1, '?',
                Dialog().helpMode ? kMarkerHelpAttr : kMarkerAttr);
}

// --- help mode ---------------------------------------------------------------------------

void SwitchHelpMode(const DialogLayout& layout) {
  Dialog().helpMode = !Dialog().helpMode;
  DrawHelpMarker(layout);
  SetPointerShape(Dialog().helpMode ? kHelpPointer : 0);
}

// The dialog's own buttons: in help mode a chosen one shows its help. The button table's
// help switch is on only for this one look, so no box opened later inherits it.
std::string OwnButtonInput(const std::string& k) {
  struct HelpSwitch {
    HelpSwitch() { Buttons().helpMode = Dialog().helpMode; }
    ~HelpSwitch() { Buttons().helpMode = false; }
  } help;
  // The runner has already polled the key, so the table must use k and not poll again. The
  // switch's destructor clears the flag even when ButtonInput throws.
  return ButtonInput(false, k);
}

// The marker answers to a left click on its cell and, while help mode is on, to the right
// button; both wait for the release so that one click switches once.
bool HelpMarkerClicked(const DialogLayout& layout) {
  if (LeftButtonDown()) {
    terminal::ButtonPress press = Con().Mouse().PeekPress(terminal::MouseButton::kLeft);
    if (press.row == MarkerRow(layout) && press.column == layout.left + 1) {
      WaitForMouseRelease();
      return true;
    }
  }
  if (Dialog().helpMode && RightButtonDown()) {
    WaitForMouseRelease();
    return true;
  }
  return false;
}

// --- control input -----------------------------------------------------------------------

int ControlWithKey(int code) {
  for (int j = 1; j <= FocusableCount(); ++j) {
    char letter = HotKeyLetter(Control(j).label);
    int alt = AltKeyCode(letter);
    if (HotKeyCode(Control(j).label) == code || (alt != 0 && alt == code)) return j;
  }
  return 0;
}

int ControlAtPress() {
  terminal::ButtonPress press = LastPress(terminal::MouseButton::kLeft);
  for (int j = 1; j <= FocusableCount(); ++j) {
    const DialogControl& c = Control(j);
    if (c.row == 0 || c.row != press.row) continue;
    // The clickable stretch runs from the label to the end of the value. For "&Name" at column 10
    // a check box ends at 10 + 5 + 2 = 17, the last cell of its mark at 15 to 17.
    int reach = IsInputField(c) ? c.kind : 2;
    int last = c.column + int(c.label.size()) + reach;
    if (press.column >= c.column && press.column <= last) return j;
  }
  return 0;
}

// Steps by direction (1 or -1) and wraps at both ends. With input fields 1 and 3 and check box 2,
// going forward from 1 passes over 2 to 3, and from 3 it wraps to 1. The limit on tries ends the
// walk when there is no input field; s then comes back unchanged.
int NextInputField(int s, int direction) {
  int count = FocusableCount();
  int j = s;
  for (int tried = 0; tried < count; ++tried) {
    j += direction;
    if (j > count) j = 1;
    if (j < 1) j = count;
    if (IsInputField(Control(j))) return j;
  }
  return s;
}

void Notify(const ChangeHandler& onChange) {
  if (onChange) onChange();
}

// Flips box s, then applies the groups it belongs to: other members are cleared, and a keepOne
// group sets s back if it was already checked. In a keepOne group of 2 and 3 with 2 checked,
// choosing 3 leaves only 3 checked, while choosing 2 again changes nothing. A locked box returns
// without a notification. EditControls redraws s afterwards.
void ToggleCheckBox(int s, const std::vector<CheckBoxGroup>& groups, const ChangeHandler& onChange) {
  std::vector<std::string>& current = Dialog().current;
  std::string old = BlanksRemoved(current[size_t(s)]);
  if (old == "2") return;
  bool wasChecked = old == "1";
  current[size_t(s)] = wasChecked ? "0" : "1";
  for (const CheckBoxGroup& group : groups) {
    if (std::find(group.members.begin(), group.members.end(), s) == group.members.end()) continue;
    for (int m : group.members) {
      // Numbers past the layout's controls, and locked boxes, are left alone.
      if (m == s || m < 1 || m > FocusableCount() || !IsCheckBox(Control(m))) continue;
      if (BlanksRemoved(current[size_t(m)]) == "2") continue;
      current[size_t(m)] = "0";
      RedrawControl(m);
    }
    if (group.keepOne && wasChecked) current[size_t(s)] = "1";
  }
  Notify(onChange);
}

// Edits control s (and, after Tab or Shift+Tab, the input fields that follow); returns k.
std::string EditControls(int s, std::string k, const std::vector<CheckBoxGroup>& groups,
                         const ChangeHandler& onChange) {
  DialogState& d = Dialog();
  while (true) {
    HidePointer();
    const DialogControl c = Control(s);
    int direction = 0;
    if (IsInputField(c)) {
      SetColours(kEditForeground, kEditBackground);
      d.current[size_t(s)] =
          FieldEdit(c.column + int(c.label.size()), c.row, d.current[size_t(s)], c.kind + 1, 1);
      // Read before the handler runs, because FieldEditing() is shared and a handler that runs its
      // own dialog may change the direction there.
      direction = FieldEditing().editDirection;
      Notify(onChange);
    } else {
      ToggleCheckBox(s, groups, onChange);
    }
    RedrawControl(s);
    // A handler that has set editNow stops the Tab walk, and the next pass of RunDialog edits the
    // requested control. Otherwise changedControl moves to the new field before its edit, so that
    // the handler called after it finds the right number.
    if (direction != 0 && d.editNow == 0) {
      s = NextInputField(s, direction);
      d.changedControl = s;
      ShowPointer();
      continue;
    }
    ShowPointer();
    return k;
  }
}

std::string ControlInput(std::string k, const std::vector<CheckBoxGroup>& groups,
                         const ChangeHandler& onChange) {
  DialogState& d = Dialog();
  // A key goes first, then a request in editNow, then the mouse. RunDialog polls no key while
  // editNow is set, so typing cannot hold up a request.
  int c = KeyCode(k);
  int s = 0;
  if (c != 0) {
    s = ControlWithKey(c);
  } else if (d.editNow != 0) {
    // A request outside 1 to focusableCount is dropped. editNow is cleared before the edit starts,
    // so that the handler can set it again during that edit.
    s = d.editNow >= 1 && d.editNow <= FocusableCount() ? d.editNow : 0;
    d.editNow = 0;
    // This non-empty text is returned after the edit and makes RunDialog skip the button table for
    // this pass.
    k = "~";
  } else if (LeftButtonDown()) {
    s = ControlAtPress();
    if (s != 0) WaitForMouseRelease();
  }
  if (s != 0 && Dialog().helpMode) {
    ShowHelp(Control(s).helpContext);
    s = 0;
  }
  d.changedControl = s;
  if (s == 0) return "";
  return EditControls(s, k, groups, onChange);
}

// --- the run -----------------------------------------------------------------------------

// Values of the records: focusable controls from the preset or DialogValues, labels their
// text (an empty label shows the caller's text for its number).
std::vector<std::string> TakeValues(const DialogLayout& layout) {
  std::vector<std::string> shown(layout.controls.size() + 1);
  DialogState& d = Dialog();
  d.current.assign(size_t(d.focusableCount) + 1, "");
  for (size_t i = 1; i <= layout.controls.size(); ++i) {
    const DialogControl& c = layout.controls[i - 1];
    if (int(i) <= d.focusableCount) {
      d.current[i] = c.preset.empty() ? d.values[i] : c.preset;
    } else if (IsLabel(c)) {
      shown[i] = c.label.empty() ? d.values[i] : c.label;
    }
  }
  return shown;
}

void CopyBack(const DialogLayout& layout, const std::vector<std::string>& shown) {
  DialogState& d = Dialog();
  for (size_t i = 1; i <= layout.controls.size(); ++i) {
    if (int(i) <= d.focusableCount) {
      d.values[i] = d.current[i];
    } else if (IsLabel(layout.controls[i - 1])) {
      d.values[i] = shown[i];
    }
  }
}

void SetButtonFocus(const DialogLayout& layout, int focus) {
  int buttons = int(std::count_if(layout.controls.begin(), layout.controls.end(),
                                  [](const DialogControl& c) { return IsButton(c) && c.row != 0; }));
  // A lone button gets no focus number, whatever the caller asked for; with several, 0 becomes 1.
  // Buttons with row 0 are not counted because DrawDialog does not add them. This has to run
  // before DrawDialog, as AddButton picks its colours by the focused number.
  Buttons().focused = buttons == 1 ? 0 : (focus == 0 ? 1 : focus);
}

void DrawDialog(const DialogLayout& layout, const std::vector<std::string>& shown) {
  DrawWindow({.left = layout.left,
              .right = layout.right,
              .top = layout.top,
              .height = layout.height},
             "",
             {.frameForeground = kLabelForeground,
              .frameBackground = kLabelBackground,
              .textForeground = kLabelForeground,
              .shadow = Shadow::kCast});
  DrawHelpMarker(layout);

  ClearButtons();
  for (size_t i = 1; i <= layout.controls.size(); ++i) {
    const DialogControl& c = layout.controls[i - 1];
    if (c.row == 0) continue;
    if (IsButton(c)) {
      char letter = HotKeyLetter(c.label);
      AddButton(c.row, c.column, c.label, std::string(1, letter), HotKeyCode(c.label),
                AltKeyCode(letter), c.helpContext);
    } else if (IsLabel(c)) {
      DrawStaticLabel(layout, c, shown[i]);
    }
  }
  for (int j = 1; j <= FocusableCount(); ++j) {
    DrawControlLabel(Control(j));
    DrawValue(j, IsInputField(Control(j)) ? Control(j).kind + 1 : 3);
  }
}

// Keeps the runner's tables of an enclosing run (a change handler may run a dialog of its
// own), starts the run with help mode off, and ends its help mode and clears the in-dialog
// flag however the run ends.
class RunScope {
 public:
  // Moving the tables out is enough, as RunDialog fills them anew. DialogState::values is not
  // kept, so what an inner run stores there remains after it ends.
  RunScope() : layout_(std::move(Dialog().running)), current_(std::move(Dialog().current)),
               count_(Dialog().focusableCount), inDialog_(FieldEditing().inDialog),
               helpMode_(Dialog().helpMode) {
    Dialog().helpMode = false;
  }
  ~RunScope() {
    Dialog().running = std::move(layout_);
    Dialog().current = std::move(current_);
    Dialog().focusableCount = count_;
    Dialog().helpMode = helpMode_;
    FieldEditing().inDialog = inDialog_;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  DialogLayout layout_;
  std::vector<std::string> current_;
  int count_;
  int inDialog_;
  bool helpMode_;
};

}  // namespace

int RunDialog(std::string_view layoutRecords, int focus, const ChangeHandler& onChange) {
  // Both parsers run before RunScope takes the outer tables, so a layout that throws leaves an
  // enclosing run untouched.
  DialogLayout parsed = ParseDialogLayout(layoutRecords);
  std::vector<CheckBoxGroup> groups = ParseCheckBoxGroups(parsed.groups);
  RunScope scope;
  DialogState& d = Dialog();
  d.running = std::move(parsed);
  const DialogLayout& layout = d.running;
  // The count doubles as the highest focusable control number, because ParseDialogLayout rejects a
  // field or check box after a button or label.
  d.focusableCount = int(std::count_if(layout.controls.begin(), layout.controls.end(),
                                       [](const DialogControl& c) { return IsInputField(c) || IsCheckBox(c); }));
  Help().currentHelpFile = layout.helpFile;

  // Reading and drawing.
  std::vector<std::string> shown = TakeValues(layout);
  SetButtonFocus(layout, focus);
  FieldEditing().inDialog = 1;
  HidePointer();
  SaveScreen(SaveSlot::kDialog);
  DrawDialog(layout, shown);
  // Without exit keys the dialog is only drawn: it stays on the screen and no input is read.
  if (layout.exitKeys.empty()) {
    FieldEditing().inDialog = 0;
    CopyBack(layout, shown);
    return Buttons().focused;
  }

  // Main loop.
  while (true) {
    ShowPointer();
    // A field to be edited again is edited at once: keys typed meanwhile stay queued for it
    // and for what follows, instead of being taken by this poll.
    std::string k;
    if (d.editNow == 0) {
      k = Con().PollKey();
      if (HelpMarkerClicked(layout) || k == "?") {
        SwitchHelpMode(layout);
        k.clear();
      }
    }
    std::string selected = ControlInput(k, groups, onChange);
    std::string r;
    // selected is also empty when a control was chosen with the mouse and no key was waiting.
    // Testing editNow as well keeps the buttons from acting before a re-edit that the handler
    // asked for.
    if (selected.empty() && d.editNow == 0) r = OwnButtonInput(k);
    // Only a button whose letter is among the exit keys closes the dialog: with "oc", "&OK" gives
    // "o" and closes, while "&Help" gives "h" and the loop goes on. The pressed button must be
    // shown before RestoreScreen brings back the old screen.
    if (!r.empty() && layout.exitKeys.find(r) != std::string::npos) {
      HidePointer();
      ShowButtonPressed();
      if (d.helpMode) SetPointerShape(0);
      RestoreScreen(SaveSlot::kDialog);
      d.values[0] = r;
      FieldEditing().inDialog = 0;
      CopyBack(layout, shown);
      return Buttons().focused;
    }
  }
}

void RedrawControl(int j) {
  if (j < 1 || j > FocusableCount()) return;
  const DialogControl& c = Control(j);
  DrawValue(j, IsInputField(c) ? c.kind : 3);
}

// Writing through the reference draws nothing, so a handler that changes another control calls
// RedrawControl for it. The control just edited is redrawn by EditControls after the handler.
std::string& ControlValue(int j) {
  if (j < 1 || j > FocusableCount()) throw std::out_of_range("ControlValue: no such control");
  return Dialog().current[size_t(j)];
}

}  // namespace booktune::ui
