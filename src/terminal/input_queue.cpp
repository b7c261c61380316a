/*
 * Holds keys and mouse events in one queue, in order of arrival, and hands them out to polls or
 * throws them away. Mouse events are not returned but applied to the mouse driver as they are
 * taken.
 */
#include "terminal/internal/input_queue.h"

#include <algorithm>

#include "terminal/keys.h"

namespace booktune::terminal {

void InputQueue::PushKey(std::string key) {
  Item item;
  item.key = std::move(key);
  items_.push_back(std::move(item));
}

void InputQueue::PushMouse(const MouseEvent& event) {
  Item item;
  item.isMouse = true;
  item.mouse = event;
  items_.push_back(std::move(item));
}

bool InputQueue::Take(MouseDriver& mouse, std::string& key) {
  key.clear();
  if (items_.empty()) return false;
  if (items_.front().isMouse) {
    mouse.Apply(items_.front().mouse);
    items_.pop_front();
    // Stopping before a second mouse event keeps each poll to one: after press, release and "a",
    // the first call applies the press and leaves `key` empty, the second applies the release and
    // gives "a".
    if (items_.empty() || items_.front().isMouse) return true;
  }
  key = std::move(items_.front().key);
  items_.pop_front();
  return true;
}

bool InputQueue::ApplyNextMouse(MouseDriver& mouse) {
  // Keys ahead of the event are skipped, but mouse events keep their order among themselves.
  auto next = std::find_if(items_.begin(), items_.end(), [](const Item& item) { return item.isMouse; });
  if (next == items_.end()) return false;
  mouse.Apply(next->mouse);
  items_.erase(next);
  return true;
}

bool InputQueue::DropAllButSeeCtrlC() {
  // The search must come before the clearing.
  bool ctrlC = std::any_of(items_.begin(), items_.end(),
                           [](const Item& item) { return !item.isMouse && item.key == keys::kCtrlC; });
  items_.clear();
  return ctrlC;
}

void ReleaseButtonsAfterWait(MouseDriver& mouse) {
  if (!mouse.AnyDown()) return;
  CellPosition at = mouse.Position();
  mouse.Apply({MouseEvent::Kind::kRelease, MouseButton::kLeft, at.row, at.column});
  mouse.Apply({MouseEvent::Kind::kRelease, MouseButton::kRight, at.row, at.column});
}

}  // namespace booktune::terminal
