// The console's control events on Windows, the form the ending signals take there: one
// handler, which ends the program through EndBySignal or, while a hold lasts, keeps the
// event for the hold's end.
#pragma once

#ifndef BOOKTUNE_INSIDE_PLATFORM
#error "platform/windows/console_control.h is internal to the platform library"
#endif

namespace booktune::platform {

// The signal a control event stands for (its exit status is 128 + that), 0 for an event
// that does not end the program.
int SignalForControlEvent(unsigned long event);

// The handler the system calls, on a thread of its own, for each control event; TRUE when
// the event was taken. Made reachable for the tests, which call it as the system would.
int __stdcall OnConsoleControl(unsigned long event);

}  // namespace booktune::platform
