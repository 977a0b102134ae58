#pragma once

// The bounded queue between the threads that write log lines and the one that hands them to the
// host.

#include <atomic>

#include "cipherkit/linkage.h"
#include "cipherkit/logging.h"

namespace cipherkit {

inline constexpr int kLogInfo = 1;
inline constexpr int kLogWarning = 3;
inline constexpr int kLogError = 4;

struct log_record {
  int level;
  int length;
  char text[1024];
};

CIPHERKIT_BEGIN_EXPORTS

extern const char log_write_too_long[];

/// Takes the record over (-591 for null); a full queue gives up its oldest one to standard output.
int queue_put_msg_to_log_queue(log_record* record);

/// The log thread's body, which never returns.
void* Log_thread_run(void*);

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit

CIPHERKIT_BEGIN_EXPORTS

extern std::atomic<int> g_log_out_level;
extern std::atomic<log_output_callback> g_callback_log_output_func;

/// Starts the log thread unless it runs already. Returns 0 or the error of pthread_create.
int log_init();
void clear_log();

CIPHERKIT_END_EXPORTS
