// The words of the program's command line after its name, spelled as the program spells
// every text: in code page 437, the bytes a DOS program was given.
#pragma once

#include <string>
#include <vector>

namespace booktune::platform {

// argc and argv as main received them. On Windows the words are read again from the
// system's UTF-16 command line (the narrow argv has lost what the ANSI code page lacks),
// and a character without a CP437 form becomes "?".
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace booktune::platform
