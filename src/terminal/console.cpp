#include "terminal/console.h"

#include <stdexcept>

namespace booktune::terminal {

void MouseDriver::Apply(const MouseEvent& event) {
  position_ = {event.row, event.column};
  if (event.kind == MouseEvent::Kind::kMove) return;
  if (event.kind == MouseEvent::Kind::kWheelUp || event.kind == MouseEvent::Kind::kWheelDown) {
    wheel_ += event.kind == MouseEvent::Kind::kWheelDown ? 1 : -1;
    return;
  }
  bool& down = event.button == MouseButton::kLeft ? leftDown_ : rightDown_;
  if (event.kind == MouseEvent::Kind::kRelease) {
    down = false;
    return;
  }
  down = true;
  ButtonPress& press = event.button == MouseButton::kLeft ? leftPress_ : rightPress_;
  press.row = event.row;
  press.column = event.column;
  ++press.count;
}

bool MouseDriver::Down(MouseButton button) const {
  return button == MouseButton::kLeft ? leftDown_ : rightDown_;
}

ButtonPress MouseDriver::TakePress(MouseButton button) {
  ButtonPress& press = button == MouseButton::kLeft ? leftPress_ : rightPress_;
  ButtonPress result = press;
  press.count = 0;
  return result;
}

ButtonPress MouseDriver::PeekPress(MouseButton button) const {
  return button == MouseButton::kLeft ? leftPress_ : rightPress_;
}

int MouseDriver::TakeWheel() {
  int steps = wheel_;
  wheel_ = 0;
  return steps;
}

namespace {

// Installed by its owner (the program entry, a test) before the program state is reset, and
// kept until the owner takes it away: no reset of a run touches it.
Console* g_active = nullptr;

}  // namespace

Console& ActiveConsole() {
  if (g_active == nullptr) throw std::logic_error("no console is active");
  return *g_active;
}

void SetActiveConsole(Console* console) { g_active = console; }

bool HasActiveConsole() { return g_active != nullptr; }

}  // namespace booktune::terminal
