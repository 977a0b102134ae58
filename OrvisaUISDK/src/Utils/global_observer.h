#pragma once

#include <functional>
#include <string>
#include <vector>

/// Callbacks by topic, called in the order attached. For use on one thread.
class GlobalObserver {
 public:
  using Callback = std::function<void(void*)>;

  void Attach(const std::string& topic, const std::string& owner, Callback callback);
  /// Removes the owner's first callback for the topic; `callback` takes no part.
  void Detach(const std::string& topic, const std::string& owner, Callback callback);
  void DetachAll() { observers_.clear(); }
  void Notify(void* data, const std::string& topic);

 private:
  struct Observer {
    std::string topic;
    std::string owner;
    Callback callback;
  };

  std::vector<Observer> observers_;
};

class ObserverApater {};

class ObserverApaterFactory {
 public:
  /// The caller owns the result.
  static ObserverApater* CreateObserverApater() { return new ObserverApater; }
  static void Release() {}
};
