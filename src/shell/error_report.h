// The one-line report printed when a file error ends the program.
#pragma once

#include <string>

#include "platform/file_error.h"

namespace booktune::shell {

// "Booktune stopped: error 53 (File not found) on card.inf: No such file or directory"
std::string FileErrorReport(const platform::FileError& error);

}  // namespace booktune::shell
