#include "ui/help.h"

namespace booktune::ui {

namespace {
HelpState g_state;
}

HelpState& Help() { return g_state; }
void ResetHelpState() { g_state = HelpState(); }

}  // namespace booktune::ui
