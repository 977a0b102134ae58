#include "log/log_queue.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "cipherkit/result_codes.h"
#include "log/log.h"

std::atomic<int> g_log_out_level{cipherkit::kLogInfo};
std::atomic<log_output_callback> g_callback_log_output_func{nullptr};

// Usable only after queue_log_init, which every operation on the queue calls first.
queue_node g_log_queue;
pthread_mutex_t g_mutex_log_queue;
pthread_mutex_t g_mutex_log;
pthread_cond_t g_cond_log;
pthread_t pthread_log_tid;

namespace cipherkit {
namespace {

constexpr uint32_t kMaxWaitingRecords = 1001;

pthread_once_t g_log_queue_once = PTHREAD_ONCE_INIT;
// Read by the log thread under the wake mutex, so that a put between its check and its sleep wakes it.
std::atomic<uint32_t> g_queued_records{0};

pthread_mutex_t g_mutex_log_thread = PTHREAD_MUTEX_INITIALIZER;
bool g_log_thread_started = false;  // Guarded by g_mutex_log_thread.
/// Set in a forked child, which may hold the callback that its parent registered but not the thread that
/// called it: the child's first line starts one, as the registration did in the parent.
std::atomic<bool> g_log_thread_lost{false};

void InitialiseQueue() {
  pthread_mutex_init(&g_mutex_log_queue, nullptr);
  pthread_mutex_init(&g_mutex_log, nullptr);
  pthread_cond_init(&g_cond_log, nullptr);
  g_log_queue = {&g_log_queue, &g_log_queue, nullptr};
}

void Link(queue_node* node) {
  node->next = &g_log_queue;
  node->prev = g_log_queue.prev;
  g_log_queue.prev->next = node;
  g_log_queue.prev = node;
  g_queued_records.fetch_add(1, std::memory_order_release);
}

/// Null when the queue is empty.
queue_node* UnlinkOldest() {
  queue_node* const node = g_log_queue.next;
  if (node == &g_log_queue) return nullptr;
  node->next->prev = &g_log_queue;
  g_log_queue.next = node->next;
  g_queued_records.fetch_sub(1, std::memory_order_relaxed);
  return node;
}

log_record* Payload(queue_node* node) { return static_cast<log_record*>(node->payload); }

bool Deliverable() {
  return g_callback_log_output_func.load() && g_queued_records.load(std::memory_order_acquire) > 0;
}

void WakeLogThread() {
  pthread_mutex_lock(&g_mutex_log);
  pthread_mutex_unlock(&g_mutex_log);
  pthread_cond_signal(&g_cond_log);
}

/// Logs nothing itself, since a line may be what starts it.
int StartLogThread() {
  int result = 0;
  pthread_mutex_lock(&g_mutex_log_thread);
  if (!g_log_thread_started) {
    result = pthread_create(&pthread_log_tid, nullptr, Log_thread_run, nullptr);
    g_log_thread_started = result == 0;
    if (g_log_thread_started) pthread_detach(pthread_log_tid);
  }
  if (g_log_thread_started) g_log_thread_lost = false;
  pthread_mutex_unlock(&g_mutex_log_thread);
  return result;
}

}  // namespace

int queue_log_init() {
  pthread_once(&g_log_queue_once, InitialiseQueue);
  return kOk;
}

int queue_put_msg_to_log_queue(log_record* record) {
  if (!record) return kErrQueueNull;
  queue_log_init();
  auto* node = new (std::nothrow) queue_node{nullptr, nullptr, record};
  if (!node) {
    std::free(record);
    return kErrNoMemory;
  }
  pthread_mutex_lock(&g_mutex_log_queue);
  queue_node* const dropped = g_queued_records.load() >= kMaxWaitingRecords ? UnlinkOldest() : nullptr;
  Link(node);
  pthread_mutex_unlock(&g_mutex_log_queue);
  if (g_log_thread_lost.load(std::memory_order_relaxed) && g_callback_log_output_func.load())
    StartLogThread();
  WakeLogThread();
  if (dropped) {
    log_record* const oldest = Payload(dropped);
    if (oldest->level >= kLogInfo && oldest->level <= kLogError) {
      std::printf("log buffer is full! dump the first log : %s", oldest->text);
    }
    std::free(oldest);
    delete dropped;
  }
  return kOk;
}

int queue_get_msg_from_log_queue(log_record** record) {
  if (!g_callback_log_output_func.load()) return 2;
  if (!record) return 1;
  queue_log_init();
  pthread_mutex_lock(&g_mutex_log_queue);
  queue_node* const node = UnlinkOldest();
  pthread_mutex_unlock(&g_mutex_log_queue);
  if (!node) return 1;
  *record = Payload(node);
  delete node;
  return kOk;
}

void log_output(log_record* record) {
  if (!record) return;
  const log_output_callback callback = g_callback_log_output_func.load();
  if (callback && record->level >= g_log_out_level.load())
    callback(record->level, record->text, record->length);
  std::free(record);
}

void* Log_thread_run(void*) {
  log_trace(__func__, __LINE__);
  for (log_record* record;;) {
    if (queue_get_msg_from_log_queue(&record) == kOk) {
      log_output(record);
      continue;
    }
    pthread_mutex_lock(&g_mutex_log);
    while (!Deliverable()) pthread_cond_wait(&g_cond_log, &g_mutex_log);
    pthread_mutex_unlock(&g_mutex_log);
  }
}

void HoldLogForFork() {
  queue_log_init();
  pthread_mutex_lock(&g_mutex_log_thread);
  pthread_mutex_lock(&g_mutex_log_queue);
  pthread_mutex_lock(&g_mutex_log);
}

void ReleaseLogAfterFork(bool in_child, bool restart) {
  if (in_child) {
    // The thread stayed in the parent; the lines that it had not handed on yet wait for the child's own.
    g_log_thread_started = false;
    g_log_thread_lost = restart;
    pthread_cond_init(&g_cond_log, nullptr);
  }
  pthread_mutex_unlock(&g_mutex_log);
  pthread_mutex_unlock(&g_mutex_log_queue);
  pthread_mutex_unlock(&g_mutex_log_thread);
}

}  // namespace cipherkit

int log_init() {
  using namespace cipherkit;
  queue_log_init();
  const int result = StartLogThread();
  LogInfo("Log_thread_run start!!!,ret = %d \r\n", result);
  return result;
}

void clear_log() {
  using namespace cipherkit;
  queue_log_init();
  pthread_mutex_lock(&g_mutex_log_queue);
  while (queue_node* const node = UnlinkOldest()) {
    std::free(Payload(node));
    delete node;
  }
  pthread_mutex_unlock(&g_mutex_log_queue);
}

int lib_so_log_output_regist(log_output_callback callback, int* err) {
  if (!err) return -1;
  g_callback_log_output_func = callback;
  cipherkit::WakeLogThread();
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
