/*
 * Puts the terminal back in its original state when a signal ends the process, and notes window
 * resizes. Arming stores descriptors, modes and restore bytes in one global, as a handler receives
 * only the signal number, then replaces the signal actions; disarming puts the earlier ones back.
 * The handlers and direct callers share one restore routine, which does nothing while unarmed.
 */
#include "platform/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace booktune::platform {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Saved actions are indexed by signal number itself, so each number in the two lists above must
// stay below this.
constexpr int kSignalSlots = 65;

struct GuardState {
  volatile sig_atomic_t armed = 0;
  int inputFd = 0;
  int outputFd = 1;
  termios modes{};
  char restore[1024] = {};
  volatile sig_atomic_t restoreLength = 0;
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

void OnEndingSignal(int signal) {
  RestoreTerminalNow();
  // SIGINT, number 2, exits with 130. _exit skips atexit handlers and stdio flushing, which must
  // not run inside a signal handler.
  _exit(128 + signal);
}

void OnCrashSignal(int signal) {
  RestoreTerminalNow();
  // SA_RESETHAND has put the default action back: die of the same signal.
  raise(signal);
}

void OnResize(int) { g_resized = 1; }

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, &g_guard.previous[signal]);
}

}  // namespace

void SetTerminalRestoreBytes(std::string_view restoreBytes) {
  size_t length = std::min(restoreBytes.size(), sizeof g_guard.restore);
  // Zero length while the bytes change: a handler interrupting the copy finds nothing to write.
  g_guard.restoreLength = 0;
  std::memcpy(g_guard.restore, restoreBytes.data(), length);
  g_guard.restoreLength = sig_atomic_t(length);
}

void ArmTerminalGuard(int inputFd, int outputFd, const termios& originalModes,
                      std::string_view restoreBytes) {
  // Without this, a second arming would save the guard's own handlers as the previous ones.
  if (g_guard.armed) DisarmTerminalGuard();
  g_guard.inputFd = inputFd;
  g_guard.outputFd = outputFd;
  g_guard.modes = originalModes;
  SetTerminalRestoreBytes(restoreBytes);
  for (int signal : kEndingSignals) Install(signal, OnEndingSignal, 0);
  // SA_NODEFER leaves the signal unblocked in its handler, so the raise there takes effect at
  // once.
  for (int signal : kCrashSignals) Install(signal, OnCrashSignal, SA_RESETHAND | SA_NODEFER);
  struct sigaction action {};
  action.sa_handler = OnResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &g_guard.previousWinch);
  // Set last, once everything a restore reads is filled in.
  g_guard.armed = 1;
}

void DisarmTerminalGuard() {
  if (!g_guard.armed) return;
  g_guard.armed = 0;
  for (int signal : kEndingSignals) sigaction(signal, &g_guard.previous[signal], nullptr);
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
  // Several resizes between two calls are reported as one.
  g_resized = 0;
  return true;
}

}  // namespace booktune::platform
