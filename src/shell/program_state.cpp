#include "shell/program_state.h"

#include "lists/lists_state.h"
#include "ui/ui_state.h"

namespace booktune::shell {

void ResetProgramState() {
  ui::ResetUiState();
  lists::ResetListsState();
}

}  // namespace booktune::shell
