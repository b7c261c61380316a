#include "ui/dialog.h"

namespace booktune::ui {

namespace {
DialogState g_state;
}

DialogState& Dialog() { return g_state; }
void ResetDialogState() { g_state = DialogState(); }

}  // namespace booktune::ui
