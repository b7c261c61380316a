#include "lists/lists_state.h"

#include "lists/scroll_bar.h"

namespace booktune::lists {

void ResetListsState() { ResetScrollBarState(); }

}  // namespace booktune::lists
