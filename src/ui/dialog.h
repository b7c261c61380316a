// Dialog layouts (text records) and the dialog runner.
//
// A layout is a header record and n control records, one per line, fields separated by
// commas; texts in double quotes, the help file name unquoted, numbers decimal (may be
// negative):
//   left, right, top, height, n, "exit keys", "groups", helpfile
//   row, column, "label", kind, "preset", helpContext
// kind: w >= 1 input field of width w, -1 button, -2 check box, -3 static label.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace booktune::ui {

struct DialogControl {
  int row = 0;
  int column = 0;
  std::string label;
  int kind = 0;
  std::string preset;
  std::int64_t helpContext = -1;
};

struct DialogLayout {
  int left = 0;
  int right = 0;
  int top = 0;
  int height = 0;
  std::string exitKeys;
  std::string groups;
  std::string helpFile;
  std::vector<DialogControl> controls;  // records 1 to n stored at 0 to n-1
};

// Parses layout records; a layout that does not parse throws std::invalid_argument naming
// the record (a programming error, caught by the layouts' tests).
DialogLayout ParseDialogLayout(std::string_view records);

// A group of mutually exclusive check boxes, by focusable numbers. keepOne: closed by "|"
// (the checked box cannot be unchecked by choosing it again); closed by "#" it can.
struct CheckBoxGroup {
  std::vector<int> members;
  bool keepOne = false;
};
// Reads a groups text such as "#+2+3+#+4+5+#"; throws std::invalid_argument when it does
// not parse.
std::vector<CheckBoxGroup> ParseCheckBoxGroups(std::string_view groups);

struct DialogState {
  static constexpr int kMaxControls = 60;
  std::array<std::string, kMaxControls + 1> values;  // DialogValues, entries 0 to 60
  int changedControl = 0;                            // ChangedControl
  int editNow = 0;                                   // EditNow
  // Current values of the focusable controls during a run (entries 1 to count); the
  // change handler reads and changes them.
  std::vector<std::string> current;
  // The layout being run (its focusable controls are records 1 to focusableCount).
  DialogLayout running;
  int focusableCount = 0;
  // Help mode of the running dialog, switched by its "?" marker: it acts only on that
  // dialog's own controls and buttons, and ends when the dialog closes. Every box opened
  // meanwhile answers as always.
  bool helpMode = false;
};
DialogState& Dialog();
void ResetDialogState();
inline std::array<std::string, 61>& DialogValues() { return Dialog().values; }

using ChangeHandler = std::function<void()>;

// Runs the layout given as records (see above). Returns the button that has the focus when
// the dialog closes; the closing button's hot-key letter is left in DialogValues()[0].
int RunDialog(std::string_view layoutRecords, int focus, const ChangeHandler& onChange = {});
// Redraws the value part of focusable control j of the running dialog.
void RedrawControl(int j);
// Current value of focusable control j of the running dialog (for change handlers).
std::string& ControlValue(int j);

}  // namespace booktune::ui
