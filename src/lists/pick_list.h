// The pick list: a modal list to choose one entry or mark several.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/screen.h"

namespace booktune::lists {

// The closing entry of every pick list: 23 x 196, " Cancel ", 23 x 196.
const std::string& CancelEntry();

enum class Selection { kSingle, kMultiple };

struct PickListOptions {
  // The window: top row, left column, and its size with the frame (it shrinks to the
  // entries when they are fewer than its rows).
  int top = 1;
  int left = 10;
  int height = 22;
  int width = 60;
  int start = 1;  // the entry highlighted at the opening
  int foreground = ui::kWindowForeground;
  int background = ui::kWindowBackground;
  Selection selection = Selection::kSingle;
  std::string_view title = {};
};

// items[0] is the mark string when several entries can be marked (character i is 1 when
// entry i is marked); items[1..last] are the entries. Returns the index confirmed (1 to
// last).
int PickList(std::vector<std::string>& items, int last, const PickListOptions& options);

// The standard call form: entries 1 to n plus the cancel entry at n + 1 (appended or
// replaced here), rows 1 to 22, columns 10 to 69, white on red, opening on the cancel entry.
// Returns the chosen index; a value outside 1 to n means cancelled.
int StandardPickList(std::vector<std::string>& items, int n, Selection selection,
                     std::string_view title);

}  // namespace booktune::lists
