#pragma once

namespace booktune::shell {

// Runs the program: options, console, start-up, main menu, and the error report for file
// errors. Returns the process exit status.
int ProgramEntry(int argc, char** argv);

}  // namespace booktune::shell
