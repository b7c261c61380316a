/*
 * Holds the one scroll bar table that all bars share, and resets it together with the text
 * browser's state.
 */
#include "lists/lists_state.h"

#include "lists/scroll_bar.h"
#include "lists/text_browser.h"

namespace booktune::lists {

namespace {
ScrollBarState g_scrollBars;
}

ScrollBarState& ScrollBars() { return g_scrollBars; }
void ResetScrollBarState() { g_scrollBars = ScrollBarState(); }

void ResetListsState() {
  ResetScrollBarState();
  ResetBrowserState();
}

}  // namespace booktune::lists
