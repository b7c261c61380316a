#pragma once

namespace booktune::shell {

// Puts every module-wide state of the program back to its start values: the toolkit, the
// lists, the configuration store and the circuit tables. Start-up step 1 and every test
// call it first.
void ResetProgramState();

}  // namespace booktune::shell
