/*
 * Collects threads that are about to end, so that nobody has to wait for them: each JoinLater()
 * joins those already done, and an exit handler joins the rest.
 */
#include "Transport/WebSocketClient/ending_threads.h"

#include <chrono>
#include <cstdlib>
#include <list>
#include <mutex>
#include <utility>

namespace OVRTCMediaSdk {
namespace {

struct EndingThread {
  std::thread thread;
  std::future<void> done;
};

struct EndingThreads {
  std::mutex mutex;  // Guards the list.
  std::list<EndingThread> list;
};

EndingThreads& Ending() {
  // Never deleted, so the list outlives static destruction.
  static auto* const ending = new EndingThreads;
  return *ending;
}

void JoinAll() {
  std::unique_lock lock(Ending().mutex);
  std::list<EndingThread> list = std::exchange(Ending().list, {});
  // Unlocked before joining, or an ending thread that calls JoinLater() would block forever.
  lock.unlock();
  for (EndingThread& entry : list) {
    // The thread that runs the exit handlers may itself be listed, and it cannot join itself.
    entry.thread.get_id() == std::this_thread::get_id() ? entry.thread.detach() : entry.thread.join();
  }
}

}  // namespace

void JoinLater(std::thread thread, std::future<void> done) {
  // Exit handlers run last to first, and OpenSSL added its own when the thread first connected.
  [[maybe_unused]] static const int registered = std::atexit(JoinAll);

  const std::lock_guard lock(Ending().mutex);
  Ending().list.remove_if([](EndingThread& entry) {
    if (entry.done.wait_for(std::chrono::seconds::zero()) != std::future_status::ready) return false;
    entry.thread.join();
    return true;
  });
  Ending().list.push_back({std::move(thread), std::move(done)});
}

}  // namespace OVRTCMediaSdk
