// Gives the terminal back on the ways out that skip the console's own shutdown: SIGINT
// sent from outside (Ctrl+C itself arrives as a key), SIGTERM, SIGHUP, SIGQUIT and every
// other signal whose default action ends the process (SIGUSR1, SIGALRM, SIGXCPU, the
// real-time signals, ...) restore the terminal and end the program with status 128 +
// signal; SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL restore what can be restored and then
// die of the signal as before. SIGTSTP gives the terminal back and stops; on SIGCONT the
// terminal is taken again and the console is told to draw the whole screen. Also tells the
// console when the terminal changed its size (SIGWINCH).
//
// Everything a signal handler does is async-signal-safe: it writes a prepared byte string
// (mouse reports off, colours and attributes reset, cursor shown, alternate screen left)
// and puts the terminal modes saved at start-up back with tcsetattr.
#pragma once

#ifndef BOOKTUNE_INSIDE_TERMINAL
#error "terminal/posix/terminal_guard.h is internal to the terminal library"
#endif

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace booktune::terminal {

// Installs the handlers. restoreBytes is written to outputFd and originalModes set on
// inputFd when the program is ended by a signal. Handlers that were there before are
// remembered and put back by DisarmTerminalGuard.
void ArmTerminalGuard(int inputFd, int outputFd, const termios& originalModes,
                      std::string_view restoreBytes);
// Updates the bytes a signal would write (the console learns them once the terminal
// description is loaded).
void SetTerminalRestoreBytes(std::string_view restoreBytes);
// The program's own terminal modes and the bytes that take the terminal again (alternate
// screen, cursor hidden, mouse reports), put back when the program continues after a stop.
void SetTerminalResume(const termios& programModes, std::string_view resumeBytes);
void DisarmTerminalGuard();
bool TerminalGuardArmed();

// Writes the restore bytes and resets the modes now (async-signal-safe).
void RestoreTerminalNow();

// True once after the terminal's size changed, or the program continued after a stop.
bool TakeTerminalResized();

}  // namespace booktune::terminal
