#pragma once

// The bounded queue between the threads that write log lines and the one that hands them to the
// host.

#include <pthread.h>

#include <atomic>

#include "cipherkit/linkage.h"
#include "cipherkit/logging.h"
#include "log/queue_node.h"

namespace cipherkit {

inline constexpr int kLogInfo = 1;
inline constexpr int kLogWarning = 3;
inline constexpr int kLogError = 4;

/// Allocated with malloc, by whoever writes the line, and freed by the queue.
struct log_record {
  int level;
  int length;
  char text[1024];
};

/// Around a fork: hold the queue's locks, and let them go. In the child the log thread is gone until log_init
/// starts another or, where `restart`, the first line does while a callback is registered.
void HoldLogForFork();
void ReleaseLogAfterFork(bool in_child, bool restart = false);

CIPHERKIT_BEGIN_EXPORTS

extern const char log_write_too_long[];

/// Makes the queue usable; the first call does so, and later ones keep what it holds. Returns 0.
int queue_log_init();

/// Takes the record over (-591 for null); a full queue gives up its oldest one to standard output.
int queue_put_msg_to_log_queue(log_record* record);

/// 0 with the oldest record, which the caller then owns; 1 when there is none; 2, taking nothing, while
/// the host has registered no callback.
int queue_get_msg_from_log_queue(log_record** record);

/// Hands the record to the host if its level is high enough, and frees it.
void log_output(log_record* record);

/// The log thread's body, which never returns.
void* Log_thread_run(void*);

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

extern std::atomic<int> g_log_out_level;
extern std::atomic<log_output_callback> g_callback_log_output_func;

/// The records waiting for the host, oldest first. The list mutex guards the list; the log thread sleeps
/// on the condition with the wake mutex, which writers take before they signal.
extern queue_node g_log_queue;
extern pthread_mutex_t g_mutex_log_queue;
extern pthread_mutex_t g_mutex_log;
extern pthread_cond_t g_cond_log;
extern pthread_t pthread_log_tid;

/// Starts the log thread unless it runs already. Returns 0 or the error of pthread_create.
int log_init();
void clear_log();

CIPHERKIT_END_EXPORTS
