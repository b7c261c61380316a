// How the program ends when an error stops it: the one-line report printed after the
// terminal is given back, and the exit status.
#pragma once

#include <exception>
#include <string>

#include "platform/file_error.h"

namespace booktune::shell {

// "Booktune stopped: error 53 (File not found) on card.inf: No such file or directory"
std::string FileErrorReport(const platform::FileError& error);

struct ProgramEnding {
  int status = 0;
  std::string report;  // empty: nothing to report
};
// The ending for an error that left the program: status 1 for errors of the files and the
// screen, 2 for a key script that is wrong or used up.
ProgramEnding EndingFor(const std::exception_ptr& error);

}  // namespace booktune::shell
