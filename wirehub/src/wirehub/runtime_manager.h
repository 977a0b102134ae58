#pragma once

#include <mutex>

#include "wirehub/no_destructor.h"
#include "wirehub/wirehub.h"

namespace wirehub {

/// Starts the runtime, once. For any thread.
class RuntimeManager : public NoDestructor<RuntimeManager> {
 public:
  void Init(LogCallback log);
  bool IsRunning() const;

 private:
  std::once_flag initialized_;
};

}  // namespace wirehub
