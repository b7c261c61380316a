#pragma once

namespace booktune::shell {

// Puts every module-wide state of the program back to its start values: the platform's,
// the toolkit, the lists, the configuration store and the circuit tables. The active console
// stays as it is: the program entry and the tests install it before they call this. The
// start-up and every test call it first.
void ResetProgramState();

}  // namespace booktune::shell
