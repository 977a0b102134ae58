/*
 * Starts the P2P runtime once per process and keeps it usable across fork(). Init() sets up
 * logging, the library and the fork handlers. Those handlers hold the locks of the registries, the
 * restart, the session gate and the options during the fork, so that the child does not inherit
 * one from a thread it lacks. The child's runtime comes back with its first IsRunning(), which
 * RunOnSharedLoop() also goes through.
 */
#include "wirehub/runtime_manager.h"

#include <pthread.h>

#include "p2p/base/fork_lock.h"
#include "p2p/base/logging.h"
#include "p2p/net/event_loop.h"
#include "p2p/p2p_biz_manager.h"
#include "wirehub/call_message.h"
#include "wirehub/ipc_shell_service.h"
#include "wirehub/registry.h"
#include "wirehub/session_gate.h"

namespace wirehub {
namespace {

namespace logging = ipc_p2p::logging;
using ipc_p2p::biz::P2PBizManager;
using ipc_p2p::biz::P2PShellService;

// Written once, before the adapter that reads it is installed.
LogCallback g_logger_output = nullptr;

// The callback gets a pointer into `text`, valid only during the call.
void WriteLogMessageAdapter(int level, const char* file, int line, unsigned long prefix_length,
                            const std::string& text) {
  if (g_logger_output) g_logger_output(level, file, line, prefix_length, text.c_str());
}

}  // namespace

void RuntimeManager::Init(LogCallback log) {
  // A later call has no effect, even with a different callback.
  std::call_once(initialized_, [log] {
    g_logger_output = log;
    logging::SetMinLogLevel(logging::kLogWarning);
    // A library that is already initialized keeps its own log adapter and shell service; `log`
    // then receives nothing through this adapter.
    if (!P2PBizManager::GetInstance()->HasInitialized()) {
      logging::SetWriteLogMessageAdapter(WriteLogMessageAdapter);
      P2PBizManager::GetInstance()->Init(std::make_unique<ipc_p2p::biz::FakeMessageService>(),
                                         std::make_unique<P2PFileShellService>());
    }
    pthread_atfork(
        LockForFork, [] { UnlockAfterFork(false); }, [] { UnlockAfterFork(true); });
  });
}

bool RuntimeManager::IsRunning() {
  P2PBizManager* const manager = P2PBizManager::GetInstance();
  if (!manager->HasInitialized()) return false;
  const std::lock_guard lock(restart_mutex_);
  // Lazily, so that a child that only calls exec() starts no thread.
  manager->RestartAfterFork(std::make_unique<ipc_p2p::biz::FakeMessageService>());
  return manager->GetLoop()->IsRunning();
}

void RuntimeManager::RunOnSharedLoop(std::function<void()> task) {
  // `task` is not moved into the loop, so it is still whole if the loop refuses it and it has to
  // run here.
  if (IsRunning() && P2PBizManager::GetInstance()->GetLoop()->RunInLoop(task, true)) return;
  task();
}

// The order is that in which the library may take them while holding another.
void RuntimeManager::LockForFork() {
  ServiceHostManager::GetInstance()->LockForFork();
  ServiceInvokerManager::GetInstance()->LockForFork();
  ipc_p2p::base::LockForFork(GetInstance()->restart_mutex_);
  SessionGate::Instance().LockForFork();
  if (const P2PShellService* shell = P2PShellService::GetInstance()) shell->LockOptionsForFork();
}

// Runs in the parent and in the child, releasing in the reverse of the order in LockForFork().
void RuntimeManager::UnlockAfterFork(bool in_child) {
  if (const P2PShellService* shell = P2PShellService::GetInstance()) shell->UnlockOptionsAfterFork(in_child);
  SessionGate::Instance().UnlockAfterFork(in_child);
  ipc_p2p::base::UnlockAfterFork(GetInstance()->restart_mutex_, in_child);
  ServiceInvokerManager::GetInstance()->UnlockAfterFork(in_child);
  ServiceHostManager::GetInstance()->UnlockAfterFork(in_child);
}

void FailInheritedCall(const wirehub_refptr<IRequestContext>& context) {
  if (!context) return;
  // The captured reference keeps the context alive until the failure is delivered.
  RuntimeManager::GetInstance()->RunOnSharedLoop(
      [context] { context->OnFailure(kErrorStopped, kStoppedText); });
}

}  // namespace wirehub
