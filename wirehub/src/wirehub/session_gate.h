#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace wirehub {

/// Keeps a session from new channels while a stopping invoker still has answers to send on its old
/// one, so that the old channel's close cannot take the new one with it. For any thread.
class SessionGate {
 public:
  static SessionGate& Instance();

  void Hold(const std::string& session_id);
  /// Runs what waited once the last hold of the session is gone, on the caller's thread.
  void Release(const std::string& session_id);
  /// False when the session is free; otherwise keeps `start` for Release().
  bool Defers(const std::string& session_id, std::function<void()> start);

 private:
  struct Holds {
    int count = 0;
    std::vector<std::function<void()>> waiting;
  };

  std::mutex mutex_;  // guards sessions_
  std::map<std::string, Holds> sessions_;
};

}  // namespace wirehub
