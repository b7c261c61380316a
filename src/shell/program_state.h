#pragma once

namespace booktune::shell {

// Puts every module-wide state of the program back to its start values: the toolkit, the
// lists, the configuration store and the circuit tables. The start-up and every test call
// it first.
void ResetProgramState();

}  // namespace booktune::shell
