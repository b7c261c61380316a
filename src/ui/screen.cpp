#include "ui/screen.h"

namespace booktune::ui {

platform::Console& Con() { return platform::ActiveConsole(); }
platform::TextScreen& Scr() { return platform::ActiveConsole().Screen(); }

}  // namespace booktune::ui
