#pragma once

#include <pthread.h>

#include "cipherkit/linkage.h"
#include "pipeline/request_queue.h"

namespace cipherkit {

/// True once lib_so_init has started the threads that serve requests.
bool IsStarted();

CIPHERKIT_BEGIN_EXPORTS

/// Start the control thread and the callback thread. Return 0 or the error of pthread_create.
int ctrl_task_init();
int API_init();

extern pthread_t pthread_ctrl_task_tid;
extern pthread_t pthread_API_callback_tid;

/// Complete an asynchronous frame of their command: call the host's callback and free the frame. 0, or
/// -1 for a frame of another command, which they leave alone.
int run_callback_local_data_encrypt(request_frame* frame);
int run_callback_local_data_decrypt(request_frame* frame);
int run_callback_org_data_encrypt(request_frame* frame);
int run_callback_org_data_decrypt(request_frame* frame);

/// The two threads' bodies, which never return. The control thread's argument is the claim on the inner
/// events that `ctrl_task_init` made for it, or null for it to make its own.
void* ctrl_task_thread_run(void* claim);
void* API_callback_thread_run(void*);

CIPHERKIT_END_EXPORTS

}  // namespace cipherkit
