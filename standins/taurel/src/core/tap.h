#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>

namespace taurel {

/// Ends a subscription when it is released; afterwards the receiver is neither running nor called again.
using Subscription = std::shared_ptr<void>;

/// Joins a device thread to the engine's own receivers, which come and go on other threads. Receivers
/// run under the tap's lock, so they must be quick and must not reach the application.
template <typename Item>
class Tap {
 public:
  using Receiver = std::function<void(Item)>;

  Subscription Subscribe(Receiver receiver) {
    std::lock_guard lock(state_->mutex);
    const auto position = state_->receivers.insert(state_->receivers.end(), std::move(receiver));
    return Subscription(state_.get(), [state = state_, position](void*) {
      std::lock_guard unsubscribe_lock(state->mutex);
      state->receivers.erase(position);
    });
  }

  void Publish(Item item) {
    std::lock_guard lock(state_->mutex);
    for (const auto& receiver : state_->receivers) receiver(item);
  }

 private:
  struct State {
    std::mutex mutex;
    std::list<Receiver> receivers;
  };
  const std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace taurel
