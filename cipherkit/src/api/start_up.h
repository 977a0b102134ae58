#pragma once

#include "cipherkit/linkage.h"

namespace cipherkit {

/// True once lib_so_init has started the threads that serve requests.
bool IsStarted();

CIPHERKIT_BEGIN_EXPORTS

/// Start the control thread and the callback thread. Return 0 or the error of pthread_create.
int ctrl_task_init();
int API_init();

/// The two threads' bodies, which never return.
void* ctrl_task_thread_run(void*);
void* API_callback_thread_run(void*);

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit
