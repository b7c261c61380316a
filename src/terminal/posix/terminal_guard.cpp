#include "terminal/posix/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/signal_cleanup.h"

namespace booktune::terminal {

namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalSlots = 65;

struct GuardState {
  volatile sig_atomic_t armed = 0;
  int inputFd = 0;
  int outputFd = 1;
  termios modes{};
  char restore[1024] = {};
  volatile sig_atomic_t restoreLength = 0;
  termios programModes{};
  volatile sig_atomic_t haveProgramModes = 0;
  char resume[1024] = {};
  volatile sig_atomic_t resumeLength = 0;
  struct sigaction previousStop {};
  struct sigaction previous[kSignalSlots] = {};
  struct sigaction previousWinch {};
};

GuardState g_guard;
volatile sig_atomic_t g_resized = 0;

void WriteAll(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= size_t(written);
  }
}

void OnCrashSignal(int signal) {
  RestoreTerminalNow();
  // SA_RESETHAND has put the default action back: die of the same signal.
  raise(signal);
}

void OnResize(int) { g_resized = 1; }

// Ctrl+Z or SIGTSTP: the terminal is given back while the program is stopped, and taken
// again (modes, screen, mouse) when it continues; the console then draws everything anew.
void OnStop(int) {
  int saved = errno;
  RestoreTerminalNow();
  // SIGSTOP, not SIGTSTP again: a program started by a terminal emulator or a script is in
  // an orphaned process group, where the system would drop the stop.
  raise(SIGSTOP);
  // Continued.
  if (g_guard.armed) {
    if (g_guard.haveProgramModes) tcsetattr(g_guard.inputFd, TCSANOW, &g_guard.programModes);
    WriteAll(g_guard.outputFd, g_guard.resume, size_t(g_guard.resumeLength));
    g_resized = 1;
  }
  errno = saved;
}

void InstallStop() {
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTSTP, &action, nullptr);
}

void CopyBytes(char* into, size_t room, volatile sig_atomic_t& length, std::string_view bytes) {
  size_t count = std::min(bytes.size(), room);
  length = 0;
  std::memcpy(into, bytes.data(), count);
  length = sig_atomic_t(count);
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, &g_guard.previous[signal]);
}

}  // namespace

void SetTerminalRestoreBytes(std::string_view restoreBytes) {
  CopyBytes(g_guard.restore, sizeof g_guard.restore, g_guard.restoreLength, restoreBytes);
}

void SetTerminalResume(const termios& programModes, std::string_view resumeBytes) {
  g_guard.haveProgramModes = 0;
  g_guard.programModes = programModes;
  g_guard.haveProgramModes = 1;
  CopyBytes(g_guard.resume, sizeof g_guard.resume, g_guard.resumeLength, resumeBytes);
}

void ArmTerminalGuard(int inputFd, int outputFd, const termios& originalModes,
                      std::string_view restoreBytes) {
  if (g_guard.armed) DisarmTerminalGuard();
  g_guard.inputFd = inputFd;
  g_guard.outputFd = outputFd;
  g_guard.modes = originalModes;
  SetTerminalRestoreBytes(restoreBytes);
  g_guard.haveProgramModes = 0;
  g_guard.resumeLength = 0;
  // The signals that end the program are the platform's: it ends through this restore.
  platform::SetSignalEndAction(RestoreTerminalNow);
  sigaction(SIGTSTP, nullptr, &g_guard.previousStop);
  InstallStop();
  for (int signal : kCrashSignals) Install(signal, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &g_guard.previousWinch);
  g_guard.armed = 1;
}

void DisarmTerminalGuard() {
  if (!g_guard.armed) return;
  g_guard.armed = 0;
  platform::SetSignalEndAction(nullptr);
  sigaction(SIGTSTP, &g_guard.previousStop, nullptr);
  for (int signal : kCrashSignals) sigaction(signal, &g_guard.previous[signal], nullptr);
  sigaction(SIGWINCH, &g_guard.previousWinch, nullptr);
}

bool TerminalGuardArmed() { return g_guard.armed != 0; }

void RestoreTerminalNow() {
  if (!g_guard.armed) return;
  WriteAll(g_guard.outputFd, g_guard.restore, size_t(g_guard.restoreLength));
  tcsetattr(g_guard.inputFd, TCSANOW, &g_guard.modes);
}

bool TakeTerminalResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

}  // namespace booktune::terminal
