#pragma once

namespace booktune::ui {

// Puts every module-wide state of the toolkit back to its start values (start-up step 1,
// and every test before it draws).
void ResetUiState();

}  // namespace booktune::ui
