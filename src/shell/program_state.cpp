/*
 * Restores the start values through each module's own reset, so new module-wide state has to be
 * covered there.
 */
#include "shell/program_state.h"

#include "circuit/circuit_data.h"
#include "config/config_store.h"
#include "lists/lists_state.h"
#include "platform/platform_state.h"
#include "ui/ui_state.h"

namespace booktune::shell {

void ResetProgramState() {
  platform::ResetPlatformState();
  ui::ResetUiState();
  lists::ResetListsState();
  config::ResetConfigState();
  circuit::ResetCircuitState();
}

}  // namespace booktune::shell
