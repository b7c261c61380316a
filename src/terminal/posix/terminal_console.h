// The console on a POSIX terminal (ncursesw), as OpenTerminalConsole makes it.
//
// The text screen is shown at the terminal's top left; Present() writes only the cells that
// changed since the last flush. Colours: the sixteen PC text colours as foreground and
// background (256 colour pairs) where the terminal has 16 colours, else bright foregrounds
// as bold and bright backgrounds as their dark colour. Glyphs: CP437 as Unicode under a
// UTF-8 locale, line-drawing characters and ASCII look-alikes otherwise.
//
// Input is read as raw bytes and decoded by KeyDecoder, which also knows the key strings of
// the terminal's terminfo entry: Ctrl+C is a key (3), Esc alone is told from Alt+key by a
// short pause. The mouse works through xterm mouse reports (button
// and drag reports, SGR coordinates). The terminal's own pointer stays the mouse pointer;
// when the toolkit sets a pointer shape (1-254) and shows the pointer, the cell under it
// shows that character with its colours inverted, and pointer motion is reported so that
// it follows the mouse.
//
// A terminal smaller than 80 x 25 shows a notice instead of the screen, and keyboard polls
// wait (delivering nothing) until it has grown; Ctrl+C meanwhile throws TerminalInterrupted.
// A terminal type that cannot place the cursor is refused before anything is drawn.
//
// The terminal is given back (modes, cursor, colours, mouse reporting, main screen) by
// Shutdown() or the destructor, and by the terminal guard when a signal ends the program.
// Environment: BOOKTUNE_MOUSE=0 or 1 overrides the mouse detection.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/posix/terminal_console.h is internal to the terminal library"
#endif

#include <string>

#include "terminal/internal/frame_diff.h"
#include "terminal/internal/key_decoder.h"
#include "terminal/internal/terminal_console_base.h"
#include "terminal/terminal_console.h"

namespace booktune::terminal {

class TerminalConsole : public TerminalConsoleBase {
 public:
  static constexpr int kEscapeMilliseconds = 30;  // pause that ends a lone ESC

  // Takes over the terminal on standard input and output; throws TerminalUnavailable when
  // they are not a terminal or the terminal type is unknown.
  TerminalConsole();
  ~TerminalConsole() override;

  // Gives the terminal back; afterwards the console draws nothing and polls deliver "".
  void Shutdown() override;

  void Beep(int hertz, int milliseconds) override;

 private:
  void SetUpColours();
  std::string RestoreBytes() const;
  void WriteTerminal(std::string_view bytes) const;
  void UpdateResume() const;

  void RefreshSize() override;
  void DrawNotice(const std::vector<std::string>& notice) override;
  void ReadInput(int timeoutMs) override;
  void ForgetHeldButtons() override { leftHeld_ = rightHeld_ = false; }
  void SendFrame(const Frame* last, const Frame& next) override;
  void PointerShapeShown(bool shown) override;

  void Enqueue(const DecodedInput& input);
  void EnqueueMouse(const MouseReport& report);
  void DrawCell(int row, int column, std::uint8_t ch, std::uint8_t attr);

  class CursesWriter;  // draws a frame's changed cells with curses

  bool utf8_ = true;
  bool colours16_ = true;
  bool hasColours_ = true;
  bool pointerTracking_ = false;

  KeyDecoder decoder_;
  double lastByteTime_ = 0;
  bool leftHeld_ = false;  // as the terminal reported it, ahead of the mouse driver
  bool rightHeld_ = false;

  void* screenHandle_ = nullptr;
};

}  // namespace booktune::terminal
