/*
 * Keeps all callbacks in one list, in the order attached, and picks them out by topic.
 */
#include "Utils/global_observer.h"

#include <algorithm>

void GlobalObserver::Attach(const std::string& topic, const std::string& owner, Callback callback) {
  observers_.push_back({topic, owner, std::move(callback)});
}

// An owner who attached twice to a topic must detach twice.
void GlobalObserver::Detach(const std::string& topic, const std::string& owner, Callback /*callback*/) {
  const auto found = std::find_if(observers_.begin(), observers_.end(), [&](const Observer& observer) {
    return observer.topic == topic && observer.owner == owner;
  });
  if (found != observers_.end()) observers_.erase(found);
}

void GlobalObserver::Notify(void* data, const std::string& topic) {
  // A callback may attach or detach.
  const auto observers = observers_;
  // Because of the copy, a callback detached during this round is still called, and one attached
  // waits for the next.
  for (const auto& observer : observers) {
    if (observer.topic == topic && observer.callback) observer.callback(data);
  }
}
