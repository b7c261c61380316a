#include "lists/scroll_bar.h"

namespace booktune::lists {

namespace {
ScrollBarState g_state;
}

ScrollBarState& ScrollBars() { return g_state; }
void ResetScrollBarState() { g_state = ScrollBarState(); }

}  // namespace booktune::lists
