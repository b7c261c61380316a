#pragma once

namespace booktune::lists {

// Puts the module-wide state of the lists (scroll bar slots, the browser's search text) back to its start values.
void ResetListsState();

}  // namespace booktune::lists
