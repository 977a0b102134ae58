#pragma once

#include <glog/logging.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>

#include "base_view/view_model.h"
#include "manager/payload.h"
#include "manager/subscriber_lists.h"

namespace client_mirel {

/// The shape of every meeting and call view model: actions become operations of `Manager`, and its
/// events become properties. `Events` is the class that declares those events.
template <class Manager, class Events = Manager>
class ManagerViewModel : public ViewModel {
 public:
  /// False for an unknown id, for a payload of the wrong kind, and once the UI has quit.
  bool actionImpl(int id, VariantPtr payload) final {
    // Held to the end of the call, since an action can end in `quit`.
    const std::shared_ptr<Manager> manager = Manager::current();
    if (!manager) return false;
    try {
      return dispatch(*manager, id, payload);
    } catch (const std::logic_error& error) {
      LOG(ERROR) << "action " << id << " has a malformed payload: " << error.what();
      return false;
    }
  }

 protected:
  struct Subscription {
    void (Events::*subscribe)(Subscriber);
    const char* property_key;
  };

  virtual bool dispatch(Manager& manager, int id, const VariantPtr& payload) = 0;

  /// Publishes an event's payload under `key` for as long as this view model lives.
  Subscriber publisher(const char* key) {
    return [weak_self = weak_from_this(), key](const VariantPtr& payload) {
      if (const auto self = weak_self.lock()) self->setProperty(key, payload, true);
    };
  }

  void subscribe(Events& events, std::initializer_list<Subscription> subscriptions) {
    for (const Subscription& row : subscriptions) {
      (events.*row.subscribe)(publisher(row.property_key));
    }
  }

  void publish(const char* key, const VariantPtr& value) { setProperty(key, value, true); }

  /// For the update queries, which answer null when nothing changed.
  void publishChange(const char* key, const VariantPtr& change) {
    if (change) publish(key, change);
  }
};

}  // namespace client_mirel
