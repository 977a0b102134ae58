#include "log/log_queue.h"

#include <pthread.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

#include "cipherkit/result_codes.h"
#include "log/log.h"

std::atomic<int> g_log_out_level{cipherkit::kLogInfo};
std::atomic<log_output_callback> g_callback_log_output_func{nullptr};

namespace cipherkit {
namespace {

constexpr size_t kMaxWaitingRecords = 1001;

struct LogQueue {
  std::mutex mutex;  // Guards the members below, and changes of the callback.
  std::condition_variable deliverable;
  std::deque<std::unique_ptr<log_record>> records;
  bool thread_started = false;
};

// Never destroyed: the log thread still runs while the process exits.
LogQueue& Queue() {
  static auto* const queue = new LogQueue;
  return *queue;
}

}  // namespace

void* Log_thread_run(void*) {
  log_trace(__func__, __LINE__);
  LogQueue& queue = Queue();
  for (;;) {
    std::unique_lock lock(queue.mutex);
    queue.deliverable.wait(lock, [&] { return g_callback_log_output_func && !queue.records.empty(); });
    const log_output_callback callback = g_callback_log_output_func;
    const std::unique_ptr<log_record> record = std::move(queue.records.front());
    queue.records.pop_front();
    lock.unlock();
    if (record->level >= g_log_out_level) callback(record->level, record->text, record->length);
  }
}

int queue_put_msg_to_log_queue(log_record* given) {
  if (!given) return kErrQueueNull;
  std::unique_ptr<log_record> record(given);
  LogQueue& queue = Queue();
  std::unique_ptr<log_record> dropped;
  try {
    const std::lock_guard lock(queue.mutex);
    if (queue.records.size() >= kMaxWaitingRecords) {
      dropped = std::move(queue.records.front());
      queue.records.pop_front();
    }
    queue.records.push_back(std::move(record));
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  queue.deliverable.notify_one();
  if (dropped) std::printf("log buffer is full! dump the first log : %s", dropped->text);
  return kOk;
}

}  // namespace cipherkit

int log_init() {
  cipherkit::LogQueue& queue = cipherkit::Queue();
  int result = 0;
  {
    const std::lock_guard lock(queue.mutex);
    if (queue.thread_started) return 0;
    pthread_t thread;
    result = pthread_create(&thread, nullptr, cipherkit::Log_thread_run, nullptr);
    queue.thread_started = result == 0;
    if (queue.thread_started) pthread_detach(thread);
  }
  cipherkit::LogInfo("Log_thread_run start!!!,ret = %d \r\n", result);
  return result;
}

void clear_log() {
  cipherkit::LogQueue& queue = cipherkit::Queue();
  const std::lock_guard lock(queue.mutex);
  queue.records.clear();
}

int lib_so_log_output_regist(log_output_callback callback, int* err) {
  if (!err) return -1;
  cipherkit::LogQueue& queue = cipherkit::Queue();
  {
    const std::lock_guard lock(queue.mutex);
    g_callback_log_output_func = callback;
  }
  queue.deliverable.notify_one();
  // A key centre never calls lib_so_init, which would start the thread.
  if (callback) log_init();
  *err = 0;
  return 0;
}

int lib_so_log_output_level_set(int level, int* err) {
  if (!err) return -1;
  if (level < cipherkit::kLogInfo || level > cipherkit::kLogError) {
    *err = cipherkit::kErrLogLevel;
    return -1;
  }
  g_log_out_level = level;
  *err = 0;
  return 0;
}

int lib_so_log_output_space_release() {
  clear_log();
  return 0;
}
