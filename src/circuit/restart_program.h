#pragma once

namespace booktune::circuit {

// Thrown by an editor whose change needs every table reloaded from the files (a card
// deletion): the program starts over from the beginning of its start-up.
struct RestartProgram {};

}  // namespace booktune::circuit
