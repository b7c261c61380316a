/*
 * Plays a parsed key script against a screen in memory, with time that moves only when PollKey
 * runs. Each poll advances the clock by 5 ms and handles at most the front event, so input keeps
 * script order; WaitForRelease goes through the same polls.
 */
#include "terminal/scripted_console.h"

#include "terminal/cp437.h"

namespace booktune::terminal {

ScriptedConsole::ScriptedConsole(std::string_view script, bool mousePresent)
    : mousePresent_(mousePresent) {
  Append(script);
}

void ScriptedConsole::Append(std::string_view script) {
  for (ScriptEvent& e : ParseKeyScript(script)) events_.push_back(std::move(e));
}

void ScriptedConsole::Advance() { clock_ += kPollMilliseconds / 1000.0; }

void ScriptedConsole::ApplyMouse(MouseEvent event) {
  // A negative row stands for the pointer's present position.
  if (event.row < 0) {
    event.row = mouse_.Position().row;
    event.column = mouse_.Position().column;
  }
  if (mousePresent_) mouse_.Apply(event);
}

std::string ScriptedConsole::PollKey() {
  Advance();
  if (events_.empty()) {
    // The 2001st empty poll in a row throws.
    if (++idlePolls_ > kIdlePollLimit) throw ScriptExhausted();
    return "";
  }
  idlePolls_ = 0;
  ScriptEvent& front = events_.front();
  switch (front.kind) {
    case ScriptEvent::Kind::kWait:
      // The wait counts from the poll that first meets it; -1 means no deadline is set.
      if (waitUntil_ < 0) waitUntil_ = clock_ + front.milliseconds / 1000.0;
      if (clock_ >= waitUntil_) {
        waitUntil_ = -1;
        events_.pop_front();
      }
      return "";
    case ScriptEvent::Kind::kMouse:
      ApplyMouse(front.mouse);
      events_.pop_front();
      return "";
    case ScriptEvent::Kind::kKey: {
      std::string key = std::move(front.key);
      events_.pop_front();
      return key;
    }
  }
  return "";
}

void ScriptedConsole::WaitForRelease() {
  while (mouse_.AnyDown()) {
    if (events_.empty()) throw ScriptExhausted();
    // PollKey would take this key and its result would be lost below, so the script is refused.
    if (events_.front().kind == ScriptEvent::Kind::kKey) {
      throw KeyScriptError("key script: a key comes while a mouse button is still held");
    }
    PollKey();
  }
}

void ScriptedConsole::Beep(int, int) { ++beeps_; }

std::string ScriptedConsole::RowText(int row) const { return Cp437ToUtf8(screen_.RowChars(row)); }

std::string ScriptedConsole::ScreenText() const {
  std::string out;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    if (r > 1) out += '\n';
    out += RowText(r);
  }
  return out;
}

}  // namespace booktune::terminal
