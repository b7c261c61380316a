// The signals that end the program on POSIX, for the handlers and the signal hold.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/posix/ending_signals.h is internal to the platform library"
#endif

#include <signal.h>

namespace booktune::platform {

// Adds every signal whose default action ends the process, apart from the crash signals
// SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL, to `set`.
void AddEndingSignals(sigset_t& set);

}  // namespace booktune::platform
