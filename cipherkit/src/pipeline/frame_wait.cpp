#include <linux/futex.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "pipeline/request_queue.h"

namespace cipherkit {
namespace {

constexpr long kNanosecondsPerSecond = 1'000'000'000;

timespec MicrosecondsFromNow(uint32_t period) {
  timeval now{};
  gettimeofday(&now, nullptr);
  long nanoseconds = static_cast<long>(now.tv_usec) * 1000 + static_cast<long>(period % 1'000'000) * 1000;
  timespec deadline{now.tv_sec + static_cast<time_t>(period / 1'000'000), 0};
  deadline.tv_sec += nanoseconds / kNanosecondsPerSecond;
  deadline.tv_nsec = nanoseconds % kNanosecondsPerSecond;
  return deadline;
}

static_assert(sizeof(request_frame::done) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);

long Futex(void* word, int operation, uint32_t value) {
  return syscall(SYS_futex, word, operation | FUTEX_PRIVATE_FLAG, value, nullptr, nullptr, 0);
}

}  // namespace

void WaitUntilDone(request_frame& frame) {
  while (frame.done.load(std::memory_order_acquire) != 1) Futex(&frame.done, FUTEX_WAIT, 0);
}

void WakeWaiters(request_frame& frame) {
  void* const word = &frame.done;
  frame.done.store(1, std::memory_order_release);
  // The waiter may have seen `done` and freed the frame already. A private wake only names the address and
  // never reads it; at worst it wakes a later waiter at the same place, who looks again and sleeps on.
  Futex(word, FUTEX_WAKE, INT_MAX);
}

void plat_wait(request_frame* frame, pthread_mutex_t* mutex, uint32_t period) {
  // plat_signal signals under the same mutex, so it never meets the condition half made or half destroyed.
  pthread_mutex_lock(mutex);
  pthread_cond_init(&frame->wait_cond, nullptr);
  pthread_mutex_unlock(mutex);
  while (frame->done.load(std::memory_order_acquire) != 1) {
    pthread_mutex_lock(mutex);
    const timespec deadline = MicrosecondsFromNow(period);
    if (frame->done.load(std::memory_order_acquire) != 1) {
      pthread_cond_timedwait(&frame->wait_cond, mutex, &deadline);
    }
    pthread_mutex_unlock(mutex);
  }
  pthread_mutex_lock(mutex);
  pthread_cond_destroy(&frame->wait_cond);
  pthread_mutex_unlock(mutex);
}

void plat_signal(request_frame* frame, pthread_mutex_t* mutex) {
  pthread_mutex_lock(mutex);
  frame->done.store(1, std::memory_order_release);
  pthread_cond_signal(&frame->wait_cond);
  pthread_mutex_unlock(mutex);
}

}  // namespace cipherkit
