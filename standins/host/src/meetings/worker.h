#pragma once

#include <functional>

#include "base/task_queue.h"

namespace host {

/// The one thread on which the client thinks. The SDK's callbacks, the relay's messages and the user's
/// wishes all queue here, so the flows need no lock and no callback ever holds up the GUI thread.
class Worker {
 public:
  /// A task that throws, as one that reads a malformed message does, is logged and forgotten.
  void Post(std::function<void()> task);
  /// Runs what is queued, then ends the thread.
  void Finish();

 private:
  base::TaskQueue queue_;
};

}  // namespace host
