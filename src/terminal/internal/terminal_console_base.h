// What the console on the machine's own terminal does alike on every machine: keyboard polls
// that take one queued mouse event and key at a time, the wait for the mouse buttons'
// release, the clock, Present() sending only the cells that changed since the last flush,
// and the notice a terminal smaller than 80 x 25 shows until it has grown (keyboard polls
// meanwhile deliver nothing; Ctrl+C throws TerminalInterrupted).
//
// Each machine's TerminalConsole derives from it and does what asks the system: reading the
// terminal's size and input, drawing cells and the notice, and giving the terminal back.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/internal/terminal_console_base.h is internal to the terminal library"
#endif

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "terminal/console.h"
#include "terminal/internal/frame_diff.h"
#include "terminal/internal/input_queue.h"
#include "terminal/text_screen.h"

namespace booktune::terminal {

class TerminalConsoleBase : public Console {
 public:
  static constexpr int kPollMilliseconds = 15;  // wait of an empty keyboard poll

  ~TerminalConsoleBase() override;
  TerminalConsoleBase(const TerminalConsoleBase&) = delete;
  TerminalConsoleBase& operator=(const TerminalConsoleBase&) = delete;

  TextScreen& Screen() override { return screen_; }
  std::string PollKey() override;
  bool MousePresent() const override { return mousePresent_; }
  void WaitForRelease() override;
  double Clock() override;
  void Present() override;

 protected:
  // `device` is what the user calls the terminal ("terminal", "window"), for the message of
  // TerminalInterrupted.
  explicit TerminalConsoleBase(const char* device) : device_(device) {}

  // --- what asks the system ---
  // Brings the size (SetSize) up to date with the terminal's; calls ForgetShown() when the
  // terminal may no longer show the last frame.
  virtual void RefreshSize() = 0;
  // Clears the terminal and shows the notice's lines from its top left.
  virtual void DrawNotice(const std::vector<std::string>& notice) = 0;
  // Reads what the terminal sends within timeoutMs into queue_.
  virtual void ReadInput(int timeoutMs) = 0;
  // The input was thrown away: buttons the terminal reported as held are forgotten.
  virtual void ForgetHeldButtons() = 0;
  // Sends the changes from `last` (none: unknown) to `next` (SendChangedCells).
  virtual void SendFrame(const Frame* last, const Frame& next) = 0;
  // Whether the frame to send shows a shaped pointer, before it is compared and sent.
  virtual void PointerShapeShown(bool shown) {}

  // --- for the machine's console ---
  // BOOKTUNE_MOUSE=0 or 1 where it is set and not empty.
  static std::optional<bool> MouseForcedByEnvironment();
  // The clock counts on from the wall clock's time of day when the console started.
  void StartClock(double secondsSinceMidnight);
  // An exit without the console's destruction gives the terminal back too (Shutdown()).
  void ShutDownAtExit();
  // The first call of Shutdown(): shows the program's last screen, which stays in view
  // where the terminal does not show what it showed before; afterwards nothing is drawn
  // and polls deliver "". False when the console is shut down already.
  bool BeginShutdown();
  bool IsShutDown() const { return shutdown_; }
  void SetSize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
  }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // What the terminal shows is unknown: the next Present() sends the whole frame (or the
  // notice).
  void ForgetShown() {
    shown_.reset();
    noticeShown_ = false;
  }

  TextScreen screen_;
  bool mousePresent_ = false;
  InputQueue queue_;

 private:
  bool TooSmall() const;
  void ShowSmallNotice();
  void WaitWhileTooSmall();

  const char* device_;
  bool shutdown_ = false;
  std::optional<Frame> shown_;  // what the terminal shows; none when that is unknown
  bool noticeShown_ = false;
  int columns_ = TextScreen::kColumns;
  int rows_ = TextScreen::kRows;
  double clockBase_ = 0;  // seconds since midnight when the console started
  std::chrono::steady_clock::time_point started_;
};

}  // namespace booktune::terminal
