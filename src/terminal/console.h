// The console the toolkit polls: keyboard, the mouse driver's answers, speaker, clock, and
// the text screen that it shows. Two implementations: TerminalConsole (a real terminal) and
// ScriptedConsole (keys and clicks from a script, for tests and --keys runs).
#pragma once

#include <string>

#include "terminal/text_screen.h"

namespace booktune::terminal {

enum class MouseButton { kLeft, kRight };

struct CellPosition {
  int row = 0;
  int column = 0;
};

struct ButtonPress {
  int row = 0;     // cell of the last press of that button (0 before any press)
  int column = 0;
  int count = 0;   // presses since the last query of this button
};

// One change of the mouse driver's state, as a terminal (or a script) reports it.
struct MouseEvent {
  // kWheelUp, kWheelDown: one step of the wheel with the pointer at the cell.
  enum class Kind { kPress, kRelease, kMove, kWheelUp, kWheelDown } kind = Kind::kMove;
  MouseButton button = MouseButton::kLeft;  // for kPress and kRelease
  int row = 1;
  int column = 1;
};

// The mouse driver's state. Consoles feed it one event per keyboard poll, so that a quick
// click (press and release read together) is still seen as "button down" by the next poll.
class MouseDriver {
 public:
  void Apply(const MouseEvent& event);
  bool Down(MouseButton button) const;
  bool AnyDown() const { return leftDown_ || rightDown_; }
  ButtonPress TakePress(MouseButton button);  // resets that button's press count
  ButtonPress PeekPress(MouseButton button) const;
  // Wheel steps since the last query (down positive, up negative), then 0. The DOS driver
  // had no wheel: only the lists that scroll ask for it, everything else leaves it alone.
  int TakeWheel();
  CellPosition Position() const { return position_; }
  void SetVisible(bool visible) { visible_ = visible; }
  bool Visible() const { return visible_; }
  // 1 to 254: the pointer cell shows that character, colours inverted; 0 or 255: default
  // pointer (the cell's own character, colours inverted).
  void SetShape(int character) { shape_ = character; }
  int Shape() const { return shape_; }
  void Reset() { *this = MouseDriver(); }

 private:
  bool leftDown_ = false;
  bool rightDown_ = false;
  ButtonPress leftPress_;
  ButtonPress rightPress_;
  int wheel_ = 0;
  CellPosition position_{1, 1};
  bool visible_ = false;
  int shape_ = 0;
};

class Console {
 public:
  virtual ~Console() = default;

  virtual TextScreen& Screen() = 0;

  // One keyboard poll: "" (no key), one character, or "\0" + scan code. Applies at most one
  // pending mouse event to the mouse driver first. Waits a few milliseconds for input when
  // there is none, so that polling loops cost no CPU while idle. Shows the screen first.
  virtual std::string PollKey() = 0;

  // Mouse driver. Without a mouse, every query answers "no button down".
  virtual bool MousePresent() const = 0;
  MouseDriver& Mouse() { return mouse_; }
  const MouseDriver& Mouse() const { return mouse_; }
  // Polls (without taking keys) until no mouse button is down.
  virtual void WaitForRelease() = 0;

  // A tone; never blocks the program.
  virtual void Beep(int hertz, int milliseconds) = 0;

  // Seconds since midnight, with at least millisecond resolution.
  virtual double Clock() = 0;

  // Brings the terminal (if any) up to date with the screen and the pointer.
  virtual void Present() = 0;

  // Gives the terminal (if any) back as it was found; afterwards nothing is drawn and polls
  // deliver "". Destroying the console does the same.
  virtual void Shutdown() {}

 protected:
  MouseDriver mouse_;
};

// The console of this run. The program entry and every test set it before anything is
// drawn; the toolkit reaches the machine only through it.
Console& ActiveConsole();
void SetActiveConsole(Console* console);
bool HasActiveConsole();

}  // namespace booktune::terminal
