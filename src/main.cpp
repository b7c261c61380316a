/*
 * Hands the command line to ProgramEntry, whose result is the exit status.
 */
#include "platform/program_arguments.h"
#include "shell/program_entry.h"

int main(int argc, char** argv) {
  return booktune::shell::ProgramEntry(booktune::platform::ProgramArguments(argc, argv));
}
