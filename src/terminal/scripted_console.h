// A console driven by a key script (key_script.h): the screen lives in memory, keys and
// mouse actions come from the script, the clock is virtual (each poll advances it by
// kPollMilliseconds), and beeps are counted. When the script is used up and the program
// keeps waiting for input, the run stops with ScriptExhausted instead of hanging.
#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

#include "terminal/console.h"
#include "terminal/key_script.h"

namespace booktune::terminal {

class ScriptExhausted : public std::runtime_error {
 public:
  ScriptExhausted() : std::runtime_error("the key script ended while the program was waiting for input") {}
};

class ScriptedConsole : public Console {
 public:
  static constexpr int kPollMilliseconds = 5;
  // Empty polls allowed after the script has ended (10 s of virtual time).
  static constexpr int kIdlePollLimit = 2000;

  explicit ScriptedConsole(std::string_view script = "", bool mousePresent = true);

  // Adds more input at the end of the script.
  void Append(std::string_view script);
  // Events not consumed yet.
  size_t Pending() const { return events_.size(); }

  TextScreen& Screen() override { return screen_; }
  std::string PollKey() override;
  bool MousePresent() const override { return mousePresent_; }
  void WaitForRelease() override;
  void Beep(int hertz, int milliseconds) override;
  double Clock() override { return clock_; }
  void Present() override {}

  int BeepCount() const { return beeps_; }
  void ResetBeepCount() { beeps_ = 0; }

  // The screen as text: row r (1-25) as UTF-8, and all rows joined with "\n".
  std::string RowText(int row) const;
  std::string ScreenText() const;

 private:
  void Advance();
  void ApplyMouse(MouseEvent event);

  TextScreen screen_;
  std::deque<ScriptEvent> events_;
  bool mousePresent_;
  double clock_ = 36000.0;  // 10:00:00
  double waitUntil_ = -1;
  int idlePolls_ = 0;
  int beeps_ = 0;
};

}  // namespace booktune::terminal
