// The console on the machine's own terminal, which the program entry opens (a run with a
// key script uses the scripted console instead). The text screen is shown with its sixteen
// colours at the terminal's top left, keys and the mouse arrive in their DOS form, a
// terminal smaller than 80 x 25 shows a notice until it has grown (Ctrl+C meanwhile throws
// TerminalInterrupted), and the terminal is given back on every way out: Shutdown(), the
// console's destruction, or a signal that ends the program.
#pragma once

#include <memory>
#include <stdexcept>

#include "terminal/console.h"

namespace booktune::terminal {

class TerminalUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Ctrl+C pressed while the terminal is too small for the screen: the program ends.
class TerminalInterrupted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Takes over the terminal on standard input and output; throws TerminalUnavailable when
// they are not a terminal or the terminal type is unknown.
std::unique_ptr<Console> OpenTerminalConsole();

// True when standard input and output are a terminal, so that a question can be asked there.
bool StandardStreamsAreTerminal();

}  // namespace booktune::terminal
