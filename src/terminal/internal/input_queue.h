// What a console has read and not yet handed out: keys and mouse events in the order they
// came. A keyboard poll applies at most one mouse event to the mouse driver, then gives the
// key that follows it, so that a quick click (press and release read together) is still
// seen as "button down" by the next poll.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/internal/input_queue.h is internal to the terminal library"
#endif

#include <deque>
#include <string>

#include "terminal/console.h"

namespace booktune::terminal {

class InputQueue {
 public:
  void PushKey(std::string key);
  void PushMouse(const MouseEvent& event);
  bool Empty() const { return items_.empty(); }
  void Clear() { items_.clear(); }

  // One poll's share: the mouse event at the front (if any) applied to `mouse`, and the
  // key that follows it, or the key at the front, in `key` ("" when a mouse event is
  // next). False when nothing was queued.
  bool Take(MouseDriver& mouse, std::string& key);
  // The oldest mouse event applied to `mouse`, the keys left where they are; false when no
  // mouse event is queued.
  bool ApplyNextMouse(MouseDriver& mouse);
  // While the screen cannot be shown the user cannot see what the input would do: it is all
  // thrown away. True when Ctrl+C was among it.
  bool DropAllButSeeCtrlC();

 private:
  struct Item {
    bool isMouse = false;
    std::string key;
    MouseEvent mouse;
  };
  std::deque<Item> items_;
};

// After a wait that threw the input away: releases made meanwhile are lost, so the buttons
// count as up again.
void ReleaseButtonsAfterWait(MouseDriver& mouse);

}  // namespace booktune::terminal
