#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "base_view/variant.h"

namespace client_mirel {

using Subscriber = std::function<void(const VariantPtr&)>;

/// The subscribers of a group of events that are forgotten together. GUI thread only.
class SubscriberLists {
 public:
  /// `event` must be a literal: only its view is kept.
  void Add(std::string_view event, Subscriber subscriber) { lists_[event].push_back(std::move(subscriber)); }

  /// Calls the subscribers in the order they were added. They may add to or clear the lists.
  void Raise(std::string_view event, const VariantPtr& payload) const {
    const auto found = lists_.find(event);
    if (found == lists_.end()) return;
    const std::vector<Subscriber> subscribers = found->second;
    for (const Subscriber& subscriber : subscribers) subscriber(payload);
  }

  void Clear() { lists_.clear(); }

 private:
  std::map<std::string_view, std::vector<Subscriber>> lists_;
};

}  // namespace client_mirel

/// Declares one event of a manager: its two operations, the `SubscriberLists` member that keeps
/// its subscribers, and the condition without which it is dropped.
#define ORVISA_EVENT(subscribe, raise, lists, condition)                              \
  void subscribe(Subscriber subscriber) { lists.Add(#raise, std::move(subscriber)); } \
  void raise(const VariantPtr& payload) const {                                       \
    if (condition) lists.Raise(#raise, payload);                                      \
  }
