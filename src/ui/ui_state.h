#pragma once

namespace booktune::ui {

// Puts every module-wide state of the toolkit back to its start values (the first thing the
// start-up does, and what every test does before it draws).
void ResetUiState();

}  // namespace booktune::ui
