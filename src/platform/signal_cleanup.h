// Files the program removes when it is ended from outside while they are in use: a scratch
// file that a later run would take over as its own (the browser's line index) must not
// outlive a run that was hung up or terminated in the middle of using it. A run killed
// outright (SIGKILL, a task manager's end) still leaves it behind.
//
// The requests that end the program from outside are, on POSIX, the signals whose default
// action ends the process (SIGHUP, SIGTERM, SIGINT, ...; not the crash signals), and on
// Windows the console's control events (Ctrl+C, Ctrl+Break, the window closed, log-off,
// shut-down). Both end the program in the same way, written once: the end action (the
// console given back), the noted files removed, and exit status 128 + the signal's number
// (on Windows: Ctrl+C and Ctrl+Break 130 as SIGINT, the closed window 129 as SIGHUP, log-off
// and shut-down 143 as SIGTERM). While a hold lasts (signal_hold.h) the end waits.
#pragma once

#include <string_view>

namespace booktune::platform {

// Notes a file to remove if a request from outside ends the program; returns its slot, or
// -1 when every slot is taken (the file is then only left behind, as before). Not for
// signal handlers.
int RemoveIfEndedBySignal(std::string_view path);
// The file of that slot is no longer in use (or was removed by its owner).
void ForgetRemovalOnSignal(int slot);

// A file-size limit then gives EFBIG on write (FileError 61, which the report can name)
// instead of ending the process. Every writer of the platform calls it first.
void IgnoreFileSizeSignal();

// With an action, a request from outside ends the program as above; the action comes first
// and must be async-signal-safe (on Windows it runs on the thread the system starts for the
// event, while the program's own threads go on). nullptr: the requests act as they did
// before the first action was set (on POSIX the previous handlers are put back; on Windows
// the program still ends in the same way, without an action).
void SetSignalEndAction(void (*action)());

}  // namespace booktune::platform
