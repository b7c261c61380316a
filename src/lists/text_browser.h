// The text browser: a text file of any length shown a page at a time on the full screen,
// scrolled and searched until the user presses "q". A line index in the scratch file
// "browse.ixf" (one 4-byte little-endian offset per line) finds any line at once; the text
// itself is never held.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace booktune::lists {

struct BrowserState {
  std::string searchText;  // the last search, offered again by the next prompt of the run
};
BrowserState& Browser();
void ResetBrowserState();

// Shows `fileName` on rows firstRow to lastRow (help line, text rows, status line) and
// returns the key that ended it: "q", or one of the one-character keys in `exitKeys`,
// compared exactly as read. A file that cannot be opened is reported with a message box
// and "" is returned.
std::string BrowseText(std::string_view fileName, int firstRow, int lastRow,
                       std::string_view exitKeys);

// The rows a line takes on the page: trailing blanks removed, then broken after the last
// of " .,-!?;" in each 80 columns (hard at column 80 when there is none), each remainder
// trimmed. At most maxRows + 1 rows are worked out, enough to tell that a line does not fit.
std::vector<std::string> WrapBrowserLine(std::string_view line, int maxRows);

}  // namespace booktune::lists
