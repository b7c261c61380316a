#include "shell/program_entry.h"

int main(int argc, char** argv) { return booktune::shell::ProgramEntry(argc, argv); }
