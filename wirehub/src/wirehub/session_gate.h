#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace wirehub {

/// Keeps a session and a biz type from new channels while a stopping host or invoker still has
/// answers to send on its old one, so that the old channel's close cannot take the new one with it.
/// For any thread.
class SessionGate {
 public:
  static SessionGate& Instance();

  void Hold(const std::string& session_id, int biz_type);
  /// Runs what waited once nothing holds its session or biz type, on the caller's thread.
  void Release(const std::string& session_id, int biz_type);
  /// False when neither is held; otherwise keeps `start` for Release().
  bool Defers(const std::string& session_id, int biz_type, std::function<void()> start);

  /// Held while the process forks. A child forgets every hold and everything that waited: they
  /// belong to objects whose loops stayed with the parent.
  void LockForFork();
  void UnlockAfterFork(bool in_child);

 private:
  struct Waiting {
    std::vector<std::string> keys;
    std::function<void()> start;
  };

  static std::vector<std::string> KeysOf(const std::string& session_id, int biz_type);
  bool IsHeld(const std::vector<std::string>& keys) const;

  std::mutex mutex_;  // guards holds_ and waiting_
  std::map<std::string, int> holds_;
  std::vector<Waiting> waiting_;
};

}  // namespace wirehub
