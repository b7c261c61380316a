/*
 * Runs the poll, draw and shutdown cycle on top of the platform class's own ReadInput, SendFrame,
 * DrawNotice and RefreshSize. PollKey draws first, then takes a key from queue_ or waits briefly
 * for input. Present sends a frame only when the cells or the pointer differ from shown_, the last
 * frame sent. While the window is too small a notice stands in for the screen and PollKey does not
 * return. Once shutdown_ is set, polling and drawing do nothing.
 */
#include "terminal/internal/terminal_console_base.h"

#include <cstdlib>
#include <cstring>

#include "terminal/internal/small_notice.h"
#include "terminal/terminal_console.h"

namespace booktune::terminal {

namespace {

TerminalConsoleBase* g_shutdownAtExit = nullptr;

void ShutdownAtExit() {
  // std::atexit cannot withdraw a handler, so the pointer is cleared when the console is shut down
  // or destroyed, and null makes this do nothing.
  if (g_shutdownAtExit != nullptr) g_shutdownAtExit->Shutdown();
}

}  // namespace

TerminalConsoleBase::~TerminalConsoleBase() {
  if (g_shutdownAtExit == this) g_shutdownAtExit = nullptr;
  if (HasActiveConsole() && &ActiveConsole() == this) SetActiveConsole(nullptr);
}

std::optional<bool> TerminalConsoleBase::MouseForcedByEnvironment() {
  const char* forced = std::getenv("BOOKTUNE_MOUSE");
  if (forced == nullptr || *forced == '\0') return std::nullopt;
  return std::strcmp(forced, "0") != 0;
}

void TerminalConsoleBase::StartClock(double secondsSinceMidnight) {
  clockBase_ = secondsSinceMidnight;
  started_ = std::chrono::steady_clock::now();
}

// A start at 86390 seconds that has run for 25 gives 86415, which wraps past midnight to 15. The
// steady clock keeps changes of the system time out of the result.
double TerminalConsoleBase::Clock() {
  const std::chrono::duration<double> running = std::chrono::steady_clock::now() - started_;
  double seconds = clockBase_ + running.count();
  while (seconds >= 86400.0) seconds -= 86400.0;
  return seconds;
}

void TerminalConsoleBase::ShutDownAtExit() {
  g_shutdownAtExit = this;
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(ShutdownAtExit);
    atExitRegistered = true;
  }
}

bool TerminalConsoleBase::BeginShutdown() {
  if (shutdown_) return false;
  // Present() returns at once when shutdown_ is set, so the last screen has to go out before the
  // flag.
  Present();
  shutdown_ = true;
  if (g_shutdownAtExit == this) g_shutdownAtExit = nullptr;
  return true;
}

// --- size ----------------------------------------------------------------------------

bool TerminalConsoleBase::TooSmall() const { return TooSmallForScreen(columns_, rows_); }

void TerminalConsoleBase::ShowSmallNotice() {
  DrawNotice(SmallTerminalNotice(columns_, rows_));
  noticeShown_ = true;
  // With no last frame on record, the next Present() that fits sends a frame even if the cells are
  // unchanged, which replaces the notice.
  shown_.reset();
}

void TerminalConsoleBase::WaitWhileTooSmall() {
  RefreshSize();
  bool waited = false;
  while (!shutdown_ && TooSmall()) {
    waited = true;
    if (!noticeShown_) ShowSmallNotice();
    ReadInput(kPollMilliseconds * 4);
    if (queue_.DropAllButSeeCtrlC()) {
      throw TerminalInterrupted(std::string("Ctrl+C while the ") + device_ + " was too small");
    }
    ForgetHeldButtons();
    RefreshSize();
  }
  if (waited) ReleaseButtonsAfterWait(mouse_);
}

// --- output --------------------------------------------------------------------------

void TerminalConsoleBase::Present() {
  if (shutdown_) return;
  RefreshSize();
  if (TooSmall()) {
    if (!noticeShown_) ShowSmallNotice();
    return;
  }
  FramePointer pointer = PointerToDraw(mouse_, mousePresent_);
  PointerShapeShown(pointer.shown);
  // Idle polls land here: nothing has changed since the last flush.
  if (shown_ && shown_->pointer == pointer &&
      std::memcmp(shown_->cells.data(), screen_.Bytes(), shown_->cells.size()) == 0) {
    return;
  }
  Frame next = Frame::Of(screen_, pointer);
  SendFrame(shown_ ? &*shown_ : nullptr, next);
  shown_ = next;
  noticeShown_ = false;
}

// --- input ---------------------------------------------------------------------------

std::string TerminalConsoleBase::PollKey() {
  if (shutdown_) return "";
  WaitWhileTooSmall();
  Present();
  std::string key;
  if (queue_.Take(mouse_, key)) return key;
  ReadInput(kPollMilliseconds);
  queue_.Take(mouse_, key);
  return key;
}

void TerminalConsoleBase::WaitForRelease() {
  if (!mousePresent_) return;
  while (!shutdown_ && mouse_.AnyDown()) {
    WaitWhileTooSmall();
    // Queued mouse events are applied one at a time before more input is read, so the loop ends at
    // the first state with no button down.
    if (queue_.ApplyNextMouse(mouse_)) continue;
    Present();
    ReadInput(kPollMilliseconds);
  }
}

}  // namespace booktune::terminal
