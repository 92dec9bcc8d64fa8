/*
 * Keeps the paths of unfinished files in static storage, so that a signal handler can delete them
 * without allocating or locking. A slot goes from free to filling to in flight and back to free,
 * and its atomic state alone decides whether the handler may read the path. After the removal the
 * handler restores the default action and raises the signal again.
 */
#include "bmp/temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace vexil {

namespace {

constexpr std::size_t kSlots = 128;
constexpr std::size_t kPathLength = 4096;

enum : int { kFree = 0, kFilling = 1, kInFlight = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  char path[kPathLength];
};
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the states");

std::array<Slot, kSlots> gSlots;

extern "C" void RemoveAndEnd(int sig) {
  RemoveTemporaryFilesInFlight();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(sig, &plain, nullptr);
  raise(sig);  // delivered when the handler returns: the process ends by it
}

}  // namespace

int RegisterTemporaryFile(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= kPathLength) return -1;
  for (std::size_t k = 0; k < kSlots; ++k) {
    int expected = kFree;
    if (!gSlots[k].state.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(gSlots[k].path, path, length + 1);
    // Release order publishes the copied path before the state: a handler that interrupts the copy
    // sees kFilling and skips the slot.
    gSlots[k].state.store(kInFlight, std::memory_order_release);
    return static_cast<int>(k);
  }
  return -1;
}

void UnregisterTemporaryFile(int slot) {
  // Accepts the -1 of a failed registration, so callers need not test for it.
  if (slot < 0 || static_cast<std::size_t>(slot) >= kSlots) return;
  gSlots[static_cast<std::size_t>(slot)].state.store(kFree, std::memory_order_release);
}

void RemoveTemporaryFilesInFlight() {
  for (Slot& slot : gSlots)
    if (slot.state.load(std::memory_order_acquire) == kInFlight) unlink(slot.path);
}

void InstallTemporaryFileCleanup() {
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace vexil
