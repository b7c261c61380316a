#include "ui/window.h"

namespace booktune::ui {

namespace {
WindowState g_state;
}

WindowState& Windows() { return g_state; }
void ResetWindowState() { g_state = WindowState(); }

}  // namespace booktune::ui
