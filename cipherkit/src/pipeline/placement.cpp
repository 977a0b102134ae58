#include "pipeline/placement.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace cipherkit {
namespace {

/// Below this, moving the control thread costs about as much as the caches that it saves.
constexpr uint64_t kBytesWorthTheMove = 64 * 1024;

/// The processors of the large frames that wait to be served. Only their callers add, only the control
/// thread takes; `noted` lets every other frame pass without the lock.
class Notes {
 public:
  void Add(const request_frame* frame, int processor) {
    const std::lock_guard lock(mutex_);
    notes_.emplace_back(frame, processor);
    noted_.store(notes_.size(), std::memory_order_release);
  }

  /// -1 for a frame without a note.
  int Take(const request_frame* frame) {
    if (noted_.load(std::memory_order_acquire) == 0) return -1;
    const std::lock_guard lock(mutex_);
    const auto note =
        std::find_if(notes_.begin(), notes_.end(), [frame](auto& note) { return note.first == frame; });
    if (note == notes_.end()) return -1;
    const int processor = note->second;
    notes_.erase(note);
    noted_.store(notes_.size(), std::memory_order_release);
    return processor;
  }

  void HoldForFork() { mutex_.lock(); }

  /// In the child, whose waiting callers stayed in the parent, nothing noted holds any longer.
  void ReleaseAfterFork(bool in_child) {
    if (in_child) {
      notes_.clear();
      noted_.store(0, std::memory_order_release);
    }
    mutex_.unlock();
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<const request_frame*, int>> notes_;  // Guarded by mutex_.
  std::atomic<size_t> noted_{0};
};

Notes g_notes;

struct Placement {
  bool started = false;
  cpu_set_t everywhere;
  int pinned_to = -1;
};

/// Only the control thread moves.
Placement g_placement;

}  // namespace

void NotePlacement(const request_frame& frame, uint64_t data_size) {
  if (data_size < kBytesWorthTheMove) return;
  const int processor = sched_getcpu();
  if (processor >= 0 && processor < CPU_SETSIZE) g_notes.Add(&frame, processor);
}

void ForgetPlacement(const request_frame& frame) { g_notes.Take(&frame); }

void HoldPlacementForFork() { g_notes.HoldForFork(); }

void ReleasePlacementAfterFork(bool in_child) {
  // The child's control thread starts where the forking thread ran, not where the parent's did.
  if (in_child) g_placement = {};
  g_notes.ReleaseAfterFork(in_child);
}

void MoveToServe(const request_frame& frame) {
  const int processor = g_notes.Take(&frame);
  if (!g_placement.started) {
    g_placement.started = sched_getaffinity(0, sizeof g_placement.everywhere, &g_placement.everywhere) == 0;
    if (!g_placement.started) return;
  }
  if (processor == g_placement.pinned_to) return;
  cpu_set_t only;
  CPU_ZERO(&only);
  if (processor >= 0) CPU_SET(processor, &only);
  const cpu_set_t& allowed = processor >= 0 ? only : g_placement.everywhere;
  // A processor that the host has since taken from the process is refused; the thread then stays put.
  if (sched_setaffinity(0, sizeof allowed, &allowed) == 0) g_placement.pinned_to = processor;
}

}  // namespace cipherkit
