// The two requests that end more than the component that makes them. Only the shell's
// menu loop acts on them (and the program entry, where one arrives outside the loop).
#pragma once

namespace booktune::ui {

// Thrown by an editor whose change needs every table reloaded from the files (a card
// deletion): the program starts over from the beginning of its start-up.
struct RestartProgram {};

// Thrown on Ctrl+C in the file dialog, which ends the whole program at once (the program
// entry ends the run without a report).
struct ProgramEndRequested {};

}  // namespace booktune::ui
