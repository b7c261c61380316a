// The input field editor: edits one text value in place on the screen.
#pragma once

#include <string>
#include <string_view>

namespace booktune::ui {

struct FieldEditState {
  int inDialog = 0;       // 1: Tab and Shift+Tab end the editing
  int editDirection = 0;  // set when editing ends: 1 Tab, -1 Shift+Tab, 0 Enter
};
FieldEditState& FieldEditing();
void ResetFieldEditState();

// Edits text at column x, row r, width w; mode 0 single-line, else wrapping. Returns the
// text without leading and trailing blanks; the screen is left as it was.
std::string FieldEdit(int x, int r, std::string_view text, int w, int mode);

}  // namespace booktune::ui
