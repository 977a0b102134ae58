#pragma once

#include <functional>
#include <mutex>

#include "wirehub/no_destructor.h"
#include "wirehub/wirehub.h"

namespace wirehub {

/// Starts the runtime, once, and again in a child of fork() that uses it. For any thread.
class RuntimeManager : public NoDestructor<RuntimeManager> {
 public:
  void Init(LogCallback log);
  /// In a child of fork(), first starts the shared loop and biz service of its own.
  bool IsRunning();
  /// Runs `task` on the shared loop, or at once on this thread when there is none to run it.
  void RunOnSharedLoop(std::function<void()> task);

 private:
  static void LockForFork();
  static void UnlockAfterFork(bool in_child);

  std::once_flag initialized_;
  std::mutex restart_mutex_;  // makes one thread restart the runtime in a child, and the others wait
};

/// In a child of fork(), the one outcome of a call or push that an object inherited from the parent
/// accepts: its own thread stayed behind.
void FailInheritedCall(const wirehub_refptr<IRequestContext>& context);

}  // namespace wirehub
