#include "ui/screen.h"

namespace booktune::ui {

namespace {
ScreenState g_screen;
}

ScreenState& Screen() { return g_screen; }
void ResetScreenState() { g_screen = ScreenState(); }

platform::Console& Con() { return platform::ActiveConsole(); }
platform::TextScreen& Scr() { return platform::ActiveConsole().Screen(); }

}  // namespace booktune::ui
