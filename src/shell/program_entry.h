#pragma once

#include <string>
#include <vector>

namespace booktune::shell {

// Runs the program on the words of its command line after its name (CP437): options,
// console, start-up, main menu, and the error report for file errors. Returns the process
// exit status.
int ProgramEntry(const std::vector<std::string>& arguments);

}  // namespace booktune::shell
