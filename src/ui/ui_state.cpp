// Module-wide state of the toolkit, one struct per component.
#include "ui/ui_state.h"

#include "ui/buttons.h"
#include "ui/dialog.h"
#include "ui/field_edit.h"
#include "ui/help.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace booktune::ui {

namespace {
// Callers hold references to these objects, as FieldEdit does, so a reset assigns new values into
// the same object and those references stay valid.
WindowState g_windows;
HelpState g_help;
FieldEditState g_fieldediting;
ButtonState g_buttons;
DialogState g_dialog;
ScreenState g_screen;
}  // namespace

WindowState& Windows() { return g_windows; }
void ResetWindowState() { g_windows = WindowState(); }

HelpState& Help() { return g_help; }
// With currentHelpFile empty again, ShowHelp returns without a window until a name is set.
void ResetHelpState() { g_help = HelpState(); }

FieldEditState& FieldEditing() { return g_fieldediting; }
void ResetFieldEditState() { g_fieldediting = FieldEditState(); }

ButtonState& Buttons() { return g_buttons; }
void ResetButtonState() { g_buttons = ButtonState(); }

DialogState& Dialog() { return g_dialog; }
void ResetDialogState() { g_dialog = DialogState(); }

ScreenState& Screen() { return g_screen; }
// Colours read by LoadColourFile fall back to 15, 9 and 12, so the file must be loaded after a
// reset.
void ResetScreenState() { g_screen = ScreenState(); }

// A component added above needs its reset called here too, or its old values outlive a restart.
void ResetUiState() {
  ResetWindowState();
  ResetHelpState();
  ResetFieldEditState();
  ResetButtonState();
  ResetDialogState();
  ResetScreenState();
}

}  // namespace booktune::ui
