#include "ui/buttons.h"

namespace booktune::ui {

namespace {
ButtonState g_state;
}

ButtonState& Buttons() { return g_state; }
void ResetButtonState() { g_state = ButtonState(); }

}  // namespace booktune::ui
