#include "patchcore/sync_event.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// Guards every event and waiter. With a lock for each, multi-waits in opposite orders would deadlock.
std::mutex g_mutex;

// One call of WaitForMultipleEvents.
struct MultiWaiter {
  bool Satisfied() const { return wait_all ? status == 0 : status != -1; }
  void Obtain(int index) { status = wait_all ? status - 1 : index; }

  const bool wait_all;
  // Waiting for all: the number of events missing. Waiting for any: the index obtained, or -1.
  int status;
  std::condition_variable woken = {};
};

struct WaitRegistration {
  MultiWaiter* waiter;
  int index;
};

template <typename Condition>
int Wait(std::condition_variable& woken, std::unique_lock<std::mutex>& lock, unsigned long milliseconds,
         Condition condition) {
  // A century is for ever, and still fits the clock's 64 bits of nanoseconds.
  constexpr std::chrono::milliseconds kLongestTimeout = std::chrono::hours(24 * 365 * 100);
  if (milliseconds > static_cast<unsigned long>(kLongestTimeout.count())) {
    woken.wait(lock, condition);
    return 0;
  }
  if (milliseconds == 0) return condition() ? 0 : ETIMEDOUT;
  return woken.wait_for(lock, std::chrono::milliseconds(milliseconds), condition) ? 0 : ETIMEDOUT;
}

}  // namespace

struct SyncEvent {
  bool TryObtain() {
    if (!signalled) return false;
    if (auto_reset) signalled = false;
    return true;
  }

  std::condition_variable woken;
  bool auto_reset = false;
  bool signalled = false;
  std::deque<WaitRegistration> registrations;
};

namespace {

void ReleaseFinishedWait(SyncEvent& event, const MultiWaiter& waiter) {
  auto& queue = event.registrations;
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [&](const WaitRegistration& entry) { return entry.waiter == &waiter; }),
              queue.end());
}

}  // namespace

SyncEvent* CreateEvent(bool manual_reset, bool initially_signalled) {
  return new SyncEvent{{}, !manual_reset, initially_signalled, {}};
}

int DestroyEvent(SyncEvent* event) {
  const std::lock_guard lock(g_mutex);
  delete event;
  return 0;
}

int SetEvent(SyncEvent* event) {
  const std::lock_guard lock(g_mutex);
  event->signalled = true;
  while (event->signalled && !event->registrations.empty()) {
    const auto [waiter, index] = event->registrations.front();
    event->registrations.pop_front();
    if (waiter->Satisfied()) continue;
    event->TryObtain();
    waiter->Obtain(index);
    waiter->woken.notify_one();
  }
  if (!event->auto_reset) {
    event->woken.notify_all();
  } else if (event->signalled) {
    event->woken.notify_one();
  }
  return 0;
}

int ResetEvent(SyncEvent* event) {
  const std::lock_guard lock(g_mutex);
  event->signalled = false;
  return 0;
}

int WaitForEvent(SyncEvent* event, unsigned long milliseconds) {
  std::unique_lock lock(g_mutex);
  return Wait(event->woken, lock, milliseconds, [event] { return event->TryObtain(); });
}

int WaitForMultipleEvents(SyncEvent** events, int count, bool wait_all, unsigned long milliseconds,
                          int& index) {
  index = -1;
  if (count < 1) return EINVAL;

  MultiWaiter waiter{wait_all, wait_all ? count : -1};
  std::unique_lock lock(g_mutex);
  for (int i = 0; i < count && !waiter.Satisfied(); ++i) {
    if (events[i]->TryObtain()) {
      waiter.Obtain(i);
    } else {
      events[i]->registrations.push_back({&waiter, i});
    }
  }
  const int result = Wait(waiter.woken, lock, milliseconds, [&] { return waiter.Satisfied(); });
  for (int i = 0; i < count; ++i) ReleaseFinishedWait(*events[i], waiter);
  index = waiter.status;
  return result;
}

int WaitForMultipleEvents(SyncEvent** events, int count, bool wait_all, unsigned long milliseconds) {
  int index = -1;
  return WaitForMultipleEvents(events, count, wait_all, milliseconds, index);
}
