// The selection sequence the wrestler editors share: choose one wrestler, or answer Yes and
// mark several, then apply one new value to all of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lists/pick_list.h"

namespace booktune::circuit {

inline constexpr std::string_view kSelectWrestlerTitle = "Please Select A Wrestler";
inline constexpr std::string_view kMoreThanOneQuestion =
    "Do you wish to apply these changes to more than one wrestler ?";
inline constexpr std::string_view kApplyToAllQuestion =
    "Are you sure you would like to apply these changes to all the selected wrestlers ?";

struct WrestlerSelection {
  lists::Selection mode = lists::Selection::kSingle;
  // Sorted positions (1 to WrestlerCount) the change is for: the chosen one in single
  // mode, every marked one in list order in multi-selection mode.
  std::vector<int> positions;

  bool Multiple() const { return mode == lists::Selection::kMultiple; }
};

// "Do you wish to apply these changes to more than one wrestler ?" (top row 10, No first);
// Yes is multi-selection.
lists::Selection AskSelection();

// The sorted positions whose mark is set in a pick list's mark string (character i - 1 for
// entry i), in list order.
std::vector<int> MarkedPositions(std::string_view marks, int count);

// Asks whether to work on several wrestlers, clears the marks and shows the pick list over
// WrestlerListText, which the caller has filled for entries 1 to WrestlerCount. False when
// the user cancelled: the cancel entry in single mode, nothing marked in multi-selection
// mode.
bool SelectWrestlers(WrestlerSelection& selection);

// Sets table[record] := value for the selection. In multi-selection mode it first asks
// "Are you sure ...": No changes nothing; Yes sets every marked wrestler, changed or not.
// In single mode a value equal to the old one changes nothing. True when the file is to be
// written.
bool ApplyToSelection(const WrestlerSelection& selection, std::vector<int>& table, int value);

// The input box of a one-wrestler editor: its prompt, field width and title, and the range
// a number must be in.
struct NumberQuestion {
  std::string_view prompt;
  int width = 0;
  std::string_view title;
  int lowest = 0, highest = 0;
};

// The one-wrestler sequence: fills WrestlerListText with listText(i) for entries 1 to
// WrestlerCount, shows the pick list, and for the chosen wrestler asks the question,
// starting from table[record], until the entry reads a number in range (a rejected entry is
// shown again). A new number replaces table[record] and gives true (the file is to be
// written); the cancel entry or the same number give false.
bool ChangeOneWrestlersNumber(std::string (*listText)(int), std::vector<int>& table,
                              const NumberQuestion& question);

}  // namespace booktune::circuit
