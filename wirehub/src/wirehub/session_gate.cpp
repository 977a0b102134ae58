#include "wirehub/session_gate.h"

#include "wirehub/no_destructor.h"

namespace wirehub {

SessionGate& SessionGate::Instance() { return *NoDestructor<SessionGate>::GetInstance(); }

void SessionGate::Hold(const std::string& session_id) {
  const std::lock_guard lock(mutex_);
  ++sessions_[session_id].count;
}

void SessionGate::Release(const std::string& session_id) {
  std::vector<std::function<void()>> released;
  {
    const std::lock_guard lock(mutex_);
    const auto entry = sessions_.find(session_id);
    if (entry == sessions_.end() || --entry->second.count > 0) return;
    released.swap(entry->second.waiting);
    sessions_.erase(entry);
  }
  for (const auto& start : released) start();
}

bool SessionGate::Defers(const std::string& session_id, std::function<void()> start) {
  const std::lock_guard lock(mutex_);
  const auto entry = sessions_.find(session_id);
  if (entry == sessions_.end()) return false;
  entry->second.waiting.push_back(std::move(start));
  return true;
}

}  // namespace wirehub
