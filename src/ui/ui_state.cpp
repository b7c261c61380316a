#include "ui/ui_state.h"

#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/field_edit.h"
#include "ui/help.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::ui {

void ResetUiState() {
  ResetScreenState();
  ResetWindowState();
  ResetHelpState();
  ResetFieldEditState();
  ResetButtonState();
  ResetDialogState();
}

}  // namespace booktune::ui
