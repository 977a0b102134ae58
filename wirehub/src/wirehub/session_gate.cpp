#include "wirehub/session_gate.h"

#include <utility>

#include "p2p/base/fork_lock.h"
#include "wirehub/no_destructor.h"

namespace wirehub {

SessionGate& SessionGate::Instance() { return *NoDestructor<SessionGate>::GetInstance(); }

std::vector<std::string> SessionGate::KeysOf(const std::string& session_id, int biz_type) {
  return {"session " + session_id, "biz type " + std::to_string(biz_type)};
}

bool SessionGate::IsHeld(const std::vector<std::string>& keys) const {
  for (const auto& key : keys) {
    if (holds_.count(key)) return true;
  }
  return false;
}

void SessionGate::Hold(const std::string& session_id, int biz_type) {
  const std::lock_guard lock(mutex_);
  for (const auto& key : KeysOf(session_id, biz_type)) ++holds_[key];
}

void SessionGate::Release(const std::string& session_id, int biz_type) {
  std::vector<std::function<void()>> released;
  {
    const std::lock_guard lock(mutex_);
    for (const auto& key : KeysOf(session_id, biz_type)) {
      const auto entry = holds_.find(key);
      if (entry != holds_.end() && --entry->second == 0) holds_.erase(entry);
    }
    for (auto waiter = waiting_.begin(); waiter != waiting_.end();) {
      if (IsHeld(waiter->keys)) {
        ++waiter;
        continue;
      }
      released.push_back(std::move(waiter->start));
      waiter = waiting_.erase(waiter);
    }
  }
  for (const auto& start : released) start();
}

bool SessionGate::Defers(const std::string& session_id, int biz_type, std::function<void()> start) {
  auto keys = KeysOf(session_id, biz_type);
  const std::lock_guard lock(mutex_);
  if (!IsHeld(keys)) return false;
  waiting_.push_back({std::move(keys), std::move(start)});
  return true;
}

void SessionGate::LockForFork() { ipc_p2p::base::LockForFork(mutex_); }

void SessionGate::UnlockAfterFork(bool in_child) {
  if (in_child) {
    holds_.clear();
    // What waits holds handlers that the child must never destroy.
    new std::vector<Waiting>(std::exchange(waiting_, {}));
  }
  ipc_p2p::base::UnlockAfterFork(mutex_, in_child);
}

}  // namespace wirehub
