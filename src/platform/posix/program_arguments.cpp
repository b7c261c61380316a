#include "platform/program_arguments.h"

namespace booktune::platform {

// A POSIX program gets its words as bytes already, and names on disk are those bytes.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  return words;
}

}  // namespace booktune::platform
