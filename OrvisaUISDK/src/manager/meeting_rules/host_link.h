#pragma once

#include <utility>

#include "OrvisaUISDK/meeting_callback.h"

namespace client_mirel {

/// The host application's callback as the manager holds it: it may be replaced,
/// or be null.
class HostLink {
 public:
  explicit HostLink(OVUISDK::OVUISDKMeetingCallBack* const& callback) : callback_(&callback) {}

  /// The host may call the facade from inside, so the caller's state may have
  /// changed afterwards.
  template <class Slot, class... Args>
  void Tell(Slot slot, Args&&... args) const {
    if (OVUISDK::OVUISDKMeetingCallBack* callback = *callback_)
      (callback->*slot)(std::forward<Args>(args)...);
  }

 private:
  OVUISDK::OVUISDKMeetingCallBack* const* callback_;
};

}  // namespace client_mirel
