#include "api/start_up.h"

#include <pthread.h>

#include <atomic>
#include <memory>

#include "api/dispatch.h"
#include "api/state_machine.h"
#include "cipherkit/cipherkit.h"
#include "keystore/device_data.h"
#include "keystore/device_records.h"
#include "keystore/device_state.h"
#include "keystore/key_chains.h"
#include "keystore/segments.h"
#include "keystore/status_report.h"
#include "keystore/store_watch.h"
#include "log/log.h"
#include "log/log_queue.h"
#include "pipeline/placement.h"

namespace cipherkit {
namespace {

bool g_callback_thread_runs = false;
std::atomic<bool> g_started{false};
/// Set in a child forked while the control thread was in a command, whose keys and records may be half
/// changed, and in that child's children.
bool g_forked_amid_work = false;
/// A fork from the control thread, out of a host's callback, cannot wait for it.
thread_local bool t_is_control_thread = false;

int StartThread(pthread_t& thread, void* (*body)(void*), const char* name, void* argument = nullptr) {
  const int result = pthread_create(&thread, nullptr, body, argument);
  LogInfo("%s start!!!,ret = %d \r\n", name, result);
  if (result == 0) pthread_detach(thread);
  return result;
}

bool Succeeded(const char* step, int result) {
  if (result != 0) LogError("%s error ! ret = %d \r\n", step, result);
  return result == 0;
}

// The control thread comes last, so that a failed start can be repeated with nothing loaded yet.
int StartOnce(const storage_callbacks& callbacks) {
  if (g_started) return 0;
  if (g_forked_amid_work) {
    LogError("forked while a request was served: the library cannot start in this process \r\n");
    return kErrCommandNotProcessed;
  }

  if (!Succeeded("queue_log_init", log_init())) return kErrNoMemory;
  LogInfo("so version : %s \r\n", lib_get_version_string());
  Succeeded("queue_request_init", queue_request_init());
  Succeeded("queue_result_init", queue_result_init());
  key_init(callbacks);
  device_status_encrypt_version_sellect(2);
  SetStatusCallback(nullptr);

  if (!g_callback_thread_runs) g_callback_thread_runs = Succeeded("API_init", API_init());
  g_started = g_callback_thread_runs && Succeeded("ctrl_task_init", ctrl_task_init());
  return g_started ? 0 : kErrNoMemory;
}

int Start(const storage_callbacks& callbacks) {
  if (!callbacks.callback_write_info_to_storage || !callbacks.callback_read_info_from_storage ||
      !callbacks.callback_write_info_to_file_system || !callbacks.callback_read_info_from_file_system) {
    LogError("input invalid ! \r\n");
    return kErrInvalidArgument;
  }
  pthread_mutex_lock(&g_mutex_API);
  const int code = StartOnce(callbacks);
  pthread_mutex_unlock(&g_mutex_API);
  return code;
}

// Every lock of the library is held across a fork, so that the child finds none held by a thread that it does
// not have: g_mutex_API first, as start-up takes the others while holding it, then the queues'. The wait for
// the control thread's command comes before them all: that command may take any of them, or fork itself.
void HoldForFork() {
  if (!t_is_control_thread) WaitForTheCommandBeforeFork();
  pthread_mutex_lock(&g_mutex_API);
  HoldQueuesForFork();
  HoldLogForFork();
  HoldPlacementForFork();
  for (pthread_mutex_t& mutex : g_mutex_key) pthread_mutex_lock(&mutex);
  pthread_mutex_lock(&g_mutex_local_multi);
}

void ReleaseKeyLocks() {
  pthread_mutex_unlock(&g_mutex_local_multi);
  for (pthread_mutex_t& mutex : g_mutex_key) pthread_mutex_unlock(&mutex);
}

void ReleaseInParent() {
  ReleaseKeyLocks();
  ReleasePlacementAfterFork(false);
  ReleaseLogAfterFork(false);
  ReleaseQueuesInParent();
  pthread_mutex_unlock(&g_mutex_API);
}

// The child has none of the library's threads: it is as a process in which lib_so_init has not run yet, and
// starts them anew there, over what the storage holds.
void ReleaseInChild() {
  ReleaseKeyLocks();
  ReleasePlacementAfterFork(true);
  if (ReleaseQueuesInChild()) g_forked_amid_work = true;
  // A child that cannot start the library starts no thread for its log lines either.
  ReleaseLogAfterFork(true, !g_forked_amid_work);
  g_callback_thread_runs = false;
  g_started = false;
  pthread_mutex_unlock(&g_mutex_API);
}

[[maybe_unused]] const bool g_fork_handlers =
    pthread_atfork(HoldForFork, ReleaseInParent, ReleaseInChild) == 0;

/// Takes what another process changed in the store, when `look` asks for it; true when something was taken.
bool Follow(StoreLook look) {
  const Followed followed = FollowTheStore(look);
  for (const InnerEvent learnt : followed.events) {
    if (request_frame* const frame = NewInnerFrame(learnt)) {
      const hsm_event event{kHsmInnerEvent, frame};
      device_status_syn_recv(&event);
    }
  }
  return followed.took;
}

// Within the second that a served command may find the records stale, another process may have given the
// device new keys; a key file filed under them tells so. The command is then served once more, after the
// stored records are taken, before its caller sees a refusal of data that is there.
void ServeFollowingTheStore(request_frame& frame) {
  const Again again = AgainAfterTheStore(frame.cmd);
  const HeldResult held(again == Again::kNever ? nullptr : &frame);
  TakeKeyFiledUnderAnotherDevice();
  const hsm_event event{kHsmUser, &frame};
  device_status_syn_recv(&event);
  if (again == Again::kNever || !held.sent() || (again == Again::kOnFailure && frame.result == 0)) return;
  if (TakeKeyFiledUnderAnotherDevice() && Follow(StoreLook::kFirst)) device_status_syn_recv(&event);
}

int Finish(int code, int* err) {
  *err = code;
  return code == 0 ? 0 : -1;
}

}  // namespace

pthread_t pthread_ctrl_task_tid;
pthread_t pthread_API_callback_tid;

void* ctrl_task_thread_run(void* claim) {
  const std::unique_ptr<ControlThreadServes> serves(claim ? static_cast<ControlThreadServes*>(claim)
                                                          : new ControlThreadServes);
  t_is_control_thread = true;
  log_trace(__func__, __LINE__);
  device_status_Start();
  for (;;) {
    const TakenRequest taken = TakeRequest();
    MoveToServe(*taken.frame);
    if (taken.inner_event) {
      const hsm_event event{kHsmInnerEvent, taken.frame};
      device_status_syn_recv(&event);
      continue;
    }
    // What another process changed in the store is taken before the command, in time for it to serve.
    Follow(StoreLookBefore(taken.frame->cmd));
    ServeFollowingTheStore(*taken.frame);
  }
}

void* API_callback_thread_run(void*) {
  log_trace(__func__, __LINE__);
  for (;;) callback_analyze(TakeResult());
}

int ctrl_task_init() {
  log_func_in_out(__func__, 0);
  // Claimed before the thread exists: an event that the host sends once lib_so_init has returned must not go
  // to a program's get while the new thread is still on its way to its first line.
  auto claim = std::make_unique<ControlThreadServes>();
  const int result =
      StartThread(pthread_ctrl_task_tid, ctrl_task_thread_run, "ctrl_task_thread_run", claim.get());
  if (result == 0) claim.release();
  return result;
}

int API_init() {
  return StartThread(pthread_API_callback_tid, API_callback_thread_run, "API_callback_thread_run");
}

bool IsStarted() { return g_started; }

}  // namespace cipherkit

using namespace cipherkit;

const char* lib_get_version_string() { return "V0.2.4.115-20210331.1200"; }

int lib_so_init(storage_callbacks callbacks, int* err) {
  if (!err) return -1;
  const int code = Start(callbacks);
  log_func_in_out(__func__, 1);
  return Finish(code, err);
}

int lib_so_status_report_regist(status_report_callback callback, int* err) {
  if (!err) return -1;
  SetStatusCallback(callback);
  return Finish(0, err);
}

int lib_so_encrypt_protocal_version_sellect(int version, int* err) {
  return err ? Finish(device_status_encrypt_version_sellect(version), err) : -1;
}
