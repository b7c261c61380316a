/*
 * Collects mouse events into state that callers poll. Apply updates position, button states, press
 * counts and wheel total; TakePress and TakeWheel hand a total over and zero it, while PeekPress
 * leaves it. The active console lives in Platform() and must be set before ActiveConsole is
 * called, which throws otherwise.
 */
#include "platform/console.h"

#include <stdexcept>

#include "platform/platform_state.h"

namespace booktune::platform {

void MouseDriver::Apply(const MouseEvent& event) {
  position_ = {event.row, event.column};
  if (event.kind == MouseEvent::Kind::kMove) return;
  if (event.kind == MouseEvent::Kind::kWheelUp || event.kind == MouseEvent::Kind::kWheelDown) {
    // Two steps down and one up leave 1.
    wheel_ += event.kind == MouseEvent::Kind::kWheelDown ? 1 : -1;
    return;
  }
  bool& down = event.button == MouseButton::kLeft ? leftDown_ : rightDown_;
  if (event.kind == MouseEvent::Kind::kRelease) {
    down = false;
    return;
  }
  down = true;
  // Presses at rows 3 and 8 leave row 8 and count 2.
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
  // Row and column stay for a later peek.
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

Console& ActiveConsole() {
  if (Platform().console == nullptr) throw std::logic_error("no console is active");
  return *Platform().console;
}

void SetActiveConsole(Console* console) { Platform().console = console; }

bool HasActiveConsole() { return Platform().console != nullptr; }

}  // namespace booktune::platform
