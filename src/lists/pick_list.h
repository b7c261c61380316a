// The pick list: a modal list to choose one entry or mark several.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace booktune::lists {

// The closing entry of every pick list: 23 x 196, " Cancel ", 23 x 196.
const std::string& CancelEntry();

// items[0] is the mark string in multi-selection mode (character i is 1 when entry i is
// marked); items[1..last] are the entries. Returns the index confirmed (1 to last).
int PickList(int top, int left, int height, int width, std::vector<std::string>& items, int last,
             int start, int foreground, int background, int multi, std::string_view title);

// The standard call form: entries 1 to n plus the cancel entry at n + 1 (appended or
// replaced here), rows 1 to 22, columns 10 to 69, white on red, opening on the cancel entry.
// Returns the chosen index; a value outside 1 to n means cancelled.
int StandardPickList(std::vector<std::string>& items, int n, int multi, std::string_view title);

}  // namespace booktune::lists
