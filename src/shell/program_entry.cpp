#include "shell/program_entry.h"

namespace booktune::shell {

int ProgramEntry(int argc, char** argv) { return 0; }

}  // namespace booktune::shell
