#include "platform/signal_cleanup.h"

#include <atomic>
#include <cstring>

#include "platform/internal/signal_end.h"

namespace booktune::platform {
namespace {

constexpr int kSlots = 4;
// Longer names are only left behind, as when every slot is taken.
constexpr size_t kLongestPath = 4096;

// Fixed storage, so that the end reads nothing that an allocation could be moving.
struct Slot {
  char path[kLongestPath];
  std::atomic<bool> used;
};
Slot g_slots[kSlots];

std::atomic<void (*)()> g_endAction{nullptr};

}  // namespace

int RemoveIfEndedBySignal(std::string_view path) {
  if (path.empty() || path.size() >= kLongestPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (g_slots[i].used.load()) continue;
    std::memcpy(g_slots[i].path, path.data(), path.size());
    g_slots[i].path[path.size()] = '\0';
    g_slots[i].used.store(true);
    return i;
  }
  return -1;
}

void ForgetRemovalOnSignal(int slot) {
  if (slot >= 0 && slot < kSlots) g_slots[slot].used.store(false);
}

void RemoveFilesOnSignalEnd() {
  for (Slot& slot : g_slots)
    if (slot.used.load()) RemoveNotedFile(slot.path);
}

void StoreSignalEndAction(void (*action)()) { g_endAction.store(action); }

void EndBySignal(int signal) {
  if (void (*action)() = g_endAction.load()) action();
  RemoveFilesOnSignalEnd();
  ExitAtOnce(128 + signal);
}

}  // namespace booktune::platform
