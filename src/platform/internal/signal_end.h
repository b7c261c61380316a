// How a request from outside ends the program (signal_cleanup.h), shared by the machine's
// handlers and the signal hold: EndBySignal is written once, over two small things that
// ask the system.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/internal/signal_end.h is internal to the platform library"
#endif

namespace booktune::platform {

// The action set by SetSignalEndAction, kept here for EndBySignal.
void StoreSignalEndAction(void (*action)());
// Removes every noted file. Async-signal-safe.
void RemoveFilesOnSignalEnd();
// Ends the program as the request for `signal` asks: the end action, the noted files
// removed, status 128 + signal. Async-signal-safe.
[[noreturn]] void EndBySignal(int signal);

// Of the machine: removes one noted file (a name of the system), and ends the process at
// once with `status`, running nothing of the program's. Both async-signal-safe.
void RemoveNotedFile(const char* path);
[[noreturn]] void ExitAtOnce(int status);

}  // namespace booktune::platform
