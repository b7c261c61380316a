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

#include <string>

#include "terminal/internal/console_records.h"
#include "terminal/internal/frame_diff.h"
#include "terminal/internal/terminal_console_base.h"
#include "terminal/terminal_console.h"

namespace booktune::terminal {

class TerminalConsole : public TerminalConsoleBase {
 public:
  // Takes over the console of standard input and output; throws TerminalUnavailable when
  // they are not a console.
  TerminalConsole();
  ~TerminalConsole() override;

  void Shutdown() override;

  void Beep(int hertz, int milliseconds) override;

 private:
  class CellWriter;  // draws a frame's changed cells into the screen buffer

  // The window's place in the buffer and its size; false when the console does not answer.
  bool ReadWindow();
  void FillWindow();

  void RefreshSize() override { ReadWindow(); }
  void DrawNotice(const std::vector<std::string>& notice) override;
  void ReadInput(int timeoutMs) override;
  void ForgetHeldButtons() override { mouseRecords_.Forget(); }
  void SendFrame(const Frame* last, const Frame& next) override;

  void* buffer_ = nullptr;  // the program's screen buffer
  void* input_ = nullptr;
  int windowLeft_ = 0;      // the window's top left cell in the buffer
  int windowTop_ = 0;

  ConsoleMouseTranslator mouseRecords_;
};

}  // namespace booktune::terminal
