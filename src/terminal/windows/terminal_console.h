// The console on the Windows console, as OpenTerminalConsole makes it.
//
// The program draws into a screen buffer of its own, made active for the run; the buffer
// that was active before is given back at the end, so the console shows again what it showed.
// The text screen is shown at the window's top left: Present() writes only the cells that
// changed since the last flush, each as its Unicode character with the attribute byte as
// the console's attribute (the console's sixteen colours have the PC's numbers, and its
// bright backgrounds never blink). The console's cursor is hidden while the program runs.
//
// Input is read as the console's input records (keys with their virtual-key codes, the
// mouse, window sizes) and translated by the rules of console_records.h: Ctrl+C is a key (3),
// not a request to end, and Quick Edit is off so that the mouse reaches the program. The
// console's own pointer stays the mouse pointer; a pointer shape (1-254) set by the toolkit
// is drawn into the cell under it.
//
// A window smaller than 80 x 25 shows a notice instead of the screen, and keyboard polls
// wait (delivering nothing) until it has grown; Ctrl+C meanwhile throws TerminalInterrupted.
//
// The console is given back (input mode, active screen buffer, cursor, title) by Shutdown()
// or the destructor, by the platform's end action when a request from outside (Ctrl+Break,
// the window closed, log-off, shut-down) ends the program, and on a crash or abort().
// Environment: BOOKTUNE_MOUSE=0 switches the mouse off.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/windows/terminal_console.h is internal to the terminal library"
#endif

#include <chrono>
#include <optional>
#include <string>

#include "terminal/console.h"
#include "terminal/internal/console_records.h"
#include "terminal/internal/frame_diff.h"
#include "terminal/internal/input_queue.h"
#include "terminal/terminal_console.h"
#include "terminal/text_screen.h"

namespace booktune::terminal {

class TerminalConsole : public Console {
 public:
  static constexpr int kPollMilliseconds = 15;  // wait of an empty keyboard poll

  // Takes over the console of standard input and output; throws TerminalUnavailable when
  // they are not a console.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void Shutdown() override;

  TextScreen& Screen() override { return screen_; }
  std::string PollKey() override;
  bool MousePresent() const override { return mousePresent_; }
  void WaitForRelease() override;
  void Beep(int hertz, int milliseconds) override;
  double Clock() override;
  void Present() override;

 private:
  class CellWriter;  // draws a frame's changed cells into the screen buffer

  // The window's place in the buffer and its size; false when the console does not answer.
  bool ReadWindow();
  bool TooSmall() const;
  void ShowSmallNotice();
  void WaitWhileTooSmall();
  void FillWindow();

  // Reads the records that arrive within timeoutMs into the input queue.
  void ReadInput(int timeoutMs);

  TextScreen screen_;
  std::optional<Frame> shown_;  // what the buffer shows; none when that is unknown
  bool shutdown_ = false;
  bool mousePresent_ = true;
  bool noticeShown_ = false;
  void* buffer_ = nullptr;  // the program's screen buffer
  void* input_ = nullptr;
  int windowLeft_ = 0;      // the window's top left cell in the buffer
  int windowTop_ = 0;
  int windowColumns_ = 80;
  int windowRows_ = 25;

  ConsoleMouseTranslator mouseRecords_;
  InputQueue queue_;

  double clockBase_ = 0;  // seconds since midnight when the console started
  std::chrono::steady_clock::time_point started_;
};

}  // namespace booktune::terminal
