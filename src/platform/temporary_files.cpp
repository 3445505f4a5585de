#include "platform/temporary_files.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace dosfs {
namespace {

enum SlotState : int { Free, Filling, Noted };

constexpr size_t kPathRoom = 4096;

struct Slot {
  std::atomic<int> state{Free};
  std::array<char, kPathRoom> path{};
};

// As many as writes can be in progress at once: one per worker, and a few to spare.
std::array<Slot, 256> g_slots;

}  // namespace

int RememberTemporaryFile(const std::string& path) {
  if (path.size() >= kPathRoom) return -1;
  for (size_t i = 0; i < g_slots.size(); ++i) {
    int expected = Free;
    if (!g_slots[i].state.compare_exchange_strong(expected, Filling)) continue;
    std::memcpy(g_slots[i].path.data(), path.c_str(), path.size() + 1);
    g_slots[i].state.store(Noted);
    return static_cast<int>(i);
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot >= 0) g_slots[static_cast<size_t>(slot)].state.store(Free);
}

void RemoveTemporaryFiles() {
  for (Slot& s : g_slots)
    if (s.state.load() == Noted) unlink(s.path.data());
}

}  // namespace dosfs
