#include "platform/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace booktune::platform {
namespace {

// Every signal whose default action ends the process, apart from the crashes; the real-time
// signals are added in AddEndingSignals.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1, SIGUSR2,
                                  SIGALRM, SIGVTALRM, SIGPROF, SIGTRAP, SIGXCPU, SIGPIPE,
                                  SIGSYS,  SIGPOLL, SIGPWR,    SIGSTKFLT};

void (*volatile g_endAction)() = nullptr;

constexpr int kSlots = 4;

// Fixed storage, so that the handler reads nothing that an allocation could be moving.
struct Slot {
  char path[PATH_MAX];
  volatile sig_atomic_t used;
};
Slot g_slots[kSlots];

}  // namespace

int RemoveIfEndedBySignal(std::string_view path) {
  if (path.empty() || path.size() >= sizeof(g_slots[0].path)) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (g_slots[i].used) continue;
    std::memcpy(g_slots[i].path, path.data(), path.size());
    g_slots[i].path[path.size()] = '\0';
    g_slots[i].used = 1;
    return i;
  }
  return -1;
}

void ForgetRemovalOnSignal(int slot) {
  if (slot >= 0 && slot < kSlots) g_slots[slot].used = 0;
}

void RemoveFilesOnSignalEnd() {
  for (Slot& slot : g_slots)
    if (slot.used) ::unlink(slot.path);
}

void IgnoreFileSizeSignal() {
  static bool done = false;
  if (done) return;
  done = true;
  ::signal(SIGXFSZ, SIG_IGN);
}

void AddEndingSignals(sigset_t& set) {
  for (int signal : kEndingSignals) sigaddset(&set, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
}

void SetSignalEndAction(void (*action)()) { g_endAction = action; }

void EndBySignal(int signal) {
  if (void (*action)() = g_endAction) action();
  RemoveFilesOnSignalEnd();
  _exit(128 + signal);
}

}  // namespace booktune::platform
